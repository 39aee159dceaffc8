/*
 * Drives the white page's state against a bench with a recording sender and a scheduler that moves
 * only when a test advances it. Showing the page puts the target into white mode at once but
 * leaves the frame to a delayed step, so the tests advance the scheduler before they count frames.
 * Preset taps and slider moves then act on the state directly, and the results are read from the
 * computed output, the last recorded frame and the stored config. The recorded frames pile up
 * within a test, so later checks compare with an earlier count.
 */
#include "core/RunTimeProductVariable.h"
#include "core/config/ConfigReadWrite.h"
#include "pages/modes/WhitePageState.h"
#include "support/ScreenPageBench.h"
#include "support/StartedPageState.h"
#include "support/StoredConfig.h"

#include <gtest/gtest.h>

#include <optional>

namespace kelto {
namespace {

// Fills the whole list with one value, so that comparing it with a frame's list checks each entry.
WhiteLedModel::ValueList five(int value) {
    WhiteLedModel::ValueList list{};
    list.fill(value);
    return list;
}

class WhitePageStateTest : public ::testing::Test {
protected:
    // The bar is the target unless a test selects otherwise. The two products differ in what a
    // show does: the bar gets a preset, the RGBW product keeps its own values and has the
    // temperature slider.
    WhitePageStateTest() {
        bar = bench.addProduct(0);
        rgbw = bench.addProduct(WhitePageState::kRgbwProductType);
        bench.select(bar);
    }

    // The page shown and its delayed frame step run.
    void showAndSettle(WhitePageState& state) {
        state.onPageShow();
        bench.env.scheduler().advance(WhitePageState::kShowFrameDelayMs);
    }
    std::size_t frames() const { return bench.sender.lightModels.size(); }
    // Needs at least one recorded frame, as it takes the back of the list. The reference points
    // into the recorded model, so read it again after an action that sends.
    const OutPutColorAreaModel& lastFrame() const {
        return *bench.sender.lightModels.back().outPutColorAreaModel;
    }

    test::ScreenPageBench bench;
    std::shared_ptr<ProductModel> bar;
    std::shared_ptr<ProductModel> rgbw;
};

TEST_F(WhitePageStateTest, FirstShowAppliesTheNaturalPresetAndSendsItTwice) {
    test::StartedPageState<WhitePageState> page;
    EXPECT_EQ(bar->modeAttribute.modeKey, ModeKey::white);
    EXPECT_EQ(frames(), 0u) << "the frame waits half a second";
    // Literal milliseconds rather than the page's constant, so the length of the delay is itself
    // tested: nothing at 499, the frames at 500.
    bench.env.scheduler().advance(499);
    EXPECT_EQ(frames(), 0u) << "the frame waits half a second";
    bench.env.scheduler().advance(1);

    const WhiteOutput& output = page.state.output();
    EXPECT_EQ(page.state.coolWarmIndex(), 1);
    EXPECT_DOUBLE_EQ(output.whiteTemperature, 4600);
    EXPECT_DOUBLE_EQ(output.warmRatio, 0.45);
    ASSERT_EQ(frames(), 2u);
    for (const DeviceLightModel& sent : bench.sender.lightModels) {
        const OutPutColorAreaModel& frame = *sent.outPutColorAreaModel;
        EXPECT_EQ(frame.bindProductId, bar->getIdentityID());
        EXPECT_EQ(frame.whiteLedModel.whiteLedModeEnum, WhiteLedModeEnum::onlyWhite);
        // The LED values are 255 times the share, cut to a whole number: 255 * 0.45 = 114.75 gives
        // 114 warm, and 255 * 0.55 = 140.25 gives 140 cool.
        EXPECT_EQ(frame.whiteLedModel.warmWhiteLedValueList, five(114));
        EXPECT_EQ(frame.whiteLedModel.coolWhiteLedValueList, five(140));
        const ColorRgbList colors = frame.getProductColorRgbList();
        EXPECT_FALSE(colors.empty());
        for (const ColorRgbModel& color : colors) {
            EXPECT_EQ(color, ColorRgbModel(255, 150, 102));
        }
    }
    EXPECT_EQ(json::intValue(test::storedConfig(bench.env), "coolWarmIndexKey"), 1);
}

// The user went on to another tab (COLOUR replays its colours 250 ms after
// the tap) before the white frame's half second had passed.
TEST_F(WhitePageStateTest, ATabLeftBeforeItsFrameSendsNoneAndTheNextShowDoes) {
    test::StartedPageState<WhitePageState> page;
    bench.env.scheduler().advance(300);
    page.onPageClose();
    // Long past the half second, so a step that had survived the close would have run by now.
    bench.env.scheduler().advance(5000);
    EXPECT_EQ(frames(), 0u) << "white over the colours of the tab shown now";

    // The delay starts afresh with the second show: the 300 ms waited before the close do not
    // count towards it.
    page.onPageShow();
    bench.env.scheduler().advance(499);
    EXPECT_EQ(frames(), 0u);
    bench.env.scheduler().advance(1);
    EXPECT_GT(frames(), 0u) << "shown again: its frame comes";
}

TEST_F(WhitePageStateTest, APresetTapGivesItsWhiteLedsAndColourTwice) {
    test::StartedPageState<WhitePageState> page;
    bench.env.scheduler().advance(WhitePageState::kShowFrameDelayMs);
    struct Case {
        int index;
        int warm;
        int cool;
        ColorRgbModel color;
    };
    // The first show has already chosen preset 1, so the order 0, 2, 1 makes each tap a real
    // change and ends on the natural one.
    const Case cases[] = {
        {0, 22, 232, {180, 180, 180}},
        {2, 255, 0, {255, 90, 25}},
        {1, 114, 140, {255, 150, 102}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // Counted anew for each case, because the show and the earlier taps have left their frames
        // in the sender.
        const std::size_t before = frames();
        page.state.selectPreset(c.index, true);
        ASSERT_EQ(frames(), before + 2) << "sent by the update and once more";
        EXPECT_EQ(lastFrame().whiteLedModel.warmWhiteLedValueList, five(c.warm));
        EXPECT_EQ(lastFrame().whiteLedModel.coolWhiteLedValueList, five(c.cool));
        EXPECT_EQ(lastFrame().getProductColorRgbList().front(), c.color);
        EXPECT_EQ(json::intValue(test::storedConfig(bench.env), "coolWarmIndexKey"), c.index);
    }
}

TEST_F(WhitePageStateTest, BrightnessScalesTheColourAndTheWhiteLeds) {
    test::StartedPageState<WhitePageState> page;
    bench.env.scheduler().advance(WhitePageState::kShowFrameDelayMs);
    page.state.brightnessChangeEnd(0.5);
    // The colour channels are rounded where the white LEDs are cut: 255 * 0.5 = 127.5 becomes 128
    // here, while the all-warm value below becomes 127.
    EXPECT_EQ(lastFrame().getProductColorRgbList().front(), ColorRgbModel(128, 75, 51))
        << "natural with its value halved";
    EXPECT_EQ(lastFrame().whiteLedModel.warmWhiteLedValueList, five(57));
    EXPECT_EQ(lastFrame().whiteLedModel.coolWhiteLedValueList, five(70));
    EXPECT_EQ(json::realValue(test::storedConfig(bench.env), "whiteValueKey"), 0.5);

    // The brightness of 0.5 outlives the change of preset: preset 2 gives 255 warm at full
    // brightness and 127 here.
    page.state.selectPreset(2, false);
    EXPECT_EQ(lastFrame().whiteLedModel.warmWhiteLedValueList, five(127)) << "2700 K: all warm";
    EXPECT_EQ(lastFrame().whiteLedModel.coolWhiteLedValueList, five(0));
}

TEST_F(WhitePageStateTest, SliderMovesAreGatedButTheirEndsAndDragEndsAlwaysSend) {
    // The temperature slider belongs to the RGBW product, so it has to be selected before the page
    // starts.
    bench.select(rgbw);
    test::StartedPageState<WhitePageState> page;
    bench.env.scheduler().advance(WhitePageState::kShowFrameDelayMs);
    ASSERT_TRUE(page.state.showsTemperatureSlider());
    const std::size_t shown = frames();

    // The first move goes out at once and opens the 50 ms in which further moves between the ends
    // change the state without sending.
    page.state.temperatureChanged(5000.4);
    EXPECT_EQ(frames(), shown + 1);
    EXPECT_DOUBLE_EQ(page.state.output().whiteTemperature, 5000) << "rounded while dragged";
    bench.env.scheduler().advance(20);
    page.state.temperatureChanged(5600);
    EXPECT_EQ(frames(), shown + 1) << "inside the 50 ms";
    EXPECT_DOUBLE_EQ(page.state.output().whiteTemperature, 5600) << "the state follows";
    // No time has passed since the move that was held back, so only its being the slider's upper
    // end lets this one through. The same holds for 2700 at the lower end.
    page.state.temperatureChanged(6500);
    EXPECT_EQ(frames(), shown + 2) << "an end passes";
    EXPECT_EQ(lastFrame().whiteLedModel.coolWhiteLedValueList, five(232));
    page.state.temperatureChanged(2700);
    EXPECT_EQ(frames(), shown + 3);
    // The end of a drag is stored as it came, 2700.2, unlike the whole kelvins kept while
    // dragging.
    page.state.temperatureChangeEnd(2700.2);
    EXPECT_EQ(frames(), shown + 4) << "a drag's end passes";
    EXPECT_EQ(json::realValue(test::storedConfig(bench.env), "whiteColorTemperatureValueKey"),
              2700.2);

    // No brightness move has been sent yet, still 0.7 is held back 10 ms after the temperature's
    // last frame: the two sliders share the wait. 0.4 passes as the lower end of the brightness,
    // and 255 * 0.4 gives the 102.
    bench.env.scheduler().advance(10);
    page.state.brightnessChanged(0.7);
    EXPECT_EQ(frames(), shown + 4);
    page.state.brightnessChanged(0.4);
    EXPECT_EQ(frames(), shown + 5);
    EXPECT_EQ(lastFrame().whiteLedModel.warmWhiteLedValueList, five(102))
        << "2700 K at 0.4: all warm";
    EXPECT_EQ(lastFrame().whiteLedModel.coolWhiteLedValueList, five(0));
}

TEST_F(WhitePageStateTest, TheRgbwProductKeepsItsValuesOnShowAndEveryOtherTargetGetsPresets) {
    bench.select(rgbw);
    test::StartedPageState<WhitePageState> page;
    EXPECT_TRUE(page.state.showsTemperatureSlider());
    bench.env.scheduler().advance(WhitePageState::kShowFrameDelayMs);
    // A preset sends twice, so a single frame shows that none was applied. The white LED values
    // are still the default ones, while the colours are already filled in, one for each of the
    // product's lights.
    ASSERT_EQ(frames(), 1u) << "no preset: one frame of the values held";
    EXPECT_EQ(lastFrame().whiteLedModel, WhiteLedModel{}) << "nothing computed yet";
    EXPECT_EQ(page.state.output().whiteColors.size(), static_cast<std::size_t>(rgbw->allLightNum));
    ASSERT_FALSE(lastFrame().getProductColorRgbList().empty());
    EXPECT_EQ(lastFrame().getProductColorRgbList().front(), ColorRgbModel(255, 150, 102));

    // The RGBW product was the one selected, yet the linked group is now the target and decides
    // whether the slider shows.
    bench.enterLinkage();
    EXPECT_FALSE(page.state.showsTemperatureSlider()) << "a linked group gets the presets";
    bench.select(bar);
    EXPECT_FALSE(page.state.showsTemperatureSlider());
}

TEST_F(WhitePageStateTest, TheLinkedGroupAloneTakesWhiteAndItsFrameIsCutIntoTheGroupsAreas) {
    // A mode other than white is set beforehand, so that a show which wrongly reached the single
    // products would be noticed.
    rgbw->modeAttribute.modeKey = ModeKey::sync;
    // Comes before the page starts, since the show acts on the target of that moment. The group's
    // model read below also depends on it.
    bench.enterLinkage();
    test::StartedPageState<WhitePageState> page;
    bench.env.scheduler().advance(WhitePageState::kShowFrameDelayMs);
    const LinkageProductModel& group =
        *runTimeProductVariable(ThreadContext::current()).linkageProductModel();
    EXPECT_EQ(group.modeAttribute.modeKey, ModeKey::white);
    EXPECT_EQ(bar->modeAttribute.modeKey, ModeKey::null);
    EXPECT_EQ(rgbw->modeAttribute.modeKey, ModeKey::sync);

    ASSERT_EQ(frames(), 2u);
    const OutPutColorAreaModel& frame = lastFrame();
    EXPECT_EQ(frame.bindProductId, QString(kLinkageIdentityId));
    // The areas add up to 12 + 4 * 6 + 1 = 37 colours for the whole group.
    EXPECT_EQ(frame.topLightList.size(), 12u);
    EXPECT_EQ(frame.leftBottomLightList.size(), 6u);
    EXPECT_EQ(frame.rightBottomLightList.size(), 6u);
    EXPECT_EQ(frame.leftLightList.size(), 6u);
    EXPECT_EQ(frame.rightLightList.size(), 6u);
    EXPECT_EQ(frame.exeCenterBottomLightList.size(), 1u);
    EXPECT_EQ(frame.whiteLedModel.coolWhiteLedValueList, five(140));
}

TEST_F(WhitePageStateTest, AProductBoundAfterTheStartIsNotLeftDark) {
    runTimeSelectionState(ThreadContext::current()).currentProductIdentityID =
        QString(kNoProductIdentityId);
    // Started with no product selected, so there is no light count to size the colour list by and
    // it stays empty.
    test::StartedPageState<WhitePageState> page;
    bench.env.scheduler().advance(WhitePageState::kShowFrameDelayMs);
    EXPECT_TRUE(page.state.output().whiteColors.empty());

    // The RGBW product first: its show sends the list as it stands.
    for (const auto& product : {rgbw, bar}) {
        SCOPED_TRACE(product->pid);
        // The same page state serves both products, so the list has to be sized again for each
        // one's light count at its show. With the bar first, its preset would have filled the list
        // and hidden a show that fails to do so.
        bench.select(product);
        showAndSettle(page.state);
        EXPECT_EQ(lastFrame().bindProductId, product->getIdentityID());
        EXPECT_EQ(page.state.output().whiteColors.size(),
                  static_cast<std::size_t>(product->allLightNum));
        ASSERT_FALSE(lastFrame().getProductColorRgbList().empty());
        EXPECT_EQ(lastFrame().getProductColorRgbList().front(), ColorRgbModel(255, 150, 102));
    }
}

TEST_F(WhitePageStateTest, StoredValuesOutsideTheSlidersAreBroughtIntoRange) {
    struct Case {
        double storedKelvin;
        double storedBrightness;
        double kelvin;
        double brightness;
        ColorRgbModel thumb;
    };
    // Kelvin is held to 2700 to 6500 and brightness to 0.4 to 1.0: 9000 with 1.7 becomes 6500 with
    // 1.0. The last case lies inside both ranges and passes unchanged.
    const Case cases[] = {
        {9000, 1.7, 6500, 1.0, WhitePageState::kCoolEndColor},
        {1000, 0.1, 2700, 0.4, WhitePageState::kWarmEndColor},
        {4600, 0.8, 4600, 0.8, {224, 221, 185}},
    };
    // On the bar the show would apply the natural preset, and its 4600 K would cover the stored
    // temperature.
    bench.select(rgbw);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storedKelvin);
        // Both values are stored before the page is made, because it takes them over when it
        // starts. Each case therefore gets a new page.
        configReadWrite().setWhiteColorTemperatureValue(c.storedKelvin);
        configReadWrite().setWhiteValue(c.storedBrightness);
        test::StartedPageState<WhitePageState> page;
        EXPECT_DOUBLE_EQ(page.state.output().whiteTemperature, c.kelvin);
        EXPECT_DOUBLE_EQ(page.state.output().whiteBrightness, c.brightness);
        EXPECT_EQ(page.state.sliderColor(), c.thumb);
        // The config keeps the 1.7 or 0.1 it held: only the page's own copy is brought into range.
        EXPECT_EQ(json::realValue(test::storedConfig(bench.env), "whiteValueKey"),
                  c.storedBrightness)
            << "not written back";
    }
}

TEST_F(WhitePageStateTest, ADarkTargetGetsNoFrameButTheStateStillChanges) {
    // Switched off before the page starts, so that neither the show's frames nor the tap's may go
    // out.
    runTimeSelectionState(ThreadContext::current())
        .lightOpenMap.insert(bar->getIdentityID(), false);
    test::StartedPageState<WhitePageState> page;
    bench.env.scheduler().advance(WhitePageState::kShowFrameDelayMs);
    page.state.selectPreset(0, true);
    EXPECT_EQ(frames(), 0u);
    EXPECT_EQ(page.state.coolWarmIndex(), 0);
    EXPECT_DOUBLE_EQ(page.state.output().whiteTemperature, 6500);
}

}  // namespace
}  // namespace kelto
