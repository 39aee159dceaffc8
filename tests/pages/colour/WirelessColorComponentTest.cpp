// The wireless colour component: taps on a device, the per-LED device's
// LEDs, the colour handed to a child page and the one it hands back.
#include "pages/colour/WirelessColorComponent.h"

#include "core/config/ConfigReadWrite.h"
#include "pages/colour/ColorPageHelper.h"
#include "support/ColorPageBench.h"

#include <gtest/gtest.h>

#include <memory>

namespace kelto {
namespace {

using test::ColorPageBench;
using enum DeviceLightModelSendType;

// The colour the picker gives at hue 120, so a LED showing it was painted by a tap and not left at
// kDefaultColor.
constexpr ColorRgbModel kGreen{0, 255, 0};

// A manager with a three-LED per-LED device and a two-LED strip, shown alone,
// the picker at hue 120; the per-LED device is the operated one.
class WirelessColorComponentTest : public ::testing::Test {
protected:
    // The order matters: the hue is stored before the helper is built on the preferences, and the
    // hub is selected before the list is refreshed, because without linkage the current manager is
    // the one whose devices are shown. tesk() can be used only once that refresh has filled the
    // list.
    void SetUp() override {
        bench.env.context().service<ConfigReadWrite>().setColorHue(120);
        // Each entry is type, LED count and area: type 14 with three LEDs in area 0, then type 16
        // with two LEDs in area 1. Both are placed, so they become list entries 0 and 1 in this
        // order.
        hub = bench.addManager({{14, 3, 0}, {16, 2, 1}});
        bench.select(hub);
        helper =
            std::make_unique<ColorPageHelper>(bench.env.context(), bench.colorModeController());
        helper->adjustShowAllLight(ColorPageEnum::ParentColoPage);
        helper->refreshWirelessList(wireless());
        wireless().isOperateOneProduct = true;
        wireless().operateWirelessColorModel = tesk();
        wireless().showOperatedDevice(tesk());
    }

    WirelessColorComponent& wireless() { return helper->wirelessColorComponent; }
    // Reads the list afresh on each call and does not check its size, so the list must have been
    // filled by refreshWirelessList first.
    std::shared_ptr<WirelessColorModel> tesk() { return wireless().wirelessColorModelList[0]; }

    // Declared before the helper so that it is destroyed after it: the helper is built on this
    // bench's context and mode controller.
    ColorPageBench bench;
    std::shared_ptr<ProductWirelessManagerModel> hub;
    std::unique_ptr<ColorPageHelper> helper;
};

// The steps build on each other. With all three selected, tapping LED 2 leaves it alone selected
// although the group reports false; tapping it again clears it. LED 2 stays green through both
// later steps, because deselecting a LED does not take its colour back.
TEST_F(WirelessColorComponentTest, ATapOnALedLeavesAtMostThatLedSelected) {
    ASSERT_FALSE(tesk()->isSingleColor) << "the per-LED device's view makes it per-LED";
    struct Step {
        const char* name;
        int led;
        bool reported;  // the state the LED group reports
        std::vector<bool> flags;
        ColorRgbList leds;
    };
    const std::vector<Step> steps = {
        {"all selected, LED 2 tapped",
         2,
         false,
         {false, false, true},
         {kDefaultColor, kDefaultColor, kGreen}},
        {"the only selected LED tapped off",
         2,
         false,
         {false, false, false},
         {kDefaultColor, kDefaultColor, kGreen}},
        {"LED 0 tapped on", 0, true, {true, false, false}, {kGreen, kDefaultColor, kGreen}},
    };
    // Counts the messages expected so far; the check in the loop raises it first, so each step
    // must add exactly one.
    std::size_t sent = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        bench.env.scheduler().advance(50);  // past the gate of the step before
        wireless().onTesk4LedTap(step.led, step.reported);
        EXPECT_EQ(tesk()->colorSelectList, step.flags);
        EXPECT_EQ(tesk()->colorRgbList, step.leds);
        EXPECT_TRUE(tesk()->isSelect);
        const std::vector<DeviceLightModel> messages = bench.messages(WIRELESS);
        ASSERT_EQ(messages.size(), ++sent);
        ColorRgbList all = step.leds;
        // A message carries the whole manager, not just the tapped device: the three LEDs of this
        // step, then two default ones for the untouched strip, five in all.
        all.insert(all.end(), 2, kDefaultColor);
        EXPECT_EQ(messages.back().exColorRgbList, all);
    }
    // Within the gate the LED still changes, but nothing is sent.
    wireless().onTesk4LedTap(1, true);
    // The clock has not moved since the last step sent its message, so the gate is still closed
    // and the count stays at three.
    EXPECT_EQ(tesk()->colorRgbList[1], kGreen);
    EXPECT_EQ(bench.messages(WIRELESS).size(), sent);
}

// A partial selection counts as not all selected, so the first toggle fills it up to three and
// only the second one clears it.
TEST_F(WirelessColorComponentTest, SelectAllTogglesTheLedsWithoutSending) {
    tesk()->colorSelectList = {false, true, false};
    EXPECT_FALSE(wireless().isAllLedSelected());
    wireless().toggleAllLedSelection();
    EXPECT_EQ(tesk()->colorSelectList, std::vector<bool>(3, true));
    EXPECT_TRUE(wireless().isAllLedSelected());
    wireless().toggleAllLedSelection();
    EXPECT_EQ(tesk()->colorSelectList, std::vector<bool>(3, false));
    // Looks at the raw record instead of one send type, so a message of another type would fail
    // here too.
    EXPECT_TRUE(bench.sender.lightModels.empty());
    EXPECT_EQ(tesk()->colorRgbList, ColorRgbList(3, kDefaultColor));
}

TEST_F(WirelessColorComponentTest, ATapOnAnotherDevicePaintsAllItsLedsWithThePickersColour) {
    const auto strip = wireless().wirelessColorModelList[1];
    wireless().operateWirelessColorModel = strip;
    wireless().showOperatedDevice(strip);
    EXPECT_TRUE(strip->isSingleColor);
    // The empty opener goes with the false at the end: this tap selects and paints, and no child
    // page is asked for.
    wireless().onClickWirelessProducts({}, strip, false);
    EXPECT_TRUE(strip->isSelect);
    EXPECT_FALSE(tesk()->isSelect);
    EXPECT_EQ(strip->colorRgbList, ColorRgbList(2, kGreen));
    EXPECT_EQ(bench.messages(WIRELESS).size(), 1u);
}

TEST_F(WirelessColorComponentTest, OpeningAChildPageHandsItTheDevicesColour) {
    std::vector<std::pair<QString, ColorRouteResult>> pushed;
    // Stands in for the navigation: it keeps the route and the result callback instead of showing
    // a page. The model argument must be the very same object as the list's, since shared pointers
    // compare by address.
    const ChildPageOpener opener = [&](const QString& route, const QVariantMap& arguments,
                                       ColorRouteResult onResult) {
        EXPECT_EQ(colorModelOf<WirelessColorModel>(arguments.value(kModelArgument)), tesk());
        pushed.emplace_back(route, std::move(onResult));
    };
    // Both the wired and the wireless side start fully selected, so that the checks below can tell
    // the side that is cleared from the one that is kept.
    helper->setKeltoAllSelect(true);
    // Saturation 1, value 0.8: a swap of the two shows.
    tesk()->colorRgbList[0] = {204, 110, 0};
    wireless().isAllSelect = true;
    helper->setWirelessAllSelect(true);

    wireless().onClickWirelessProducts(opener, tesk(), true);
    ASSERT_EQ(pushed.size(), 1u);
    EXPECT_EQ(pushed[0].first, QStringLiteral("/childrenWirelessColoPage"));
    EXPECT_TRUE(wireless().wirelessColorModelList[1]->isSelect) << "select-all keeps the others";
    EXPECT_FALSE(helper->keltoColorComponent.isAllSelect) << "the wired selection is cleared";
    ConfigReadWrite& config = bench.env.context().service<ConfigReadWrite>();
    // With red the largest part and blue zero, the hue is 60 * 110 / 204, about 32.35, and the
    // value is 204 / 255 = 0.8. The exact hue is stored; snapping to 60 happens when a picker
    // reads it.
    EXPECT_NEAR(config.getColorHue(), 60.0 * 110 / 204, 1e-9);
    EXPECT_NEAR(config.getColorSat(), 1.0, 1e-9);
    EXPECT_NEAR(config.getColorBrightness(), 0.8, 1e-9);
    // The child page's picker starts at the snapped hue.
    EXPECT_EQ(HsvColorComponent(config).hue, 60.0);

    // A device without LED colours leaves the preferences alone.
    WirelessColorModel empty;
    // Moves the hue away from the 32.35 stored above, so that any write by the next call would
    // show.
    config.setColorHue(200);
    wireless().storeDeviceColorAsHsv(empty);
    EXPECT_EQ(config.getColorHue(), 200.0);
}

TEST_F(WirelessColorComponentTest, TheChildsColoursAreMergedWhenItPopsWithItsModel) {
    std::vector<ColorRouteResult> pops;
    const ChildPageOpener opener = [&](const QString&, const QVariantMap&,
                                       ColorRouteResult onResult) {
        pops.push_back(std::move(onResult));
    };
    // Two openings give two separate callbacks, so that one can be answered without a model and
    // the other with one.
    wireless().gotoChildrenPage(opener, tesk());
    wireless().gotoChildrenPage(opener, tesk());
    // A reference to the live cells, so the checks after each pop see what that pop did to them.
    // They are painted green first because a reset to the saved colours would otherwise go
    // unnoticed.
    ColorRgbList& cells = helper->keltoColorComponent.keltoColorModel.colorRgbList;
    cells.assign(cells.size(), kGreen);

    // A result that holds no model changes nothing: neither the device's LEDs nor the strip's
    // cells.
    pops[0](QVariant(true));
    EXPECT_EQ(tesk()->colorRgbList, ColorRgbList(3, kDefaultColor));
    EXPECT_EQ(cells, ColorRgbList(cells.size(), kGreen));

    // The child's own copy of the device, as a child page's list holds it.
    auto child = std::make_shared<WirelessColorModel>(*tesk());
    // Paints the copy only; the parent's device turns green when the callback merges the colours
    // back.
    child->colorRgbList.assign(3, kGreen);
    pops[1](QVariant::fromValue(child));
    EXPECT_EQ(tesk()->colorRgbList, ColorRgbList(3, kGreen));
    // The strip goes back to AutoSave's own areas, each over all its cells
    // (2, 3, 6, 3, 2 and 1 in strip order).
    ColorRgbList saved;
    for (const auto& [count, colour] :
         std::vector<std::pair<std::size_t, ColorRgbModel>>{{2, ColorPageBench::kSavedRightBottom},
                                                            {3, ColorPageBench::kSavedRight},
                                                            {6, ColorPageBench::kSavedTop},
                                                            {3, ColorPageBench::kSavedLeft},
                                                            {2, ColorPageBench::kSavedLeftBottom},
                                                            {1, ColorPageBench::kSavedCentre}}) {
        saved.insert(saved.end(), count, colour);
    }
    // Compares the length as well: the six areas add up to 2 + 3 + 6 + 3 + 2 + 1 = 17 cells.
    EXPECT_EQ(cells, saved);
}

}  // namespace
}  // namespace kelto
