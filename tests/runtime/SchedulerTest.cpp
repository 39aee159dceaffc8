/*
 * Checks the order, timing and cancellation of scheduled calls. Most tests use virtual time, where
 * advance runs whatever falls due and nothing has to wait; the last one turns a real Qt event
 * loop. Callbacks append to local vectors or raise counters, which are then compared with what
 * should have run. A call can be dropped through its id, through the end of its context object, or
 * through the ScopedTimer that holds it.
 */
#include "runtime/QtScheduler.h"
#include "runtime/VirtualScheduler.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <memory>
#include <vector>

namespace kelto {
namespace {

TEST(VirtualSchedulerTest, RunsDueCallsInTimeThenSchedulingOrder) {
    VirtualScheduler scheduler(0);
    std::vector<int> ran;
    scheduler.after(30, nullptr, [&] { ran.push_back(3); });
    scheduler.after(10, nullptr, [&] { ran.push_back(1); });
    scheduler.after(10, nullptr, [&] { ran.push_back(2); });
    // Stops one millisecond short of the first due time, to show that nothing runs early.
    scheduler.advance(9);
    EXPECT_TRUE(ran.empty());
    scheduler.advance(1);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_EQ(scheduler.nowMs(), 10);
    // Time ends at the full 110, not at 30 where the last call ran.
    scheduler.advance(100);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(scheduler.nowMs(), 110);
}

TEST(VirtualSchedulerTest, PeriodicCallsKeepTheirPeriodAndStopWhenCancelled) {
    VirtualScheduler scheduler(0);
    std::vector<std::int64_t> times;
    // Reads the clock inside the call, so it records 40, 80 and 120, not the 130 at which the
    // advance ends.
    const TimerId id = scheduler.every(40, nullptr, [&] { times.push_back(scheduler.nowMs()); });
    scheduler.advance(130);
    EXPECT_EQ(times, (std::vector<std::int64_t>{40, 80, 120}));
    scheduler.cancel(id);
    EXPECT_FALSE(scheduler.isActive(id));
    scheduler.advance(200);
    EXPECT_EQ(times.size(), 3u);
}

TEST(VirtualSchedulerTest, ACallScheduledFromACallRunsInTheSameAdvanceWhenDue) {
    VirtualScheduler scheduler(0);
    std::vector<std::int64_t> times;
    scheduler.after(10, nullptr, [&] {
        times.push_back(scheduler.nowMs());
        scheduler.after(10, nullptr, [&] { times.push_back(scheduler.nowMs()); });
    });
    // The inner call is scheduled at 10 for 20, which still lies within the 25 being advanced.
    scheduler.advance(25);
    EXPECT_EQ(times, (std::vector<std::int64_t>{10, 20}));
}

TEST(VirtualSchedulerTest, NothingRunsForADestroyedContext) {
    VirtualScheduler scheduler(0);
    int oneShot = 0;
    int periodic = 0;
    auto context = std::make_unique<QObject>();
    scheduler.after(10, context.get(), [&] { ++oneShot; });
    const TimerId every = scheduler.every(5, context.get(), [&] { ++periodic; });
    scheduler.advance(5);
    EXPECT_EQ(periodic, 1);
    // The one-shot call is still waiting for 10 and the periodic one has run once, so both kinds
    // lose their context while pending.
    context.reset();
    scheduler.advance(50);
    EXPECT_EQ(oneShot, 0);
    EXPECT_EQ(periodic, 1);
    EXPECT_FALSE(scheduler.isActive(every));
}

TEST(VirtualSchedulerTest, ScopedTimerCancelsOnDestructionAndOnReplacement) {
    VirtualScheduler scheduler(0);
    int first = 0;
    int second = 0;
    {
        ScopedTimer timer;
        timer.after(scheduler, 10, nullptr, [&] { ++first; });
        // Reusing the timer drops the first call; leaving the scope drops the second. Both were
        // due at 10, well within the advance below.
        timer.after(scheduler, 10, nullptr, [&] { ++second; });
        EXPECT_TRUE(timer.isActive());
    }
    scheduler.advance(20);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

// The production scheduler on a real event loop: order and cancellation.
TEST(QtSchedulerTest, RunsZeroDelayCallsAndHonoursCancelAndContext) {
    QtScheduler scheduler;
    std::vector<int> ran;
    auto context = std::make_unique<QObject>();
    scheduler.after(0, nullptr, [&] { ran.push_back(1); });
    const TimerId cancelled = scheduler.after(0, nullptr, [&] { ran.push_back(2); });
    scheduler.after(0, context.get(), [&] { ran.push_back(3); });
    scheduler.after(0, nullptr, [&] { ran.push_back(4); });
    // Cancelling and destroying the context happen before the event loop turns, while all four
    // calls are still waiting.
    scheduler.cancel(cancelled);
    context.reset();
    QElapsedTimer waited;
    waited.start();
    // Ends after two calls, or after five seconds so that a lost call fails the test instead of
    // hanging it. Call 4 was scheduled last, so call 2 or 3 running in order would appear ahead of
    // it.
    while (ran.size() < 2 && waited.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    EXPECT_EQ(ran, (std::vector<int>{1, 4}));
}

}  // namespace
}  // namespace kelto
