/*
 * Feeds hand-made capture results, audio levels and key effects into the controller behind the
 * sync, movie and game modes, and checks the frames that reach a recording sender. A capture
 * enters through onScreenColorList, is split into layouts and leaves as one frame per product in a
 * screen mode, scaled by its brightness, then filled where dark and pulsed with the music if those
 * options are on. A test writes to the products' mode attributes first, captures next and reads
 * the result with sentTo. Key effects run on the bench's scheduler, so a test has to advance it to
 * get their frames.
 */
#include "core/RunTimeProductVariable.h"
#include "core/config/ConfigReadWrite.h"
#include "model/ColorRgbModel.h"
#include "model/ProductIdentity.h"
#include "modes/ModeControllerRegistry.h"
#include "modes/SyncMovieGameModeController.h"
#include "modes/effects/LightEffectBuilders.h"
#include "support/ModeTestBench.h"
#include "support/NumberedColors.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kelto {
namespace {

using test::indexRange;
using test::indicesOf;
using test::numberedColors;

// A capture result: colour i is (i, 0, 0), so each area reads back as the
// capture cells it took.
ColorRgbList captureResult() {
    // The index sits in the red channel, so the values stay distinct only while the cell count
    // fits into 0 to 255.
    return numberedColors(kCaptureCellCount);
}

// The small product acts as the current one and the large one as the other, which matters wherever
// the current product decides for both. The large one also has the full area sizes, so spans are
// checked on it.
class SyncModeControllerTest : public ::testing::Test {
protected:
    SyncMovieGameModeController& controller() {
        return modeControllerRegistry(ThreadContext::current()).syncMovieGameModeController();
    }
    SynController& syn() { return controller().synController(); }
    // The frames a capture causes are in bench.sender by the time this returns, so no scheduler
    // step is needed after it.
    void capture(const ColorRgbList& colors = captureResult()) {
        syn().onScreenColorList(MessageValue(colors));
    }
    // Frames pile up over a test. To see one step alone, clear bench.sender.lightModels before it
    // or count from the earlier size.
    std::vector<DeviceLightModel> sentTo(const std::shared_ptr<ProductModel>& product) {
        return bench.sender.modelsFor(product->getIdentityID());
    }

    test::TwoProductBench bench;
};

// The lists are observed through a mode listener instead of the sender, so no product needs to be
// in a screen mode here.
TEST_F(SyncModeControllerTest, CaptureResultBecomesFourLayoutListsWithTheirCentreCell) {
    test::RecordingModeListener listener;
    SynController& controller = syn();
    controller.addModeListener(QStringLiteral("probe"), &listener);
    capture();
    ASSERT_EQ(listener.calls.size(), 1u);
    EXPECT_EQ(listener.calls[0].first, QStringLiteral("SynController"));
    const auto* lists = listener.calls[0].second.get<CaptureLayoutLists>();
    ASSERT_NE(lists, nullptr);
    // Each layout owns 32 consecutive cells, and the four centre cells follow after all of them.
    // Layout 2, for example, is cells 64 to 95 plus cell 130, with the centre cell last in its
    // list.
    for (int k = 0; k < kCaptureLayoutCount; ++k) {
        SCOPED_TRACE(k);
        std::vector<int> expected = indexRange(k * 32, 32);
        expected.push_back(128 + k);
        EXPECT_EQ(indicesOf(lists->lists[static_cast<std::size_t>(k)]), expected);
    }

    SCOPED_TRACE("too short or not colours: dropped");
    capture({});
    capture(numberedColors(3));
    // An int in the message is no colour list. Like the two short lists it must not reach the
    // listener, so the call count stays at 1.
    controller.onScreenColorList(MessageValue(7));
    EXPECT_EQ(listener.calls.size(), 1u);
}

// The 32 cells of a layout run round the screen: 4 right bottom, 6 right, 12 top, 6 left, 4 left
// bottom. Each span starts where the last one ended, at 0, 4, 10, 22 and 28. No layout is set, so
// the frame uses the first one and its centre cell 128.
TEST_F(SyncModeControllerTest, EachProductInAScreenModeGetsItsAreasAtTheCaptureSpans) {
    bench.attributeOf(bench.small).modeKey = ModeKey::sync;
    bench.attributeOf(bench.large).modeKey = ModeKey::movie;
    // A speed unlike the usual 0.65 shows which of the two transition rates in a sent model takes
    // the mode's value.
    bench.attributeOf(bench.large).movieAttribute.speed = 0.95;
    capture();

    const std::vector<DeviceLightModel> toLarge = sentTo(bench.large);
    ASSERT_EQ(toLarge.size(), 1u);
    const OutPutColorAreaModel& large = *toLarge[0].outPutColorAreaModel;
    EXPECT_EQ(indicesOf(large.rightBottomLightList), indexRange(0, 4));
    EXPECT_EQ(indicesOf(large.rightLightList), indexRange(4, 6));
    EXPECT_EQ(indicesOf(large.topLightList), indexRange(10, 12));
    EXPECT_EQ(indicesOf(large.leftLightList), indexRange(22, 6));
    EXPECT_EQ(indicesOf(large.leftBottomLightList), indexRange(28, 4));
    EXPECT_EQ(indicesOf(large.exeCenterBottomLightList), std::vector<int>{128});
    EXPECT_EQ(large.whiteLedModel.whiteLedModeEnum, WhiteLedModeEnum::whiteRgbMixAdjust);
    EXPECT_DOUBLE_EQ(toLarge[0].colorTransitionRate, 0.95) << "the mode's speed";
    EXPECT_DOUBLE_EQ(large.colorTransitionRate, 0.65) << "the area model keeps its default";
    EXPECT_EQ(toLarge[0].deviceLightModelSendType, DeviceLightModelSendType::COMMON);

    const std::vector<DeviceLightModel> toSmall = sentTo(bench.small);
    ASSERT_EQ(toSmall.size(), 1u);
    const OutPutColorAreaModel& small = *toSmall[0].outPutColorAreaModel;
    // The same spans shrink to the small product's own counts: 4 cells become 2, 6 become 3 and 12
    // become 5. An area it has no LEDs for, such as the centre one, comes out empty.
    EXPECT_EQ(small.rightBottomLightList.size(), 2u) << "reduced to the product's LEDs";
    EXPECT_EQ(small.rightLightList.size(), 3u);
    EXPECT_EQ(small.topLightList.size(), 5u);
    EXPECT_TRUE(small.exeCenterBottomLightList.empty());
    EXPECT_DOUBLE_EQ(toSmall[0].colorTransitionRate, 0.65);

    SCOPED_TRACE("other modes get no screen frame");
    // The small product stays in sync mode throughout, so its single frame proves that the capture
    // was handled and that the large one was left out because of its mode.
    for (const ModeKey key : {ModeKey::color, ModeKey::null, ModeKey::scene}) {
        bench.sender.lightModels.clear();
        bench.attributeOf(bench.large).modeKey = key;
        capture();
        EXPECT_TRUE(sentTo(bench.large).empty()) << modeKeyName(key).data();
        EXPECT_EQ(sentTo(bench.small).size(), 1u);
    }
}

// One capture serves one layout for all products. It is taken from the current product, here the
// small one, and the other product's own setting is ignored even while that product is the only
// one in a screen mode.
TEST_F(SyncModeControllerTest, TheCurrentProductsLayoutAppliesToEveryProduct) {
    struct Case {
        ModeKey currentKey;
        ScreenCaptureColorModeEmun currentLayout;
        ScreenCaptureColorModeEmun otherLayout;
        int expectedFirstCell;
    };
    using L = ScreenCaptureColorModeEmun;
    // The expected cell is the layout's position times 32, so 64 means the third layout and 96 the
    // fourth. Every row gives the other product a different layout, so using the wrong product's
    // setting would show.
    const Case cases[] = {
        {ModeKey::sync, L::multiGrid, L::movie_21_9, 0},
        {ModeKey::color, L::movie_16_9, L::movie_4_3, 0},  // not a screen mode: multiGrid
        {ModeKey::game, L::movie_21_9, L::multiGrid, 64},
        {ModeKey::movie, L::movie_4_3, L::movie_16_9, 96},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(modeKeyName(c.currentKey).data());
        bench.sender.lightModels.clear();
        ModeAttribute& current = bench.attributeOf(bench.small);
        current.modeKey = c.currentKey;
        // The layout is written to all three screen modes, so the row holds whichever of them
        // currentKey selects.
        current.syncAttribute.screenCaptureColorModeEmun = c.currentLayout;
        current.movieAttribute.screenCaptureColorModeEmun = c.currentLayout;
        current.gameAttribute.screenCaptureColorModeEmun = c.currentLayout;
        ModeAttribute& other = bench.attributeOf(bench.large);
        other.modeKey = ModeKey::movie;
        other.movieAttribute.screenCaptureColorModeEmun = c.otherLayout;
        capture();
        const std::vector<DeviceLightModel> toOther = sentTo(bench.large);
        ASSERT_EQ(toOther.size(), 1u);
        // The right bottom area takes the start of the layout, so the red value of its first
        // colour is the layout's first cell.
        EXPECT_EQ(toOther[0].outPutColorAreaModel->rightBottomLightList.front().r,
                  c.expectedFirstCell);
    }
}

// With linkage on, the group replaces its members as the target: both products are in sync mode
// too, yet no frame is addressed to either of them.
TEST_F(SyncModeControllerTest, WithLinkageOneFramePerCaptureGoesToTheGroup) {
    bench.enterLinkage();
    // The group has a mode attribute of its own, and it is this one that has to be a screen mode.
    runTimeProductVariable(ThreadContext::current()).linkageProductModel()->modeAttribute.modeKey =
        ModeKey::sync;
    bench.attributeOf(bench.small).modeKey = ModeKey::sync;
    bench.attributeOf(bench.large).modeKey = ModeKey::sync;
    capture();
    ASSERT_EQ(bench.sender.lightModels.size(), 1u);
    const DeviceLightModel& sent = bench.sender.lightModels[0];
    EXPECT_EQ(sent.bindProductId(), QString(kLinkageIdentityId));
    EXPECT_TRUE(sent.runTimeSelectionState.isLinkage);
    const OutPutColorAreaModel& area = *sent.outPutColorAreaModel;
    EXPECT_EQ(area.topLightList.size(), 12u);
    EXPECT_EQ(area.rightLightList.size(), 6u);
    EXPECT_EQ(area.rightBottomLightList.size(), 4u) << "the bottom areas keep their 4 cells";
    EXPECT_EQ(area.exeCenterBottomLightList.size(), 1u);
}

// Scaling comes before the dark fill, so a bright capture can turn dark through a low brightness
// setting and then be filled.
TEST_F(SyncModeControllerTest, BrightnessScalesAndDimLightFillsDarkFrames) {
    ModeAttribute& attribute = bench.attributeOf(bench.large);
    attribute.modeKey = ModeKey::sync;
    const ColorRgbList bright(kCaptureCellCount, ColorRgbModel(200, 100, 50));

    attribute.syncAttribute.brignessPercent = 0.5;
    capture(bright);
    ASSERT_EQ(sentTo(bench.large).size(), 1u);
    EXPECT_EQ(sentTo(bench.large)[0].outPutColorAreaModel->topLightList.front(),
              ColorRgbModel(100, 50, 25));

    bench.sender.lightModels.clear();
    // At 0.05 the capture colour falls to (10, 5, 3), which counts as dark. With the video option
    // on, every LED of the frame therefore gets the fill colour.
    attribute.syncAttribute.brignessPercent = 0.05;
    configReadWrite().setIsGiveLightToVideoMode(true);
    capture(bright);
    for (const ColorRgbModel& color :
         sentTo(bench.large)[0].outPutColorAreaModel->getProductColorRgbList()) {
        EXPECT_EQ(color, ColorRgbModel(38, 33, 33));
    }

    SCOPED_TRACE("the game option is GAME's own");
    bench.sender.lightModels.clear();
    // The video option is still on from the step above, but the game mode does not look at it. The
    // scaled colour goes out unfilled, with 50 * 0.05 = 2.5 rounded up to 3.
    attribute.modeKey = ModeKey::game;
    attribute.gameAttribute.brignessPercent = 0.05;
    capture(bright);
    EXPECT_EQ(sentTo(bench.large)[0].outPutColorAreaModel->topLightList.front(),
              ColorRgbModel(10, 5, 3));
}

// Works on the static helpers directly, with no product or capture involved. Both change the area
// in place.
TEST_F(SyncModeControllerTest, DarkAreaColoursAndValueScaling) {
    OutPutColorAreaModel area;
    // Darkness goes by the strongest channel and not by the sum: (30, 0, 0) stays although (25,
    // 25, 25), with a larger sum, is replaced. Black is filled as well, and so is the centre area.
    area.topLightList = {{10, 10, 10}, {30, 0, 0}, {0, 0, 0}};
    area.exeCenterBottomLightList = {{25, 25, 25}};
    SynController::replaceDarkAreaColors(area);
    EXPECT_EQ(area.topLightList, (ColorRgbList{{38, 33, 33}, {30, 0, 0}, {38, 33, 33}}));
    EXPECT_EQ(area.exeCenterBottomLightList, (ColorRgbList{{38, 33, 33}}));
    EXPECT_EQ(SynController::dimFillColor, ColorRgbModel(38, 33, 33));

    area.leftLightList = {{200, 100, 50}};
    SynController::scaleAreaValue(area, 0.5);
    EXPECT_EQ(area.leftLightList, (ColorRgbList{{100, 50, 25}}));
    // A factor of 9 would push the value far past its limit. It stops at full value with hue and
    // saturation kept: 100 becomes 255, 60 becomes 60 / 100 * 255 = 153 and 20 becomes 51.
    area.leftLightList = {{100, 60, 20}};
    SynController::scaleAreaValue(area, 9.0);
    EXPECT_EQ(area.leftLightList, (ColorRgbList{{255, 153, 51}})) << "the value stops at 1";
}

// Full brightness skips the conversion: the frame must be what the
// conversion would have made of every colour.
TEST_F(SyncModeControllerTest, FullBrightnessGivesWhatTheConversionGives) {
    ColorRgbList colours;
    // A grid of 18 steps per channel, each with a neighbour one off in red and blue, so that
    // colours beside the round values are covered too. The clamps keep the neighbours within 0 to
    // 255.
    for (int r = 0; r <= 255; r += 15) {
        for (int g = 0; g <= 255; g += 15) {
            for (int b = 0; b <= 255; b += 15) {
                colours.emplace_back(r, g, b);
                colours.emplace_back(std::min(r + 1, 255), g, std::max(b - 1, 0));
            }
        }
    }
    // Does the long way by hand: out to HSV and back with the value unchanged. Any rounding in
    // that round trip would make a plain copy differ.
    ColorRgbList converted = colours;
    for (ColorRgbModel& colour : converted) {
        withValue(colour, colorRgbToHsv(colour).value);
    }
    OutPutColorAreaModel area;
    area.topLightList = colours;
    area.exeCenterBottomLightList = colours;
    SynController::scaleAreaValue(area, 1.0);
    EXPECT_EQ(area.topLightList, converted);
    EXPECT_EQ(area.exeCenterBottomLightList, converted);
}

// A louder level gives a shorter pulse, from 6 frames at 0.1 down to 3 at 0.9 and above. The
// period and strength are fixed when the pulse starts, and later levels do not alter them unless
// they are 0.
TEST_F(SyncModeControllerTest, PulseStartsByTheLevelAndLastsOneAndAHalfPeriods) {
    SynController& controller = syn();
    const std::pair<double, int> periods[] = {{1.0, 3}, {0.5, 5}, {0.1, 6}, {0.9, 3}};
    for (const auto& [percent, period] : periods) {
        SCOPED_TRACE(percent);
        // Ends the pulse of the previous row. Without it the next level would meet a running pulse
        // and change nothing.
        controller.updatePulse(0.0);
        controller.updatePulse(percent);
        EXPECT_EQ(controller.pulseState.period, period);
        EXPECT_EQ(controller.pulseState.frame, 0);
        EXPECT_DOUBLE_EQ(controller.pulseState.strength, percent);
    }
    controller.updatePulse(0.0);
    controller.updatePulse(1.0);
    controller.updatePulse(0.2);
    EXPECT_EQ(controller.pulseState.period, 3) << "a running pulse keeps its start";

    // An area without colours is enough here, since each call moves the pulse on by one frame
    // whatever it holds. With period 3 the limit is 3 * 1.5 = 4.5, so frames 1 to 4 still run.
    OutPutColorAreaModel area;
    for (int applied = 1; applied <= 4; ++applied) {
        controller.applyMusicPulse(area);
        EXPECT_EQ(controller.pulseState.frame, applied);
    }
    controller.applyMusicPulse(area);
    EXPECT_FALSE(controller.pulseState.isRunning()) << "frame 5 > 4.5 ends it";
    controller.applyMusicPulse(area);
    EXPECT_FALSE(controller.pulseState.isRunning()) << "idle stays idle";

    controller.updatePulse(0.7);
    controller.updatePulse(0.0);
    EXPECT_FALSE(controller.pulseState.isRunning()) << "silence ends it at once";
}

// The boost of 1.3 applies even with no pulse running; the pulse then lowers the boosted value. At
// full strength it begins at half, 130 * 0.5 = 65, and has dropped to 0.3 by the end of the
// period, 130 * 0.3 = 39.
TEST_F(SyncModeControllerTest, PulseValuesRiseFallAndKeepTheirFloor) {
    // Greys: the HSV value alone moves. (100,100,100) is boosted to (130,130,130).
    struct Case {
        int frame;
        double strength;
        int grey;
        int expected;
    };
    // The last two rows lie on either side of the floor. Grey 24 is boosted to 31 and would fall
    // to 9, but is held at 31. Grey 16 is boosted to about 21, too dark for the floor to apply,
    // and falls to 6.
    const Case cases[] = {
        {-1, 0.0, 100, 130},  // idle: the boost only
        {0, 1.0, 100, 65},    // 0.5 of the boosted value
        {3, 1.0, 100, 39},    // at frame = period: 0.3 of it
        {3, 1.0, 24, 31},     // boosted to 0.12: the floor keeps it
        {3, 1.0, 16, 6},      // boosted to 0.08: follows the pulse
    };
    SynController& controller = syn();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame << " " << c.grey);
        controller.pulseState.resetPulse();
        // A negative frame marks the idle row, which keeps the reset state. The others place the
        // pulse directly at the wanted frame with period 3.
        if (c.frame >= 0) {
            controller.pulseState = SyncPulseState{3, c.frame, c.strength};
        }
        OutPutColorAreaModel area;
        area.rightLightList = {{c.grey, c.grey, c.grey}};
        controller.applyMusicPulse(area);
        EXPECT_EQ(area.rightLightList[0], ColorRgbModel(c.expected, c.expected, c.expected));
    }
}

// Follows a level from the music controller into the shared percent, from there into the pulse,
// and at last into the screen frames.
TEST_F(SyncModeControllerTest, AudioLevelsSetThePercentAndPulseScreenFramesOfMusicModes) {
    SyncMovieGameModeController& sync = controller();
    MusicController& music = sync.musicController();
    // Levels of 2500 and more count as full. Below that the percent is not proportional: a quarter
    // of 2500 gives one half, as a square root would.
    const std::pair<int, double> levels[] = {{2500, 1.0}, {9000, 1.0}, {625, 0.5}, {0, 0.0}};
    for (const auto& [level, percent] : levels) {
        music.onFftLevel(MessageValue(level));
        EXPECT_DOUBLE_EQ(sync.musicPercent, percent) << level;
    }
    EXPECT_FALSE(syn().pulseState.isRunning());
    music.onFftLevel(MessageValue(QStringLiteral("loud")));  // not a level
    EXPECT_EQ(music.fftLevel, 0);

    ModeAttribute& small = bench.attributeOf(bench.small);
    ModeAttribute& large = bench.attributeOf(bench.large);
    small.modeKey = ModeKey::game;
    small.gameAttribute.isMusicSyn = true;
    large.modeKey = ModeKey::sync;
    large.syncAttribute.isMusicSyn = true;
    // The level has to come before the capture, because it starts the pulse that the capture then
    // advances. Level 2500 is percent 1.0, hence period 3.
    music.onFftLevel(MessageValue(2500));
    ASSERT_EQ(syn().pulseState.period, 3);
    // Both products are in a music mode and share one pulse, so a single capture moves it by two
    // frames.
    capture();
    EXPECT_EQ(syn().pulseState.frame, 2) << "one pulse frame per product and screen frame";
}

// While a key effect runs on a product, its frames take the place of the screen frames. They skip
// the brightness factor but still get the game mode's dark fill.
TEST_F(SyncModeControllerTest, ARunningKeyEffectHoldsScreenFramesBack) {
    ModeAttribute& attribute = bench.attributeOf(bench.large);
    attribute.modeKey = ModeKey::game;
    attribute.gameAttribute.brignessPercent = 0.5;
    configReadWrite().setIsGiveLightToGameMode(true);
    SyncMovieGameModeController& sync = controller();

    KeyMouseEffectModel model;
    model.colorRgbs = {{0, 0, 4}, {200, 0, 0}};  // a dark and a bright colour
    model.colorTemplate = QStringLiteral("SymmetryColorTemplate");
    model.speed = 100;  // 400 ms
    const auto effect = createKeyMouseEffect(bench.env.context(), bench.large->getIdentityID(),
                                             model, sync.gameController().newKeyListener());
    // The controller looks at the effect stored in the game attribute to tell whether the product
    // is busy, so it is stored before it starts.
    attribute.gameAttribute.keyMouseEffect = effect;
    ASSERT_EQ(effect->start(), 0);
    EXPECT_FALSE(sync.gameController().isKeyEffectIdle(bench.large->getIdentityID()));

    // This capture would normally send a frame at once. The effect holds it back, so the only
    // frame after one interval is the effect's own.
    capture();
    bench.env.scheduler().advance(effect->intervalTime);
    std::vector<DeviceLightModel> sent = sentTo(bench.large);
    ASSERT_EQ(sent.size(), 1u) << "the key frame only";
    const ColorRgbList keyColors = sent[0].outPutColorAreaModel->getProductColorRgbList();
    EXPECT_NE(std::find(keyColors.begin(), keyColors.end(), ColorRgbModel(200, 0, 0)),
              keyColors.end())
        << "no brightness factor on key frames";
    // The dark colour of the model must not survive in the frame, as the fill has replaced it.
    EXPECT_EQ(std::find(keyColors.begin(), keyColors.end(), ColorRgbModel(0, 0, 4)),
              keyColors.end())
        << "but the dim light of GAME";
    EXPECT_EQ(sent[0].outPutColorAreaModel->whiteLedModel.whiteLedModeEnum,
              WhiteLedModeEnum::whiteRgbMixAdjust);

    SCOPED_TRACE("the effect's last frame is dropped and screen frames resume");
    bench.env.scheduler().advance(400);
    EXPECT_TRUE(effect->isEnd);
    const std::size_t keyFrames = sentTo(bench.large).size();
    // 400 ms at one frame every 20 ms makes 20 frames. The closing frame of the effect is not
    // among them.
    EXPECT_EQ(keyFrames, 400u / 20u);
    capture();
    sent = sentTo(bench.large);
    ASSERT_EQ(sent.size(), keyFrames + 1);
    // Cell 0 is black in the numbered capture, so this also shows that a resumed screen frame is
    // filled like any other dark one.
    EXPECT_EQ(sent.back().outPutColorAreaModel->rightBottomLightList.front(),
              ColorRgbModel(38, 33, 33))
        << "cell 0 at half brightness is dark";
    EXPECT_TRUE(sync.gameController().isKeyEffectIdle(bench.large->getIdentityID()));
    // An id that belongs to no product on the bench reads as idle instead of failing.
    EXPECT_TRUE(sync.gameController().isKeyEffectIdle(QStringLiteral("0-ttyGone-Kelto 3")));
}

// Both products are in game mode, so only the id the effect was created with can keep its frame
// away from the large one.
TEST_F(SyncModeControllerTest, AKeyFrameOfAnotherProductIsNotShown) {
    bench.attributeOf(bench.small).modeKey = ModeKey::game;
    bench.attributeOf(bench.large).modeKey = ModeKey::game;
    KeyMouseEffectModel model;
    model.colorRgbs = {{200, 0, 0}};
    SyncMovieGameModeController& sync = controller();
    const auto effect = createKeyMouseEffect(bench.env.context(), bench.small->getIdentityID(),
                                             model, sync.gameController().newKeyListener());
    bench.attributeOf(bench.small).gameAttribute.keyMouseEffect = effect;
    ASSERT_EQ(effect->start(), 0);
    bench.env.scheduler().advance(effect->intervalTime);
    EXPECT_EQ(sentTo(bench.small).size(), 1u);
    EXPECT_TRUE(sentTo(bench.large).empty());
}

}  // namespace
}  // namespace kelto
