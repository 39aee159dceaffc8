/*
 * Decides whether the administrator-rights dialog is due and carries out the elevated restart it
 * offers. The decision combines the install directory from AppConfig, the process state from
 * ElevationService and a flag that a due dialog sets. A restart launches the executable under the
 * install directory and leaves the exit to a timer, so the caller gets its result first.
 */
#include "shell/InstallFolderPermissionCheck.h"

#include "core/AppConfig.h"
#include "platform/elevation/ElevationService.h"
#include "shell/AppExitController.h"

#include <QDebug>
#include <QLoggingCategory>

namespace kelto {

namespace {

// Off unless QT_LOGGING_RULES asks for "kelto.elevation.debug=true".
Q_LOGGING_CATEGORY(lcElevation, "kelto.elevation", QtInfoMsg)
// Plain, case-sensitive substrings, in this order.
constexpr const char* kProtectedFolderMarks[] = {"C:\\Program Files", "C:\\Windows",
                                                 "C:\\ProgramData"};
constexpr auto kExecutableName = "Kelto";
}  // namespace

InstallFolderPermissionCheck::InstallFolderPermissionCheck(ThreadContext& context)
    : m_context(context) {}

ElevationService& InstallFolderPermissionCheck::elevation() {
    return m_context.require<ElevationService>();
}

bool InstallFolderPermissionCheck::isProtectedFolder(const QString& installFolder) {
    for (const char* mark : kProtectedFolderMarks) {
        // The mark may match anywhere in the path, so "C:\Program Files" also covers "C:\Program
        // Files (x86)\Kelto".
        if (installFolder.contains(QLatin1String(mark), Qt::CaseSensitive)) {
            return true;
        }
    }
    return false;
}

bool InstallFolderPermissionCheck::checkInstallFolderPermission(
    const std::function<void()>& showDialog) {
    // Elevation is queried last, and just when no dialog was due before and the folder is
    // protected. A false result leaves m_handled unset, so a later call tests everything again.
    if (m_handled || !isProtectedFolder(m_context.service<AppConfig>().paths().installDirectory) ||
        isProcessElevated()) {
        return false;
    }
    // Set before the callback, so a check made from inside showDialog returns false instead of
    // opening a second dialog.
    m_handled = true;
    if (showDialog) {
        showDialog();
    }
    return true;
}

bool InstallFolderPermissionCheck::isProcessElevated() {
    const bool elevated = elevation().isProcessElevated();
    qCDebug(lcElevation) << "process elevated:" << elevated;
    return elevated;
}

QString InstallFolderPermissionCheck::executablePath() const {
    return m_context.service<AppConfig>().paths().installDirectory + u'/' +
           QLatin1String(kExecutableName);
}

bool InstallFolderPermissionCheck::restartAsAdmin() {
    const QString path = executablePath();
    const bool started = elevation().startElevated(path);
    qCDebug(lcElevation) << "elevated start of" << path << ":" << started;
    if (!started) {
        return false;
    }
    m_exitTimer.after(m_context.scheduler(), kRestartAsAdminExitDelayMs, m_lifetime.context(),
                      [this]() { appExitController(m_context).exitApp(); });
    return true;
}

}  // namespace kelto
