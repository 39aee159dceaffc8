/*
 * Reads the effective user id to tell whether the process has root rights, and hands a program
 * path to the launcher for the elevated restart, refusing before any process starts when a check
 * fails.
 */
#include "platform/elevation/LinuxElevationService.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <unistd.h>

namespace kelto {

LinuxElevationService::LinuxElevationService(QString launcher) : m_launcher(std::move(launcher)) {}

bool LinuxElevationService::isProcessElevated() {
    return ::geteuid() == 0;
}

bool LinuxElevationService::startElevated(const QString& executablePath) {
    const QString launcher = m_launcher.isEmpty()
                                 ? QStandardPaths::findExecutable(QStringLiteral("pkexec"))
                                 : m_launcher;
    const QFileInfo target(executablePath);
    // Covers pkexec missing from PATH as well as a relative, absent or non-executable target.
    if (launcher.isEmpty() || !target.isAbsolute() || !target.isExecutable()) {
        return false;
    }
    // No shell: the path is one argument whatever it holds.
    return QProcess::startDetached(launcher, {target.absoluteFilePath()});
}

}  // namespace kelto
