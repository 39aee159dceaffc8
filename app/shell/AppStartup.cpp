#include "shell/AppStartup.h"

#include "core/AppConfig.h"
#include "core/ErrorLogHandler.h"
#include "core/config/ConfigStartup.h"
#include "device/DeviceThreadSender.h"
#include "shell/AppExitController.h"
#include "shell/AppHost.h"
#include "shell/update/UpdateManager.h"
#include "ui/Style.h"
#include "ui/base/LayoutScale.h"

#include <QDir>
#include <QPixmapCache>

namespace kelto {

WindowOptions AppStartup::windowOptionsFor(QSizeF size) {
    WindowOptions options;
    options.size = size;
    options.center = true;
    // Fixed: the window cannot be resized.
    options.minimumSize = size;
    options.maximumSize = size;
    options.backgroundColor = style::kWindowBackground;
    options.title = QLatin1String(kMainWindowTitle);
    options.titleBarHidden = true;
    options.windowButtonVisible = false;
    return options;
}

void AppStartup::startApp(NativeHost& host, StartUpParts parts) {
    m_context.service<AppHost>().host = &host;
    m_context.service<ErrorLogHandler>().init(kMainThreadHookName);

    AppConfig& config = m_context.service<AppConfig>();
    if (parts.usePlatformFolders) {
        config.initAppPaths();
    }
    QDir().mkpath(config.userFolderPath());
    removeLeftoverTemporaryFiles(m_context);
    copyDefaultConfig(m_context);
    createDefaultConfigProxies(m_context);
    createUserConfigProxies(m_context);
    // The colour and command messages of every page go through it.
    deviceThreadSender(m_context);
    // Nothing waits for the answer: the main page offers what it found.
    UpdateManager& updates = m_context.service<UpdateManager>();
    updates.setExitApp([this]() { appExitController(m_context).exitApp(); });
    updates.checkAppVersion([](bool) {});

    QPixmapCache::setCacheLimit(kImageCacheMaxBytes / 1024);

    WindowManagerPlugin& window = host.windowManager();
    window.ensureInitialized();
    // The screen as the capture reports it; where there is no capture (no
    // X11 display) the runner's screen information, else the design size.
    LayoutScaling& layout = layoutScaling(m_context);
    if (!callReportingErrors([&layout]() { layout.screenMetrics(); })) {
        const ScreenInfoPlugin& screen = host.screenInfo();
        layout.setScreenMetrics(
            {screen.screenSize().width(), screen.screenSize().height(), screen.devicePixelRatio()});
    }
    m_windowSize = layout.computeWindowSize();
    window.waitUntilReadyToShow(windowOptionsFor(m_windowSize), [&window]() {
        window.show();
        window.focus();
    });

    // Its own timer starts the first workers after kStartUpThreadsDelayMs;
    // the hook's timer below is set after it for the same moment, so the
    // workers are started first.
    m_context.service<ThreadManager>().startUpThreads(parts.lineUp);
    Scheduler& scheduler = m_context.scheduler();
    m_rootUiTimer.after(scheduler, kRootUiDelayMs, m_lifetime.context(),
                        [runRootUi = std::move(parts.runRootUi)]() {
                            if (runRootUi) {
                                callReportingErrors(runRootUi);
                            }
                        });
    m_exitHookTimer.after(scheduler, kWorkersAndExitHookDelayMs, m_lifetime.context(),
                          [this]() { startWorkersAndExitHook(); });
}

void AppStartup::startWorkersAndExitHook() {
    appExitController(m_context).addExitHook(std::make_unique<LightsOffExitHook>(m_context));
}

}  // namespace kelto
