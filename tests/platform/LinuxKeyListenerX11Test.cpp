// The X11 listener on the tests' private Xvfb display, driven by xdotool
// (XTest input, which reaches raw events as a keyboard and a mouse would).
#include "platform/keylistener/LinuxKeyListener.h"

#include "support/XInputTyping.h"

#include <QProcess>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

namespace kelto {
namespace {

constexpr int kWaitMs = 5000;
constexpr int kA = 65;
constexpr int kC = 67;
constexpr int kCtrl = 17;

// Starts each test with a running listener and a fixed set of combinations. Results are told apart
// by number: 1 to 3 come from keys, 10 to 12 from mouse buttons.
class LinuxKeyListenerX11Test : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY"));
        ASSERT_TRUE(typing.isLocked());
        // The list is registered before init, so no input can arrive while there is nothing to
        // match it with. The release of the right button is left out on purpose of the tests'
        // numbers: a right click gives 11 alone.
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
        // The outcome of the wait is dropped because result already tells it: it still holds
        // kNothingPressed after a timeout. QTest::qWaitFor also processes Qt events between polls.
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
    // Results come out in order, so one given for b would be read before the 1 of a.
    test::XInputTyping::xdotool({"key", "b", "a"});
    EXPECT_EQ(nextResult(), 1) << "b is not registered";
    test::XInputTyping::xdotool({"key", "ctrl+a"});
    EXPECT_EQ(nextResult(), 2) << "Ctrl+A wins over A";
    test::XInputTyping::xdotool({"keydown", "shift", "key", "c", "keyup", "shift"});
    EXPECT_EQ(nextResult(), 3) << "a held key that no combination has does not matter";
    // xdotool lets Ctrl go after ctrl+b, before it types c. Neither part of ctrl+b leaves a result
    // ahead of the 3.
    test::XInputTyping::xdotool({"key", "ctrl+b", "c"});
    EXPECT_EQ(nextResult(), 3);
    EXPECT_EQ(listener.getKeyPressResult(), KeyListener::kNothingPressed);
}

TEST_F(LinuxKeyListenerX11Test, MouseButtonsAreRecognisedOnTheirPressAndRelease) {
    // X numbers the buttons 1 for left, 2 for middle and 3 for right. The middle click goes first,
    // so a result from it would show up before the 10 of the left press.
    test::XInputTyping::xdotool({"click", "2", "click", "1"});
    EXPECT_EQ(nextResult(), 10) << "the middle button is no mouse code";
    EXPECT_EQ(nextResult(), 12);
    test::XInputTyping::xdotool({"click", "3"});
    EXPECT_EQ(nextResult(), 11);
}

TEST_F(LinuxKeyListenerX11Test, ARepeatedPressOfAHeldKeyIsNotRecognisedAgain) {
    // The second keydown comes without a keyup between. If it counted as a new press, another 1
    // would be read where the 3 is expected.
    test::XInputTyping::xdotool({"keydown", "a", "keydown", "a", "keyup", "a", "key", "c"});
    EXPECT_EQ(nextResult(), 1);
    EXPECT_EQ(nextResult(), 3);
}

TEST_F(LinuxKeyListenerX11Test, AStoppedListenerHearsNothingAndKeepsItsCombinations) {
    listener.stop();
    EXPECT_EQ(listener.getKeyPressResult(), KeyListener::kNotRunning);
    // Typed while nothing listens. A late report of this press would give 1 ahead of the 3 from c.
    // That c gives 3 at all shows the list from SetUp survived stop and init, as it is not set
    // again.
    test::XInputTyping::xdotool({"key", "a"});
    ASSERT_EQ(listener.init(), KeyListener::kRunning);
    EXPECT_EQ(listener.init(), KeyListener::kRunning) << "a second init keeps it running";
    test::XInputTyping::xdotool({"key", "c"});
    EXPECT_EQ(nextResult(), 3) << "the press while stopped is not reported";
}

TEST_F(LinuxKeyListenerX11Test, ANewListReplacesTheRegisteredCombinations) {
    // Replaced while the listener runs, without a stop. The a typed next had result 1 in the old
    // list and must now give none, and c answers with its new number.
    listener.setKeyboardList({{{kC}, 30}});
    test::XInputTyping::xdotool({"key", "a", "c"});
    EXPECT_EQ(nextResult(), 30);
    // While the list is empty the same keys are typed again. Had the previous list stayed in
    // force, c would have given 30, and that would be read instead of the final 1.
    listener.setKeyboardList({});
    test::XInputTyping::xdotool({"key", "a", "c"});
    listener.setKeyboardList({{{kA}, 1}});
    test::XInputTyping::xdotool({"key", "a"});
    EXPECT_EQ(nextResult(), 1) << "nothing was recognised while the list was empty";
}

// Runs xmodmap with the arguments; its output.
QByteArray xmodmap(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral("xmodmap"), arguments);
    // EXPECT rather than ASSERT, since gtest's ASSERT macros return without a value and cannot be
    // used in a function that returns one.
    EXPECT_TRUE(process.waitForFinished(kWaitMs)) << "xmodmap did not finish";
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}

// Gives a keycode that has no keysym one while it lives (as a user's layout
// change would), and takes it away again.
class MappedSpareKeycode {
public:
    // Each line of xmodmap -pke reads "keycode 97 = a A" or, for a keycode without keysyms,
    // "keycode 97 =". With runs of spaces collapsed the second kind splits into exactly three
    // parts, which is how a spare one is found. If there is none, m_keycode stays empty, nothing
    // is mapped and isMapped returns false.
    explicit MappedSpareKeycode(const QString& keysym) {
        for (const QByteArray& line : xmodmap({"-pke"}).split('\n')) {
            const QList<QByteArray> parts = line.simplified().split(' ');
            if (parts.size() == 3 && parts[0] == "keycode" && parts[2] == "=") {
                m_keycode = QString::fromLatin1(parts[1]);
                break;
            }
        }
        if (!m_keycode.isEmpty()) {
            xmodmap({"-e", QStringLiteral("keycode %1 = %2").arg(m_keycode, keysym)});
        }
    }
    ~MappedSpareKeycode() {
        if (!m_keycode.isEmpty()) {
            xmodmap({"-e", QStringLiteral("keycode %1 =").arg(m_keycode)});
        }
    }
    MappedSpareKeycode(const MappedSpareKeycode&) = delete;
    MappedSpareKeycode& operator=(const MappedSpareKeycode&) = delete;

    bool isMapped() const { return !m_keycode.isEmpty(); }

private:
    QString m_keycode;
};

TEST_F(LinuxKeyListenerX11Test, AKeyMappedAfterTheStartIsHeardWithItsNewKeysym) {
    constexpr int kAttn = 246;
    listener.setKeyboardList({{{kAttn}, 40}, {{kC}, 3}});
    // Made after SetUp has started the listener, so the listener must pick up the new mapping
    // while it runs. It is a local of the test body and therefore unmaps the keycode before
    // TearDown stops the listener.
    const MappedSpareKeycode attn(QStringLiteral("3270_Attn"));
    ASSERT_TRUE(attn.isMapped());
    test::XInputTyping::xdotool({"key", "3270_Attn", "c"});
    EXPECT_EQ(nextResult(), 40);
    EXPECT_EQ(nextResult(), 3);
}

// Stands outside the fixture, whose SetUp demands a listener that starts. The stop at the end
// shows that stopping after a failed init returns normally.
TEST(LinuxKeyListenerWithoutDisplayX11Test, AnUnreachableDisplayFailsToStart) {
    LinuxKeyListener listener(":4711");
    EXPECT_EQ(listener.init(), KeyListener::kNoDisplay);
    EXPECT_EQ(listener.getKeyPressResult(), KeyListener::kNotRunning);
    listener.stop();
}

}  // namespace
}  // namespace kelto
