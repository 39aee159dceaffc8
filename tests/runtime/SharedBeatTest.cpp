#include "runtime/GridTimer.h"
#include "runtime/SharedBeat.h"
#include "runtime/ThreadContext.h"
#include "runtime/VirtualScheduler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kelto {
namespace {

// Calls on one beat, each logging "name@time".
class SharedBeatTest : public ::testing::Test {
protected:
    Scheduler::Task logging(const std::string& name) {
        return [this, name] { log.push_back(name + "@" + std::to_string(scheduler.nowMs())); };
    }

    VirtualScheduler scheduler{0};
    QObject context;
    std::shared_ptr<SharedBeat> beat = std::make_shared<SharedBeat>(scheduler, scheduler, 40);
    std::vector<std::string> log;
};

TEST_F(SharedBeatTest, CallsStartedApartRunOnTheFirstCallsMomentsInJoinOrderOnOneTimer) {
    GridTimer tick;
    GridTimer sender;
    tick.start(beat, &context, logging("tick"));
    scheduler.advance(15);
    sender.start(beat, &context, logging("sender"));  // 15: a period from now is 55
    EXPECT_EQ(scheduler.pendingCount(), 1u) << "both calls wake the thread together";
    scheduler.advance(105);  // 120
    EXPECT_EQ(log, (std::vector<std::string>{"tick@40", "tick@80", "sender@80", "tick@120",
                                             "sender@120"}));
    EXPECT_EQ(sender.periodMs(), 40);
}

// The device worker's case: its tick queues a frame and wakes the idle
// sender, which sends it in the same wake-up, not a period later.
TEST_F(SharedBeatTest, ACallWokenDuringAMomentRunsInItWhenDueAndNextTimeWhenPassed) {
    GridTimer sender;
    GridTimer other;
    GridTimer tick;
    sender.start(beat, &context, [&] {
        log.push_back("sender@" + std::to_string(scheduler.nowMs()));
        sender.standStill();
    });
    other.start(beat, &context, [&] {
        log.push_back("other@" + std::to_string(scheduler.nowMs()));
        other.standStill();
    });
    scheduler.advance(40);  // both ran once and stand still
    tick.start(beat, &context, [&] {
        log.push_back("tick@" + std::to_string(scheduler.nowMs()));
        sender.wake(GridTimer::MomentNow::due);  // joined before the tick: a second sweep
        other.wake(GridTimer::MomentNow::passed);
    });
    scheduler.advance(40);
    EXPECT_EQ(log, (std::vector<std::string>{"sender@40", "other@40", "tick@80", "sender@80"}));
    scheduler.advance(40);  // passed: other's call comes a moment later, in join order
    EXPECT_EQ(log, (std::vector<std::string>{"sender@40", "other@40", "tick@80", "sender@80",
                                             "other@120", "tick@120", "sender@120"}));
}

TEST_F(SharedBeatTest, ABeatWithEveryCallStandingStillWakesNobodyAndResumesOnItsGrid) {
    GridTimer first;
    GridTimer second;
    first.start(beat, &context, logging("first"));
    second.start(beat, &context, logging("second"));
    scheduler.advance(40);
    first.standStill();
    EXPECT_EQ(scheduler.pendingCount(), 1u);
    second.standStill();
    EXPECT_EQ(scheduler.pendingCount(), 0u);
    EXPECT_TRUE(first.isStandingStill());

    scheduler.advance(1000);                 // 1040, on the grid
    second.wake(GridTimer::MomentNow::due);  // its 1040 call has not run: now
    scheduler.runDue();
    scheduler.advance(25);  // 1065
    first.wake(GridTimer::MomentNow::passed);
    scheduler.advance(15);
    EXPECT_EQ(log, (std::vector<std::string>{"first@40", "second@40", "second@1040", "first@1080",
                                             "second@1080"}));
}

TEST_F(SharedBeatTest, CallsThatLeaveDuringAMomentOrWhoseOwnerIsGoneDoNotRunAgain) {
    auto doomed = std::make_unique<GridTimer>();
    GridTimer self;
    auto shortLived = std::make_unique<QObject>();
    GridTimer bound;
    self.start(beat, &context, [&] {
        log.push_back("self@" + std::to_string(scheduler.nowMs()));
        self.cancel();
        doomed.reset();  // a later member ends while the moment runs
    });
    doomed->start(beat, &context, logging("doomed"));
    bound.start(beat, shortLived.get(), logging("bound"));
    scheduler.advance(40);
    EXPECT_EQ(log, (std::vector<std::string>{"self@40", "bound@40"}));
    EXPECT_FALSE(self.isStarted());

    shortLived.reset();
    scheduler.advance(40);
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(scheduler.pendingCount(), 0u) << "no call left to run";
    bound.wake(GridTimer::MomentNow::due);
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

// Counts the calls its timers make: each is a wake-up of the thread.
class CountingScheduler final : public Scheduler {
public:
    explicit CountingScheduler(VirtualScheduler& inner) : m_inner(inner) {}
    TimerId after(int delayMs, const QObject* context, Task task) override {
        return m_inner.after(delayMs, context, counted(std::move(task)));
    }
    TimerId every(int periodMs, const QObject* context, Task task) override {
        return m_inner.every(periodMs, context, counted(std::move(task)));
    }
    void cancel(TimerId id) override { m_inner.cancel(id); }
    bool isActive(TimerId id) const override { return m_inner.isActive(id); }
    int calls = 0;

private:
    Task counted(Task task) {
        return [this, task = std::move(task)] {
            ++calls;
            task();
        };
    }
    VirtualScheduler& m_inner;
};

// The device worker's slow timers (a read poll every 800 ms, a scan every
// second) ride on its 40 ms beat: they cost no wake-up of their own while
// the tick runs, and wake the thread only when due once it stands still.
TEST_F(SharedBeatTest, CallsOfEveryNthMomentKeepTheirPhaseAndWakeOnlyWhenDue) {
    CountingScheduler counting(scheduler);
    const auto slowBeat = std::make_shared<SharedBeat>(counting, scheduler, 40);
    GridTimer tick;
    GridTimer scan;
    GridTimer poll;
    tick.start(slowBeat, &context, [] {});
    scan.start(slowBeat, &context, logging("scan"), 25);
    scheduler.advance(15);
    poll.start(slowBeat, &context, logging("poll"), 20);  // 815: on the grid at 840
    EXPECT_EQ(poll.periodMs(), 800);
    scheduler.advance(1085);  // 1100
    EXPECT_EQ(log, (std::vector<std::string>{"poll@840", "scan@1000"}));
    EXPECT_EQ(counting.calls, 27) << "one wake-up per 40 ms moment, none of their own";

    tick.standStill();
    counting.calls = 0;
    scheduler.advance(1400);  // 2500
    EXPECT_EQ(log, (std::vector<std::string>{"poll@840", "scan@1000", "poll@1640", "scan@2000",
                                             "poll@2440"}));
    EXPECT_EQ(counting.calls, 3) << "the thread wakes only for the calls due";

    poll.standStill();
    scheduler.advance(500);                   // 3000
    poll.wake(GridTimer::MomentNow::passed);  // its phase: 3240, not 3040
    tick.wake(GridTimer::MomentNow::passed);
    scheduler.advance(240);
    EXPECT_EQ(log.back(), "poll@3240");
    EXPECT_EQ(log.size(), 7u) << "scan@3000 ran before the wake";
}

TEST_F(SharedBeatTest, AThreadHasOneBeatPerPeriod) {
    VirtualScheduler virtualTime;
    ThreadContext thread(std::shared_ptr<Scheduler>(&virtualTime, [](Scheduler*) {}),
                         std::shared_ptr<MonotonicClock>(&virtualTime, [](MonotonicClock*) {}),
                         std::make_shared<SystemWallClock>());
    SharedBeats& beats = thread.service<SharedBeats>();
    EXPECT_EQ(beats.of(40), beats.of(40));
    EXPECT_NE(beats.of(40), beats.of(100));
    EXPECT_EQ(beats.of(100)->periodMs(), 100);
}

}  // namespace
}  // namespace kelto

namespace kelto {
namespace {

// The virtual time, read as the steady clock is: one time for every thread.
class ProcessWideClock final : public MonotonicClock {
public:
    explicit ProcessWideClock(const VirtualScheduler& time) : m_time(time) {}
    std::int64_t nowMs() const override { return m_time.nowMs(); }
    bool isProcessWide() const override { return true; }

private:
    const VirtualScheduler& m_time;
};

// The capture worker and the device worker: each thread's beat lies on the
// clock's own grid, so a 100 ms tick of phase 32 comes 8 ms before a 40 ms
// frame tick every 200 ms, whenever either thread started.
TEST(SharedBeatGridTest, BeatsOnAProcessWideClockKeepTheirPhaseAcrossThreads) {
    VirtualScheduler scheduler{1'000'013};
    ProcessWideClock clock(scheduler);
    QObject context;
    std::vector<std::int64_t> frames;
    std::vector<std::int64_t> captures;
    GridTimer frameTick;
    frameTick.start(std::make_shared<SharedBeat>(scheduler, clock, 40), &context,
                    [&] { frames.push_back(scheduler.nowMs()); });
    scheduler.advance(77);
    GridTimer captureTick;
    captureTick.start(std::make_shared<SharedBeat>(scheduler, clock, 100, 32), &context,
                      [&] { captures.push_back(scheduler.nowMs()); });
    scheduler.advance(400);
    EXPECT_EQ(frames.front(), 1'000'080) << "the first moment of the grid a period on";
    for (const std::int64_t frame : frames) {
        EXPECT_EQ(frame % 40, 0);
    }
    EXPECT_EQ(captures, (std::vector<std::int64_t>{1'000'232, 1'000'332, 1'000'432}))
        << "at 32 past each hundred, the first a period after the start at 1'000'090";
    EXPECT_EQ(SharedBeat::phaseWithin(-8, 40), 32);
    EXPECT_EQ(SharedBeat::phaseWithin(132, 100), 32);
}

}  // namespace
}  // namespace kelto
