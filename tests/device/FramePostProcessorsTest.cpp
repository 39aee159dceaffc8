/*
 * Checks two in-place steps on area colours: blending with the previous frame, and cleaning up
 * near-black and near-red. The first two tests feed a result back as the next previous frame, so
 * rounding carries over from tick to tick. The expected numbers fit previous * rate + target * (1
 * - rate), cut to a whole number.
 */
#include "device/FramePostProcessors.h"

#include <gtest/gtest.h>

#include <vector>

namespace kelto {
namespace {

// At 0.65 the first tick gives 255 * 0.35 = 89.25, cut to 89; the second gives 89 * 0.65 + 89.25 =
// 147.1, cut to 147. From 253 the sum is 253.7, cut to 253 again, so 255 is never reached.
TEST(FramePostProcessorsTest, RedAfterBlackRisesAndSettlesJustBelowItsTarget) {
    AreaColorModel previous;
    previous.topLightList = {{0, 0, 0}};
    std::vector<int> reds;
    for (int tick = 0; tick < 15; ++tick) {
        AreaColorModel area;
        area.topLightList = {{255, 0, 0}};
        blendAreaColors(area, previous, 0.65);
        reds.push_back(area.topLightList[0].r);
        EXPECT_EQ(area.topLightList[0].g, 0);
        previous = area;
    }
    EXPECT_EQ(reds, (std::vector<int>{89, 147, 184, 208, 224, 234, 241, 245, 248, 250, 251, 252,
                                      253, 253, 253}));
}

TEST(FramePostProcessorsTest, AFallingChannelReachesZeroAfterTwelveFrames) {
    AreaColorModel previous;
    previous.leftLightList = {{255, 255, 255}};
    int frames = 0;
    // The channel falls 255, 165, 107, 69 and so on to 1, then 0.65 is cut to 0. The limit of 100
    // ends the loop if it gets stuck.
    while (previous.leftLightList[0].r != 0 && frames < 100) {
        AreaColorModel area;
        area.leftLightList = {{0, 0, 0}};
        blendAreaColors(area, previous, 0.65);
        previous = area;
        ++frames;
    }
    EXPECT_EQ(frames, 12);
}

TEST(FramePostProcessorsTest, EntriesAnAreaGainedBlendWithBlue) {
    AreaColorModel previous;
    previous.rightLightList = ColorRgbList(6, ColorRgbModel(100, 100, 100));
    AreaColorModel area;
    area.rightLightList = ColorRgbList(8, ColorRgbModel(0, 0, 0));
    area.exeCenterBottomLightList = {{200, 0, 0}};  // previous had no centre colour at all
    // Where previous has no entry, (0, 0, 255) takes its place: at 0.5 a black target gives blue
    // 127.5, cut to 127.
    blendAreaColors(area, previous, 0.5);
    EXPECT_EQ(area.rightLightList[5], ColorRgbModel(50, 50, 50));
    EXPECT_EQ(area.rightLightList[6], ColorRgbModel(0, 0, 127));
    EXPECT_EQ(area.rightLightList[7], ColorRgbModel(0, 0, 127));
    EXPECT_EQ(area.exeCenterBottomLightList[0], ColorRgbModel(100, 0, 127));
    // A shrunk area just blends what it has.
    AreaColorModel shrunk;
    shrunk.rightLightList = {{0, 0, 0}};
    blendAreaColors(shrunk, previous, 0.5);
    EXPECT_EQ(shrunk.rightLightList.size(), 1u);
}

// Value is the largest channel over 255: 20 gives 0.08 and goes black, 26 gives 0.102 and stays.
// Hues 358 and 4 become 0 in sync and color mode but stay in scene and music; hue 10 stays in all
// four.
TEST(FramePostProcessorsTest, CleanUpBlackensNearBlackAndStraightensNearRed) {
    ColorRgbModel hue358 = colorRgbFromHsv(358.0, 0.8, 0.9);
    ColorRgbModel hue4 = colorRgbFromHsv(4.0, 0.8, 0.9);
    const ColorRgbModel hue10 = colorRgbFromHsv(10.0, 0.8, 0.9);
    for (const ModeKey mode : {ModeKey::sync, ModeKey::color, ModeKey::scene, ModeKey::music}) {
        SCOPED_TRACE(modeKeyName(mode).data());
        AreaColorModel area;
        area.modeKey = mode;
        area.topLightList = {{20, 10, 10}, hue358, hue4, hue10, {255, 255, 255}};
        area.leftBottomLightList = {{25, 25, 26}};
        cleanUpAreaColors(area);
        const bool effect = area.modeKey == ModeKey::scene || area.modeKey == ModeKey::music;
        EXPECT_EQ(area.topLightList[0], ColorRgbModel(0, 0, 0)) << "value 0.08";
        EXPECT_EQ(area.leftBottomLightList[0], ColorRgbModel(25, 25, 26)) << "value 0.102";
        const ColorRgbModel red = colorRgbFromHsv(0.0, 0.8, 0.9);
        EXPECT_EQ(area.topLightList[1], effect ? hue358 : red);
        EXPECT_EQ(area.topLightList[2], effect ? hue4 : red);
        EXPECT_EQ(area.topLightList[3], hue10);
        EXPECT_EQ(area.topLightList[4], ColorRgbModel(255, 255, 255));
        const AreaColorModel once = area;
        cleanUpAreaColors(area);
        EXPECT_EQ(area, once) << "a second clean-up changes nothing";
    }
}

}  // namespace
}  // namespace kelto
