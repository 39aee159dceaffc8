// The X11 listener on the tests' private Xvfb display, driven by xdotool
// (XTest input, which reaches raw events as a keyboard and a mouse would).
#include "platform/keylistener/LinuxKeyListener.h"

#include "support/XInputTyping.h"

#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

namespace kelto {
namespace {

constexpr int kWaitMs = 5000;
constexpr int kA = 65;
constexpr int kC = 67;
constexpr int kCtrl = 17;

class LinuxKeyListenerX11Test : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY"));
        ASSERT_TRUE(typing.isLocked());
        listener.setKeyboardList({{{kA}, 1},
                                  {{kCtrl, kA}, 2},
                                  {{kC}, 3},
                                  {{kLeftButtonDown}, 10},
                                  {{kLeftButtonUp}, 12},
                                  {{kRightButtonDown}, 11}});
        ASSERT_EQ(listener.init(), KeyListener::kRunning);
    }
    void TearDown() override { listener.stop(); }

    // The next result polled, or kNothingPressed after the wait. Input that
    // should give nothing is followed by input that gives a known result, so
    // "nothing" is seen without waiting for it.
    int nextResult() {
        int result = KeyListener::kNothingPressed;
        static_cast<void>(QTest::qWaitFor(
            [&]() {
                result = listener.getKeyPressResult();
                return result != KeyListener::kNothingPressed;
            },
            kWaitMs));
        return result;
    }

    test::XInputTyping typing;  // first: held before the listener hears anything
    LinuxKeyListener listener;
};

TEST_F(LinuxKeyListenerX11Test, RegisteredKeyCombinationsAreRecognisedAndOthersAreNot) {
    test::XInputTyping::xdotool({"key", "b", "a"});
    EXPECT_EQ(nextResult(), 1) << "b is not registered";
    test::XInputTyping::xdotool({"key", "ctrl+a"});
    EXPECT_EQ(nextResult(), 2) << "Ctrl+A wins over A";
    test::XInputTyping::xdotool({"keydown", "shift", "key", "c", "keyup", "shift"});
    EXPECT_EQ(nextResult(), 3) << "a held key that no combination has does not matter";
    test::XInputTyping::xdotool({"key", "ctrl+b", "c"});
    EXPECT_EQ(nextResult(), 3);
    EXPECT_EQ(listener.getKeyPressResult(), KeyListener::kNothingPressed);
}

TEST_F(LinuxKeyListenerX11Test, MouseButtonsAreRecognisedOnTheirPressAndRelease) {
    test::XInputTyping::xdotool({"click", "2", "click", "1"});
    EXPECT_EQ(nextResult(), 10) << "the middle button is no mouse code";
    EXPECT_EQ(nextResult(), 12);
    test::XInputTyping::xdotool({"click", "3"});
    EXPECT_EQ(nextResult(), 11);
}

TEST_F(LinuxKeyListenerX11Test, ARepeatedPressOfAHeldKeyIsNotRecognisedAgain) {
    test::XInputTyping::xdotool({"keydown", "a", "keydown", "a", "keyup", "a", "key", "c"});
    EXPECT_EQ(nextResult(), 1);
    EXPECT_EQ(nextResult(), 3);
}

TEST_F(LinuxKeyListenerX11Test, AStoppedListenerHearsNothingAndKeepsItsCombinations) {
    listener.stop();
    EXPECT_EQ(listener.getKeyPressResult(), KeyListener::kNotRunning);
    test::XInputTyping::xdotool({"key", "a"});
    ASSERT_EQ(listener.init(), KeyListener::kRunning);
    EXPECT_EQ(listener.init(), KeyListener::kRunning) << "a second init keeps it running";
    test::XInputTyping::xdotool({"key", "c"});
    EXPECT_EQ(nextResult(), 3) << "the press while stopped is not reported";
}

TEST_F(LinuxKeyListenerX11Test, ANewListReplacesTheRegisteredCombinations) {
    listener.setKeyboardList({{{kC}, 30}});
    test::XInputTyping::xdotool({"key", "a", "c"});
    EXPECT_EQ(nextResult(), 30);
    listener.setKeyboardList({});
    test::XInputTyping::xdotool({"key", "a", "c"});
    listener.setKeyboardList({{{kA}, 1}});
    test::XInputTyping::xdotool({"key", "a"});
    EXPECT_EQ(nextResult(), 1) << "nothing was recognised while the list was empty";
}

TEST(LinuxKeyListenerWithoutDisplayX11Test, AnUnreachableDisplayFailsToStart) {
    LinuxKeyListener listener(":4711");
    EXPECT_EQ(listener.init(), KeyListener::kNoDisplay);
    EXPECT_EQ(listener.getKeyPressResult(), KeyListener::kNotRunning);
    listener.stop();
}

}  // namespace
}  // namespace kelto
