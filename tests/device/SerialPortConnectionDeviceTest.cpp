#include "device/SerialPortConnection.h"

#include "DeviceSimulator.h"
#include "device/DeviceFrameProtocol.h"
#include "device/DeviceReplies.h"
#include "runtime/SharedBeat.h"
#include "shell/PlatformServices.h"
#include "support/FrameHex.h"
#include "support/TestContext.h"

#include <QEventLoop>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <mutex>

namespace kelto {
namespace {

using devsim::DeviceSimulator;

class SerialPortConnectionDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        simulator.setLinkPath(env.root() + QStringLiteral("/ttyKELTO0"));
        simulator.setClock([this] { return env.scheduler().nowMs(); });
        ASSERT_TRUE(simulator.plug()) << simulator.errorText().toStdString();
        connection = std::make_unique<SerialPortConnection>(env.context(), simulator.portPath());
        const Expected<void> opened = connection->open();
        ASSERT_TRUE(opened) << opened.error().message.toStdString();
        start = env.scheduler().nowMs();
    }

    // Advances to the given virtual time and waits (real time) for the
    // frames written by then, so each one carries its virtual send time.
    void advanceTo(std::int64_t atMs, std::size_t framesBy) {
        env.scheduler().advance(start + atMs - env.scheduler().nowMs());
        ASSERT_TRUE(simulator.waitForFrames(framesBy)) << "at " << atMs;
    }

    test::TestContext env;
    DeviceSimulator simulator;
    std::unique_ptr<SerialPortConnection> connection;
    std::int64_t start = 0;
};

QByteArray colour(int n) {
    return test::numberedColourFrame(n);
}

TEST_F(SerialPortConnectionDeviceTest, TheSenderWritesOneFrameEvery40Ms) {
    connection->sendIdentify();
    connection->enqueueFrame(colour(1), false);
    connection->enqueueFrame(colour(2), false);
    connection->startSender();
    env.scheduler().advance(39);
    EXPECT_EQ(connection->frameQueue().size(), 3u) << "nothing taken before 40 ms";
    advanceTo(40, 1);
    advanceTo(80, 2);
    advanceTo(120, 3);
    advanceTo(400, 3);
    const auto& frames = simulator.frames();
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].bytes, buildIdentifyFrame());
    EXPECT_EQ(frames[1].bytes, colour(1));
    EXPECT_EQ(frames[2].bytes, colour(2));
    EXPECT_EQ(frames[0].atMs - start, 40);
    EXPECT_EQ(frames[1].atMs - start, 80);
    EXPECT_EQ(frames[2].atMs - start, 120);
}

TEST_F(SerialPortConnectionDeviceTest, PiledUpColourFramesGoOutAsTheNewestOnly) {
    for (int n = 1; n <= 7; ++n) {
        connection->enqueueFrame(colour(n), false);
    }
    connection->sendIdentify();
    connection->startSender();
    advanceTo(40, 1);
    advanceTo(80, 2);
    advanceTo(200, 2);
    ASSERT_EQ(simulator.frames().size(), 2u);
    EXPECT_EQ(simulator.frames()[0].bytes, colour(7));
    EXPECT_EQ(simulator.frames()[1].bytes, buildIdentifyFrame());
    EXPECT_TRUE(connection->frameQueue().empty());
}

// An idle sender wakes nobody; a frame queued later still goes out on the
// sender's own 40 ms beat, as if the sender had run all along.
TEST_F(SerialPortConnectionDeviceTest, AnIdleSenderStandsStillAndSendsTheNextFrameOnItsBeat) {
    const std::size_t otherTimers = env.scheduler().pendingCount();
    connection->startSender();
    env.scheduler().advance(40);  // the sender finds nothing
    EXPECT_TRUE(connection->isSending());
    EXPECT_EQ(env.scheduler().pendingCount(), otherTimers) << "no timer while idle";

    env.scheduler().advance(175);  // 215
    connection->enqueueFrame(colour(1), false);
    advanceTo(239, 0);
    EXPECT_TRUE(simulator.frames().empty());
    advanceTo(240, 1);
    connection->enqueueFrame(colour(2), false);  // while it still runs
    advanceTo(280, 2);
    advanceTo(400, 2);                           // idle again from 320 on
    connection->enqueueFrame(colour(3), false);  // on a beat it has not run
    advanceTo(400, 3);
    advanceTo(440, 3);                           // found nothing at 440 ...
    connection->enqueueFrame(colour(4), false);  // ... so this one waits for 480
    advanceTo(479, 3);
    advanceTo(480, 4);
    const auto& frames = simulator.frames();
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[0].atMs - start, 240);
    EXPECT_EQ(frames[1].atMs - start, 280);
    EXPECT_EQ(frames[2].atMs - start, 400);
    EXPECT_EQ(frames[3].atMs - start, 480);
    EXPECT_EQ(frames[3].bytes, colour(4));
}

// The device worker's tick and the senders of its ports share the thread's
// 40 ms beat: a port opened between two ticks sends on the tick's moments,
// right after the tick, so the frame a tick queues leaves in the same
// wake-up.
TEST_F(SerialPortConnectionDeviceTest, TheSenderSendsOnTheWorkerTicksMomentsRightAfterTheTick) {
    const std::size_t otherTimers = env.scheduler().pendingCount();
    GridTimer tick;
    tick.start(env.context().service<SharedBeats>().of(SerialPortConnection::kSendPeriodMs),
               nullptr, [&] {
                   const std::int64_t atMs = env.scheduler().nowMs() - start;
                   if (atMs >= 120) {  // the product is known from then on
                       connection->enqueueFrame(colour(static_cast<int>(atMs / 40)), false);
                   }
               });
    env.scheduler().advance(15);
    connection->sendIdentify();
    connection->startSender();  // a period from now is 55: first moment 80
    advanceTo(79, 0);
    advanceTo(80, 1);
    advanceTo(120, 2);
    EXPECT_EQ(env.scheduler().pendingCount(), otherTimers + 1) << "one timer for tick and sender";
    advanceTo(160, 3);
    tick.cancel();
    const auto& frames = simulator.frames();
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].atMs - start, 80);
    EXPECT_EQ(frames[0].bytes, buildIdentifyFrame());
    EXPECT_EQ(frames[1].atMs - start, 120);
    EXPECT_EQ(frames[1].bytes, colour(3)) << "queued by the tick of the same moment";
    EXPECT_EQ(frames[2].atMs - start, 160);
    EXPECT_EQ(frames[2].bytes, colour(4));
}

TEST_F(SerialPortConnectionDeviceTest, CloseStopsTheSenderForGoodAndKeepsTheQueue) {
    connection->startSender();
    connection->enqueueFrame(colour(1), false);
    advanceTo(40, 1);
    connection->enqueueFrame(colour(2), false);
    connection->close();
    EXPECT_FALSE(connection->isSending());
    EXPECT_FALSE(connection->serialPort().isOpened());
    env.scheduler().advance(400);
    EXPECT_EQ(connection->frameQueue().size(), 1u) << "queued frames stay unsent";
    EXPECT_EQ(simulator.frames().size(), 1u);
}

// The simulator answers the identify frame that the sender writes, and the
// port's poll hands the reply to the reader.
TEST_F(SerialPortConnectionDeviceTest, AnIdentifyFrameBringsTheProfilesReply) {
    devsim::LedProductProfile profile;
    profile.typeId = 13;
    profile.topLightNum = 20;
    simulator.setLedProduct(profile);
    std::vector<QByteArray> chunks;
    connection->serialPort().startReading(
        [&](const QByteArray& chunk) { chunks.push_back(chunk); });
    connection->sendIdentify();
    connection->startSender();
    advanceTo(40, 1);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return connection->serialPort().bytesWaiting() >= 20; }, 3000));
    env.scheduler().advance(800);
    ASSERT_EQ(chunks.size(), 1u);
    EXPECT_EQ(validateFrame(frameView(chunks[0])), frame::kReplyIdentification);
    const std::optional<LedIdentification> id = readLedIdentification(frameView(chunks[0]));
    ASSERT_TRUE(id);
    EXPECT_EQ(id->pid, 13);
    EXPECT_EQ(id->topLightNum, 20);
}

// The production timers of a worker thread: the connection and its port live
// on their own thread with a QTimer scheduler and the steady clock, as in the
// device worker.
TEST(SerialPortConnectionThreadDeviceTest, OnAWorkerThreadTheRealTimersSendAndPoll) {
    test::TestContext env;
    DeviceSimulator simulator;
    devsim::LedProductProfile profile;
    profile.typeId = 7;
    simulator.setLedProduct(profile);
    ASSERT_TRUE(simulator.plug()) << simulator.errorText().toStdString();

    std::mutex mutex;
    QByteArray received;
    std::int64_t pollDelayMs = 0;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        ThreadContext context;
        const ScopedThreadContext scope(context);
        installDeviceWorkerServices(context);
        SerialPortConnection connection(context, simulator.portPath());
        if (!connection.open()) {
            return;
        }
        QEventLoop loop;
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        const std::int64_t startedMs = context.clock().nowMs();
        connection.serialPort().startReading([&](const QByteArray& chunk) {
            const std::lock_guard<std::mutex> lock(mutex);
            received += chunk;
            pollDelayMs = context.clock().nowMs() - startedMs;
            loop.quit();
        });
        connection.sendIdentify();
        connection.startSender();
        loop.exec();
    }));
    worker->start();
    EXPECT_TRUE(simulator.waitForFrames(1, 5000));
    EXPECT_TRUE(worker->wait(5000));
    const std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(readIdentifiedTypeId(frameView(received)), 7);
    EXPECT_GE(pollDelayMs, SerialPort::kReadPollMs);
}

}  // namespace
}  // namespace kelto

namespace kelto {
namespace {

// The program's end: what is still queued (the lights-off frames) reaches
// the device before the port closes, at once and past the write gate.
TEST_F(SerialPortConnectionDeviceTest, DrainAndCloseWritesEveryQueuedFrameFirst) {
    connection->startSender();
    connection->enqueueFrame(colour(1), false);
    connection->enqueueFrame(colour(2), true);
    connection->enqueueFrame(buildIdentifyFrame(), true);
    connection->drainAndClose(1000);
    EXPECT_FALSE(connection->serialPort().isOpened());
    EXPECT_FALSE(connection->isSending());
    ASSERT_TRUE(simulator.waitForFrames(3));
    const auto& frames = simulator.frames();
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].bytes, colour(1));
    EXPECT_EQ(frames[1].bytes, colour(2));
    EXPECT_EQ(frames[2].bytes, buildIdentifyFrame());
}

}  // namespace
}  // namespace kelto
