#pragma once

#include "core/threads/ThreadManager.h"
#include "platform/plugins/NativeHost.h"
#include "runtime/Lifetime.h"
#include "runtime/Scheduler.h"
#include "runtime/ThreadContext.h"

#include <QObject>

#include <functional>

namespace kelto {

// The root UI is built this long after the workers are registered...
inline constexpr int kRootUiDelayMs = 100;
// ...and the first workers start and the lights-off hook is registered this
// long after the same moment.
inline constexpr int kWorkersAndExitHookDelayMs = kStartUpThreadsDelayMs;
// The toolkit's image cache.
inline constexpr int kImageCacheMaxImages = 20;
inline constexpr int kImageCacheMaxBytes = 52'428'800;
inline constexpr auto kMainWindowTitle = "Kelto";

// What start-up starts: the workers and the root UI. The program passes
// appThreadLineUp(linuxWorkerServices()) and the builder of its root; tests
// pass probes.
struct StartUpParts {
    ThreadLineUp lineUp;
    std::function<void()> runRootUi;
    // False keeps the folders the thread has (tests keep theirs).
    bool usePlatformFolders = true;
};

// The start-up sequence of the main thread (a per-thread service). startApp
// runs the steps up to the worker registration at once and leaves the root
// UI (+100 ms) and the first workers with the lights-off hook (+500 ms) to
// timers.
class AppStartup {
public:
    explicit AppStartup(ThreadContext& context) : m_context(context) {}

    void startApp(NativeHost& host, StartUpParts parts);

    // The window's size as start-up computed it.
    QSizeF windowSize() const { return m_windowSize; }

    // The options start-up gives the window for the computed size.
    static WindowOptions windowOptionsFor(QSizeF size);

private:
    void startWorkersAndExitHook();

    ThreadContext& m_context;
    QSizeF m_windowSize;
    ScopedTimer m_rootUiTimer;
    ScopedTimer m_exitHookTimer;
    Lifetime m_lifetime;
};

inline AppStartup& appStartup(ThreadContext& context) {
    return context.service<AppStartup>();
}

}  // namespace kelto
