#pragma once

#include "runtime/Lifetime.h"
#include "runtime/Scheduler.h"
#include "runtime/ThreadContext.h"

#include <QObject>
#include <QPointF>

#include <cstdint>
#include <memory>
#include <vector>

namespace kelto {

// The workers are killed this long after the exit starts (unless forced)...
inline constexpr int kExitKillDelayMs = 300;
// ...and the window is closed and the process ended this long after that.
inline constexpr int kExitCloseDelayMs = 300;
// At the end the workers get this long in all to write their last frames
// and end.
inline constexpr int kExitThreadEndTimeoutMs = 1000;

// One action of the exit sequence.
class ExitHook {
public:
    virtual ~ExitHook() = default;
    virtual void run() = 0;
};

// Switches every product off when the user asked for that
// (isCloseAppToOffLightKey): linkage with all lights closed, then the light
// switch off, each posting a black message to the device worker.
class LightsOffExitHook final : public ExitHook {
public:
    explicit LightsOffExitHook(ThreadContext& context) : m_context(context) {}
    void run() override;

private:
    ThreadContext& m_context;
};

// What the exit does outside the controller: the workers, the window and
// the process. Tests put in a recorder.
class ExitTargets {
public:
    virtual ~ExitTargets() = default;
    virtual void killAllWorkers() = 0;
    virtual void closeWindow() = 0;
    // workersKilled: whether killAllWorkers ran before (not on a forced exit).
    virtual void endProcess(int exitCode, bool workersKilled) = 0;
    // For a process that ends now whatever we do: after sendWaitMs (what is
    // left of the exit's step before the kill, in which the device worker
    // sends what the hooks posted) the workers are killed (unless they were)
    // and waited for, bounded; the window is left alone.
    virtual void endWorkersNow(bool workersKilled, int sendWaitMs) = 0;
};

// The program's one way out (a main-thread singleton): hooks, the Dynamic
// Lighting hand-back, the workers' kill, the window's close and the end of
// the process. It runs once; later calls do nothing. It also carries the
// title bar's small window operations.
class AppExitController {
public:
    explicit AppExitController(ThreadContext& context);
    AppExitController(const AppExitController&) = delete;
    AppExitController& operator=(const AppExitController&) = delete;

    void addExitHook(std::unique_ptr<ExitHook> hook) { m_exitHooks.push_back(std::move(hook)); }
    const std::vector<std::unique_ptr<ExitHook>>& exitHooks() const { return m_exitHooks; }

    // Starts the sequence and returns at once; force (the session ends)
    // leaves the workers running until the end.
    void exitApp(bool force = false);
    bool isExiting() const { return m_isExiting; }

    // The process is ending now without the event loop (the toolkit calls
    // exit() when the window system's connection is lost): the exit's first
    // steps run if they have not, then the workers write their last frames
    // and end (bounded), before this returns. Runs once; nothing after an
    // exit that already ended the workers.
    void endNow();

    void hideWindow();
    QPointF getWindowPosition() const;
    void setWindowPosition(const QPointF& topLeft);
    // The window system moves the window with the pointer; false where it
    // does not (see WindowManagerPlugin::startSystemMove).
    bool startSystemMove();

    void setTargets(std::unique_ptr<ExitTargets> targets) { m_targets = std::move(targets); }

private:
    void runFirstSteps();
    void handBackDynamicLighting();

    ThreadContext& m_context;
    std::vector<std::unique_ptr<ExitHook>> m_exitHooks;
    std::unique_ptr<ExitTargets> m_targets;
    bool m_isExiting = false;
    bool m_workersKilled = false;
    bool m_hasEnded = false;
    std::int64_t m_exitStartMs = 0;
    ScopedTimer m_killTimer;
    ScopedTimer m_closeTimer;
    Lifetime m_lifetime;
};

inline AppExitController& appExitController(ThreadContext& context) {
    return context.service<AppExitController>();
}

}  // namespace kelto
