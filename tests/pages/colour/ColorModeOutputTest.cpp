// The colour mode controller's sends for the colour pages, as the device
// worker receives them.
#include "modes/EffectModeControllers.h"

#include "model/ProductIdentity.h"
#include "modes/ModeControllerRegistry.h"
#include "support/ColorPageBench.h"
#include "support/NumberedColors.h"

#include <gtest/gtest.h>

namespace kelto {
namespace {

using test::ColorPageBench;
using enum DeviceLightModelSendType;

// The message carries the cells of the product's outline, 2, 3, 6, 3 and 2 in strip order, and not
// the 8, 8, 20, 8 and 8 the bar was added with. Sixteen numbered colours fill those cells exactly,
// so each side's list shows where its cut began.
TEST(ColorModeOutputTest, AStripWithoutAreasIsCutByTheProductsCellsAndSampledToItsLeds) {
    ColorPageBench bench;
    const auto bar =
        bench.addWired({.top = 20, .leftBottom = 8, .rightBottom = 8, .left = 8, .right = 8});
    bench.select(bar);
    ColorModeController& controller =
        modeControllerRegistry(ThreadContext::current()).colorModeController();

    // With std::nullopt for the area, the controller has to make the cut itself from the flat
    // list.
    controller.sendKeltoStripColor(test::numberedColors(16), std::nullopt, bar->getIdentityID());
    const std::vector<DeviceLightModel> sent = bench.messages(KELTO);
    // The size is asserted first because sent[0] is read next.
    ASSERT_EQ(sent.size(), 1u);
    const OutPutColorAreaModel& area = *sent[0].outPutColorAreaModel;
    EXPECT_EQ(area.bindProductId, bar->getIdentityID());
    EXPECT_EQ(area.modeKey, ModeKey::color);
    EXPECT_EQ(test::indicesOf(area.rightBottomLightList), test::indexRange(0, 2));
    EXPECT_EQ(test::indicesOf(area.rightLightList), test::indexRange(2, 3));
    EXPECT_EQ(test::indicesOf(area.topLightList), test::indexRange(5, 6));
    EXPECT_EQ(test::indicesOf(area.leftLightList), test::indexRange(11, 3));
    EXPECT_EQ(test::indicesOf(area.leftBottomLightList), test::indexRange(14, 2));
    EXPECT_TRUE(area.exeCenterBottomLightList.empty());
    EXPECT_TRUE(sent[0].exColorRgbList.empty());
    EXPECT_TRUE(sent[0].isColorCorrection);
    EXPECT_TRUE(sent[0].isSaturationBoost);
    EXPECT_FALSE(sent[0].isBypassProcessing);

    // A given area model goes out as it is.
    OutPutColorAreaModel given(bar->getIdentityID());
    // Just one side is filled, with a colour that is not among the numbered ones, so a new cut or
    // a filled-up side would show.
    given.topLightList = {{1, 2, 3}};
    controller.sendKeltoStripColor(test::numberedColors(16), given, bar->getIdentityID());
    ASSERT_EQ(bench.messages(KELTO).size(), 2u);
    // The bench keeps earlier messages, so the second send is at index 1. The 16 colours passed
    // along with the area leave no trace in it.
    EXPECT_EQ(bench.messages(KELTO)[1].outPutColorAreaModel->getProductColorRgbList(),
              (ColorRgbList{{1, 2, 3}}));
}

TEST(ColorModeOutputTest, SubDeviceColoursGoToTheSendTargetInOneWirelessMessage) {
    ColorPageBench bench;
    bench.addManager({{16, 3, 0}});
    bench.addWired();
    bench.enterLinkage();
    ColorModeController& controller =
        modeControllerRegistry(ThreadContext::current()).colorModeController();
    // Five colours go in although the manager's one sub-device has 3 LEDs: the list is passed on
    // whole, neither cut nor filled.
    controller.sendWirelessColors(test::numberedColors(5));
    const std::vector<DeviceLightModel> sent = bench.messages(WIRELESS);
    ASSERT_EQ(sent.size(), 1u);
    // Counts the messages of every type, so a wired send slipping out beside the wireless one
    // would fail here.
    EXPECT_EQ(bench.sender.lightModels.size(), 1u);
    // Under linkage the target is the group's identity and not the manager's.
    EXPECT_EQ(sent[0].bindProductId(), QString(kLinkageIdentityId));
    EXPECT_EQ(sent[0].exColorRgbList, test::numberedColors(5));
    // The area model is present but has no colours; the sub-device colours travel in
    // exColorRgbList alone.
    EXPECT_TRUE(sent[0].outPutColorAreaModel->getProductColorRgbList().empty());
    EXPECT_EQ(sent[0].colorTransitionRate, 0.65);
    EXPECT_TRUE(sent[0].isColorCorrection);
}

}  // namespace
}  // namespace kelto
