// Two simulated wireless managers, linked: the colour page lays out one
// WIRELESS message and the device worker, on its own thread, gives each
// manager its own section, so every placed lamp shows its own colours.
#include "DeviceSimulator.h"
#include "core/ProductCatalogue.h"
#include "core/ProductModelFactory.h"
#include "core/RunTimeProductVariable.h"
#include "core/threads/ThreadManager.h"
#include "device/DeviceCommunicateThread.h"
#include "device/SerialPortListController.h"
#include "device/WirelessColorFrames.h"
#include "modes/EffectModeControllers.h"
#include "modes/ModeControllerRegistry.h"
#include "pages/colour/ColorPageHelper.h"
#include "platform/serialports/SerialPortLister.h"
#include "shell/PlatformServices.h"
#include "support/DeviceWorker.h"
#include "support/TestContext.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace kelto {
namespace {

// An upper limit in real time, since the worker runs on its own thread; a wait ends as soon as its
// condition holds.
constexpr int kWaitMs = 8000;
// Must equal the "index" stored for the tree lamp in SetUp, as it picks the entry whose LED count
// the test expects.
constexpr int kTreeShape = 0;

// Only the last byte differs between devices. macOf(4) is the tree lamp's and matches the id
// "-7-7-7-7-0-4" in its stored configuration.
devsim::MacBytes macOf(int n) {
    return {7, 7, 7, 7, 0, static_cast<std::uint8_t>(n)};
}

// Narrows each channel to a byte to compare with what a simulator received; values from 0 to 255
// pass unchanged.
std::vector<devsim::Rgb> rgbs(const ColorRgbList& colours) {
    std::vector<devsim::Rgb> out;
    for (const ColorRgbModel& c : colours) {
        out.push_back({static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g),
                       static_cast<std::uint8_t>(c.b)});
    }
    return out;
}

class WirelessColorLayoutDeviceTest : public ::testing::Test {
protected:
    // The user files are written and both simulators plugged in before the worker starts, so it
    // finds the stored shape and two ports from the beginning. The test body needs the devices'
    // MACs, so SetUp ends only when they have been reported.
    void SetUp() override {
        env.writeUserFile(QStringLiteral("TreeLampUserConfig.json"),
                          R"({"TreeLamp": [{"id": "-7-7-7-7-0-4", "index": 0}]})");
        env.writeUserFile(
            QStringLiteral("autoSaveColorConfig.json"),
            R"({"colors": [{"id": 0, "name": "AutoSave", "rightBottomLightList": [],)"
            R"( "rightLightList": [], "topLightList": [], "leftLightList": [],)"
            R"( "leftBottomLightList": [], "exeCenterBottomLightList": [],)"
            R"( "subdeviceConfigFileModelList": [], "colorOneProductModelList": []}]})");
        // The first manager lists an unplaced strip first; the second a tree
        // lamp between two strips.
        plug(first, QStringLiteral("/ttyKELTOA"),
             {{16, 1, 255, 3, macOf(1), true}, {16, 2, 0, 3, macOf(2), true}});
        // With the two lamps above this makes five sub-devices, of which four are placed; area 255
        // marks the unplaced one. Device indexes start at 1 again for each manager, so an index
        // alone does not identify a lamp.
        plug(second, QStringLiteral("/ttyKELTOB"),
             {{16, 1, 1, 3, macOf(3), true},
              {32, 2, 2, 41, macOf(4), true},
              {17, 3, 6, 1, macOf(5), true}});

        test::registerDeviceWorker(threads(), QStringList{first.portPath(), second.portPath()});
        controller = &serialPortListController(env.context());
        ASSERT_TRUE(test::startDeviceWorker(threads(), env.scheduler(), kWaitMs));
        // Both managers listed, every MAC known (the tree lamp's shape is
        // stored by MAC).
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const auto managers = listedManagers();
                return managers.size() == 2 &&
                       std::all_of(managers.begin(), managers.end(), [](const auto& m) {
                           return m->wirelessDeviceList.size() >= 2 &&
                                  std::all_of(m->wirelessDeviceList.begin(),
                                              m->wirelessDeviceList.end(), [](const auto& d) {
                                                  return d->mac != std::vector<int>(6, 0);
                                              });
                       });
            },
            kWaitMs));
    }

    // Stops the worker while the simulators and the context it uses still exist; the members are
    // destroyed only after this. GoogleTest also calls it when SetUp failed.
    void TearDown() override { threads().endAllThreads(); }

    // The link is made of the test's own root and a name starting with a slash. The manager's
    // profile and the link path are set before plugging in, so the device is complete when it
    // appears.
    void plug(devsim::DeviceSimulator& simulator, const QString& link,
              std::vector<devsim::SubDeviceProfile> subDevices) {
        simulator.setWirelessManager({0, std::move(subDevices)});
        simulator.setLinkPath(env.root() + link);
        ASSERT_TRUE(simulator.plug()) << simulator.errorText().toStdString();
    }

    ThreadManager& threads() { return env.context().service<ThreadManager>(); }

    // Builds a new list on each call, so a polling caller sees managers that were listed in the
    // meantime. It keeps the controller's order and skips products of other types.
    std::vector<std::shared_ptr<ProductWirelessManagerModel>> listedManagers() const {
        std::vector<std::shared_ptr<ProductWirelessManagerModel>> managers;
        for (const auto& product : controller->productModelList()) {
            if (auto manager = std::dynamic_pointer_cast<ProductWirelessManagerModel>(product)) {
                managers.push_back(manager);
            }
        }
        return managers;
    }

    // Any port that is not the first simulator's counts as the second's, so pass only managers of
    // these two.
    devsim::DeviceSimulator& simulatorOf(const ProductWirelessManagerModel& manager) {
        return manager.portName == portNameForDevicePath(first.portPath()) ? first : second;
    }

    // Declared first and so destroyed last: the simulators' links lie under this context's root.
    test::TestContext env;
    devsim::DeviceSimulator first;
    devsim::DeviceSimulator second;
    // Not owned here; null until SetUp has fetched it from the context.
    SerialPortListController* controller = nullptr;
};

TEST_F(WirelessColorLayoutDeviceTest, EveryPlacedLampShowsItsOwnColoursAndAnUnplacedOneBlack) {
    RunTimeProductVariable& registry = runTimeProductVariable(env.context());
    registry.enterLinkage(registry.sharedAllProductModelList());
    // The linked group walks the registry; the worker its own list.
    std::vector<QString> groupOrder;
    for (const auto& member : *registry.linkageProductModel()->productModelList) {
        groupOrder.push_back(member->getIdentityID());
    }
    std::vector<QString> workerOrder;
    for (const auto& product : controller->productModelList()) {
        workerOrder.push_back(product->getIdentityID());
    }
    // A message is split by position, so the order of products matters. EXPECT lets the test go on
    // and check the colours even if the two orders differ.
    EXPECT_EQ(groupOrder, workerOrder);

    ColorPageHelper helper(env.context(),
                           registeredModeController<ColorModeController>(env.context()));
    helper.adjustShowAllLight(ColorPageEnum::ParentColoPage);
    helper.refreshWirelessList(helper.wirelessColorComponent);
    const WirelessColorModelList& models = helper.wirelessColorComponent.wirelessColorModelList;
    ASSERT_EQ(models.size(), 4u);
    // One distinct colour for each model, so that swapped or shifted sections show. The size check
    // above keeps palette[i] in range.
    const std::vector<ColorRgbModel> palette = {
        {200, 40, 40}, {40, 200, 40}, {40, 40, 200}, {200, 200, 40}};
    for (std::size_t i = 0; i < models.size(); ++i) {
        // Repaints without changing the length, which decides how many entries the device takes up
        // in the message.
        models[i]->colorRgbList.assign(models[i]->colorRgbList.size(), palette[i]);
    }
    const auto tree = std::find_if(models.begin(), models.end(), [](const auto& model) {
        return model->subDeviceModel->pid == 32;
    });
    ASSERT_NE(tree, models.end());
    // The tree lamp's LED count has to come from its stored shape, not from the 41 that its
    // simulator is set up with.
    ASSERT_EQ((*tree)->colorRgbList.size(),
              static_cast<std::size_t>(getTreeLampPictureList(32)[kTreeShape].ledNum));

    // Drops what the simulators received earlier, so that the blocks read below come from after
    // this point.
    first.clearFrames();
    second.clearFrames();
    helper.sendEachProductColor();

    // What each sub-device must show: its model's colours as the worker
    // corrects them, black without a model.
    DeviceLightModel sent;
    // This message is never sent. It only tells correctProductColor which corrections to apply, so
    // the expected colours go through the same function with both switched on.
    sent.isColorCorrection = true;
    sent.isSaturationBoost = true;
    for (const auto& manager : listedManagers()) {
        devsim::DeviceSimulator& simulator = simulatorOf(*manager);
        for (const auto& device : manager->wirelessDeviceList) {
            SCOPED_TRACE("device " + std::to_string(device->deviceIndex) + " of " +
                         manager->portName.toStdString());
            // Matched by MAC because positions do not line up: the models leave out the unplaced
            // lamp, so the first manager's second device is models[0].
            const auto model = std::find_if(models.begin(), models.end(), [&](const auto& m) {
                return m->identityIDMac() == device->getIdentityIDMac();
            });
            ColorRgbList expected;
            if (model != models.end()) {
                for (const ColorRgbModel& colour : (*model)->colorRgbList) {
                    expected.push_back(correctProductColor(colour, sent, *device));
                }
            } else {
                // A missing model is accepted only for an unplaced device; a placed lamp without
                // one fails here.
                EXPECT_EQ(device->areaIndex, 255);
                expected.assign(static_cast<std::size_t>(getAllLightNum(*device)), ColorRgbModel{});
            }
            const std::vector<devsim::Rgb> want = rgbs(expected);
            // Waits for the newest block to match, so older blocks with other colours do no harm.
            // qWaitFor keeps processing this thread's events meanwhile, and the emptiness check
            // must come before back().
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    const auto blocks = simulator.colourBlocksOf(device->deviceIndex);
                    return !blocks.empty() && blocks.back().colours == want;
                },
                kWaitMs))
                << "last block: "
                << (simulator.colourBlocksOf(device->deviceIndex).empty()
                        ? std::string("none")
                        : std::to_string(
                              simulator.colourBlocksOf(device->deviceIndex).back().colours.size()) +
                              " colours");
        }
    }
}

}  // namespace
}  // namespace kelto
