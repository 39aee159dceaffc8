/*
 * Drives a timer whose calls fall on a fixed 40 ms grid, using virtual time so that each moment is
 * exact. The fixture records when the callback ran; the tests pause the timer, move time on and
 * wake it again. They show that a pause does not shift the grid, and that the argument to wake
 * decides whether a beat falling right now still counts.
 */
#include "runtime/GridTimer.h"
#include "runtime/VirtualScheduler.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kelto {
namespace {

class GridTimerTest : public ::testing::Test {
protected:
    // A beat of the timer's own, its grid starting now.
    std::shared_ptr<SharedBeat> ownBeat() {
        // The virtual scheduler serves both as the source of timers and as the clock the grid is
        // read from.
        return std::make_shared<SharedBeat>(scheduler, scheduler, 40);
    }

    void startEvery40() {
        timer.start(ownBeat(), &context, [this] {
            times.push_back(scheduler.nowMs());
            // Lets a test pause the timer from inside its own callback, leaving one run per wake.
            if (standStillAfterEachCall) {
                timer.standStill();
            }
        });
    }

    // Declared before the timer, so it is destroyed after it and the timer can still reach it.
    VirtualScheduler scheduler{0};
    QObject context;
    GridTimer timer;
    std::vector<std::int64_t> times;
    bool standStillAfterEachCall = false;
};

TEST_F(GridTimerTest, StandingStillSchedulesNothingAndAWakeResumesOnTheOriginalBeat) {
    startEvery40();
    scheduler.advance(80);
    timer.standStill();
    EXPECT_EQ(scheduler.pendingCount(), 0u) << "a timer standing still wakes nobody";
    scheduler.advance(1000);
    EXPECT_EQ(times, (std::vector<std::int64_t>{40, 80}));

    scheduler.advance(15);  // 1095: off the beat
    timer.wake(GridTimer::MomentNow::passed);
    timer.wake(GridTimer::MomentNow::passed);  // a second wake changes nothing
    // Time reaches 1295: the first multiple of 40 after 1095 is 1120 and the last one in range is
    // 1280.
    scheduler.advance(200);
    EXPECT_EQ(times, (std::vector<std::int64_t>{40, 80, 1120, 1160, 1200, 1240, 1280}));
}

TEST_F(GridTimerTest, AWakeOnABeatRunsNowOnlyWhenThatBeatIsStillDue) {
    standStillAfterEachCall = true;
    startEvery40();
    scheduler.advance(40);  // ran at 40 and stood still
    scheduler.advance(80);  // 120: a beat this timer did not run
    timer.wake(GridTimer::MomentNow::due);
    scheduler.runDue();
    EXPECT_EQ(times, (std::vector<std::int64_t>{40, 120}));

    timer.wake(GridTimer::MomentNow::due);  // it ran at 120 already
    scheduler.advance(39);
    EXPECT_EQ(times.size(), 2u);
    scheduler.advance(1);
    EXPECT_EQ(times.back(), 160);

    scheduler.advance(40);  // 200, a beat
    // The beat at 200 is treated as gone although the timer did not run on it, so the next call
    // comes at 240.
    timer.wake(GridTimer::MomentNow::passed);
    scheduler.advance(39);
    EXPECT_EQ(times.back(), 160);
    scheduler.advance(1);
    EXPECT_EQ(times.back(), 240);
}

TEST_F(GridTimerTest, ACancelledTimerOrOneOfAGoneContextStaysQuiet) {
    startEvery40();
    timer.cancel();
    timer.wake(GridTimer::MomentNow::due);
    EXPECT_FALSE(timer.isStarted());
    scheduler.advance(100);
    EXPECT_TRUE(times.empty());

    auto shortLived = std::make_unique<QObject>();
    timer.start(ownBeat(), shortLived.get(), [this] { times.push_back(1); });
    // Standing still first means that the wake, not a pending call, is what meets the destroyed
    // context.
    timer.standStill();
    shortLived.reset();
    timer.wake(GridTimer::MomentNow::due);
    EXPECT_EQ(scheduler.pendingCount(), 0u);
    scheduler.advance(100);
    EXPECT_TRUE(times.empty());
}

}  // namespace
}  // namespace kelto
