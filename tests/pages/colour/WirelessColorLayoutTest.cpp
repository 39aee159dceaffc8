// The colour list of a WIRELESS message: every shown manager's whole
// sub-device list with the device worker's LED counts, in the worker's order.
#include "device/WirelessColorLayout.h"

#include "core/ProductModelFactory.h"
#include "core/RunTimeProductVariable.h"
#include "device/SerialPortListController.h"
#include "pages/colour/ColorPageHelper.h"
#include "support/ColorPageBench.h"

#include <gtest/gtest.h>

#include <memory>

namespace kelto {
namespace {

using test::ColorPageBench;

constexpr ColorRgbModel kBlack{0, 0, 0};

ColorRgbList run(std::size_t count, const ColorRgbModel& colour) {
    return ColorRgbList(count, colour);
}

ColorRgbList joined(const std::vector<ColorRgbList>& parts) {
    ColorRgbList all;
    for (const ColorRgbList& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

TEST(WirelessColorLayoutTest, EachManagerGivesItsWholeListWithUnshownDevicesBlack) {
    ColorPageBench bench;
    // The tree lamp's stored shape decides its LED count.
    constexpr int kShape = 0;
    const int shapeLeds = getTreeLampPictureList(32)[kShape].ledNum;
    bench.env.writeUserFile(QStringLiteral("TreeLampUserConfig.json"),
                            R"({"TreeLamp": [{"id": "-7-7-7-7-0-4", "index": 0}]})");
    // Devices get MACs 1, 2 (first manager) and 3, 4, 5 (second).
    const auto first = bench.addManager({{16, 3, 255}, {16, 4, 1}});
    const auto second = bench.addManager({{16, 2, 0}, {32, 41, 2}, {16, 3, 6}});
    bench.enterLinkage();
    ColorPageHelper helper(bench.env.context(), bench.colorModeController());
    helper.refreshWirelessList(helper.wirelessColorComponent);
    WirelessColorModelList& models = helper.wirelessColorComponent.wirelessColorModelList;
    ASSERT_EQ(models.size(), 4u);
    ASSERT_EQ(models[2]->colorRgbList.size(), static_cast<std::size_t>(shapeLeds));
    const std::vector<ColorRgbModel> colours = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
    for (std::size_t i = 0; i < models.size(); ++i) {
        models[i]->colorRgbList.assign(models[i]->colorRgbList.size(), colours[i]);
    }
    // A model longer than its device is cut, a shorter one padded with its last colour.
    models[0]->colorRgbList.push_back({9, 9, 9});
    models[3]->colorRgbList = {{4, 0, 0}, {5, 0, 0}};

    EXPECT_EQ(helper.wirelessColorComponent.getExColorRgbList(),
              joined({run(3, kBlack),
                      run(4, colours[0]),
                      run(2, colours[1]),
                      run(static_cast<std::size_t>(shapeLeds), colours[2]),
                      {{4, 0, 0}, {5, 0, 0}, {5, 0, 0}}}));
    EXPECT_EQ(wirelessSectionLength(*first), 7);
    EXPECT_EQ(wirelessSectionLength(*second), 2 + shapeLeds + 3);

    // No placed device: nothing to send.
    for (const auto& manager : {first, second}) {
        for (const auto& device : manager->wirelessDeviceList) {
            device->areaIndex = 255;
        }
    }
    helper.refreshWirelessList(helper.wirelessColorComponent);
    EXPECT_TRUE(helper.wirelessColorComponent.getExColorRgbList().empty());
}

TEST(WirelessColorLayoutTest, ManagersFollowTheWorkersProductOrder) {
    ColorPageBench bench;
    const auto first = bench.addManager({{16, 2, 0}});
    const auto second = bench.addManager({{16, 3, 0}});
    bench.enterLinkage();
    using Managers = std::vector<std::shared_ptr<ProductWirelessManagerModel>>;
    EXPECT_EQ(wirelessManagersOfPage(ThreadContext::current()), (Managers{first, second}));

    // The worker lists them the other way round (after a re-plug, by port):
    // the registry keeps its order, the messages follow the worker's.
    SerialPortListController& controller = serialPortListController(bench.env.context());
    controller.onProductListChanged({second, first});
    ASSERT_EQ(runTimeProductVariable(ThreadContext::current()).allProductModelList(),
              (ProductModelList{first, second}));
    EXPECT_EQ(wirelessManagersOfPage(ThreadContext::current()), (Managers{second, first}));

    ColorPageHelper helper(bench.env.context(), bench.colorModeController());
    helper.refreshWirelessList(helper.wirelessColorComponent);
    WirelessColorModelList& models = helper.wirelessColorComponent.wirelessColorModelList;
    ASSERT_EQ(models.size(), 2u);
    EXPECT_EQ(models[0]->subDeviceModel, second->wirelessDeviceList[0]);
    models[0]->colorRgbList.assign(3, {2, 0, 0});
    models[1]->colorRgbList.assign(2, {1, 0, 0});
    EXPECT_EQ(helper.wirelessColorComponent.getExColorRgbList(),
              joined({run(3, {2, 0, 0}), run(2, {1, 0, 0})}));

    // Without linkage only the current manager counts.
    runTimeSelectionState(ThreadContext::current()).isLinkage = false;
    bench.select(first);
    EXPECT_EQ(wirelessManagersOfPage(ThreadContext::current()), (Managers{first}));
}

}  // namespace
}  // namespace kelto
