#pragma once

#include "platform/elevation/ElevationService.h"
#include "runtime/Lifetime.h"
#include "runtime/Scheduler.h"
#include "runtime/ThreadContext.h"

#include <QObject>
#include <QString>

#include <functional>

namespace kelto {

// The exit follows an elevated start this long later.
inline constexpr int kRestartAsAdminExitDelayMs = 300;

// Once per run: when the program lies in a folder the system protects and
// runs without administrator rights, a dialog explains it and offers a
// restart with rights (a main-thread singleton). The folder marks are those
// of the system that has them; on Linux no install folder matches, so the
// dialog does not appear there.
class InstallFolderPermissionCheck {
public:
    explicit InstallFolderPermissionCheck(ThreadContext& context);

    // The check; showDialog runs when the dialog is due. False when the
    // dialog is not shown.
    bool checkInstallFolderPermission(const std::function<void()>& showDialog);
    bool isProcessElevated();
    // Starts the executable again with rights; only when that start was
    // launched does the program end, 300 ms later. False otherwise (the
    // caller tells the user).
    bool restartAsAdmin();

    bool handled() const { return m_handled; }
    static bool isProtectedFolder(const QString& installFolder);
    QString executablePath() const;

private:
    ElevationService& elevation();

    ThreadContext& m_context;
    bool m_handled = false;
    ScopedTimer m_exitTimer;
    Lifetime m_lifetime;
};

inline InstallFolderPermissionCheck& installFolderPermissionCheck(ThreadContext& context) {
    return context.service<InstallFolderPermissionCheck>();
}

}  // namespace kelto
