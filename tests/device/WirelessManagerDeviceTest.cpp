// The manager's colour frames and replies against the simulated manager.
#include "DeviceSimulator.h"
#include "device/SerialPort.h"
#include "device/WirelessColorFrames.h"
#include "device/WirelessManagerReplies.h"
#include "support/TestContext.h"

#include <QTest>

#include <gtest/gtest.h>

namespace kelto {
namespace {

// Talks to the simulated manager through a SerialPort without a finder. The test therefore fills
// in the manager model itself and passes each reply to the handler by hand.
class WirelessManagerDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        devsim::WirelessManagerProfile profile;
        const std::vector<int> counts = {36, 30, 25, 16};
        for (std::size_t k = 0; k < counts.size(); ++k) {
            // Device indexes start at 1, so the four sub-devices are 1 to 4 with 36, 30, 25 and 16
            // LEDs. The index is also the last MAC number, which shows later whose MAC was stored.
            const auto index = static_cast<std::uint8_t>(k + 1);
            profile.subDevices.push_back({14, index, 255, counts[k], {9, 9, 9, 9, 9, index}, true});
        }
        simulator.setWirelessManager(profile);
        ASSERT_TRUE(simulator.plug()) << simulator.errorText().toStdString();
        port = SerialPort::forName(env.context(), simulator.portPath());
        ASSERT_TRUE(port->open());
        manager->pid = 10;
        manager->portName = simulator.portPath();
    }

    void send(const QByteArray& frame) {
        // The count is taken before writing. Taken afterwards, it could already include the new
        // frame, and the wait would then be for one frame too many.
        const std::size_t before = simulator.frames().size();
        ASSERT_TRUE(port->write(frame, true));
        ASSERT_TRUE(simulator.waitForFrames(before + 1));
    }

    // Sends a command and hands the manager's reply to the reply handler.
    void exchange(const QByteArray& command, const WirelessReplyOutlet& outlet) {
        send(command);
        // The reply is in once its bytes end on a whole frame.
        QByteArray reply;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // A reply may come in several pieces, so each poll adds what is waiting to the
                // bytes read before.
                reply += port->readBytes(static_cast<int>(port->bytesWaiting()));
                if (reply.size() < 7) {
                    return false;
                }
                const SplitResult split = splitFramesKeepingTail(frameView(reply));
                // Waiting goes on while a partial frame is left at the end. If 10 bytes are in and
                // an unfinished frame starts at 8, then 8 differs from 10 and the next poll reads
                // more.
                return !split.frames.empty() &&
                       split.unfinishedFrom == static_cast<std::size_t>(reply.size());
            },
            3000));
        for (const FrameData& f : splitFrames(frameView(reply))) {
            handleWirelessReply(f, manager, outlet);
        }
    }

    test::TestContext env;
    devsim::DeviceSimulator simulator;
    std::shared_ptr<SerialPort> port;
    std::shared_ptr<ProductWirelessManagerModel> manager =
        std::make_shared<ProductWirelessManagerModel>();
};

TEST_F(WirelessManagerDeviceTest, ListedSubDevicesArePackedIntoTwoFrames) {
    std::vector<QByteArray> queued;
    // Frames the reply handler wants to send are collected and do not reach the port, so the test
    // decides when each goes out. The null pointers leave out area results and countdowns.
    const WirelessReplyOutlet outlet{[&](QByteArray f) { queued.push_back(std::move(f)); }, nullptr,
                                     nullptr};
    exchange(buildQueryDeviceListFrame(), outlet);
    ASSERT_EQ(manager->wirelessDeviceList.size(), 4u);
    // The MACs are not known yet: each listed device is asked for its MAC.
    ASSERT_EQ(queued.size(), 4u);
    for (const QByteArray& query : queued) {
        exchange(query, outlet);
    }
    EXPECT_EQ(manager->wirelessDeviceList[3]->mac, (std::vector<int>{9, 9, 9, 9, 9, 4}));

    // The list carries the type's LED count; the manager reported its own.
    const std::vector<int> counts = {36, 30, 25, 16};
    for (std::size_t k = 0; k < counts.size(); ++k) {
        manager->wirelessDeviceList[k]->allLightNum = counts[k];
    }
    ColorRgbList colours;
    // 107 is the sum 36 + 30 + 25 + 16. Red is the position in the list and blue is 255 minus it,
    // so a received colour tells where it was taken from.
    for (int k = 0; k < 107; ++k) {
        colours.emplace_back(k, 0, 255 - k);
    }
    SubDeviceGrouping grouping;
    groupSubDevices(manager->wirelessDeviceList, grouping);
    DeviceLightModel model;
    // With correction off, the colours should arrive exactly as they were put in.
    model.isColorCorrection = false;
    ColorRgbList sliced;
    for (const SubDeviceGroup& group : grouping.groups()) {
        // The buffer is reused, so it is emptied to keep the previous group's colours out of the
        // next frame.
        sliced.clear();
        sliceGroupColors(group.members, manager->wirelessDeviceList, colours, sliced);
        send(buildWirelessColorFrame(group.members, sliced, model));
    }

    ASSERT_EQ(simulator.colourFrames().size(), 2u);
    std::vector<std::vector<int>> frames;
    for (const devsim::WirelessColourFrame& f : simulator.colourFrames()) {
        EXPECT_TRUE(f.wellFormed);
        std::vector<int> leds;
        for (const devsim::ColourBlock& block : f.blocks) {
            leds.push_back(block.ledCount);
            EXPECT_EQ(static_cast<int>(block.colours.size()), block.ledCount);
        }
        frames.push_back(leds);
    }
    // Devices 1 and 3 share the first frame and 2 and 4 the second, so the grouping does not
    // simply follow the list order.
    EXPECT_EQ(frames, (std::vector<std::vector<int>>{{36, 25}, {30, 16}}));
    // Device 3 (25 LEDs) takes the colours after the first 66 of the list.
    const std::vector<devsim::ColourBlock> third = simulator.colourBlocksOf(3);
    ASSERT_EQ(third.size(), 1u);
    // The offset comes from the device list and not from the group: 36 + 30 = 66, although device
    // 3 directly follows device 1 in its frame. Blue is 255 - 66 = 189.
    EXPECT_EQ(third[0].colours.front(), (devsim::Rgb{66, 0, 189}));
}

}  // namespace
}  // namespace kelto
