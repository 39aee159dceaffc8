/*
 * Checks how the music templates reshape a colour frame according to the sound level. The tests
 * register a product's segments, build a template on the returned id, pass a lit frame and a level
 * from 0 to 1 to compose, and judge the result as a lit/dark mask, by its brightness, or as null
 * when there is no frame. Templates keep state between calls, such as the counter and the random
 * generator, so tests set or seed it first and the order of compose calls matters.
 */
#include "modes/templates/MusicLightTemplates.h"
#include "modes/templates/TemplateFactory.h"
#include "support/EffectProducts.h"
#include "support/LightFrames.h"
#include "support/TestContext.h"

#include <gtest/gtest.h>

#include <set>

namespace kelto {
namespace {

using test::kLit;
using test::litFrame;
using test::maskOf;
using test::valuePercent;

// The field order is the argument order of registerSegments, so the brace initialisers below read
// right bottom, right, top, left, left bottom.
struct Segments {
    int rightBottom, right, top, left, leftBottom;
    int n() const { return rightBottom + right + top + left + leftBottom; }
    QString registered() const {
        return test::registerSegments(rightBottom, right, top, left, leftBottom);
    }
};

constexpr Segments kBar24{0, 6, 12, 6, 0};
constexpr Segments kFull36{6, 6, 12, 6, 6};
// Odd and under ten segments: N / 10 is 0 here, so the corner block shrinks to one segment.
constexpr Segments kSmall7{0, 2, 3, 2, 0};

// The expected mask has one character per segment, # for lit and a dot for dark, so its length
// must equal segments.n().
struct MusicCase {
    std::string_view name;
    Segments segments;
    double percent;
    int count;
    std::string expected;
};

TEST(MusicLightTemplatesTest, BarsZonesAndBlocksFollowTheLevel) {
    test::TestContext context;
    const MusicCase cases[] = {
        // Silence keeps about a third of each side lit; below 0.1 is silence.
        {"TwoSidesUpAudioTemplate", kBar24, 0.0, 0, "###..................###"},
        {"TwoSidesUpAudioTemplate", kBar24, 0.05, 7, "###..................###"},
        {"TwoSidesUpAudioTemplate", kFull36, 0.0, 0, "#####..........................#####"},
        {"TwoSidesUpAudioTemplate", kSmall7, 0.0, 0, "......."},
        // Loud: the bars wobble with the counter and fill the frame at the top.
        {"TwoSidesUpAudioTemplate", kBar24, 0.9, 0, "#########......#########"},
        {"TwoSidesUpAudioTemplate", kBar24, 0.9, 5, "####................####"},
        {"TwoSidesUpAudioTemplate", kBar24, 0.9, 8, "########################"},
        {"TwoSidesUpAudioTemplate", kFull36, 0.9, 5, "#######......................#######"},
        {"TwoSidesUpAudioTemplate", kSmall7, 0.9, 0, "##...##"},
        {"CenterToTwoSidesAudioTemplate", kBar24, 0.0, 0, "...........##..........."},
        {"CenterToTwoSidesAudioTemplate", kFull36, 0.5, 0, "...........##############..........."},
        // An odd frame lights 2i - 1 around its middle.
        {"CenterToTwoSidesAudioTemplate", kSmall7, 0.5, 0, "...#..."},
        {"CenterToTwoSidesAudioTemplate", kBar24, 1.0, 3, ".....##############....."},
        // A block of N / 10 + 1 ending at N / 10 + count / 6, wrapping round.
        {"EnterTheCornerMusicTemplate", kFull36, 0.0, 0, "####................................"},
        {"EnterTheCornerMusicTemplate", kFull36, 0.0, 29, "....####............................"},
        {"EnterTheCornerMusicTemplate", kFull36, 1.0, 200, "#................................###"},
        {"EnterTheCornerMusicTemplate", kBar24, 0.3, 40, "......###..............."},
        {"EnterTheCornerMusicTemplate", kSmall7, 0.0, 40, "......#"},
        {"EmptyMusicTemplate", kSmall7, 0.7, 3, "#######"},
    };
    for (const MusicCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " N " << c.segments.n() << " p " << c.percent
                                        << " count " << c.count);
        // Each row gets a fresh template, so no counter or wave state leaks from one row into the
        // next.
        const auto tmpl = test::madeByName(createMusicTemplate, c.segments.registered(), c.name);
        ASSERT_EQ(tmpl->templateName(), c.name);
        // The mask depends on the counter before the call. For the corner block on 36 segments,
        // count 200 gives 3 + 200 / 6 = 36, which wraps to 0, so segments 33, 34, 35 and 0 are
        // lit.
        tmpl->count = c.count;
        const ColorRgbList input = litFrame(c.segments.n());
        const ColorRgbList* shaped = tmpl->compose(input, c.percent, 0);
        ASSERT_NE(shaped, nullptr);
        EXPECT_EQ(maskOf(*shaped, input), c.expected);
        EXPECT_EQ(input, litFrame(c.segments.n())) << "the colour frame is never changed";
    }
}

TEST(MusicLightTemplatesTest, CountersStepOrRunFasterWithLouderSound) {
    test::TestContext context;
    const QString product = kFull36.registered();
    const ColorRgbList input = litFrame(36);

    TwoSidesUpAudioTemplate bars(product);
    // 19 is the last count of the cycle: one more frame must bring it back to 0.
    bars.count = 19;
    bars.compose(input, 1.0, 0);
    EXPECT_EQ(bars.count, 0);
    EXPECT_EQ(bars.waveScale, 3.14);

    CenterToTwoSidesAudioTemplate zone(product);
    zone.compose(input, 0.0, 0);
    EXPECT_EQ(zone.count, 1);
    EXPECT_EQ(zone.waveScale, 3.14);

    // One count per frame at silence, 13 at full level, over 6 N counts.
    EnterTheCornerMusicTemplate corner(product);
    corner.compose(input, 0.0, 0);
    EXPECT_EQ(corner.count, 1);
    // Six counts move the block by one segment, so a full turn of 36 segments takes 216.
    EXPECT_EQ(corner.maxCount, 216);
    corner.compose(input, 1.0, 0);
    EXPECT_EQ(corner.count, 14);
    // The position comes from the count before it advances: 3 + 1 / 6 is 3, whereas the new count
    // 14 would already give 5.
    EXPECT_EQ(corner.position, 3);
    corner.count = 210;
    corner.compose(input, 1.0, 0);
    EXPECT_EQ(corner.position, 3 + 35 - 36);
    // 210 + 13 is 223, past 216; the counter restarts at 0 instead of carrying over 7.
    EXPECT_EQ(corner.count, 0) << "the overshoot is dropped";
}

TEST(MusicLightTemplatesTest, SilentTemplatesSetTheLevelAsBrightness) {
    test::TestContext context;
    const QString product = kSmall7.registered();
    const ColorRgbModel blue{0, 0, 200};
    ColorRgbList input = litFrame(7);
    input[3] = ColorRgbModel{};  // a segment the colour template left dark

    SilentLightOffMusicTemplate off(product);
    EXPECT_EQ(maskOf(*off.compose(input, 0.05, 0), input), ".......");
    // 0.1 is the lowest level that still lights the frame; the check above at 0.05 falls below it.
    const ColorRgbList& dim = *off.compose(input, 0.1, 0);
    for (const int i : {0, 6}) {
        EXPECT_EQ(valuePercent(dim[static_cast<std::size_t>(i)]), 10);
        EXPECT_EQ(colorRgbToHsv(dim[static_cast<std::size_t>(i)]).hue, colorRgbToHsv(kLit).hue);
    }
    EXPECT_EQ(dim[3], ColorRgbModel{}) << "a dark segment does not turn grey";
    EXPECT_EQ(valuePercent(off.compose(input, 0.8, 0)->front()), 80);

    SilentFirstColorMusicTemplate first(product);
    first.orignRgbs = {blue, kLit};
    // withValue changes its argument, so the dimmed colour is made on a copy and blue stays
    // intact.
    ColorRgbModel quietBlue = blue;
    withValue(quietBlue, 0.1);
    // At silence the first colour fills the whole frame, including segment 3, which is dark in the
    // input. From the louder call on, the input's own pattern shows again and segment 3 is dark.
    EXPECT_EQ(*first.compose(input, 0.0, 0), ColorRgbList(7, quietBlue));
    const ColorRgbList& loud = *first.compose(input, 0.5, 0);
    EXPECT_EQ(valuePercent(loud.front()), 50);
    EXPECT_EQ(loud[3], ColorRgbModel{});
}

TEST(MusicLightTemplatesTest, ShortFramesAndMissingColoursGiveNoFrame) {
    test::TestContext context;
    const QString product = kSmall7.registered();
    // Shorter than the product's segments (a colour template sized before a
    // linkage change): the frame is dropped rather than read past its end.
    for (const std::string_view name :
         {"BreatheMusicTemplate", "SilentLightOffMusicTemplate", "SilentFirstColorMusicTemplate"}) {
        SCOPED_TRACE(std::string(name));
        const auto tmpl = test::madeByName(createMusicTemplate, product, name);
        // SilentFirstColorMusicTemplate also returns null at silence when it has no colours;
        // giving it one makes the short frame the only possible cause of the nulls below.
        tmpl->orignRgbs = {kLit};
        EXPECT_EQ(tmpl->compose(litFrame(5), 0.0, 0), nullptr);
        EXPECT_EQ(tmpl->compose(litFrame(5), 0.9, 0), nullptr);
        // Longer: the entries past the segments pass through.
        const ColorRgbList* longer = tmpl->compose(litFrame(8), 0.9, 0);
        ASSERT_NE(longer, nullptr);
        // Index 7 lies past the seven segments, so it keeps full brightness while the rest follows
        // the level.
        EXPECT_EQ(longer->back(), kLit);
    }
    SilentFirstColorMusicTemplate first(product);
    EXPECT_EQ(first.compose(litFrame(7), 0.0, 0), nullptr) << "no first colour to show";
    // Above silence the colours come from the input frame, so an empty colour list no longer
    // matters.
    EXPECT_NE(first.compose(litFrame(7), 0.5, 0), nullptr);
}

TEST(MusicLightTemplatesTest, BreatheFollowsTheSquaredLevelAndFlickersWhenLoud) {
    test::TestContext context;
    const QString product = kBar24.registered();
    const ColorRgbList input = litFrame(24);
    BreatheMusicTemplate breathe(product);
    breathe.random.seed(11);
    // The brightness fits 0.1 plus the squared level: 0.1 at silence, 0.35 at 0.5 and 1.1 at full
    // level.
    EXPECT_EQ(valuePercent(breathe.compose(input, 0.0, 0)->front()), 10);
    EXPECT_EQ(breathe.waveScale, 5000.0);
    // 0.35: below 0.5, so no draw.
    EXPECT_EQ(*breathe.compose(input, 0.5, 0), ColorRgbList(24, [] {
        ColorRgbModel c = kLit;
        return withValue(c, 0.35);
    }()));

    // Full level: 1.1 + r / 2 - 0.25, capped at 1, the same for every segment.
    BreatheMusicTemplate twin(product);
    twin.random.seed(11);
    // The twin has composed one quiet frame and breathe two. They stay in step below only because
    // quiet frames take nothing from the generator.
    twin.compose(input, 0.5, 0);
    std::set<int> values;
    for (int frame = 0; frame < 200; ++frame) {
        const ColorRgbList& loud = *breathe.compose(input, 1.0, 0);
        ASSERT_EQ(loud, *twin.compose(input, 1.0, 0)) << "seeded alike, drawn alike";
        EXPECT_EQ(loud, ColorRgbList(24, loud.front()));
        values.insert(valuePercent(loud.front()));
    }
    // The set is sorted, so its ends are the dimmest and brightest frames. The lowest draw gives
    // 1.1 - 0.25 = 0.85, and any r from 0.3 up reaches the cap of 1. The upper bound of 87 relies
    // on the seeded run drawing an r close to 0 within 200 frames.
    EXPECT_GE(*values.begin(), 85);
    EXPECT_LE(*values.begin(), 87);
    EXPECT_EQ(*values.rbegin(), 100);
    // Only 85 to 100 can occur, 16 whole percentages, so more than ten distinct ones shows a real
    // flicker rather than a jump between two levels.
    EXPECT_GT(values.size(), 10u);
}

}  // namespace
}  // namespace kelto
