/*
 * Drives the layout colour templates frame by frame and compares colours segment by segment.
 * numberedColors() gives each colour a number that indicesOf() reads back, so a frame can be
 * written as a list of numbers. nextFrame() is the timed step and frame(percent) the music one;
 * both leave their result in currentRgbs. Tests of animated templates set count or an index
 * directly to reach a point in the cycle without running up to it.
 */
#include "core/RunTimeProductVariable.h"
#include "modes/templates/LayoutColorTemplates.h"
#include "support/EffectProducts.h"
#include "support/NumberedColors.h"
#include "support/TestContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

namespace kelto {
namespace {

using test::indicesOf;
using test::numberedColors;

// k copies of each (index, count) pair, in order.
std::vector<int> runs(std::initializer_list<std::pair<int, int>> parts) {
    std::vector<int> out;
    for (const auto& [index, k] : parts) {
        out.insert(out.end(), static_cast<std::size_t>(k), index);
    }
    return out;
}

template <class Template>
std::unique_ptr<Template> made(const QString& product, ColorRgbList colors) {
    auto tmpl = std::make_unique<Template>(product);
    tmpl->orignRgbs = std::move(colors);
    return tmpl;
}

struct LayoutCase {
    int n;
    int colors;
    std::vector<int> expected;
};

// The frame is a half, a middle and the half mirrored. With 36 segments and 4 colours each half is
// 16 long and the 4 segments between take the last colour. With no segments the frame is empty but
// not null; with no colours nextFrame() returns null.
TEST(LayoutColorTemplatesTest, SymmetryMirrorsTheColoursFromBothEnds) {
    test::TestContext context;
    const LayoutCase cases[] = {
        {36, 4, runs({{0, 5}, {1, 5}, {2, 5}, {3, 1}, {3, 4}, {3, 1}, {2, 5}, {1, 5}, {0, 5}})},
        // More colours than half the segments: no middle.
        {8, 6, {0, 1, 2, 3, 3, 2, 1, 0}},
        // An odd frame's middle is the last colour.
        {9, 6, {0, 1, 2, 3, 5, 3, 2, 1, 0}},
        // h = 9, p = round(1.5) = 2: the remainder takes colours ceil(i / 2).
        {18, 6, {0, 0, 1, 1, 2, 2, 3, 4, 4, 4, 4, 3, 2, 2, 1, 1, 0, 0}},
        // h = 11, p = 6: ceil(10 / 6) is past the colours, so the half is 10 long.
        {22, 2, runs({{0, 6}, {1, 4}, {1, 2}, {1, 4}, {0, 6}})},
        {1, 1, {0}},
        {0, 2, {}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "N " << c.n << ", " << c.colors << " colours");
        auto tmpl =
            made<SymmetryColorTemplate>(test::registerSegmentTotal(c.n), numberedColors(c.colors));
        ASSERT_NE(tmpl->nextFrame(), nullptr);
        EXPECT_EQ(indicesOf(tmpl->currentRgbs), c.expected);
        // frame() hands out the template's own list, and the level 0.7 has no effect on this fixed
        // layout.
        EXPECT_EQ(tmpl->frame(0.7), &tmpl->currentRgbs);
        EXPECT_EQ(indicesOf(tmpl->currentRgbs), c.expected);
    }
    SymmetryColorTemplate none(test::registerSegmentTotal(12));
    EXPECT_EQ(none.nextFrame(), nullptr);
}

// Each colour gets N / colours segments, cut to a whole number. For 17 and 5 that is 3, with 2
// left over, one for each side: 7 + 3 + 7. For 2 and 5 it is 0, so only the neighbours of the
// middle colour, 1 and 3, appear. Having no colours gives an empty frame here, not null.
TEST(LayoutColorTemplatesTest, AllOneStaticDividesTheFrameAmongTheColours) {
    test::TestContext context;
    const LayoutCase cases[] = {
        {36, 3, runs({{0, 12}, {1, 12}, {2, 12}})},
        {36, 4, runs({{0, 9}, {1, 9}, {2, 9}, {3, 9}})},
        // Remainders next to the middle: right 3 + 3 + 1, centre 3, left 1 + 3 + 3.
        {17, 5, {0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4}},
        {7, 1, runs({{0, 7}})},
        // Fewer segments than colours: the steps are 0, only remainders show.
        {2, 5, {1, 3}},
        {0, 3, {}},
        {12, 0, {}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "N " << c.n << ", " << c.colors << " colours");
        auto tmpl = made<AllOneStaticColorTemplate>(test::registerSegmentTotal(c.n),
                                                    numberedColors(c.colors));
        ASSERT_NE(tmpl->nextFrame(), nullptr);
        EXPECT_EQ(indicesOf(tmpl->currentRgbs), c.expected);
        ASSERT_NE(tmpl->frame(1.0), nullptr);
        EXPECT_EQ(indicesOf(tmpl->currentRgbs), c.expected);
    }
}

TEST(LayoutColorTemplatesTest, AllOneDynamicChangesColourWhenTheCounterWraps) {
    test::TestContext context;
    const QString product = test::registerSegmentTotal(4);
    auto scene = made<AllOneDynamicColorTemplate>(product, numberedColors(2, 1));
    for (int frame = 1; frame <= 81; ++frame) {
        SCOPED_TRACE(frame);
        ASSERT_NE(scene->nextFrame(), nullptr);
        // Frames 1 to 40 show colour 1, frames 41 to 80 colour 2, and frame 81 is back at colour
        // 1.
        const int expected = (frame - 1) / 40 % 2 + 1;
        EXPECT_EQ(indicesOf(scene->currentRgbs), std::vector<int>(4, expected));
    }

    // Music: the first frame moves on at once; below 0.1 the colour then holds.
    auto music = made<AllOneDynamicColorTemplate>(product, numberedColors(3, 1));
    ASSERT_NE(music->frame(0.0), nullptr);
    EXPECT_EQ(indicesOf(music->currentRgbs), std::vector<int>(4, 1));
    // The first call drew colour 1 and then stepped, so these show colour 2; at 0.09 the counter
    // stays at 1.
    for (int frame = 0; frame < 50; ++frame) {
        music->frame(0.09);
        EXPECT_EQ(music->currentRgbs.front().r, 2);
    }
    music->frame(1.0);  // count 1 -> 11
    music->frame(1.0);  // 11 -> 0: step, next colour
    EXPECT_EQ(music->count, 1);
    music->frame(1.0);
    EXPECT_EQ(music->currentRgbs.front().r, 3);

    // Fewer colours than the index: back to the first.
    music->colorIndex = 5;
    music->frame(0.0);
    EXPECT_EQ(music->currentRgbs.front().r, 1);
    music->orignRgbs.clear();
    EXPECT_EQ(music->frame(0.5), nullptr);
    EXPECT_EQ(music->nextFrame(), nullptr);
}

// The value climbs from 0.2 at count 0 to 1.0 at count 60 and then falls again: count 90 is half
// way down, so 0.6 * 255 = 153. Early in the climb the colour also fades from the previous one to
// the current one.
TEST(LayoutColorTemplatesTest, BreatheCrossFadesAndBreathesOverOneHundredTwentyCounts) {
    test::TestContext context;
    const QString product = test::registerSegmentTotal(3);
    const ColorRgbModel red{255, 0, 0};
    const ColorRgbModel blue{0, 0, 255};
    struct Case {
        int count;
        ColorRgbModel expected;
    };
    const Case cases[] = {
        {0, {0, 0, 51}},    // the previous colour (the last one) at value 0.2
        {60, {255, 0, 0}},  // the current colour at full value
        {90, {153, 0, 0}},  // falling: value 0.6
        {119, {54, 0, 0}},  // value 0.2 + 0.8 / 60 = 0.2133 -> 0.21
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        auto tmpl = made<BreatheColorTemplate>(product, {red, blue});
        tmpl->count = c.count;
        ASSERT_NE(tmpl->nextFrame(), nullptr);
        EXPECT_EQ(tmpl->currentRgbs, ColorRgbList(3, c.expected));
        EXPECT_EQ(tmpl->maxCount, 120);
    }
    // Three colours, so the previous colour differs from the next one: the
    // fade comes from the colour before the index (the last one before the first).
    const ColorRgbModel green{0, 255, 0};
    struct FadeCase {
        int colorIndex;
        int count;
        ColorRgbModel expected;
    };
    const FadeCase fades[] = {
        {1, 15, {102, 102, 0}},  // half red, half green, at value 0.4
        {0, 15, {102, 0, 102}},  // half blue (the last colour), half red
        {1, 0, {51, 0, 0}},      // all red at value 0.2
        {0, 0, {0, 0, 51}},      // all blue at value 0.2
    };
    // The level sets the mixed colour's value rather than multiplying each half: at count 15 it is
    // 0.2 + 0.8 * 15 / 60 = 0.4, and both channels of the red and green mix come out at 0.4 * 255
    // = 102.
    for (const FadeCase& c : fades) {
        SCOPED_TRACE(testing::Message() << "colour " << c.colorIndex << " count " << c.count);
        auto tmpl = made<BreatheColorTemplate>(product, {red, green, blue});
        tmpl->colorIndex = c.colorIndex;
        tmpl->count = c.count;
        ASSERT_NE(tmpl->nextFrame(), nullptr);
        EXPECT_EQ(tmpl->currentRgbs, ColorRgbList(3, c.expected));
    }

    // Count 2: the level 0.2267 is rounded to 0.23 before it is applied.
    auto rounded = made<BreatheColorTemplate>(product, {red, blue});
    rounded->count = 2;
    rounded->nextFrame();
    // 0.23 * 255 rounds to 59, while the unrounded level would give 58. The larger channel carries
    // the value, and at count 2 that is still the previous colour's, blue.
    EXPECT_EQ(std::max(rounded->currentRgbs[0].r, rounded->currentRgbs[0].b), 59);

    // A black colour stays black instead of turning grey.
    auto dark = made<BreatheColorTemplate>(product, {ColorRgbModel{}, red});
    // Count 45 is past the cross-fade, so nothing of the red before it is left.
    dark->count = 45;
    dark->nextFrame();
    EXPECT_EQ(dark->currentRgbs, ColorRgbList(3, ColorRgbModel{}));

    // One breath per colour.
    auto cycle = made<BreatheColorTemplate>(product, {red, blue});
    for (int frame = 0; frame < 120; ++frame) {
        cycle->nextFrame();
    }
    EXPECT_EQ(cycle->count, 0);
    EXPECT_EQ(cycle->colorIndex, 1);
    // At count 0 of the second colour the previous one, red, still shows, at 0.2 * 255 = 51.
    EXPECT_EQ(cycle->nextFrame()->front(), (ColorRgbModel{51, 0, 0}));
}

// Two colours make four stops: a, the a/b blend, b and the b/a blend. Each stretch takes 40
// frames, so frame 20 lies half way from a to (100, 50, 0), and 160 frames close the round.
TEST(LayoutColorTemplatesTest, GradientGlidesThroughTheHalfWayStops) {
    test::TestContext context;
    const QString product = test::registerSegmentTotal(4);
    const ColorRgbModel a{200, 0, 0};
    const ColorRgbModel b{0, 100, 0};
    auto tmpl = made<GradientTransitionColorTemplate>(product, {a, b});
    std::vector<ColorRgbModel> shown;
    for (int frame = 0; frame < 161; ++frame) {
        ASSERT_NE(tmpl->nextFrame(), nullptr);
        ASSERT_EQ(tmpl->currentRgbs.size(), 4u);
        EXPECT_TRUE(std::all_of(tmpl->currentRgbs.begin(), tmpl->currentRgbs.end(),
                                [&](const ColorRgbModel& c) { return c == tmpl->currentRgbs[0]; }));
        shown.push_back(tmpl->currentRgbs[0]);
    }
    EXPECT_EQ(shown[0], a);
    EXPECT_EQ(shown[20], (ColorRgbModel{150, 25, 0}));  // half way to the a/b blend
    EXPECT_EQ(shown[40], (ColorRgbModel{100, 50, 0}));  // the blend stop
    EXPECT_EQ(shown[80], b);
    EXPECT_EQ(shown[120], (ColorRgbModel{100, 50, 0}));
    EXPECT_EQ(shown[160], a);

    // Music moves by int(10 x percent) + 1.
    auto music = made<GradientTransitionColorTemplate>(product, {a, b});
    music->frame(0.5);
    EXPECT_EQ(music->count, 6);
    music->frame(0.0);
    EXPECT_EQ(music->count, 7);
}

// The list is sized once and kept: linking raises the product's length from 4 to 36, but frames
// stay at 4 until clear(). The other way round the list stays at 36, and a shorter product writes
// just its first 4 entries.
TEST(LayoutColorTemplatesTest, GradientKeepsItsLengthUntilCleared) {
    test::TestContext context;
    const QString product = test::registerSegmentTotal(4);
    auto tmpl = made<GradientTransitionColorTemplate>(product, {{200, 0, 0}, {0, 100, 0}});
    tmpl->nextFrame();
    runTimeProductVariable(context.context())
        .enterLinkage(runTimeProductVariable(context.context()).sharedAllProductModelList());
    EXPECT_EQ(tmpl->nextFrame()->size(), 4u);
    tmpl->clear();
    EXPECT_EQ(tmpl->nextFrame()->size(), 36u);
    runTimeSelectionState(context.context()).isLinkage = false;
    // Shorter again: only the first four entries follow the gradient.
    tmpl->count = 20;
    tmpl->nextFrame();
    ASSERT_EQ(tmpl->currentRgbs.size(), 36u);
    EXPECT_NE(tmpl->currentRgbs[3], tmpl->currentRgbs[4]);
}

TEST(LayoutColorTemplatesTest, GradientStartsOverWhenTheColoursGetFewer) {
    test::TestContext context;
    auto tmpl =
        made<GradientTransitionColorTemplate>(test::registerSegmentTotal(2), numberedColors(4, 1));
    // Four colours have eight stops, so 7 is the last; two colours have only four, and the index
    // must go back to 0 rather than point past them.
    tmpl->stopIndex = 7;
    tmpl->orignRgbs = numberedColors(2, 1);
    ASSERT_NE(tmpl->nextFrame(), nullptr);
    EXPECT_EQ(indicesOf(tmpl->currentRgbs), (std::vector<int>{1, 1}));
    EXPECT_EQ(tmpl->stopIndex, 0);
    tmpl->orignRgbs.clear();
    EXPECT_EQ(tmpl->nextFrame(), nullptr);
}

// Both halves are ceil(N / 2) long, so 35 segments give 2 * 18 = 36 entries, one more than the
// product has. The pair shown moves on by one colour every 20 frames: 1 and 2, 2 and 3, then 3 and
// 1.
TEST(LayoutColorTemplatesTest, TwoSideShowsTwoColoursInHalvesOfCeilNOverTwo) {
    test::TestContext context;
    auto odd =
        made<TwoSideDynamicColorTemplate>(test::registerSegmentTotal(35), numberedColors(2, 1));
    ASSERT_NE(odd->nextFrame(), nullptr);
    EXPECT_EQ(indicesOf(odd->currentRgbs), runs({{1, 18}, {2, 18}}));

    auto tmpl =
        made<TwoSideDynamicColorTemplate>(test::registerSegmentTotal(4), numberedColors(3, 1));
    const std::vector<int> expected[] = {{1, 1, 2, 2}, {2, 2, 3, 3}, {3, 3, 1, 1}};
    for (int frame = 0; frame < 60; ++frame) {
        tmpl->nextFrame();
        EXPECT_EQ(indicesOf(tmpl->currentRgbs), expected[frame / 20]) << frame;
    }
    tmpl->orignRgbs.clear();
    ASSERT_NE(tmpl->nextFrame(), nullptr);
    EXPECT_TRUE(tmpl->currentRgbs.empty());
}

TEST(LayoutColorTemplatesTest, RandomGroupsOfThreeAreDrawnAgainOnlyAfterAWrap) {
    test::TestContext context;
    auto tmpl =
        made<RandomDynamicIndexColorTemplate>(test::registerSegmentTotal(10), numberedColors(3, 1));
    // reference starts from the same seed and must make the same draws in the same order, one
    // below(3) for each group, or the two sequences part ways.
    tmpl->random.seed(11);
    RandomSource reference(11);
    // Ten segments make three groups of 3 and a last one of 1. Each call uses up four draws, so
    // the second call gives the second layout.
    const auto expectedGroups = [&reference] {
        std::vector<int> out;
        for (int group = 0; group < 4; ++group) {
            const int color = reference.below(3) + 1;
            out.insert(out.end(), group < 3 ? 3 : 1, color);
        }
        return out;
    };
    const std::vector<int> first = expectedGroups();
    // One layout is held for 40 frames; the frame after them draws the next.
    for (int frame = 0; frame < 40; ++frame) {
        ASSERT_NE(tmpl->nextFrame(), nullptr);
        EXPECT_EQ(indicesOf(tmpl->currentRgbs), first) << frame;
    }
    tmpl->nextFrame();
    EXPECT_EQ(indicesOf(tmpl->currentRgbs), expectedGroups());

    tmpl->orignRgbs.clear();
    tmpl->count = 0;
    EXPECT_EQ(tmpl->nextFrame(), nullptr);
}

// The segments lit in a flash frame of 36 segments: parts of 4.
std::set<int> litSegments(const ColorRgbList& frame) {
    std::set<int> lit;
    for (std::size_t i = 0; i < frame.size(); ++i) {
        if (frame[i] != ColorRgbModel{}) {
            lit.insert(static_cast<int>(i));
        }
    }
    return lit;
}

// With parts of 4, parts 0 to 8 cover the 36 segments and part 9 starts past the end, adding
// nothing. The clamp lets the caller pass its raw number, which runs from -1 to 11.
std::set<int> segmentsOfParts(const FlashColorTemplate& tmpl, int parts) {
    std::set<int> segments;
    for (int k = 0; k < std::clamp(parts, 0, 10); ++k) {
        const int part = tmpl.partOrder[static_cast<std::size_t>(k)];
        for (int i = part * 4; i < std::min(part * 4 + 4, 36); ++i) {
            segments.insert(i);
        }
    }
    return segments;
}

// (count - 1) / 3 - 1 is 0 or less up to count 6, 1 at counts 7 to 9 and 10 at count 34, when
// every part is lit. Counts 0 to 6 are the seven dark frames.
TEST(LayoutColorTemplatesTest, FlashLightsOneMorePartEveryThirdFrameAfterSevenDark) {
    test::TestContext context;
    auto tmpl = made<FlashColorTemplate>(test::registerSegmentTotal(36), numberedColors(2, 1));
    // The seed matters: part 9 holds no segments, so an order beginning with it would leave count
    // 7 dark and fail the check on empty frames below.
    tmpl->random.seed(3);
    ASSERT_NE(tmpl->nextFrame(), nullptr);
    // Sorts a copy, because segmentsOfParts() needs partOrder itself left in its drawn order.
    std::vector<int> order(tmpl->partOrder.begin(), tmpl->partOrder.end());
    std::sort(order.begin(), order.end());
    EXPECT_EQ(order, test::indexRange(0, 10));
    EXPECT_TRUE(litSegments(tmpl->currentRgbs).empty());
    for (int count = 1; count < 40; ++count) {
        SCOPED_TRACE(count);
        ASSERT_NE(tmpl->nextFrame(), nullptr);
        ASSERT_EQ(tmpl->currentRgbs.size(), 36u);
        const int parts = (count - 1) / 3 - 1;
        EXPECT_EQ(litSegments(tmpl->currentRgbs), segmentsOfParts(*tmpl, parts));
        EXPECT_EQ(count <= 6, litSegments(tmpl->currentRgbs).empty());
        for (const int i : litSegments(tmpl->currentRgbs)) {
            EXPECT_EQ(tmpl->currentRgbs[static_cast<std::size_t>(i)].r, 1);
        }
    }
    EXPECT_EQ(litSegments(tmpl->currentRgbs).size(), 36u);
    // The next cycle starts dark in the next colour.
    tmpl->nextFrame();
    EXPECT_TRUE(litSegments(tmpl->currentRgbs).empty());
    bool lit = false;
    // Looks for the first lit frame instead of a fixed count, since an order beginning with part 9
    // would light up later.
    for (int frame = 1; frame < 40 && !lit; ++frame) {
        tmpl->nextFrame();
        const std::set<int> segments = litSegments(tmpl->currentRgbs);
        lit = !segments.empty();
        if (lit) {
            EXPECT_EQ(tmpl->currentRgbs[static_cast<std::size_t>(*segments.begin())].r, 2);
        }
    }
    EXPECT_TRUE(lit);
}

// With 10 segments a part is a single segment, so the number lit is the number of parts whatever
// their order, and no seed is needed. After three dark frames each call lights one more.
TEST(LayoutColorTemplatesTest, FlashInMusicLightsOneMorePartEveryFrame) {
    test::TestContext context;
    auto tmpl = made<FlashColorTemplate>(test::registerSegmentTotal(10), numberedColors(1, 1));
    std::vector<std::size_t> lit;
    for (int frame = 0; frame < 8; ++frame) {
        ASSERT_NE(tmpl->frame(0.15), nullptr);
        lit.push_back(litSegments(tmpl->currentRgbs).size());
    }
    EXPECT_EQ(lit, (std::vector<std::size_t>{0, 0, 0, 1, 2, 3, 4, 5}));
    tmpl->orignRgbs.clear();
    EXPECT_EQ(tmpl->frame(0.15), nullptr);
}

}  // namespace
}  // namespace kelto
