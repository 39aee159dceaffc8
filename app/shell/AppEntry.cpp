#include "core/ErrorLogHandler.h"
#include "modes/AppThreadLineUp.h"
#include "platform/plugins/NativeHost.h"
#include "shell/AppExitController.h"
#include "shell/AppRoot.h"
#include "shell/AppStartup.h"
#include "shell/PlatformServices.h"
#include "shell/TrayController.h"
#include "shell/update/UpdateDialogs.h"
#include "ui/WidgetMap.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

#include <cstdlib>
#include <memory>

namespace kelto {

namespace {

// The application's main-thread context and root for one run. It goes when
// the event loop ends, while the toolkit still exists, so stores flush and
// timers stop in order.
struct AppInstance {
    std::unique_ptr<ThreadContext> context = std::make_unique<ThreadContext>();
    std::unique_ptr<ScopedThreadContext> scope = std::make_unique<ScopedThreadContext>(*context);
    QPointer<AppRoot> root;

    ~AppInstance() {
        delete root.data();
        scope.reset();
        context.reset();
    }
};

AppInstance* g_instance = nullptr;

// The toolkit ends the process with exit() when the window system's
// connection is lost, past the event loop and the exit sequence: the
// lights-off frames still go out then. After a normal end the instance is
// gone and this does nothing.
void endBeforeProcessExit() {
    if (g_instance == nullptr || QCoreApplication::instance() == nullptr ||
        QThread::currentThread() != QCoreApplication::instance()->thread()) {
        return;
    }
    callReportingErrors([] { appExitController(*g_instance->context).endNow(); });
}

int startApplication(NativeHost* host) {
    if (host == nullptr || g_instance != nullptr) {
        return 1;
    }
    static const bool registered = std::atexit(&endBeforeProcessExit) == 0;
    (void)registered;
    g_instance = new AppInstance;
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, []() {
        delete g_instance;
        g_instance = nullptr;
    });
    ThreadContext& context = *g_instance->context;
    installTrayIconControl(context);
    installMainThreadServices(context);
    const auto buildRoot = [&context, host]() {
        g_instance->root = new AppRoot(context, *host);
        installUpdateDialogs(context, g_instance->root);
        startWidgetMap(context, g_instance->root);
        host->setRootView(g_instance->root);
    };
    callReportingErrors([&]() {
        appStartup(context).startApp(
            *host, StartUpParts{appThreadLineUp(linuxWorkerServices()), buildRoot});
    });
    return 0;
}

}  // namespace

}  // namespace kelto

// The library's entry point: the runner calls it once on its main thread,
// with the window and the application object made.
extern "C" __attribute__((visibility("default"))) int keltoAppMain(kelto::NativeHost* host) {
    return kelto::startApplication(host);
}
