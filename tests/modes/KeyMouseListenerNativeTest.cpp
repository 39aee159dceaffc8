/*
 * Drives a KeyMouseListenerNative against a fake listener that counts init, stop and poll calls
 * and lets a test tap key combinations. The binding keeps a status, -1 while nothing is started,
 * which decides whether a stop or a poll reaches the listener; registrations reach it in either
 * state. Test and binding share the fake through a shared_ptr, so a test reads its counters while
 * the binding uses it. The last test puts two bindings over one fake into two nested contexts.
 */
#include "modes/KeyMouseListenerNative.h"

#include "platform/keylistener/FakeKeyListener.h"
#include "support/TestContext.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace kelto {
namespace {

constexpr int kA = 65;
constexpr int kB = 66;
constexpr int kCtrl = 17;

GameKeyModel keyModel(std::vector<int> keys, int result, bool isKeyboard = true) {
    GameKeyModel model;
    model.keys = std::move(keys);
    model.result = result;
    model.isKeyboard = isKeyboard;
    return model;
}

GameModeModel gameMode(std::vector<GameKeyModel> keys) {
    GameModeModel mode;
    mode.gameKeyModelList = std::move(keys);
    return mode;
}

class KeyMouseListenerNativeTest : public ::testing::Test {
protected:
    // Must stay declared before native: members are initialised in declaration order, and native's
    // initialiser copies this pointer.
    std::shared_ptr<FakeKeyListener> listener = std::make_shared<FakeKeyListener>();
    KeyMouseListenerNative native{listener};
};

TEST_F(KeyMouseListenerNativeTest, StartAndStopFollowTheStatus) {
    EXPECT_EQ(native.listenerStatus(), -1);
    native.stopListener();
    EXPECT_EQ(listener->stopCalls(), 0) << "never started: nothing to stop";

    EXPECT_EQ(native.startListener(), 0);
    EXPECT_EQ(native.startListener(), 0) << "every start calls init, also when it runs";
    EXPECT_EQ(listener->initCalls(), 2);
    EXPECT_TRUE(listener->isRunning());

    native.stopListener();
    // The first stop has set the status back to -1, so the second one does not reach the listener
    // and the count stays at 1.
    native.stopListener();
    EXPECT_EQ(listener->stopCalls(), 1);
    EXPECT_EQ(native.listenerStatus(), -1);
    EXPECT_EQ(native.getKeyPressResult(), -1);
}

TEST_F(KeyMouseListenerNativeTest, AFailedInitKeepsItsResultAndTheNextStartTriesAgain) {
    listener->setInitResult(KeyListener::kNoDisplay);
    EXPECT_EQ(native.startListener(), KeyListener::kNoDisplay);
    EXPECT_EQ(native.listenerStatus(), KeyListener::kNoDisplay);

    EXPECT_EQ(native.getKeyPressResult(), -1);
    EXPECT_EQ(listener->pollCalls(), 0) << "a listener that did not start is not polled";
    native.stopListener();
    EXPECT_EQ(listener->stopCalls(), 0);

    listener->setInitResult(KeyListener::kRunning);
    EXPECT_EQ(native.startListener(), 0);
    EXPECT_EQ(listener->initCalls(), 2);
}

TEST_F(KeyMouseListenerNativeTest, RegistersTheModesCombinationsInListOrderWhetherOrNotItRuns) {
    // Registered while the status is still -1, yet the listener gets the list at once. The entry
    // without keys is passed on with its result 3 instead of being dropped, and the mouse entry
    // arrives in the same form as the keyboard ones.
    native.registerKeyCombinations(gameMode(
        {keyModel({kCtrl, kA}, 2), keyModel({}, 3), keyModel({kLeftButtonDown}, 10, false)}));
    const std::vector<KeyCombination> expected = {
        {{kCtrl, kA}, 2}, {{}, 3}, {{kLeftButtonDown}, 10}};
    EXPECT_EQ(listener->combinations(), expected);

    native.startListener();
    // Both taps come before the first poll, so the results have to queue: each poll takes one, in
    // tap order, and the third finds nothing.
    listener->tap({kCtrl, kA});
    listener->tap({kLeftButtonDown});
    EXPECT_EQ(native.getKeyPressResult(), 2);
    EXPECT_EQ(native.getKeyPressResult(), 10);
    EXPECT_EQ(native.getKeyPressResult(), KeyListener::kNothingPressed);
}

TEST_F(KeyMouseListenerNativeTest, ALaterModeReplacesEveryCombinationAndAnEmptyOneClearsThem) {
    native.startListener();
    native.registerKeyCombinations(gameMode({keyModel({kA}, 1)}));
    native.registerKeyCombinations(gameMode({keyModel({kB}, 2)}));
    // If the second mode were added to the first instead of replacing it, this tap would make the
    // first poll answer 1.
    listener->tap({kA});
    listener->tap({kB});
    EXPECT_EQ(native.getKeyPressResult(), 2);
    EXPECT_EQ(native.getKeyPressResult(), KeyListener::kNothingPressed);

    native.registerKeyCombinations(gameMode({}));
    EXPECT_TRUE(listener->combinations().empty());
    EXPECT_EQ(listener->registrations(), 3);
    listener->tap({kB});
    EXPECT_EQ(native.getKeyPressResult(), KeyListener::kNothingPressed);
}

TEST_F(KeyMouseListenerNativeTest, AFailedPollIsThrownAndTheListenerCountsAsStopped) {
    native.startListener();
    listener->failNextPoll();
    EXPECT_THROW(native.getKeyPressResult(), std::runtime_error);
    EXPECT_EQ(native.listenerStatus(), -1);
    // After the throw the status is -1 again, so this poll answers -1 without reaching the
    // listener or throwing a second time.
    EXPECT_EQ(native.getKeyPressResult(), -1);
    EXPECT_EQ(native.startListener(), 0) << "the next resume starts it again";
}

// The main thread and the worker each have their own handle on the one
// listener: what one registers, the other's listener recognises.
TEST(KeyMouseListenerNativeThreadsTest, EachThreadHasItsOwnStatusOverTheSameListener) {
    auto listener = std::make_shared<FakeKeyListener>();
    test::TestContext mainThread;
    mainThread.context().setService(std::make_unique<KeyMouseListenerNative>(listener));
    keyMouseListenerNative().registerKeyCombinations(gameMode({keyModel({kA}, 1)}));
    {
        test::TestContext worker;
        worker.context().setService(std::make_unique<KeyMouseListenerNative>(listener));
        // The lookup now finds the inner context's binding, whose own status starts at -1, so it
        // needs its own start. The combination it recognises was registered through the outer
        // binding. Both contexts live on the test thread; no second thread runs here.
        keyMouseListenerNative().startListener();
        listener->tap({kA});
        EXPECT_EQ(keyMouseListenerNative().getKeyPressResult(), 1);
    }
    EXPECT_EQ(keyMouseListenerNative().listenerStatus(), -1);
}

}  // namespace
}  // namespace kelto
