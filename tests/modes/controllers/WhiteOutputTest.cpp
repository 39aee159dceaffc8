/*
 * Checks how a colour temperature and a brightness become warm and cool white LED values, and when
 * the result is sent as a frame. The first test calls the computation alone; the others go through
 * updateWhiteOutput, which stores the new state and then sends a frame to the current product or
 * the linked group. Whether a frame goes out depends on the controller given at construction, the
 * target's light switch and, for throttled calls, the time since the last one.
 */
#include "core/RunTimeProductVariable.h"
#include "modes/EffectModeControllers.h"
#include "modes/ModeControllerRegistry.h"
#include "modes/WhiteOutput.h"
#include "support/ModeTestBench.h"

#include <gtest/gtest.h>

namespace kelto {
namespace {

// Every slot gets the same value, since the LEDs of one kind are driven alike.
WhiteLedModel::ValueList five(int value) {
    WhiteLedModel::ValueList list{};
    list.fill(value);
    return list;
}

// Warm gets ratio * brightness * 255 and cool the rest, both cut down to whole numbers. At 4600 K
// the ratio is 0.45: 114.75 gives 114 warm and 140.25 gives 140 cool. The two can therefore add up
// to 254 instead of 255.
TEST(WhiteOutputValuesTest, TemperatureAndBrightnessGiveWarmAndCoolWhite) {
    test::TestContext env;
    WhiteOutput white(env.context(), nullptr);
    struct Case {
        double kelvin;
        double brightness;
        int warm;
        int cool;
        double ratio;  // -1: not computed (all warm)
    };
    const Case cases[] = {
        {2700, 0.4, 102, 0, -1},   {2700, 1.0, 255, 0, -1},     {2805, 1.0, 255, 0, 1.0},
        {3217, 1.0, 229, 25, 0.9}, {4600, 1.0, 114, 140, 0.45}, {6500, 1.0, 22, 232, 0.09},
        {6500, 0.4, 9, 92, 0.09},  {9000, 1.0, 0, 255, 0.0},    {2000, 0.0, 0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kelvin << " K, " << c.brightness);
        // Puts the marker back before each row. At 2700 K and below the ratio is left untouched,
        // so a value from the row before would otherwise remain and hide that.
        white.warmRatio = -1;
        white.computeWhiteLedModel(c.kelvin, c.brightness);
        EXPECT_EQ(white.whiteLedModel.whiteLedModeEnum, WhiteLedModeEnum::onlyWhite);
        EXPECT_EQ(white.whiteLedModel.warmWhiteLedValueList, five(c.warm));
        EXPECT_EQ(white.whiteLedModel.coolWhiteLedValueList, five(c.cool));
        EXPECT_EQ(white.whiteLedModel.normalWhiteLedValueList, five(0));
        EXPECT_DOUBLE_EQ(white.warmRatio, c.ratio);
    }
}

class WhiteOutputTest : public ::testing::Test {
protected:
    // Has to be declared before white, whose initializer already uses the bench's context.
    test::TwoProductBench bench;
    WhiteOutput white{bench.env.context(),
                      &modeControllerRegistry(bench.env.context()).colorModeController()};
};

TEST_F(WhiteOutputTest, OneFramePerChangeWithTheTintAtThatBrightness) {
    white.updateWhiteOutput({200, 100, 50}, 6500, 0.5, false);
    ASSERT_EQ(bench.sender.lightModels.size(), 1u);
    const DeviceLightModel& sent = bench.sender.lightModels[0];
    const OutPutColorAreaModel& frame = *sent.outPutColorAreaModel;
    EXPECT_EQ(sent.bindProductId(), bench.small->getIdentityID());
    EXPECT_EQ(frame.modeKey, ModeKey::color);
    EXPECT_EQ(sent.deviceLightModelSendType, DeviceLightModelSendType::COMMON);
    EXPECT_FALSE(sent.isColorCorrection);
    EXPECT_FALSE(sent.isSaturationBoost);
    EXPECT_TRUE(sent.isBypassProcessing);
    EXPECT_DOUBLE_EQ(sent.colorTransitionRate, 0.65);
    // At 6500 K the warm share is 0.09, so half brightness gives 0.09 * 127.5 = 11.475, cut to 11,
    // and 0.91 * 127.5 = 116.025, cut to 116.
    EXPECT_EQ(frame.whiteLedModel.warmWhiteLedValueList, five(11));
    EXPECT_EQ(frame.whiteLedModel.coolWhiteLedValueList, five(116));
    EXPECT_EQ(white.whiteColors.size(), static_cast<std::size_t>(bench.small->allLightNum));
    for (const ColorRgbModel& color : frame.getProductColorRgbList()) {
        EXPECT_EQ(color, ColorRgbModel(100, 50, 25));
    }
    EXPECT_EQ(white.whiteColor, ColorRgbModel(200, 100, 50)) << "the tint is kept as given";
}

// The last argument asks for throttling. The first throttled call goes out at once, and one that
// comes too early is dropped.
TEST_F(WhiteOutputTest, ThrottledUpdatesGoOutAtMostEvery50ms) {
    white.updateWhiteOutput({255, 255, 255}, 4000, 1.0, true);
    bench.env.scheduler().advance(20);
    white.updateWhiteOutput({255, 255, 255}, 4100, 1.0, true);
    EXPECT_EQ(bench.sender.lightModels.size(), 1u);
    white.updateWhiteOutput({255, 255, 255}, 4200, 1.0, false);
    EXPECT_EQ(bench.sender.lightModels.size(), 2u) << "an end value always goes out";
    bench.env.scheduler().advance(30);
    // This is 50 ms after the first frame but only 30 ms after the end value, so an unthrottled
    // frame does not restart the wait.
    white.updateWhiteOutput({255, 255, 255}, 4300, 1.0, true);
    EXPECT_EQ(bench.sender.lightModels.size(), 3u);
}

TEST_F(WhiteOutputTest, NothingGoesOutWhileTheTargetIsDarkOrWithoutAController) {
    runTimeSelectionState(ThreadContext::current())
        .lightOpenMap.insert(bench.small->getIdentityID(), false);
    white.updateWhiteOutput({255, 255, 255}, 5000, 1.0, false);
    EXPECT_TRUE(bench.sender.lightModels.empty());
    EXPECT_DOUBLE_EQ(white.whiteTemperature, 5000.0) << "the state still changes";

    // With the switch entry gone, the missing controller is the only thing left that can hold the
    // frame back.
    runTimeSelectionState(ThreadContext::current()).lightOpenMap.clear();
    WhiteOutput detached(bench.env.context(), nullptr);
    detached.updateWhiteOutput({255, 255, 255}, 5000, 1.0, false);
    EXPECT_TRUE(bench.sender.lightModels.empty());
}

// Linkage may be on before a group exists. A frame is still sent then, but it has no colours in
// it.
TEST_F(WhiteOutputTest, TheLinkedGroupGetsItsFixedAreas) {
    runTimeSelectionState(ThreadContext::current()).isLinkage = true;
    white.updateWhiteOutput({255, 255, 255}, 5000, 1.0, false);
    ASSERT_EQ(bench.sender.lightModels.size(), 1u);
    EXPECT_TRUE(bench.sender.lightModels[0].outPutColorAreaModel->getProductColorRgbList().empty())
        << "no group yet: empty areas";

    bench.enterLinkage();
    white.updateWhiteOutput({255, 255, 255}, 5000, 1.0, false);
    ASSERT_EQ(bench.sender.lightModels.size(), 2u);
    const OutPutColorAreaModel& frame = *bench.sender.lightModels[1].outPutColorAreaModel;
    EXPECT_EQ(frame.bindProductId, QString(kLinkageIdentityId));
    EXPECT_EQ(frame.topLightList.size(), 12u);
    // White frames give the group 6 cells at the bottom left, where screen frames give it 4.
    EXPECT_EQ(frame.leftBottomLightList.size(), 6u);
    EXPECT_EQ(frame.exeCenterBottomLightList.size(), 1u);
}

}  // namespace
}  // namespace kelto
