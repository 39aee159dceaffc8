// The key worker on its own thread (real timers) with a fake listener; the
// main side is the test thread with the worker manager and a listener for
// the worker's results under the name the game controller uses.
#include "modes/KeyBoardMouseTaskThread.h"

#include "core/threads/ThreadManager.h"
#include "modes/KeyMouseListenerNative.h"
#include "platform/keylistener/FakeKeyListener.h"
#include "support/TestContext.h"

#include <QTest>

#include <gtest/gtest.h>

namespace kelto {
namespace {

constexpr int kWaitMs = 10000;
constexpr int kA = 65;
constexpr int kC = 67;
constexpr int kSentinel = 99;

// Runs the worker on a real thread while the test thread is the main side. Both sides have their
// own KeyMouseListenerNative around one shared FakeKeyListener, so what the main side registers is
// what the worker hears, and the tests can press keys and count calls from outside. Starts are put
// off on the virtual scheduler, but the worker answers in real time, so the helpers first move the
// scheduler and then wait.
class KeyBoardMouseTaskThreadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ErrorLogHandler().init();
        env.context().setService(std::make_unique<KeyMouseListenerNative>(listener));
        GameModeModel mode;
        // kA is the combination under test and reports 1; kC reports the sentinel, which marks the
        // end of what was sent.
        for (const auto& [key, result] : {std::pair{kA, 1}, std::pair{kC, kSentinel}}) {
            GameKeyModel model;
            model.keys = {key};
            model.result = result;
            mode.gameKeyModelList.push_back(model);
        }
        keyMouseListenerNative().registerKeyCombinations(mode);

        auto worker = std::make_unique<KeyBoardMouseTaskThread>();
        // The capture copies the shared pointer, so the installer keeps the fake alive by itself
        // and doesn't reach into the fixture.
        worker->setServiceInstaller([listener = listener](ThreadContext& context) {
            context.setService(std::make_unique<KeyMouseListenerNative>(listener));
        });
        manager.registerThread(std::move(worker));
        manager.addThreadListener(
            KeyBoardMouseTaskThread::kThreadName,
            std::make_shared<CallbackThreadListener>(
                QStringLiteral("GameController"), nullptr, [this](const MessageValue& message) {
                    // Anything that isn't an int is counted instead of ignored, so a test can show
                    // that the worker sends nothing else.
                    if (const int* value = message.get<int>()) {
                        results.push_back(*value);
                    } else {
                        others += 1;
                    }
                }));
        const ThreadHandle& handle = *manager.findHandle(KeyBoardMouseTaskThread::kThreadName);
        ASSERT_TRUE(QTest::qWaitFor([&] { return handle.hasWorkerPort(); }, kWaitMs));
    }

    // Ends the worker while the whole fixture is still there: results and others are declared
    // after manager and so are destroyed before it.
    void TearDown() override { manager.endAllThreads(); }

    // Waits for one more init call than before, which counts the try and not its success, so it
    // also serves a listener that fails to start.
    void resume() {
        const int inits = listener->initCalls();
        manager.startThread(KeyBoardMouseTaskThread::kThreadName);
        env.scheduler().advance(kStartThreadDelayMs);
        ASSERT_TRUE(waitFor([&] { return listener->initCalls() == inits + 1; }));
    }
    // Waits for a stop call, so it suits a running listener only; tests where there is nothing to
    // stop call pauseThread() directly.
    void pause() {
        const int stops = listener->stopCalls();
        manager.pauseThread(KeyBoardMouseTaskThread::kThreadName);
        ASSERT_TRUE(waitFor([&] { return listener->stopCalls() == stops + 1; }));
    }
    // Presses the sentinel and waits for its report: what was reported
    // before it is all there is.
    std::vector<int> resultsUpToTheSentinel() {
        listener->tap({kC});
        EXPECT_TRUE(waitFor([&] { return !results.empty() && results.back() == kSentinel; }));
        return results;
    }
    static bool waitFor(const std::function<bool()>& condition) {
        return QTest::qWaitFor(condition, kWaitMs);
    }

    test::TestContext env;
    std::shared_ptr<FakeKeyListener> listener = std::make_shared<FakeKeyListener>();
    ThreadManager manager{env.context()};
    std::vector<int> results;
    int others = 0;
};

TEST_F(KeyBoardMouseTaskThreadTest, APressedCombinationIsSentOnceAsAnIntAndNothingElseIs) {
    EXPECT_EQ(listener->initCalls(), 0) << "the listener starts with the first resume";
    resume();
    // None of the six scripted negative answers may reach the main side: results holds just 1 and
    // the sentinel.
    listener->scriptAnswers({-2, -2, -2, -2, -2, -1});
    listener->tap({kA});
    EXPECT_EQ(resultsUpToTheSentinel(), (std::vector<int>{1, kSentinel}));
    EXPECT_EQ(others, 0);
}

TEST_F(KeyBoardMouseTaskThreadTest, APauseStopsTheListenerAndAResumeStartsItAgain) {
    resume();
    pause();
    EXPECT_FALSE(listener->isRunning()) << "nothing is watched outside GAME";
    listener->tap({kA});  // not heard
    // Taken while the worker is paused, so a higher count at the end shows that the polling went
    // on after the resume.
    const int polls = listener->pollCalls();
    resume();
    EXPECT_EQ(listener->initCalls(), 2);
    EXPECT_EQ(resultsUpToTheSentinel(), std::vector<int>{kSentinel});
    EXPECT_GT(listener->pollCalls(), polls);
}

TEST_F(KeyBoardMouseTaskThreadTest, TheKillAtExitStopsTheListenerOnce) {
    resume();
    manager.killAllThreads();
    const ThreadHandle& handle = *manager.findHandle(KeyBoardMouseTaskThread::kThreadName);
    // The stop happens on the worker's thread, so the counters are read once that thread has
    // ended; before that a second stop could still come.
    ASSERT_TRUE(waitFor([&] { return !handle.isWorkerThreadRunning(); }));
    EXPECT_EQ(listener->stopCalls(), 1);
    EXPECT_FALSE(listener->isRunning());
}

TEST_F(KeyBoardMouseTaskThreadTest, AListenerThatDoesNotStartIsLoggedAndNeverPolled) {
    listener->setInitResult(KeyListener::kNoDisplay);
    // The init call is made and counted although its result is kNoDisplay. The failure shows in
    // the error log, with the worker's name and the reason.
    resume();
    ASSERT_TRUE(waitFor([&] { return env.errorLog().contains("The key listener did not start"); }));
    EXPECT_TRUE(env.errorLog().contains("KeyBoardMouseTaskThread"));
    EXPECT_TRUE(env.errorLog().contains("no X11 display"));
    EXPECT_EQ(listener->pollCalls(), 0);

    manager.pauseThread(KeyBoardMouseTaskThread::kThreadName);
    // From here an init succeeds, so the next resume must bring the same worker back to work with
    // no trace of the failed start.
    listener->setInitResult(KeyListener::kRunning);
    resume();
    EXPECT_EQ(listener->stopCalls(), 0) << "the pause had nothing to stop";
    EXPECT_EQ(resultsUpToTheSentinel(), std::vector<int>{kSentinel});
}

TEST_F(KeyBoardMouseTaskThreadTest, AListenerThatFailsWhileRunningIsLoggedAndTheWorkerGoesOn) {
    resume();
    // The fake throws the failure at a poll on the worker's thread, so the log entry has to be
    // waited for before the listener's state is checked.
    listener->failNextPoll();
    ASSERT_TRUE(waitFor([&] { return env.errorLog().contains("the fake key listener failed"); }));
    EXPECT_FALSE(listener->isRunning());
    // It stopped itself: the pause has nothing to stop, the resume starts it.
    manager.pauseThread(KeyBoardMouseTaskThread::kThreadName);
    // Waits for a fresh init call; the sentinel alone in the results then shows that the failure
    // itself was not sent as a value.
    resume();
    EXPECT_EQ(resultsUpToTheSentinel(), std::vector<int>{kSentinel});
}

}  // namespace
}  // namespace kelto
