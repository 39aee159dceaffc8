// A wireless manager end to end: the device worker on its own thread finds
// the simulated manager, learns its sub-devices and their MACs, and serves
// the colours and commands the main side posts.
#include "DeviceSimulator.h"
#include "core/RunTimeProductVariable.h"
#include "core/threads/ThreadManager.h"
#include "device/DeviceCommunicateThread.h"
#include "device/DeviceThreadSender.h"
#include "device/SerialPortListController.h"
#include "shell/PlatformServices.h"
#include "support/DeviceWorker.h"
#include "support/TestContext.h"

#include <QObject>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>

namespace kelto {
namespace {

constexpr int kWaitMs = 8000;

devsim::MacBytes macOf(int index) {
    return {4, 4, 4, 4, 4, static_cast<std::uint8_t>(index)};
}

QByteArray macKeyOf(int index) {
    return QStringLiteral("-4-4-4-4-4-%1").arg(index).toUtf8();
}

class WirelessColorWorkerDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Two tree lamps show a chosen picture, one keeps its full size; the
        // spot lamp has its spot switched off.
        env.writeUserFile(QStringLiteral("TreeLampUserConfig.json"),
                          R"({"TreeLamp": [{"id": ")" + macKeyOf(1) +
                              R"(", "index": 10}, {"id": ")" + macKeyOf(3) +
                              R"(", "index": 5}, {"id": ")" + macKeyOf(4) + R"(", "index": 0}]})");
        env.writeUserFile(QStringLiteral("subdeviceConfig.json"),
                          R"({"subdevice": [{"subdeviceId": ")" + macKeyOf(5) +
                              R"(", "isSpotSwitch": false, "isAmbientSwitch": true}]})");
        simulator.setWirelessManager(profile());
        simulator.setLinkPath(env.root() + QStringLiteral("/ttyKELTOW"));
        ASSERT_TRUE(simulator.plug()) << simulator.errorText().toStdString();

        test::registerDeviceWorker(threads(), QStringList{simulator.portPath()});
        controller = &serialPortListController(env.context());
        controller->addProductListListener(QStringLiteral("test"), &listenerOwner,
                                           [this](const QString&, AreaChangeResult value) {
                                               if (value != AreaChangeResult::none) {
                                                   areaResults.push_back(static_cast<int>(value));
                                               }
                                           });
        ASSERT_TRUE(test::startDeviceWorker(threads(), env.scheduler(), kWaitMs));
        // Listed with every MAC known (the second device list carries them).
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const auto m = manager();
                return m != nullptr &&
                       m->wirelessDeviceList.size() == profile().subDevices.size() &&
                       std::all_of(m->wirelessDeviceList.begin(), m->wirelessDeviceList.end(),
                                   [](const auto& d) { return d->mac != std::vector<int>(6, 0); });
            },
            kWaitMs));
    }

    void TearDown() override { threads().endAllThreads(); }

    virtual devsim::WirelessManagerProfile profile() const {
        devsim::WirelessManagerProfile profile;
        profile.subDevices = {{34, 1, 255, 30, macOf(1), true},
                              {32, 2, 255, 41, macOf(2), true},
                              {32, 3, 255, 25, macOf(3), true},
                              {33, 4, 255, 15, macOf(4), true},
                              {4, 5, 255, 5, macOf(5), true}};
        return profile;
    }

    ThreadManager& threads() { return env.context().service<ThreadManager>(); }

    std::shared_ptr<ProductWirelessManagerModel> manager() const {
        const ProductModelList& list = controller->productModelList();
        return list.empty() ? nullptr
                            : std::dynamic_pointer_cast<ProductWirelessManagerModel>(list[0]);
    }

    void sendColours(int shift) {
        ColorRgbList colours;
        for (int k = 0; k < 116; ++k) {
            colours.emplace_back(k + shift, 50, 200);
        }
        deviceThreadSender(env.context())
            .sendWirelessColor(manager()->getIdentityID(), colours, {});
    }

    void command(ExtraSendCommandEnum kind, ExtraSendData data) {
        deviceThreadSender(env.context())
            .sendExtraCommand(ExtraSendCommand{
                manager()->getIdentityID(), RunTimeSelectionState(false), kind, std::move(data)});
    }

    test::TestContext env;
    devsim::DeviceSimulator simulator;
    SerialPortListController* controller = nullptr;
    QObject listenerOwner;
    std::vector<int> areaResults;
};

TEST_F(WirelessColorWorkerDeviceTest, SubDevicesGetTheirColoursPackedByTheirStoredSizes) {
    // Each tree lamp is told the LED count of its stored picture with the
    // first device list after its MAC became known.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return simulator.framesWithCommand(frame::kLedNumber).size() >= 4; }, kWaitMs));
    for (const auto& [index, leds] :
         std::vector<std::pair<int, int>>{{1, 30}, {2, 41}, {3, 25}, {4, 15}}) {
        const QByteArray expected = buildLedNumberFrame(index, leds);
        const auto frames = simulator.framesWithCommand(frame::kLedNumber);
        EXPECT_EQ(std::count_if(frames.begin(), frames.end(),
                                [&](const auto& f) { return f.bytes == expected; }),
                  1)
            << "device " << index;
    }

    simulator.clearFrames();
    sendColours(0);
    // Each tick sends both frames again and a backed-up port writes only the
    // newest of its queued colour frames, so which frame comes first is open:
    // look at the groups.
    const auto groupOf = [&](int device) {
        for (const devsim::WirelessColourFrame& frame : simulator.colourFrames()) {
            std::vector<int> devices;
            for (const devsim::ColourBlock& block : frame.blocks) {
                devices.push_back(block.deviceIndex);
            }
            if (std::find(devices.begin(), devices.end(), device) != devices.end()) {
                return devices;
            }
        }
        return std::vector<int>{};
    };
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !groupOf(1).empty() && !groupOf(2).empty(); }, kWaitMs));
    // 41, 15 and 5 LEDs share one frame, 30 and 25 the other.
    EXPECT_EQ(groupOf(2), (std::vector<int>{2, 4, 5}));
    EXPECT_EQ(groupOf(1), (std::vector<int>{1, 3}));
    for (const devsim::WirelessColourFrame& frame : simulator.colourFrames()) {
        for (const devsim::ColourBlock& block : frame.blocks) {
            EXPECT_EQ(block.colours.size(), static_cast<std::size_t>(block.ledCount));
        }
    }
    // The list is laid out in the manager's order: device 3 starts after 30 + 41.
    // A frame that came out of order must fail here, not index past the end.
    const std::vector<devsim::ColourBlock> third = simulator.colourBlocksOf(3);
    ASSERT_FALSE(third.empty());
    ASSERT_FALSE(third[0].colours.empty());
    EXPECT_EQ(third[0].colours.front(), (devsim::Rgb{71, 50, 200}));
    const std::vector<devsim::ColourBlock> spots = simulator.colourBlocksOf(5);
    ASSERT_FALSE(spots.empty());
    ASSERT_GE(spots[0].colours.size(), 2U);
    EXPECT_EQ(spots[0].colours[0], (devsim::Rgb{0, 0, 0}));
    EXPECT_EQ(spots[0].colours[1], (devsim::Rgb{112, 50, 200}));

    // The page turns the spot on: saved, then the command.
    env.writeUserFile(QStringLiteral("subdeviceConfig.json"),
                      R"({"subdevice": [{"subdeviceId": ")" + macKeyOf(5) +
                          R"(", "isSpotSwitch": true, "isAmbientSwitch": true}]})");
    command(ExtraSendCommandEnum::spotLampSwitch,
            LampSwitchData{manager()->wirelessDeviceList[4]->getIdentityIDMac(), true});
    sendColours(1);
    // Frames of the earlier colours may still be queued: wait for the new ones.
    const auto newSpotBlock = [&]() -> std::optional<devsim::ColourBlock> {
        for (const devsim::ColourBlock& block : simulator.colourBlocksOf(5)) {
            if (block.colours.size() > 1 && block.colours[1] == devsim::Rgb{113, 50, 200}) {
                return block;
            }
        }
        return std::nullopt;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return newSpotBlock().has_value(); }, kWaitMs));
    EXPECT_NE(newSpotBlock().value().colours[0], (devsim::Rgb{0, 0, 0}));
}

TEST_F(WirelessColorWorkerDeviceTest, AreaChangesReachTheControllerAsResults) {
    const std::vector<int> place = {1, 3, 4, 4, 4, 4, 4, 1};
    command(ExtraSendCommandEnum::wirelessManagerChangeAreaIndex, place);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !areaResults.empty(); }, kWaitMs));
    EXPECT_EQ(areaResults, std::vector<int>{1});
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return manager()->wirelessDeviceList[0]->areaIndex == 3; }, kWaitMs));

    simulator.setAreaChangeAnswer(devsim::AreaChangeAnswer::fail);
    command(ExtraSendCommandEnum::wirelessManagerChangeAreaIndex, place);
    ASSERT_TRUE(QTest::qWaitFor([&] { return areaResults.size() == 2; }, kWaitMs));
    EXPECT_EQ(areaResults.back(), 2);
}

// Lamps placed during the run, in areas whose colour lists a lights-off
// model leaves without an entry (T1, T2 and T3 share the top list): every
// lights-off frame still carries a black colour for each of their LEDs.
class WirelessLightsOffDeviceTest : public WirelessColorWorkerDeviceTest {
protected:
    // Three-LED strips of one colour per LED besides the lamps above.
    devsim::WirelessManagerProfile profile() const override {
        devsim::WirelessManagerProfile profile = WirelessColorWorkerDeviceTest::profile();
        profile.subDevices.pop_back();
        profile.subDevices.push_back({14, 5, 255, 3, macOf(5), true});
        profile.subDevices.push_back({14, 6, 255, 3, macOf(6), true});
        return profile;
    }
};

TEST_F(WirelessLightsOffDeviceTest, ALightsOffFrameBlacksEveryLedOfEveryLamp) {
    for (const auto& [index, area] :
         std::vector<std::pair<int, int>>{{1, 2}, {5, 3}, {6, 4}, {3, 1}}) {
        const devsim::MacBytes mac = macOf(index);
        command(ExtraSendCommandEnum::wirelessManagerChangeAreaIndex,
                std::vector<int>{index, area, mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]});
    }
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return manager()->wirelessDeviceList[4]->areaIndex == 3; }, kWaitMs));
    runTimeSelectionState(env.context()).currentProductIdentityID = manager()->getIdentityID();
    sendColours(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !simulator.colourBlocksOf(5).empty(); }, kWaitMs));

    simulator.clearFrames();
    deviceThreadSender(env.context()).setLightOpen(false);
    // Frames of the colours before may still be queued: the newest block of
    // each lamp tells.
    std::map<int, QString> seen;  // device index: what its newest block held
    const auto allBlack = [&] {
        std::map<int, bool> dark;
        for (const devsim::WirelessColourFrame& frame : simulator.colourFrames()) {
            for (const devsim::ColourBlock& block : frame.blocks) {
                const bool black = std::all_of(block.colours.begin(), block.colours.end(),
                                               [](const devsim::Rgb& c) {
                                                   return c == devsim::Rgb{0, 0, 0};
                                               });
                seen[block.deviceIndex] = QStringLiteral("%1 LEDs (%2 written)%3")
                                              .arg(block.ledCount)
                                              .arg(block.colours.size())
                                              .arg(black ? "" : " lit");
                dark[block.deviceIndex] =
                    black && block.colours.size() == static_cast<std::size_t>(block.ledCount);
            }
        }
        return dark.size() == 6 &&
               std::all_of(dark.begin(), dark.end(), [](const auto& d) { return d.second; });
    };
    EXPECT_TRUE(QTest::qWaitFor(allBlack, kWaitMs)) << [&] {
        std::string text;
        for (const auto& [index, what] : seen) {
            text += "#" + std::to_string(index) + " " + what.toStdString() + "; ";
        }
        return text;
    }();
}

}  // namespace
}  // namespace kelto
