/*
 * Checks a gate that lets a key through only when enough time has passed since that key was last
 * accepted. Time moves by hand through the test context, so both sides of the limit can be tried
 * to the millisecond.
 */
#include "runtime/TimeGate.h"

#include "support/TestContext.h"

#include <gtest/gtest.h>

namespace kelto {
namespace {

TEST(TimeGateTest, AcceptsAtTheIntervalAndRecordsOnlyAcceptedCalls) {
    test::TestContext env;
    TimeGate& gate = env.context().service<TimeGate>();
    const QString port = QStringLiteral("ttyUSB0");

    EXPECT_TRUE(gate.checkTimeGate(port, 20)) << "a key never accepted passes";
    env.scheduler().advance(19);
    EXPECT_FALSE(gate.checkTimeGate(port, 20));
    env.scheduler().advance(1);
    EXPECT_TRUE(gate.checkTimeGate(port, 20)) << "exactly minMs later passes";
    // Now 39 ms after the first acceptance but 19 after the second, and the second is what counts.
    env.scheduler().advance(19);
    EXPECT_FALSE(gate.checkTimeGate(port, 20)) << "refused calls do not move the time";
    env.scheduler().advance(1);
    EXPECT_TRUE(gate.checkTimeGate(port, 20));
}

TEST(TimeGateTest, KeysDoNotBlockEachOther) {
    test::TestContext env;
    // This form takes no context and uses the gate of the current one, here env's.
    EXPECT_TRUE(checkTimeGate(QStringLiteral("WhitePage"), 50));
    EXPECT_TRUE(checkTimeGate(QStringLiteral("ColorPage"), 50));
    EXPECT_FALSE(checkTimeGate(QStringLiteral("WhitePage"), 50));
}

// Under wall time a clock set back an hour would close the gate for an hour;
// the gate follows the monotonic clock, which a clock change does not touch.
TEST(TimeGateTest, AWallClockSetBackDoesNotCloseTheGate) {
    test::TestContext env;
    EXPECT_TRUE(checkTimeGate(QStringLiteral("SyncPage"), 50));
    env.wallClock().time = env.wallClock().time.addSecs(-3600);
    env.scheduler().advance(50);
    EXPECT_TRUE(checkTimeGate(QStringLiteral("SyncPage"), 50));
}

TEST(TimeGateTest, EachThreadContextHasItsOwnGate) {
    test::TestContext env;
    EXPECT_TRUE(checkTimeGate(QStringLiteral("COM3"), 20));
    {
        // While this context exists its own gate answers, and it has not seen the key. Once it
        // ends, the outer gate answers again and still remembers its acceptance, with no time gone
        // by.
        test::TestContext other;
        EXPECT_TRUE(checkTimeGate(QStringLiteral("COM3"), 20));
    }
    EXPECT_FALSE(checkTimeGate(QStringLiteral("COM3"), 20));
}

}  // namespace
}  // namespace kelto
