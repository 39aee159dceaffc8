// Which input workers the mode controllers ask to run, seen from probe
// workers on real threads that report every pause request they get; the main
// side's delays run on virtual time.
#include "core/RunTimeProductVariable.h"
#include "core/threads/ThreadManager.h"
#include "core/threads/ThreadMessages.h"
#include "modes/AudioFftThread.h"
#include "modes/KeyBoardMouseTaskThread.h"
#include "modes/ModeControllerRegistry.h"
#include "modes/ScreenThemeColorThread.h"
#include "modes/SyncMovieGameModeController.h"
#include "support/ModeTestBench.h"

#include <QTest>

#include <gtest/gtest.h>

namespace kelto {
namespace {

// An upper limit in real milliseconds for the waits on worker threads. A wait returns as soon as
// its condition holds, so the limit costs time only on failure.
constexpr int kWaitMs = 10000;

// One report from a probe worker to the main thread. A value of true in pause asks the worker to
// pause and false asks it to run.
struct PauseRequestSeen {
    QString thread;
    bool pause = false;
    bool isFlush = false;  // the test's marker, not a request
};
// Carries no data; the probe recognises it by its type alone.
struct FlushMarker {};

// Stands in for a real worker by taking its name, so whatever the controllers send to that name
// arrives here. It does no work of its own and only reports back.
class PauseProbeThread final : public BaseThread {
public:
    explicit PauseProbeThread(const QString& name) : BaseThread(name) {}
    std::unique_ptr<BaseThread> clone() const override {
        return std::make_unique<PauseProbeThread>(*this);
    }

protected:
    void onInit() override { addHandler(std::make_unique<Reporter>(this)); }

private:
    class Reporter final : public ThreadHandler {
    public:
        explicit Reporter(BaseThread* thread) : ThreadHandler(QStringLiteral("probe"), thread) {}
        Reporter(const Reporter&) = default;
        // Runs on the worker's thread. Asking for a type the message does not hold gives null, so
        // other messages and controls with other names pass without a report.
        void onMessage(const MessageValue& message) override {
            // The cast is unchecked. It relies on this handler being private to the probe class
            // and attached to probe threads only.
            auto& probe = *static_cast<PauseProbeThread*>(thread());
            const auto* control = message.get<ThreadControlMessage>();
            if (control != nullptr && control->name == kPauseHandlerName) {
                probe.report({probe.threadName(), control->value, false});
            }
            const auto* mainSend = message.get<MainSendMessage>();
            if (mainSend != nullptr && mainSend->value.is<FlushMarker>()) {
                probe.report({probe.threadName(), false, true});
            }
        }
        std::unique_ptr<ThreadHandler> cloneFor(BaseThread& thread) const override {
            return cloneAs<Reporter>(thread);
        }
    };

    void report(const PauseRequestSeen& seen) const { sendToMain(seen); }
};

class WorkerChecksTest : public ::testing::Test {
protected:
    // A worker has to be registered before its listener and handle are asked for. The wait lets
    // the real thread come up; if it times out, the fatal failure keeps the test body from
    // running.
    void SetUp() override {
        for (const QString& name :
             {ScreenThemeColorThread::kThreadName, AudioFftThread::kThreadName,
              KeyBoardMouseTaskThread::kThreadName}) {
            manager().registerThread(std::make_unique<PauseProbeThread>(name));
            manager().addThreadListener(
                name, makeThreadListener<PauseRequestSeen>(
                          QStringLiteral("probe"), nullptr,
                          [this](const PauseRequestSeen& seen) { requests.push_back(seen); }));
            const ThreadHandle& handle = *manager().findHandle(name);
            ASSERT_TRUE(QTest::qWaitFor([&] { return handle.hasWorkerPort(); }, kWaitMs));
        }
    }
    // Ends the workers while requests still exists, since the listeners hold a pointer to this
    // fixture.
    void TearDown() override { manager().endAllThreads(); }

    ThreadManager& manager() { return bench.env.context().service<ThreadManager>(); }
    SyncMovieGameModeController& sync() {
        return modeControllerRegistry(ThreadContext::current()).syncMovieGameModeController();
    }

    // The pause requests that worker got, once a marker of our own has come
    // back: everything sent before it has arrived by then.
    std::vector<bool> requestsOf(const QString& thread) {
        const auto flushed = [&] {
            return std::any_of(requests.begin(), requests.end(), [&](const PauseRequestSeen& r) {
                return r.thread == thread && r.isFlush;
            });
        };
        // The marker takes the same way as the requests and so cannot overtake them. This turns
        // "no request came" into something that can be checked without a fixed delay.
        manager().sendToThread(thread, FlushMarker{});
        EXPECT_TRUE(QTest::qWaitFor(flushed, kWaitMs));
        std::vector<bool> seen;
        std::vector<PauseRequestSeen> others;
        // Takes out what belongs to this worker and keeps the reports of the others for later
        // calls. The marker is removed too; if it stayed, the next call would find it at once and
        // return too early.
        for (const PauseRequestSeen& r : requests) {
            if (r.thread != thread) {
                others.push_back(r);
            } else if (!r.isFlush) {
                seen.push_back(r.pause);
            }
        }
        requests = others;
        return seen;
    }

    test::TwoProductBench bench;
    std::vector<PauseRequestSeen> requests;
};

// The decision, isSyncMode, changes at once, but the worker hears of it only after the delay.
// Repeating the check with the same result adds no second request.
TEST_F(WorkerChecksTest, CaptureWorkerIsAskedOnlyWhenTheDecisionChanges) {
    const QString screen = ScreenThemeColorThread::kThreadName;
    SynController& syn = sync().synController();
    // No product is in a screen mode yet. The decision stays false, so not even a pause is sent,
    // as the empty list further down confirms.
    syn.checkSyncMode();
    EXPECT_FALSE(syn.isSyncMode);
    bench.small->modeAttribute.modeKey = ModeKey::game;
    syn.checkSyncMode();
    syn.checkSyncMode();
    EXPECT_TRUE(syn.isSyncMode);
    // One virtual millisecond short of the delay. Reading the requests takes real time but does
    // not move the virtual clock, so the next single step lands exactly on 600.
    bench.env.scheduler().advance(599);
    EXPECT_TRUE(requestsOf(screen).empty()) << "the start waits 600 ms";
    bench.env.scheduler().advance(1);
    EXPECT_EQ(requestsOf(screen), std::vector<bool>{false}) << "one start for two checks";
}

// A refusal shown on the screen pages goes when the screen modes begin
// again: that start asks anew.
TEST_F(WorkerChecksTest, StartingTheCaptureWorkerAgainClearsTheLastCaptureProblem) {
    SynController& syn = sync().synController();
    int told = 0;
    syn.onCaptureStateChanged = [&told]() { ++told; };
    bench.small->modeAttribute.modeKey = ModeKey::sync;
    syn.checkSyncMode();
    syn.onCaptureState({ScreenCaptureProblem::noPermission, QStringLiteral("refused")});
    EXPECT_EQ(syn.captureState().problem, ScreenCaptureProblem::noPermission);

    // Music is no screen mode, so this check pauses the capture. It has to come first, because
    // only a change from paused to running counts as a new start.
    bench.small->modeAttribute.modeKey = ModeKey::music;
    syn.checkSyncMode();
    EXPECT_EQ(syn.captureState().problem, ScreenCaptureProblem::noPermission)
        << "a pause says nothing new";
    // Counted after the pause, so that the difference belongs to the start alone.
    const int beforeStart = told;
    bench.small->modeAttribute.modeKey = ModeKey::movie;
    syn.checkSyncMode();
    // The state changes in the check itself: the scheduler has not moved, so the delayed request
    // to the worker is still to come.
    EXPECT_EQ(syn.captureState().problem, ScreenCaptureProblem::starting);
    EXPECT_EQ(told, beforeStart + 1);
    // The callback refers to the local counter and must not outlive it.
    syn.onCaptureStateChanged = nullptr;
}

// The stop at 300 ms falls inside the 600 ms delay and must cancel the waiting start. Moving on by
// 2000 ms goes well past the time it was due.
TEST_F(WorkerChecksTest, APauseWithinTheStartDelayLeavesTheCaptureWorkerPaused) {
    const QString screen = ScreenThemeColorThread::kThreadName;
    bench.small->modeAttribute.modeKey = ModeKey::sync;
    sync().updateModeThreads();
    bench.env.scheduler().advance(300);
    sync().stopAllModes();
    EXPECT_FALSE(sync().synController().isSyncMode);
    bench.env.scheduler().advance(2000);
    EXPECT_EQ(requestsOf(screen), std::vector<bool>{true}) << "no late start";
}

// Unlike the capture worker, these two get a request on every check even if nothing has changed. A
// start waits 600 ms, while a pause goes out at once.
TEST_F(WorkerChecksTest, AudioAndKeyWorkersFollowTheModesOnEveryCheck) {
    const QString audio = AudioFftThread::kThreadName;
    const QString keys = KeyBoardMouseTaskThread::kThreadName;
    bench.large->modeAttribute.modeKey = ModeKey::sync;
    bench.large->modeAttribute.syncAttribute.isMusicSyn = true;
    sync().updateModeThreads();
    // The second call changes nothing in the modes, yet doubles the requests: two starts for
    // audio, since sync has its music option on, and two pauses for the keys, since no product is
    // in game mode.
    sync().updateModeThreads();
    bench.env.scheduler().advance(600);
    EXPECT_EQ(requestsOf(audio), (std::vector<bool>{false, false})) << "asked every time";
    EXPECT_EQ(requestsOf(keys), (std::vector<bool>{true, true}));

    SCOPED_TRACE("with linkage on only the group counts");
    // Game mode on the large product would normally start the key worker. Linkage without a group
    // leaves nothing that counts, so both workers are paused.
    bench.large->modeAttribute.modeKey = ModeKey::game;
    runTimeSelectionState(ThreadContext::current()).isLinkage = true;  // and no group
    sync().updateModeThreads();
    EXPECT_EQ(requestsOf(audio), std::vector<bool>{true});
    EXPECT_EQ(requestsOf(keys), std::vector<bool>{true});
    bench.enterLinkage();
    // Now the group itself is in game mode, which wakes the key worker. Its music option was never
    // turned on, so audio stays paused.
    runTimeProductVariable(ThreadContext::current()).linkageProductModel()->modeAttribute.modeKey =
        ModeKey::game;
    sync().updateModeThreads();
    bench.env.scheduler().advance(600);
    EXPECT_EQ(requestsOf(audio), std::vector<bool>{true});
    EXPECT_EQ(requestsOf(keys), std::vector<bool>{false});
}

}  // namespace
}  // namespace kelto
