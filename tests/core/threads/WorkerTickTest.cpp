// A worker's tick on virtual time (the worker runs on the test's thread):
// the tick timer of a paused worker stands still and comes back on its
// beat, and values sent for the tick reach it before the tick runs.
#include "core/threads/BaseThread.h"
#include "core/threads/ThreadMessages.h"

#include "support/TestContext.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <optional>
#include <vector>

namespace kelto {
namespace {

// What the worker saw at one tick: when, and the last value it was sent.
struct TickSeen {
    std::int64_t atMs = 0;
    int lastValue = 0;
};

class TickingThread final : public BaseThread {
public:
    TickingThread() : BaseThread(QStringLiteral("TickingThread")) { setPeriodMs(40); }
    TickingThread(const TickingThread&) = default;
    std::unique_ptr<BaseThread> clone() const override {
        return std::make_unique<TickingThread>(*this);
    }

protected:
    void onMainMessage(const MessageValue& value) override {
        if (const int* number = value.get<int>()) {
            m_lastValue = *number;
        }
    }
    void onTick() override {
        sendToMain(TickSeen{ThreadContext::current().clock().nowMs(), m_lastValue});
    }

private:
    int m_lastValue = 0;
};

class WorkerTickTest : public ::testing::Test {
protected:
    void SetUp() override {
        origin = env.scheduler().nowMs();
        worker = TickingThread().startOnCurrentThread(mainPort.sendPort());
        QCoreApplication::processEvents();
        ASSERT_TRUE(workerPort.has_value());
    }

    void control(bool pause) {
        workerPort->send(ThreadControlMessage{kPauseHandlerName, pause});
        QCoreApplication::processEvents();
    }
    void advanceTo(std::int64_t ms) {
        env.scheduler().advance(origin + ms - env.scheduler().nowMs());
        QCoreApplication::processEvents();
    }
    std::vector<std::int64_t> tickTimes() const {
        std::vector<std::int64_t> times;
        for (const TickSeen& tick : ticks) {
            times.push_back(tick.atMs - origin);
        }
        return times;
    }

    test::TestContext env;
    std::int64_t origin = 0;
    std::optional<SendPort> workerPort;
    std::vector<TickSeen> ticks;
    ReceivePort mainPort{[this](const MessageValue& message) {
        if (const auto* port = message.get<SendPort>()) {
            workerPort = *port;
        } else if (const auto* tick = message.get<TickSeen>()) {
            ticks.push_back(*tick);
        }
    }};
    std::unique_ptr<BaseThread> worker;
};

TEST_F(WorkerTickTest, APausedWorkersTimerStandsStillAndResumesOnItsBeat) {
    EXPECT_EQ(env.scheduler().pendingCount(), 0u) << "a worker starts paused: no timer";
    advanceTo(100);
    control(false);  // off the beat
    advanceTo(170);
    EXPECT_EQ(tickTimes(), (std::vector<std::int64_t>{120, 160}));

    control(true);
    EXPECT_EQ(env.scheduler().pendingCount(), 0u);
    advanceTo(200);
    control(false);  // on a beat: that tick has passed (it would have done nothing)
    advanceTo(280);
    EXPECT_EQ(tickTimes(), (std::vector<std::int64_t>{120, 160, 240, 280}));
}

TEST_F(WorkerTickTest, AValueSentForTheTickArrivesBeforeTheNextTickInOrder) {
    control(false);
    advanceTo(45);
    workerPort->sendWithoutWaking(MainSendMessage{kMainSendHandlerName, 1});
    workerPort->sendWithoutWaking(MainSendMessage{kMainSendHandlerName, 2});
    QCoreApplication::processEvents();
    advanceTo(79);
    ASSERT_EQ(ticks.size(), 1u);
    EXPECT_EQ(ticks.back().lastValue, 0) << "not delivered before the tick";
    advanceTo(80);
    ASSERT_EQ(ticks.size(), 2u);
    EXPECT_EQ(ticks.back().lastValue, 2);

    // A message that wakes the worker brings the waiting ones first.
    workerPort->sendWithoutWaking(MainSendMessage{kMainSendHandlerName, 3});
    workerPort->send(ThreadControlMessage{kPauseHandlerName, true});
    workerPort->sendWithoutWaking(MainSendMessage{kMainSendHandlerName, 4});
    QCoreApplication::processEvents();
    control(false);
    advanceTo(120);
    ASSERT_EQ(ticks.size(), 3u);
    EXPECT_EQ(ticks.back().lastValue, 3) << "4 came while paused and was dropped";
}

}  // namespace
}  // namespace kelto
