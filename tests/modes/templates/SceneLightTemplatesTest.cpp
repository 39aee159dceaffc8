/*
 * Drives the scene light templates tick by tick over a lit colour frame and compares what stays
 * lit, as a string of # and . characters or as brightness percentages. One compose call is one
 * tick. The marquee draws at its counter's value and then steps it, while the swinging templates
 * and the two-sided climb step first and draw the new value. Random patterns are checked by
 * seeding a second source like the template's and repeating the draws in the same order.
 */
#include "modes/templates/SceneLightTemplates.h"
#include "modes/templates/TemplateFactory.h"
#include "support/EffectProducts.h"
#include "support/LightFrames.h"
#include "support/TestContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace kelto {
namespace {

using test::kLit;
using test::litFrame;
using test::maskOf;
using test::valuePercent;

// The count is cast to an unsigned size, so n must not be negative: -1 would ask for an enormous
// string.
std::string repeated(char c, int n) {
    return std::string(static_cast<std::size_t>(n), c);
}

// The block is N / 4 + 1 segments long, cut to a whole number: 10 of 36, 7 of 24 and 2 of 7. It
// starts at the counter's value and runs upwards.
TEST(SceneLightTemplatesTest, MarqueeRunsABlockOfAQuarterRoundTheFrame) {
    test::TestContext context;
    struct Case {
        int n;
        int count;
        std::string expected;
    };
    const Case cases[] = {
        {36, 0, repeated('#', 10) + repeated('.', 26)},
        // position 39 - 36 = 3: the block wraps round the end.
        {36, 30, "####" + repeated('.', 26) + repeated('#', 6)},
        {24, 0, repeated('#', 7) + repeated('.', 17)},
        {24, 23, "######" + repeated('.', 17) + "#"},
        {7, 6, "#.....#"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "N " << c.n << " count " << c.count);
        const auto tmpl = test::madeByName(createSceneTemplate, test::registerSegmentTotal(c.n),
                                           "MarqueeSceneTemplate");
        // Setting the count by hand shows a chosen position in one tick. For N 24 and count 23 the
        // block covers 23 to 29, and 24 to 29 land on 0 to 5.
        tmpl->count = c.count;
        const ColorRgbList input = litFrame(c.n);
        EXPECT_EQ(maskOf(*tmpl->compose(input, -1.0, 0), input), c.expected);
        // The limit has to follow the frame before the counter steps. With the base limit of 20,
        // count 30 of 36 would wrap to 0 instead of reaching 31.
        EXPECT_EQ(tmpl->maxCount, c.n);
        EXPECT_EQ(tmpl->count, (c.count + 1) % c.n) << "one segment per tick, N ticks round";
    }
}

// The brightness of each of the first 41 ticks after a reset.
std::vector<int> swingValues(BaseLightEffectTemplate& tmpl, const ColorRgbList& input) {
    std::vector<int> values;
    // One tick more than the 40 of a full swing, so that the last value can be compared with the
    // first. Index i holds tick i + 1, which is why the checks on count 1 read index 0.
    for (int tick = 0; tick < 41; ++tick) {
        values.push_back(valuePercent(tmpl.compose(input, -1.0, 0)->front()));
    }
    return values;
}

// The counter climbs to 20 and falls back to 0. Count 19 therefore comes at ticks 19 and 21, which
// are indexes 18 and 20.
TEST(SceneLightTemplatesTest, BreatheAndFlickerSwingOverFortyTicks) {
    test::TestContext context;
    const QString product = test::registerSegmentTotal(12);
    ColorRgbList input = litFrame(12);
    // A black segment shows that scaling adds no light. The front segment must stay lit, because
    // swingValues measures there.
    input[5] = ColorRgbModel{};

    BreatheLightSceneTemplate breathe(product);
    const std::vector<int> breaths = swingValues(breathe, input);
    EXPECT_EQ(breaths[0], 65) << "count 1: 0.25 + (1 - e^-0.75) x 0.75";
    EXPECT_EQ(breaths[3], 96) << "count 4, e = 0.2";
    EXPECT_EQ(breaths[19], 100) << "the top at count 20";
    EXPECT_EQ(breaths[20], breaths[18]) << "back down the same way";
    EXPECT_EQ(breaths[39], 25) << "count 0 at tick 40";
    EXPECT_EQ(breaths[40], breaths[0]);
    EXPECT_EQ(breathe.compose(input, -1.0, 0)->at(5), ColorRgbModel{}) << "dark stays dark";

    // On from count 7 ((7/20)^0.6 = 0.53), off below (6 gives 0.49): 13 of 40 ticks dark.
    FlickeringSceneTemplate flicker(product);
    const std::vector<int> flickers = swingValues(flicker, input);
    std::string shape;
    for (const int v : flickers) {
        shape += v == 0 ? '.' : '#';
    }
    // Counts 1 to 6 are dark, 7 up to 20 and back down to 7 are lit (14 + 13 = 27), and 6 down to
    // 0 are dark again. The last dot is tick 41, back at count 1.
    EXPECT_EQ(shape, "......" + repeated('#', 27) + "......." + ".");
    EXPECT_EQ(flickers[10], valuePercent(kLit)) << "lit frames keep their colour";

    // A reset starts the swing rising again from 0.
    breathe.reset();
    EXPECT_TRUE(breathe.rising);
    EXPECT_EQ(valuePercent(breathe.compose(input, -1.0, 0)->front()), 65);
    // A counter reset while falling turns at 0 instead of going below it.
    flicker.rising = false;
    // Tick 41 left the swing rising, so the falling state has to be set by hand.
    flicker.resetCount();
    flicker.compose(input, -1.0, 0);
    EXPECT_EQ(flicker.count, 0);
    EXPECT_TRUE(flicker.rising);
}

TEST(SceneLightTemplatesTest, StarAndSparkleListsKeepTheirGaps) {
    RandomSource random(5);
    std::vector<int> list;
    for (int run = 0; run < 200; ++run) {
        // Lengths run from 7 to 36. The same list is refilled in each run, so entries left from an
        // earlier one would break the gap checks.
        const int n = 7 + run % 30;
        fillStarList(list, n, random);
        ASSERT_FALSE(list.empty());
        EXPECT_GE(list.front(), std::min(3, n));
        EXPECT_LE(list.front(), 6);
        for (std::size_t i = 1; i < list.size(); ++i) {
            const int gap = list[i] - list[i - 1];
            // The closing entry may be n itself after a shorter gap. It lies one past the last
            // segment and so lights nothing.
            EXPECT_TRUE((gap >= 4 && gap <= 7) || list[i] == n) << "gap " << gap;
        }
        EXPECT_LE(list.back(), n);

        fillSparkleList(list, n, 3, 4, random);
        // A leading 0 is a lone entry, not half of a pair, so the pairs then begin at index 1.
        const std::size_t start = !list.empty() && list.front() == 0 ? 1 : 0;
        for (std::size_t i = start; i + 1 < list.size(); i += 2) {
            EXPECT_EQ(list[i + 1], list[i] + 1) << "pairs of segments";
            const int previousEnd = i == start ? 0 : list[i - 1];
            // The gap counts the dark segments between pairs: after the pair 4, 5 a pair starting
            // at 9 leaves 6, 7 and 8, a gap of 3. The first pair is measured from segment 0.
            const int gap = list[i] - previousEnd - 1;
            EXPECT_TRUE((gap >= 3 && gap <= 6) || list[i] == n) << "gap " << gap;
        }
    }
    // The comma operator fills the list before it is compared. Length 0 still yields one entry, 0,
    // not an empty list.
    EXPECT_EQ((fillStarList(list, 0, random), list), std::vector<int>{0});
}

TEST(SceneLightTemplatesTest, StarsFadeInAndOutThenMove) {
    test::TestContext context;
    const QString product = test::registerSegmentTotal(36);
    const ColorRgbList input = litFrame(36);
    NorthStarSceneTemplate stars(product);
    stars.random.seed(3);
    // Seeded like the template's own source, so it yields the same stars as long as both sides
    // draw in the same order.
    RandomSource expected(3);
    std::vector<int> first;
    fillStarList(first, 36, expected);

    const ColorRgbList& tick1 = *stars.compose(input, -1.0, 0);
    EXPECT_EQ(stars.starList, first);
    EXPECT_EQ(stars.maxCount, 10);
    ColorRgbModel faint = kLit;
    scaleValue(faint, std::pow(0.1, 0.6));
    for (int i = 0; i < 36; ++i) {
        const bool star = std::find(first.begin(), first.end(), i) != first.end();
        EXPECT_EQ(tick1[static_cast<std::size_t>(i)], star ? faint : ColorRgbModel{}) << i;
    }
    // Ticks 2 to 10 bring the count to its top of 10, so the next tick falls to 9 and scales by
    // 0.9^0.6.
    for (int tick = 2; tick <= 10; ++tick) {
        stars.compose(input, -1.0, 0);
    }
    EXPECT_EQ(*stars.compose(input, -1.0, 0), [&] {
        ColorRgbList full = input;
        for (std::size_t i = 0; i < full.size(); ++i) {
            if (std::find(first.begin(), first.end(), static_cast<int>(i)) == first.end()) {
                full[i] = ColorRgbModel{};
            } else {
                scaleValue(full[i], std::pow(0.9, 0.6));
            }
        }
        return full;
    }()) << "tick 11: falling again from the top";
    for (int tick = 12; tick < 20; ++tick) {
        stars.compose(input, -1.0, 0);
    }
    // Tick 20: count 0, dark, and new stars for the frame's length.
    EXPECT_EQ(maskOf(*stars.compose(input, -1.0, 0), input), repeated('.', 36));
    // Drawing the second list from the same source also shows that the template drew nothing
    // between its two fills.
    std::vector<int> second;
    fillStarList(second, 36, expected);
    EXPECT_EQ(stars.starList, second);
    stars.reset();
    EXPECT_EQ(stars.starList, second) << "reset keeps the stars";
}

TEST(SceneLightTemplatesTest, SparklesLightPairsAndRenewEveryFourTicks) {
    test::TestContext context;
    const QString product = test::registerSegmentTotal(24);
    const ColorRgbList input = litFrame(24);
    SparkleSceneTemplate sparkle(product);
    sparkle.random.seed(9);
    RandomSource expected(9);
    std::vector<int> sparse;
    fillSparkleList(sparse, 24, 3, 4, expected);
    std::vector<int> dense;
    fillSparkleList(dense, 24, 1, 3, expected);

    const auto lit = [&](const std::vector<int>& list) {
        std::string mask = repeated('.', 24);
        for (const int i : list) {
            // A list may end in 24, one past the strip, and writing that entry would run off the
            // mask.
            if (i < 24) {
                mask[static_cast<std::size_t>(i)] = '#';
            }
        }
        return mask;
    };
    // Ticks 1 to 3 show the first, sparser list at full colour; tick 4
    // (count back to 0) renews it with the denser gaps.
    for (int tick = 1; tick <= 3; ++tick) {
        EXPECT_EQ(maskOf(*sparkle.compose(input, -1.0, 0), input), lit(sparse)) << tick;
    }
    EXPECT_EQ(maskOf(*sparkle.compose(input, -1.0, 0), input), lit(dense));
    EXPECT_EQ(sparkle.count, 0);
    // With a limit of 2 the count runs 1, 2, 1, 0, which makes the four ticks between renewals.
    EXPECT_EQ(sparkle.maxCount, 2);
    const std::string denser = lit(dense);
    const std::string sparser = lit(sparse);
    EXPECT_GT(std::count(denser.begin(), denser.end(), '#'),
              std::count(sparser.begin(), sparser.end(), '#'));
}

TEST(SceneLightTemplatesTest, TwoSidesUpClimbsSoftlyAndDropsFast) {
    test::TestContext context;
    struct Case {
        std::vector<int> segments;  // rightBottom, right, top, left, leftBottom
        int countBefore;
        std::string expected;
        double rate;
    };
    const Case cases[] = {
        // count 1: x = 0.2, a = b = 2: the start keeps a + 1 entries, the end b.
        {{0, 6, 12, 6, 0}, 0, "###" + repeated('.', 19) + "##", 0.95},
        // count 0 (wrapped from 19): x = 0.1, a = b = 1.
        {{0, 6, 12, 6, 0}, 19, "##" + repeated('.', 21) + "#", 0.1},
        {{0, 6, 12, 6, 0}, 8, repeated('#', 24), 0.95},
        {{6, 6, 12, 6, 6}, 4, repeated('#', 11) + repeated('.', 15) + repeated('#', 10), 0.95},
        {{6, 6, 12, 6, 6}, 19, "##" + repeated('.', 33) + "#", 0.1},
        {{0, 2, 3, 2, 0}, 4, "##....#", 0.95},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "count " << c.countBefore + 1);
        const auto& s = c.segments;
        const QString product = test::registerSegments(s[0], s[1], s[2], s[3], s[4]);
        const auto tmpl = test::madeByName(createSceneTemplate, product, "TwoSidesUpTemplate");
        // Before a frame is composed the rate is already 0.1, the value that goes with the lowest
        // share.
        EXPECT_EQ(tmpl->transitionRate({}), (FrameTransitionRate{true, 0.1}));
        // The counter steps before drawing, so 19 is drawn as count 0 and 8 as count 9, where the
        // whole strip is lit.
        tmpl->count = c.countBefore;
        const ColorRgbList input = litFrame(s[0] + s[1] + s[2] + s[3] + s[4]);
        EXPECT_EQ(maskOf(*tmpl->compose(input, -1.0, 0), input), c.expected);
        // The rate is asked after the frame: it reads the share just composed.
        EXPECT_EQ(tmpl->transitionRate({}), (FrameTransitionRate{true, c.rate}));
    }
}

TEST(SceneLightTemplatesTest, EmptySceneShowsTheColourFrameUnchanged) {
    test::TestContext context;
    const auto tmpl =
        test::madeByName(createSceneTemplate, test::registerSegmentTotal(9), "EmptySceneTemplate");
    ColorRgbList input = litFrame(9);
    input[2] = {1, 2, 3};
    EXPECT_EQ(*tmpl->compose(input, -1.0, 400), input);
    // The received rate comes back as it was, so the colour template's blending stays in force.
    EXPECT_EQ(tmpl->transitionRate({true, 0.3}), (FrameTransitionRate{true, 0.3}));
}

}  // namespace
}  // namespace kelto
