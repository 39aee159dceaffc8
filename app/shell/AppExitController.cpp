/*
 * Ends the program in timed steps, or at once when the event loop is gone. exitApp runs the first
 * steps, then one timer kills the workers and a second closes the window and ends the process.
 * endNow takes over from whichever step that sequence has reached. The flags m_isExiting,
 * m_workersKilled and m_hasEnded carry the progress between the two paths, so neither repeats what
 * the other has done. Everything that touches workers, window or process goes through m_targets.
 */
#include "shell/AppExitController.h"

#include "core/ErrorLogHandler.h"
#include "core/RunTimeProductVariable.h"
#include "core/Win11DynamicLightController.h"
#include "core/config/ConfigReadWrite.h"
#include "core/config/MainConfigFileProxy.h"
#include "core/threads/ThreadManager.h"
#include "device/DeviceThreadSender.h"
#include "model/ExtraSendCommand.h"
#include "shell/AppHost.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <cstdlib>

namespace kelto {

namespace {

// The program's own workers, window and process.
class AppExitTargets final : public ExitTargets {
public:
    explicit AppExitTargets(ThreadContext& context) : m_context(context) {}

    void killAllWorkers() override { m_context.service<ThreadManager>().killAllThreads(); }

    void closeWindow() override {
        if (NativeHost* host = nativeHost(m_context)) {
            host->windowManager().close();
        }
    }

    void endProcess(int exitCode, bool workersKilled) override {
        if (!endWorkers(workersKilled)) {
            // std::_Exit runs neither atexit handlers nor static destructors, so the process goes
            // at once although a worker is still running.
            std::_Exit(exitCode);
        }
        // Only asks the event loop to end; the process goes on until control is back in the loop
        // and it returns.
        QCoreApplication::exit(exitCode);
    }

    void endWorkersNow(bool workersKilled, int sendWaitMs) override {
        // The event loop does not run again; the workers' own loops do.
        if (sendWaitMs > 0) {
            QThread::msleep(static_cast<unsigned long>(sendWaitMs));
        }
        if (!endWorkers(workersKilled)) {
            // A worker still running would meet the process's static
            // destructors.
            std::_Exit(1);
        }
    }

private:
    bool endWorkers(bool workersKilled) {
        ThreadManager& threads = m_context.service<ThreadManager>();
        if (!workersKilled) {
            // Killed now, so the device worker writes its last frames and
            // closes its ports before the process goes.
            threads.killAllThreads();
        }
        if (!threads.waitForAllThreads(kExitThreadEndTimeoutMs)) {
            reportError(QStringLiteral("exit: a worker did not end in time"));
            return false;
        }
        return true;
    }

    ThreadContext& m_context;
};

}  // namespace

// Runs among the first steps, while the device worker can still take the messages. The preference
// is read here and not at registration, so a change made during the run counts.
void LightsOffExitHook::run() {
    if (!m_context.service<ConfigReadWrite>().getIsCloseAppToOffLight()) {
        return;
    }
    DeviceThreadSender& sender = deviceThreadSender(m_context);
    sender.sendCloseLight(true);
    sender.setLightOpen(false);
}

AppExitController::AppExitController(ThreadContext& context)
    : m_context(context), m_targets(std::make_unique<AppExitTargets>(context)) {}

void AppExitController::exitApp(bool force) {
    if (m_isExiting) {
        return;
    }
    runFirstSteps();
    Scheduler& scheduler = m_context.scheduler();
    m_killTimer.after(
        scheduler, kExitKillDelayMs, m_lifetime.context(), [this, force, &scheduler]() {
            // A forced exit leaves m_workersKilled false, which tells endProcess to do the kill
            // itself at the end.
            if (!force) {
                m_targets->killAllWorkers();
                m_workersKilled = true;
            }
            // Set only when the first timer fires, so its delay counts from the kill: the window
            // closes about 300 + 300 = 600 ms after exitApp.
            m_closeTimer.after(scheduler, kExitCloseDelayMs, m_lifetime.context(), [this]() {
                // Set before the targets are called, so a later endNow returns at once instead of
                // ending the workers a second time.
                m_hasEnded = true;
                m_targets->closeWindow();
                m_targets->endProcess(0, m_workersKilled);
            });
        });
}

void AppExitController::endNow() {
    if (m_hasEnded) {
        return;
    }
    m_hasEnded = true;
    // An exit already under way has run the hooks; running them again would post their messages
    // twice.
    if (!m_isExiting) {
        runFirstSteps();
    }
    // What the timers still had to do to the workers is done below, so neither may fire
    // afterwards.
    m_killTimer.cancel();
    m_closeTimer.cancel();
    const std::int64_t sinceExitMs = m_context.clock().nowMs() - m_exitStartMs;
    // The workers get what is left of the delay before the kill. With endNow 120 ms after the exit
    // started, 300 - 120 leaves 180 ms; after 300 ms or more the wait is 0, never negative. Once
    // the workers are killed there is nothing to wait for.
    const int sendWaitMs =
        m_workersKilled
            ? 0
            : static_cast<int>(std::max<std::int64_t>(0, kExitKillDelayMs - sinceExitMs));
    m_targets->endWorkersNow(m_workersKilled, sendWaitMs);
}

void AppExitController::runFirstSteps() {
    // Set before the hooks run, so an exitApp called from inside one of them does nothing.
    m_isExiting = true;
    m_exitStartMs = m_context.clock().nowMs();
    // A slider's coalesced preference write must not be lost with the process.
    if (MainConfigFileProxy* config = m_context.findService<MainConfigFileProxy>()) {
        config->flushPendingSave();
    }
    for (const auto& hook : m_exitHooks) {
        // Each hook has its own guard, so one that fails is reported and the later hooks and the
        // hand-back still run.
        callReportingErrors([&hook]() { hook->run(); });
    }
    // Comes after the hooks, so the lights-off messages are posted ahead of the hand-back.
    handBackDynamicLighting();
}

void AppExitController::handBackDynamicLighting() {
    if (!runTimeSelectionState(m_context).isWin11DynamicLightVersion) {
        return;
    }
    const Win11DynamicLightController& dynamicLight = win11DynamicLightController(m_context);
    for (const auto& product : runTimeProductVariable(m_context).allProductModelList()) {
        // Every product of these types goes back, whatever its own flag says.
        if (dynamicLight.handles(product->pid)) {
            postExtraCommand(m_context, product->getIdentityID(), ExtraSendCommandEnum::win11DlSend,
                             true);
        }
    }
}

void AppExitController::hideWindow() {
    if (NativeHost* host = nativeHost(m_context)) {
        host->windowManager().hide();
    }
}

QPointF AppExitController::getWindowPosition() const {
    NativeHost* host = nativeHost(m_context);
    // Without a host the answer is (0, 0), the same as for a window placed at the origin.
    return host != nullptr ? host->windowManager().position() : QPointF();
}

bool AppExitController::startSystemMove() {
    NativeHost* host = nativeHost(m_context);
    return host != nullptr && host->windowManager().startSystemMove();
}

void AppExitController::setWindowPosition(const QPointF& topLeft) {
    if (NativeHost* host = nativeHost(m_context)) {
        host->windowManager().setPosition(topLeft);
    }
}

}  // namespace kelto
