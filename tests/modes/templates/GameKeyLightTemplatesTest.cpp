/*
 * Checks how the key effect templates shape a frame for a given moment of a run. A case registers
 * a product's segments, makes a template by name and calls compose() with a lit frame, the run's
 * duration and the time elapsed. The result becomes a text mask with one character for each
 * segment: '#' full colour, '~' dimmed, '.' dark. Later tests look at exact colours, the stored
 * effectTime and degenerate input.
 */
#include "modes/templates/GameKeyLightTemplates.h"
#include "modes/templates/TemplateFactory.h"
#include "support/EffectProducts.h"
#include "support/LightFrames.h"
#include "support/TestContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kelto {
namespace {

using test::kLit;
using test::litFrame;
using test::maskOf;

// The length of expected also sets the length of the input frame, so it must equal the sum of
// segments.
struct KeyCase {
    std::string_view name;
    std::vector<int> segments;  // rightBottom, right, top, left, leftBottom
    double durationMs;
    int elapsedMs;
    std::string expected;
};

constexpr double kSecond = 1000.0;

TEST(GameKeyLightTemplatesTest, KeyEffectsDrawTheProgressOfOneRun) {
    test::TestContext context;
    // bar24 has no bottom segments, full36 fills every area, and small7 has areas so short that a
    // step is lost: at 150 of 600 ms a quarter of 2 or 3 segments is less than one, and nothing
    // lights.
    const std::vector<int> bar24{0, 6, 12, 6, 0};
    const std::vector<int> full36{6, 6, 12, 6, 6};
    const std::vector<int> small7{0, 2, 3, 2, 0};
    // Ascend on bar24 at 300 of 600 ms lights 3 of 6, 6 of 12 and 3 of 6, from the start of each
    // area. TwoSide at 100 ms reaches 3 segments each way: 0 to 6 round centre 3, but only 18 to
    // 23 round centre 21, where the frame ends.
    const KeyCase cases[] = {
        // effectTime 600: at 300 ms half of each side area, the bottoms untouched.
        {"AscendSegmentKeyMouseTemplate", bar24, kSecond, 300, "###...######......###..."},
        {"AscendSegmentKeyMouseTemplate", full36, kSecond, 300,
         "#########...######......###...######"},
        {"AscendSegmentKeyMouseTemplate", small7, kSecond, 150, "......."},
        {"AscendSegmentKeyMouseTemplate", small7, kSecond, 600, "#######"},
        // Thirds dark by phase; index 23, the last entry, falls on 22.
        {"StartFlashKeyMouseTemplate", bar24, kSecond, 180, "..##......####....##...#"},
        {"StartFlashKeyMouseTemplate", bar24, kSecond, 420, "##..######....####..####"},
        {"StartFlashKeyMouseTemplate", bar24, kSecond, 600, "..####........######..##"},
        {"StartFlashKeyMouseTemplate", full36, kSecond, 180,
         "######..##......####....##....######"},
        {"StartFlashKeyMouseTemplate", small7, kSecond, 180, "##.#.##"},
        // Centres 3 and 21; eased, full from 40 % of the duration.
        {"TwoSideCenterExtendKeyTemplate", bar24, kSecond, 0, "........................"},
        {"TwoSideCenterExtendKeyTemplate", bar24, kSecond, 100, "#######...........######"},
        {"TwoSideCenterExtendKeyTemplate", bar24, kSecond, 400, "########################"},
        {"TwoSideCenterExtendKeyTemplate", full36, kSecond, 900,
         "....################################"},
        // Heads at 2 and N / 2 + 2, a two-segment tail at 0.707 and 0.
        {"TwoLoopLightKeyTemplate", full36, 800.0, 0, ".~#................~#..............."},
        {"TwoLoopLightKeyTemplate", small7, 800.0, 400, "#.~#.##"},
        // Head at 36 -> 0: the tail wraps to the end at full colour.
        {"OneLoopLightKeyTemplate", full36, 800.0, 504, "#.................................##"},
        {"OneLoopLightKeyTemplate", bar24, 800.0, 400, "...................~#..."},
        {"OneLoopLightKeyTemplate", full36, 800.0, 2000, "...................~#..............."},
        {"EmptyGameTemplate", small7, 800.0, 100, "#######"},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " at " << c.elapsedMs << " of " << c.durationMs
                                        << ", N " << c.expected.size());
        const auto& s = c.segments;
        const QString product = test::registerSegments(s[0], s[1], s[2], s[3], s[4]);
        const auto tmpl = test::madeByName(createGameKeyTemplate, product, c.name);
        // A name the factory does not know would give a default template instead of failing, so
        // the name is checked first.
        ASSERT_EQ(tmpl->templateName(), c.name);
        const ColorRgbList input = litFrame(static_cast<int>(c.expected.size()));
        const ColorRgbList* shaped = tmpl->compose(input, c.durationMs, c.elapsedMs);
        ASSERT_NE(shaped, nullptr);
        EXPECT_EQ(maskOf(*shaped, input), c.expected);
    }
}

// The masks above give shades only as characters, so exact colours are compared here. On 36
// segments the heads stand at 2 and 36 / 2 + 2 = 20, with the dimmed tail one behind each, at 1
// and 19. The breathe template scales by elapsed / duration: 400 / 800 gives half, and at 1200,
// past the end, it stays at full.
TEST(GameKeyLightTemplatesTest, TailAndFadeScaleTheColoursValue) {
    test::TestContext context;
    const QString product = test::registerSegmentTotal(36);
    const ColorRgbList input = litFrame(36);
    ColorRgbModel tail = kLit;
    scaleValue(tail, std::sqrt(0.5));
    TwoLoopLightKeyTemplate loops(product);
    const ColorRgbList& heads = *loops.compose(input, 800.0, 0);
    EXPECT_EQ(heads[1], tail);
    EXPECT_EQ(heads[19], tail);
    EXPECT_EQ(loops.loops, 2);

    BreatheLightKeyTemplate breathe(product);
    EXPECT_EQ(*breathe.compose(input, 800.0, 0), ColorRgbList(36, ColorRgbModel{}));
    ColorRgbModel half = kLit;
    scaleValue(half, 0.5);
    EXPECT_EQ(*breathe.compose(input, 800.0, 400), ColorRgbList(36, half));
    EXPECT_EQ(*breathe.compose(input, 800.0, 800), input);
    EXPECT_EQ(*breathe.compose(input, 800.0, 1200), input);
}

// The duration is cut to a whole number before it is scaled: three fifths of 796 gives 477, where
// 796.7 * 0.6 would give 478, and two fifths gives 318. EmptyGameTemplate does not take the
// duration over and shows 800.
TEST(GameKeyLightTemplatesTest, EachStoresTheSpanItProgressesOver) {
    test::TestContext context;
    const QString product = test::registerSegmentTotal(12);
    struct Case {
        std::string_view name;
        int effectTime;
    };
    // int(796.7) = 796; the divisions by 5 are integer ones.
    const Case cases[] = {
        {"BreatheLightKeyTemplate", 796},    {"OneLoopLightKeyTemplate", 796},
        {"TwoLoopLightKeyTemplate", 796},    {"AscendSegmentKeyMouseTemplate", 477},
        {"StartFlashKeyMouseTemplate", 477}, {"TwoSideCenterExtendKeyTemplate", 318},
        {"EmptyGameTemplate", 800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        const auto tmpl = test::madeByName(createGameKeyTemplate, product, c.name);
        tmpl->compose(litFrame(12), 796.7, 100);
        EXPECT_EQ(tmpl->effectTime, c.effectTime);
    }
}

// A duration of 0 or one that is not a number, and frames too short for the
// product's segments: each template still gives a frame of the input's length.
TEST(GameKeyLightTemplatesTest, DegenerateDurationsAndShortFramesStayInBounds) {
    test::TestContext context;
    const QString product = test::registerSegmentTotal(24);
    for (const std::string_view name :
         {"BreatheLightKeyTemplate", "AscendSegmentKeyMouseTemplate", "StartFlashKeyMouseTemplate",
          "TwoSideCenterExtendKeyTemplate", "OneLoopLightKeyTemplate", "TwoLoopLightKeyTemplate"}) {
        SCOPED_TRACE(std::string(name));
        const auto tmpl = test::madeByName(createGameKeyTemplate, product, name);
        // 1e30 is far past the range of int. One template takes all four durations in turn, so an
        // odd run must not spoil the next.
        for (const double duration : {0.0, -5.0, std::numeric_limits<double>::quiet_NaN(), 1e30}) {
            EXPECT_EQ(tmpl->compose(litFrame(24), duration, 300)->size(), 24u);
        }
        // The product has 24 segments, so positions worked out from it have to be held within
        // these shorter frames.
        for (const int length : {1, 2, 5}) {
            EXPECT_EQ(tmpl->compose(litFrame(length), 800.0, 300)->size(),
                      static_cast<std::size_t>(length));
        }
        EXPECT_TRUE(tmpl->compose({}, 800.0, 300)->empty());
    }
    // Zero duration: the run is over, so the fade shows full colour.
    BreatheLightKeyTemplate breathe(product);
    EXPECT_EQ(*breathe.compose(litFrame(24), 0.0, 0), litFrame(24));
}

}  // namespace
}  // namespace kelto
