/*
 * Ties the root to the host: construction registers a window listener and a channel handler, and
 * destruction removes only the listener. The handler therefore captures the thread context and not
 * this object, and turns the host's terminate message into a forced exit.
 */
#include "shell/AppRootState.h"

#include "shell/AppExitController.h"

#include <QLoggingCategory>

namespace kelto {

namespace {

// Off unless QT_LOGGING_RULES asks for "kelto.shell.debug=true".
Q_LOGGING_CATEGORY(lcShell, "kelto.shell", QtInfoMsg)

}  // namespace

AppRootState::AppRootState(ThreadContext& context, NativeHost& host)
    : m_context(context), m_host(host) {
    registerAppChannels();
}

AppRootState::~AppRootState() {
    m_host.windowManager().removeListener(this);
}

void AppRootState::registerAppChannels() {
    m_host.windowManager().addListener(this);
    // The handler stays for the whole run, past the root's own life.
    ThreadContext& context = m_context;
    m_host.setMethodCallHandler(QLatin1String(kNativeWindowsAppChannel),
                                [&context](const QString& method, const QVariant&) {
                                    onAppWillTerminate(context, method);
                                });
}

void AppRootState::onAppWillTerminate(ThreadContext& context, const QString& method) {
    if (method == QLatin1String(kAppWillTerminateMethod)) {
        qCDebug(lcShell, "the host asks the program to end");
        // Returns at once: the first exit steps have run by then, and the rest follow on timers
        // after this handler has ended.
        appExitController(context).exitApp(true);
    }
}

void AppRootState::onWindowEvent(const QString&) {}

}  // namespace kelto
