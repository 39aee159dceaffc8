#include "device/SerialPort.h"

#include "DeviceSimulator.h"
#include "device/DeviceFrameProtocol.h"
#include "support/FrameHex.h"
#include "support/TestContext.h"

#include <QTest>

#include <gtest/gtest.h>

namespace kelto {
namespace {

using devsim::DeviceSimulator;

class SerialPortDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        simulator.setLinkPath(env.root() + QStringLiteral("/ttyKELTO0"));
        simulator.setClock([this] { return env.scheduler().nowMs(); });
        ASSERT_TRUE(simulator.plug()) << simulator.errorText().toStdString();
        port = SerialPort::forName(env.context(), simulator.portPath());
    }

    void openPort() {
        const Expected<void> opened = port->open();
        ASSERT_TRUE(opened) << opened.error().message.toStdString();
    }

    // The pty hands bytes over asynchronously; wait (in real time) until
    // they have reached the port, then drive the poll on virtual time.
    void waitUntilArrived(qint64 bytes) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return port->bytesWaiting() >= bytes; }, 3000));
    }

    test::TestContext env;
    DeviceSimulator simulator;
    std::shared_ptr<SerialPort> port;
    std::vector<QByteArray> chunks;
};

QByteArray colour(int n) {
    return test::numberedColourFrame(n);
}

QByteArray burst(int size) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>(i % 251);
    }
    return bytes;
}

TEST_F(SerialPortDeviceTest, OpensWith460800BaudEightDataBitsNoParityOneStopBit) {
    openPort();
    const devsim::PortSettings settings = simulator.portSettings();
    EXPECT_EQ(settings.baudRate, 460800);
    EXPECT_EQ(settings.dataBits, 8);
    EXPECT_FALSE(settings.parity);
    EXPECT_EQ(settings.stopBits, 1);
    EXPECT_FALSE(settings.hardwareFlowControl);
    EXPECT_FALSE(settings.softwareFlowControl);
}

TEST_F(SerialPortDeviceTest, OpeningAnOpenPortFailsAndLeavesItOpen) {
    openPort();
    const Expected<void> again = port->open();
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error().message, QStringLiteral("Port has been opened"));
    EXPECT_TRUE(port->isOpened());
    EXPECT_TRUE(port->write(buildIdentifyFrame(), true));
    ASSERT_TRUE(simulator.waitForFrames(1));
    EXPECT_EQ(simulator.frames()[0].bytes, buildIdentifyFrame());
}

TEST_F(SerialPortDeviceTest, OpeningAVanishedDeviceSaysItIsNotAvailable) {
    simulator.unplug();
    const Expected<void> opened = port->open();
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error().message, simulator.portPath() + QStringLiteral("is not available"));
    EXPECT_FALSE(port->isOpened());

    const Expected<void> kernelName =
        SerialPort::forName(env.context(), QStringLiteral("ttyKeltoNone7"))->open();
    ASSERT_FALSE(kernelName);
    EXPECT_EQ(kernelName.error().message, QStringLiteral("/dev/ttyKeltoNone7is not available"));
}

TEST_F(SerialPortDeviceTest, OpeningABusyDeviceFailsWithItsErrorCode) {
    simulator.setBusy(true);
    const Expected<void> opened = port->open();
    ASSERT_FALSE(opened);
    EXPECT_TRUE(opened.error().message.startsWith(QStringLiteral("Open port failed, error is ")))
        << opened.error().message.toStdString();
    EXPECT_FALSE(port->isOpened());
    simulator.setBusy(false);
    openPort();
}

TEST_F(SerialPortDeviceTest, ABurstIsDeliveredAsAtMost255BytesPerPoll) {
    EXPECT_EQ(port->maxReadBytes(), 1);
    openPort();
    port->startReading([this](const QByteArray& chunk) { chunks.push_back(chunk); });
    EXPECT_EQ(port->maxReadBytes(), 255);

    const QByteArray sent = burst(300);
    simulator.sendRaw(sent);
    waitUntilArrived(300);
    env.scheduler().advance(799);
    EXPECT_TRUE(chunks.empty()) << "the first poll comes 800 ms after reading starts";
    env.scheduler().advance(1);
    ASSERT_EQ(chunks.size(), 1u);
    EXPECT_EQ(chunks[0], sent.left(255));
    env.scheduler().advance(800);
    ASSERT_EQ(chunks.size(), 2u);
    EXPECT_EQ(chunks[1], sent.mid(255));
    env.scheduler().advance(1600);
    EXPECT_EQ(chunks.size(), 2u) << "no empty chunks";
}

// The worker's event loop never watches the device: arrived bytes wait in
// the device for the next poll, also after a poll that read (the port's own
// reads would switch the watch on again).
TEST_F(SerialPortDeviceTest, BytesArrivingBetweenPollsWaitInTheDeviceForThePoll) {
    openPort();
    port->startReading([this](const QByteArray& chunk) { chunks.push_back(chunk); });
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "before the first poll" : "after a poll that read");
        const QByteArray sent = burst(40 + round);
        simulator.sendRaw(sent);
        // Proves an absence: a watched device would have handed the bytes to
        // the event loop by now.
        QTest::qWait(100);
        EXPECT_EQ(port->bytesTakenFromDevice(), 0);
        waitUntilArrived(sent.size());
        env.scheduler().advance(800);
        ASSERT_EQ(chunks.size(), static_cast<std::size_t>(round + 1));
        EXPECT_EQ(chunks.back(), sent);
    }
}

TEST_F(SerialPortDeviceTest, CloseAndReopenKeepTheObjectAndOneReadLoop) {
    openPort();
    std::vector<QByteArray> earlier;
    port->startReading([&](const QByteArray& chunk) { earlier.push_back(chunk); });
    port->close();
    EXPECT_FALSE(port->isOpened());
    EXPECT_FALSE(port->isReading());

    EXPECT_EQ(SerialPort::forName(env.context(), simulator.portPath()), port);
    openPort();
    port->startReading([&](const QByteArray& chunk) { earlier.push_back(chunk); });
    // Called again while the loop runs, it only replaces the handler.
    port->startReading([this](const QByteArray& chunk) { chunks.push_back(chunk); });

    simulator.sendRaw(burst(300));
    waitUntilArrived(300);
    env.scheduler().advance(800);
    // A second loop would have delivered the remaining 45 bytes at once.
    ASSERT_EQ(chunks.size(), 1u);
    EXPECT_EQ(chunks[0].size(), 255);
    EXPECT_TRUE(earlier.empty());
}

TEST_F(SerialPortDeviceTest, ADeviceThatComesBackIsOpenedThroughTheSameObject) {
    openPort();
    simulator.unplug();
    port->close();
    EXPECT_FALSE(port->open());
    ASSERT_TRUE(simulator.plug());
    openPort();
    EXPECT_TRUE(port->write(buildIdentifyFrame(), true));
    ASSERT_TRUE(simulator.waitForFrames(1));
}

TEST_F(SerialPortDeviceTest, TheWriteGateCountsFromEveryAttempt) {
    openPort();
    const struct {
        int atMs;
        bool mustSend;
        bool written;
    } steps[] = {
        {0, false, true},   {20, false, false},  // 20 ms after the first
        {40, false, false},                      // 40 ms after the first, 20 after the dropped one
        {45, true, true},                        // must-send always goes ...
        {70, false, false},                      // ... and moves the gate
        {99, false, false},                      // 29 ms
        {129, false, true},                      // 30 ms
        {130, true, true},
    };
    const std::int64_t start = env.scheduler().nowMs();
    std::vector<QByteArray> expected;
    int n = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.atMs);
        env.scheduler().advance(start + step.atMs - env.scheduler().nowMs());
        const QByteArray bytes = colour(++n);
        EXPECT_EQ(port->write(bytes, step.mustSend), step.written);
        if (step.written) {
            expected.push_back(bytes);
        }
    }
    // The last step is written, so a dropped frame that went out anyway
    // would show up before it.
    ASSERT_TRUE(simulator.waitForFrames(expected.size()));
    std::vector<QByteArray> received;
    for (const auto& f : simulator.frames()) {
        received.push_back(f.bytes);
    }
    EXPECT_EQ(received, expected);
}

// A device that takes no data must not make the host hold every frame it is
// given: past the bound frames are dropped whole, and what was taken goes
// out in order once the device reads again.
TEST_F(SerialPortDeviceTest, AStalledDeviceBacksUpNoMoreThanTheBound) {
    openPort();
    simulator.setStalled(true);
    const std::vector<std::uint8_t> payload(1000, 0x11);
    std::vector<QByteArray> taken;
    int dropped = 0;
    for (int n = 0; n < 400; ++n) {
        std::vector<std::uint8_t> numbered = payload;
        numbered[0] = static_cast<std::uint8_t>(n);
        const QByteArray bytes =
            buildFrame(frame::kColour, std::span<const std::uint8_t>(numbered));
        const bool full = port->unsentBytes() >= SerialPort::kMaxUnsentBytes;
        const bool written = port->write(bytes, true);
        if (full) {
            EXPECT_FALSE(written);
            ++dropped;
        } else {
            taken.push_back(bytes);  // whole, or in part with the rest to follow
        }
        EXPECT_LE(port->unsentBytes(), SerialPort::kMaxUnsentBytes + bytes.size());
    }
    EXPECT_GT(dropped, 0);
    simulator.setStalled(false);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            simulator.waitForFrames(taken.size(), 10);
            return simulator.frames().size() >= taken.size();
        },
        5000));
    ASSERT_EQ(simulator.frames().size(), taken.size());
    for (std::size_t i = 0; i < taken.size(); ++i) {
        ASSERT_EQ(simulator.frames()[i].bytes, taken[i]) << i;
    }
    EXPECT_EQ(simulator.skippedBytes(), 0u) << "no frame went out in part";
}

TEST_F(SerialPortDeviceTest, WritingToAClosedPortFails) {
    EXPECT_FALSE(port->write(buildIdentifyFrame(), true));
    openPort();
    port->close();
    EXPECT_FALSE(port->write(buildIdentifyFrame(), true));
}

}  // namespace
}  // namespace kelto
