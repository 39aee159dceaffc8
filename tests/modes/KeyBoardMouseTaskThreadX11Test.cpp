// The key worker with the process's real listener on the tests' private
// Xvfb display: the main thread registers a game mode, xdotool types, the
// worker reports to the main side's "GameController" listener.
#include "modes/KeyBoardMouseTaskThread.h"

#include "core/threads/ThreadManager.h"
#include "modes/KeyMouseListenerNative.h"
#include "shell/PlatformServices.h"
#include "support/TestContext.h"
#include "support/XInputTyping.h"

#include <QTest>

#include <gtest/gtest.h>

namespace kelto {
namespace {

constexpr int kWaitMs = 10000;
constexpr int kRetryMs = 100;

GameKeyModel keyModel(std::vector<int> keys, int result, bool isKeyboard) {
    GameKeyModel model;
    model.keys = std::move(keys);
    model.result = result;
    model.isKeyboard = isKeyboard;
    return model;
}

TEST(KeyBoardMouseTaskThreadX11Test, CombinationsOfTheAppliedModeReachTheMainThreadWhileGameRuns) {
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY"));
    const test::XInputTyping typing;
    ASSERT_TRUE(typing.isLocked());
    test::TestContext env;
    // The process's listener on both sides, as in the program.
    installKeyListenerServices(env.context());
    ThreadManager manager(env.context());
    auto worker = std::make_unique<KeyBoardMouseTaskThread>();
    worker->setServiceInstaller(&installKeyListenerServices);
    manager.registerThread(std::move(worker));
    std::vector<int> results;
    manager.addThreadListener(
        KeyBoardMouseTaskThread::kThreadName,
        makeThreadListener<int>(QStringLiteral("GameController"), nullptr,
                                [&](const int& value) { results.push_back(value); }));
    const ThreadHandle& handle = *manager.findHandle(KeyBoardMouseTaskThread::kThreadName);
    ASSERT_TRUE(QTest::qWaitFor([&] { return handle.hasWorkerPort(); }, kWaitMs));

    // Ctrl+F1, the right button; C and D end a sequence.
    GameModeModel mode;
    mode.gameKeyModelList = {keyModel({17, 112}, 4012, true), keyModel({-11}, 77, false),
                             keyModel({67}, 3, true), keyModel({68}, 5, true)};
    keyMouseListenerNative().registerKeyCombinations(mode);
    const auto waitForResults = [&](std::size_t count, int timeoutMs = kWaitMs) {
        return QTest::qWaitFor([&] { return results.size() >= count; }, timeoutMs);
    };
    // The resume starts the listener on the worker, a moment after the
    // start request; keys pressed before are not heard.
    const auto pressUntilHeard = [&]() {
        return QTest::qWaitFor(
            [&] {
                test::XInputTyping::xdotool({"key", "c"});
                return waitForResults(1, kRetryMs);
            },
            kWaitMs);
    };

    manager.startThread(KeyBoardMouseTaskThread::kThreadName);
    env.scheduler().advance(kStartThreadDelayMs);
    ASSERT_TRUE(pressUntilHeard());
    results.clear();

    test::XInputTyping::xdotool({"key", "F1", "ctrl+F1", "click", "3", "key", "d"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !results.empty() && results.back() == 5; }, kWaitMs));
    // A C of the start-up presses may come late.
    std::erase(results, 3);
    EXPECT_EQ(results, (std::vector<int>{4012, 77, 5})) << "F1 alone is no combination";

    manager.pauseThread(KeyBoardMouseTaskThread::kThreadName);
    results.clear();
    manager.startThread(KeyBoardMouseTaskThread::kThreadName);
    env.scheduler().advance(kStartThreadDelayMs);
    ASSERT_TRUE(pressUntilHeard()) << "a resume after a pause starts the listener again";

    manager.killAllThreads();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !handle.isWorkerThreadRunning(); }, kWaitMs));
    EXPECT_EQ(keyMouseListenerNative().listenerStatus(), -1) << "the main thread never started it";
    EXPECT_EQ(processKeyListener()->getKeyPressResult(), KeyListener::kNotRunning)
        << "the kill stopped the process's listener";
}

}  // namespace
}  // namespace kelto
