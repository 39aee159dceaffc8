/*
 * Checks which frame a connection takes next from its queue, and that connections to one port name
 * share a port object, all without opening a port or starting a sender. A queue case is a string
 * of letters: fill() queues one frame per letter, takeNextFrame() is called once, and
 * describeQueued() turns the taken frame and the rest back into letters. Colour frames carry their
 * position in the string, so the expected text shows exactly which one was taken.
 */
#include "device/SerialPortConnection.h"

#include "device/DeviceFrameProtocol.h"
#include "support/FrameHex.h"
#include "support/TestContext.h"

#include <gtest/gtest.h>

#include <string>

namespace kelto {
namespace {

QByteArray colour(int n) {
    return test::numberedColourFrame(n);
}

const QByteArray kQuery = buildQueryDeviceListFrame();

// Queue contents written as letters: C<n> colour frame n, Q device-list
// query, I identify.
std::string describeQueued(const QueuedFrame& queued) {
    // The colour test comes first, so byte 5 is read only from frames it accepts; the three-byte
    // frame fails it and ends up as "?". The cast keeps numbers above 127 from turning negative.
    if (isColourFrame(queued.bytes)) {
        return "C" + std::to_string(static_cast<std::uint8_t>(queued.bytes[5]));
    }
    return queued.bytes == kQuery ? "Q" : queued.bytes == buildIdentifyFrame() ? "I" : "?";
}

std::string describeQueued(const std::deque<QueuedFrame>& queue) {
    std::string text;
    for (const QueuedFrame& queued : queue) {
        text += (text.empty() ? "" : " ") + describeQueued(queued);
    }
    return text;
}

void fill(SerialPortConnection& connection, const std::string& letters) {
    // Counts every letter, not only the colour ones, so a number is a position: CCCQCC queues C1
    // C2 C3 Q C5 C6. It restarts with each call.
    int n = 0;
    for (char letter : letters) {
        ++n;
        if (letter == 'C') {
            connection.enqueueFrame(colour(n), false);
        } else if (letter == 'Q') {
            connection.enqueueFrame(kQuery, true);
        } else if (letter == 'I') {
            connection.sendIdentify();
        } else if (letter == 'M') {  // a colour frame marked must-send
            connection.enqueueFrame(colour(n), true);
        } else if (letter == '3') {  // three bytes that only begin like a colour frame
            connection.enqueueFrame(QByteArray::fromHex("AA5501"), false);
        }
    }
}

// The six counts the whole queue, not the colour run: CCCQCC holds six frames, so its leading run
// of three shrinks to C3, while CCCCC holds five and gives up only its head.
TEST(SerialPortConnectionTest, TakeNextFrameCoalescesOnlyALeadingColourRunOfSixOrMore) {
    const struct {
        const char* queued;
        const char* taken;
        const char* left;
    } cases[] = {
        {"", "", ""},
        {"CCCCC", "C1", "C2 C3 C4 C5"},          // five: the head alone
        {"CCCCCC", "C6", ""},                    // six: only the newest
        {"CCCQCC", "C3", "Q C5 C6"},             // the run ends at the query
        {"QCCCCC", "Q", "C2 C3 C4 C5 C6"},       // the query goes first
        {"CCCCCI", "C5", "I"},                   // identify is never coalesced away
        {"CCICCCCC", "C2", "I C4 C5 C6 C7 C8"},  // and waits its turn
        {"MCCCCC", "C6", ""},                    // must-send colour frames are dropped too
        {"CCCCCM", "C6", ""},
        {"3CCCCC", "?", "C2 C3 C4 C5 C6"},  // a 3-byte head is no colour frame
        {"CCCC3C", "C4", "? C6"},           // it ends the run
        {"CCCCCC3C", "C6", "? C8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.queued);
        test::TestContext env;
        SerialPortConnection connection(env.context(), QStringLiteral("ttyQueue0"));
        fill(connection, c.queued);
        const std::optional<QueuedFrame> taken = connection.takeNextFrame();
        EXPECT_EQ(taken ? describeQueued(*taken) : "", c.taken);
        EXPECT_EQ(describeQueued(connection.frameQueue()), c.left);
    }
}

TEST(SerialPortConnectionTest, TheTakenFrameKeepsItsOwnMustSendFlag) {
    test::TestContext env;
    SerialPortConnection connection(env.context(), QStringLiteral("ttyQueue0"));
    fill(connection, "MMMMMC");
    // Six frames are queued, so the last is taken and the five must-send frames before it are
    // dropped without passing their flag on. That also empties the queue for the next fill.
    EXPECT_FALSE(connection.takeNextFrame()->isMustSend);
    fill(connection, "CCCCCM");
    EXPECT_TRUE(connection.takeNextFrame()->isMustSend);
    connection.sendIdentify();
    const std::optional<QueuedFrame> identify = connection.takeNextFrame();
    EXPECT_EQ(identify->bytes, buildIdentifyFrame());
    EXPECT_TRUE(identify->isMustSend);
}

TEST(SerialPortConnectionTest, ConnectionsOfOnePortShareTheCachedPort) {
    test::TestContext env;
    SerialPortConnection first(env.context(), QStringLiteral("ttyQueue0"));
    SerialPortConnection second(env.context(), QStringLiteral("ttyQueue0"));
    SerialPortConnection other(env.context(), QStringLiteral("ttyQueue1"));
    EXPECT_EQ(&first.serialPort(), &second.serialPort());
    EXPECT_NE(&first.serialPort(), &other.serialPort());
    EXPECT_EQ(first.serialPort().devicePath(), QStringLiteral("/dev/ttyQueue0"));
    // A bare name gets /dev/ in front, as above; a full path is kept as it is.
    EXPECT_EQ(SerialPort::forName(env.context(), QStringLiteral("/tmp/k/ttyK0"))->devicePath(),
              QStringLiteral("/tmp/k/ttyK0"));
}

}  // namespace
}  // namespace kelto
