// The simulator is checked against the application's own codec: two
// independent readings of the protocol have to agree.
#include "DeviceSimulator.h"
#include "device/DeviceFrameProtocol.h"
#include "device/DeviceReplies.h"
#include "device/FrameAssembler.h"
#include "device/SerialPort.h"
#include "support/TestContext.h"

#include <QTest>

#include <gtest/gtest.h>

namespace kelto {
namespace {

using devsim::DeviceSimulator;

const devsim::MacBytes kMacA{0x12, 0x34, 0x00, 0xFF, 0x07, 0x09};
const devsim::MacBytes kMacB{1, 2, 3, 4, 5, 6};

MacAddress toMac(const devsim::MacBytes& bytes) {
    // The simulator and the codec each have their own MAC type, so the bytes are copied across;
    // MacAddress must have room for all of them.
    MacAddress mac{};
    std::copy(bytes.begin(), bytes.end(), mac.begin());
    return mac;
}

class DeviceSimulatorDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Recorded frames are stamped from the test scheduler, which is what lets a test compare
        // atMs with nowMs() for equality.
        simulator.setClock([this] { return env.scheduler().nowMs(); });
        // The port is looked up by the path of the plugged simulator, so plugging comes first. A
        // fatal failure here also keeps the test body from running.
        ASSERT_TRUE(simulator.plug()) << simulator.errorText().toStdString();
        port = SerialPort::forName(env.context(), simulator.portPath());
        const Expected<void> opened = port->open();
        ASSERT_TRUE(opened) << opened.error().message.toStdString();
    }

    // Sets up one bound and one unbound sub-device. The first, pid 14 at index 2, shows up in the
    // device list; the second, pid 32, is found by a scan only, until an area change with its MAC
    // binds it.
    void useManager() {
        devsim::WirelessManagerProfile manager;
        manager.subDevices.push_back({14, 2, 255, 41, kMacA, true});
        manager.subDevices.push_back({32, 5, 255, 80, kMacB, false});
        simulator.setWirelessManager(manager);
    }

    // Sends a frame, lets the simulator answer and reads what came back
    // (at least minBytes).
    QByteArray exchange(const QByteArray& frame, qint64 minBytes) {
        // Counted before the write, so the wait is for one frame more than those already recorded
        // and works at any point in a test.
        const std::size_t before = simulator.frames().size();
        EXPECT_TRUE(port->write(frame, true));
        EXPECT_TRUE(simulator.waitForFrames(before + 1));
        return readAtLeast(minBytes);
    }

    // Waits up to three seconds for minBytes, then takes everything that is waiting, so a reply
    // longer than expected is returned with its surplus. A timeout is recorded as a failure, but
    // the bytes that did arrive are still returned.
    QByteArray readAtLeast(qint64 minBytes) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return port->bytesWaiting() >= minBytes; }, 3000));
        return port->readBytes(static_cast<int>(port->bytesWaiting()));
    }

    // Members are destroyed in reverse order: the fixture lets go of the port first, then the
    // simulator goes, and env outlives the clock lambda that reads its scheduler.
    test::TestContext env;
    DeviceSimulator simulator;
    std::shared_ptr<SerialPort> port;
};

TEST_F(DeviceSimulatorDeviceTest, AnswersIdentifyWithTheLedProfile) {
    devsim::LedProductProfile profile;
    profile.typeId = 20;
    profile.direction = 7;
    profile.ledKind = 0;
    profile.redPercent = 100;
    profile.greenPercent = 90;
    profile.bluePercent = 80;
    profile.reversal = 1;
    profile.leftBottomLightNum = 5;
    profile.rightBottomLightNum = 4;
    profile.rightLightNum = 3;
    profile.topLightNum = 12;
    profile.leftLightNum = 2;
    simulator.setLedProduct(profile);
    // The 20 bytes are a five-byte head, 13 payload bytes (the 0D in the head) and the two-byte
    // trailer. The payload starts with the type, 20 as 14, and ends with the LED counts in the
    // order left bottom, right bottom, right, top, left: 05 04 03 0C 02. The five counts differ,
    // so two swapped fields would show.
    const QByteArray reply = exchange(buildIdentifyFrame(), 20);
    EXPECT_EQ(reply.toHex(' ').toUpper(),
              QByteArray("AA 55 00 00 0D 14 07 00 00 64 5A 50 01 05 04 03 0C 02 0D 0A"));
    ASSERT_EQ(simulator.frames().size(), 1u);
    EXPECT_EQ(simulator.frames()[0].command, frame::kIdentify);
    EXPECT_EQ(simulator.frames()[0].atMs, env.scheduler().nowMs());
}

TEST_F(DeviceSimulatorDeviceTest, AsAWirelessManagerItAnswersItsCommands) {
    useManager();
    const QByteArray identification = exchange(buildIdentifyFrame(), 9);
    EXPECT_EQ(readIdentifiedTypeId(frameView(identification)), 10);
    EXPECT_EQ(readManagerCompany(frameView(identification)), CompanyEnum::common);

    const QByteArray list = exchange(buildQueryDeviceListFrame(), 14);
    ASSERT_EQ(validateFrame(frameView(list)), frame::kReplyDeviceList);
    const std::vector<DeviceListRecord> bound = readDeviceList(frameView(list));
    ASSERT_EQ(bound.size(), 1u);
    EXPECT_EQ(bound[0].pid, 14);
    EXPECT_EQ(bound[0].deviceIndex, 2);
    EXPECT_EQ(bound[0].batteryLevel, 100);

    const QByteArray scan = exchange(buildScanFrame(), 17);
    const std::vector<ScanRecord> found = readScanResult(frameView(scan));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].pid, 32);
    EXPECT_EQ(found[0].mac, toMac(kMacB));

    const std::optional<MacReply> mac =
        readMacReply(frameView(exchange(buildQueryMacFrame(2), 14)));
    ASSERT_TRUE(mac);
    EXPECT_EQ(mac->mac, toMac(kMacA));

    // The request names index 5 and area 3 both times and differs only in the MAC. The MAC of the
    // sub-device that is already bound is refused; the MAC of the unbound one is accepted and
    // binds it at that index and area.
    const QByteArray wrongMac = exchange(buildChangeAreaFrame(5, 3, toMac(kMacA)), 7);
    EXPECT_EQ(validateFrame(frameView(wrongMac)), frame::kReplyAreaChangeFailed);
    const QByteArray placed = exchange(buildChangeAreaFrame(5, 3, toMac(kMacB)), 7);
    EXPECT_EQ(validateFrame(frameView(placed)), frame::kReplyAreaChangeDone);
    // The minimum lengths asked for follow the number of records: 14 bytes for one, 20 for the two
    // bound now, and 8 for the empty list at the end, which is 6 bytes a record.
    const std::vector<DeviceListRecord> after =
        readDeviceList(frameView(exchange(buildQueryDeviceListFrame(), 20)));
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[1].deviceIndex, 5);
    EXPECT_EQ(after[1].areaIndex, 3);

    // Nothing is read for this command. The bytes that come next already validate as the unbind
    // reply, and since that frame was sent later, the LED count has been taken in by the time it
    // is checked.
    EXPECT_TRUE(port->write(buildLedNumberFrame(5, 60), true));
    const QByteArray unbound = exchange(buildUnbindFrame(true, 0, {}), 8);
    EXPECT_EQ(validateFrame(frameView(unbound)), frame::kReplyUnbind);
    // Unbinding empties the list the manager reports but leaves the profile's entries in place, so
    // the second one can still be read by its position.
    EXPECT_EQ(simulator.wirelessManager().subDevices[1].ledCount, 60);
    EXPECT_TRUE(readDeviceList(frameView(exchange(buildQueryDeviceListFrame(), 8))).empty());
}

TEST_F(DeviceSimulatorDeviceTest, UnansweredCommandsLeaveTheLineQuiet) {
    useManager();
    // Replies keep their order on the line, so the first bytes that arrive
    // after an unanswered command belong to the next answer.
    EXPECT_TRUE(port->write(buildQueryMacFrame(9), true));
    EXPECT_TRUE(port->write(buildWin11DlFrame(true), true));
    simulator.setSilent(true);
    ASSERT_TRUE(simulator.waitForFrames(2));
    EXPECT_TRUE(port->write(buildIdentifyFrame(), true));
    // Silence may end only once the identify frame has been recorded. If it ended sooner, identify
    // could still be answered, and its reply would arrive ahead of the scan result.
    ASSERT_TRUE(simulator.waitForFrames(3));
    simulator.setSilent(false);
    const QByteArray next = exchange(buildScanFrame(), 17);
    EXPECT_EQ(validateFrame(frameView(next)), frame::kReplyScanResult);
    // An exact size, where exchange only asks for a minimum: a leftover reply read along with the
    // scan result would make it longer.
    EXPECT_EQ(next.size(), 17);
    EXPECT_EQ(simulator.framesWithCommand(frame::kWin11Dl).size(), 1u);
}

TEST_F(DeviceSimulatorDeviceTest, SplitJoinAndCorruptReplies) {
    useManager();
    FrameAssembler assembler;

    // The device list reply has 14 bytes, so 4 arrive now and the other 10 stay held until
    // releasePending. The same assembler must see both parts, because it keeps the incomplete head
    // between calls and returns the frame once the tail completes it.
    simulator.splitNextReply(4);
    const QByteArray head = exchange(buildQueryDeviceListFrame(), 4);
    EXPECT_EQ(head.size(), 4);
    EXPECT_TRUE(assembler.takeFrames(frameView(head)).empty());
    simulator.releasePending();
    const std::vector<FrameData> joined = assembler.takeFrames(frameView(readAtLeast(10)));
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_EQ(validateFrame(joined[0]), frame::kReplyDeviceList);

    // The identify reply is held until a second reply is ready, then both are sent together. The
    // read therefore waits for 9 + 14 = 23 bytes, and splitFrames has to find the boundary between
    // them.
    simulator.joinNextReplies(2);
    EXPECT_TRUE(port->write(buildIdentifyFrame(), true));
    ASSERT_TRUE(simulator.waitForFrames(2));
    EXPECT_EQ(port->bytesWaiting(), 0) << "the first reply is held";
    const std::vector<FrameData> both =
        splitFrames(frameView(exchange(buildQueryDeviceListFrame(), 9 + 14)));
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(validateFrame(both[0]), frame::kReplyIdentification);
    EXPECT_EQ(validateFrame(both[1]), frame::kReplyDeviceList);

    simulator.corruptNextReply();
    EXPECT_EQ(validateFrame(frameView(exchange(buildIdentifyFrame(), 9))), frame::kInvalid);
}

TEST_F(DeviceSimulatorDeviceTest, RecordsMalformedFramesAndSkipsNoise) {
    // One write carries three things: two noise bytes, a good scan frame, and a device list query
    // whose trailer ends in 0B instead of 0A. The noise is only counted as skipped, while the bad
    // frame is still recorded with its command, but not as well formed.
    EXPECT_TRUE(port->write(
        QByteArray::fromHex("0102") + buildScanFrame() + QByteArray::fromHex("AA55040000 0D0B"),
        true));
    ASSERT_TRUE(simulator.waitForFrames(2));
    EXPECT_EQ(simulator.skippedBytes(), 2u);
    EXPECT_TRUE(simulator.frames()[0].wellFormed);
    EXPECT_FALSE(simulator.frames()[1].wellFormed);
    EXPECT_EQ(simulator.frames()[1].command, frame::kQueryDeviceList);
}

TEST_F(DeviceSimulatorDeviceTest, AreaChangesAnswerAsAskedAndColourBlocksAreRecorded) {
    useManager();
    simulator.setAreaChangeAnswer(devsim::AreaChangeAnswer::fail);
    const QByteArray failed = exchange(buildChangeAreaFrame(5, 3, toMac(kMacB)), 7);
    EXPECT_EQ(validateFrame(frameView(failed)), frame::kReplyAreaChangeFailed);
    // A forced failure also leaves the sub-device unchanged: its area is still 255, although the
    // MAC in the request was the right one.
    EXPECT_EQ(simulator.wirelessManager().subDevices[1].areaIndex, 255);
    simulator.setAreaChangeAnswer(devsim::AreaChangeAnswer::confirm);
    const QByteArray done = exchange(buildChangeAreaFrame(9, 3, toMac(kMacB)), 7);
    EXPECT_EQ(validateFrame(frameView(done)), frame::kReplyAreaChangeDone);

    // Two blocks; the second ran out of colours after one LED, the third has none.
    const std::vector<int> payload = {3, 2, 2, 1, 2, 3, 4, 5, 6, 5, 3, 7, 8, 9, 7, 4};
    // The payload opens with the block count, 3. Each block then gives a sub-device index, an LED
    // count and the colours: index 2 has both of its 2 LEDs, index 5 announces 3 but has one
    // colour, and index 7 announces 4 and has none.
    const std::size_t before = simulator.frames().size();
    ASSERT_TRUE(port->write(buildFrame(frame::kColour, payload), true));
    ASSERT_TRUE(simulator.waitForFrames(before + 1));
    ASSERT_EQ(simulator.colourFrames().size(), 1u);
    const devsim::WirelessColourFrame& colour = simulator.colourFrames()[0];
    EXPECT_TRUE(colour.wellFormed);
    ASSERT_EQ(colour.blocks.size(), 3u);
    // ledCount is the number the block announces and colours holds what was really written, here 3
    // against 1. Such a gap doesn't make the frame malformed.
    EXPECT_EQ(colour.blocks[1].ledCount, 3);
    EXPECT_EQ(colour.blocks[1].colours, (std::vector<devsim::Rgb>{{7, 8, 9}}));
    EXPECT_TRUE(colour.blocks[2].colours.empty());
    const std::vector<devsim::ColourBlock> ofTwo = simulator.colourBlocksOf(2);
    ASSERT_EQ(ofTwo.size(), 1u);
    EXPECT_EQ(ofTwo[0].colours, (std::vector<devsim::Rgb>{{1, 2, 3}, {4, 5, 6}}));
}

}  // namespace
}  // namespace kelto
