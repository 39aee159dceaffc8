/*
 * Pins the exact arithmetic of the RGB and HSV colour functions: conversion each way, rounding,
 * in-place adjustment, blending, packing and list filling. Most tests walk a table of inputs and
 * hand-derived results, while grid loops compare two functions with each other over many colours.
 * The adjusting functions change their argument and return a reference to it, so these tests
 * compare addresses as well as channels. Out-of-range and not-a-number inputs sit beside the
 * ordinary ones because their results are part of the contract too.
 */
#include "model/ColorRgbModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace kelto {
namespace {

TEST(ColorRgbModelTest, ToHsvFollowsTheHexconeModel) {
    struct Case {
        ColorRgbModel color;
        double hue;
        double saturation;
        double value;
    };
    // Saturation is (max - min) / max, so {255, 220, 220} gives 35/255. Black has a maximum of 0
    // and must give saturation 0 rather than a division by zero. For {255, 0, 128} the red sector
    // gives (0 - 128) / 255, about -0.502; modulo 6 that is 5.498, and times 60 it is about 329.88
    // degrees.
    const Case cases[] = {
        {{255, 220, 220}, 0.0, 35.0 / 255.0, 1.0},
        {{255, 0, 0}, 0.0, 1.0, 1.0},
        {{255, 255, 0}, 60.0, 1.0, 1.0},
        {{0, 255, 0}, 120.0, 1.0, 1.0},
        {{0, 255, 255}, 180.0, 1.0, 1.0},
        {{0, 0, 255}, 240.0, 1.0, 1.0},
        {{255, 0, 255}, 300.0, 1.0, 1.0},
        // Red maximum with blue above green: the modulo stays non-negative.
        {{255, 0, 128}, 360.0 - 60.0 * 128.0 / 255.0, 1.0, 1.0},
        // Red and green equal at the maximum: red is tested first.
        {{200, 200, 100}, 60.0, 0.5, 200.0 / 255.0},
        {{128, 128, 128}, 0.0, 0.0, 128.0 / 255.0},
        {{0, 0, 0}, 0.0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.color.r << "," << c.color.g << "," << c.color.b);
        const HsvColor hsv = colorRgbToHsv(c.color);
        EXPECT_DOUBLE_EQ(hsv.alpha, 1.0);
        // Hue runs up to 360 and gathers more rounding error than the two ratios below, so its
        // tolerance is wider.
        EXPECT_NEAR(hsv.hue, c.hue, 1e-9);
        EXPECT_NEAR(hsv.saturation, c.saturation, 1e-12);
        EXPECT_NEAR(hsv.value, c.value, 1e-12);
    }
}

TEST(ColorRgbModelTest, FromHsvRoundsEachChannel) {
    struct Case {
        double hue;
        double saturation;
        double value;
        ColorRgbModel expected;
    };
    // For hue 200, saturation 0.5 and value 0.8 the chroma is 0.4 and the base is 0.4. The middle
    // component is 0.4 * (1 - |3.333 mod 2 - 1|) = 0.267, so the channels are 0.4, 0.667 and 0.8,
    // or 102, 170 and 204. Value 2.0 would give 510 and is held at 255. For hue 450 the remainder
    // modulo 120 is 90, halfway down the slope, which gives 127.5 and rounds to 128.
    const Case cases[] = {
        {240.0, 1.0, 1.0, {0, 0, 255}},
        {0.0, 1.0, 1.0, {255, 0, 0}},
        {360.0, 1.0, 1.0, {255, 0, 0}},
        {30.0, 1.0, 1.0, {255, 128, 0}},  // 127.5 rounds away from zero
        {200.0, 0.5, 0.8, {102, 170, 204}},
        {90.0, 0.0, 0.5, {128, 128, 128}},
        {0.0, 0.0, 0.0, {0, 0, 0}},
        // Outside the ranges the channels stay bytes.
        {0.0, 1.0, 2.0, {255, 0, 0}},
        {0.0, -1.0, 1.0, {255, 255, 255}},
        // A non-number hue makes one component a non-number, which gives 0.
        {std::numeric_limits<double>::quiet_NaN(), 1.0, 1.0, {255, 0, 0}},
        // Hues outside 0..360 take the sector of the last branch and the
        // slope of the hue modulo 120 degrees, near zero and far from it.
        {-60.0, 1.0, 1.0, {255, 255, 0}},
        {450.0, 1.0, 1.0, {255, 0, 128}},
        {1080.0, 1.0, 1.0, {255, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hue << " " << c.saturation << " " << c.value);
        EXPECT_EQ(colorRgbFromHsv(c.hue, c.saturation, c.value), c.expected);
    }
}

// The colour paths round without the library call: ties and the doubles
// right beside them must come out as std::round gives them.
TEST(ColorRgbModelTest, RoundToIntMatchesStdRound) {
    // Holds ties of both signs, negative zero, the smallest positive double and large magnitudes.
    // 1073741823.5 rounds to 1073741824, which still fits an int, so the cast in the comparison
    // below stays defined.
    std::vector<double> values = {0.0,   -0.0,         0.5,      1.5,  2.5,      127.5,
                                  254.5, 255.5,        -0.5,     -1.5, -2.5,     0.25,
                                  -0.75, 1073741823.5, 4.9e-324, -1e9, 1e9 + 0.5};
    for (const double tie : {0.5, 1.5, 127.5, 254.5, -0.5, -2.5}) {
        // The double just below 0.5 is the classic trap: adding 0.5 to it rounds up to 1.0, so
        // truncating the sum gives 1 where std::round gives 0.
        values.push_back(std::nextafter(tie, 0.0));
        // Doubling the tie gives a target farther from zero for either sign, so this neighbour
        // lies outside the tie for negative values as well.
        values.push_back(std::nextafter(tie, tie * 2.0));
    }
    for (int i = 0; i <= 255 * 8; ++i) {
        values.push_back(i / 8.0 * 0.35);  // a channel times a rate
    }
    for (const double x : values) {
        // Hexfloat prints the exact bits, without which a tie and its neighbour would look the
        // same in a failure message.
        EXPECT_EQ(roundToInt(x), static_cast<int>(std::round(x))) << std::hexfloat << x;
    }
}

// hsvValue must agree with the full conversion bit for bit, so the comparison is exact and not a
// tolerance. The grid runs from -30 to about 300 to include channels outside the byte range.
TEST(ColorRgbModelTest, HsvValueIsTheValueOfTheConversion) {
    for (int r = -30; r <= 300; r += 11) {
        for (int g = -30; g <= 300; g += 13) {
            for (int b = -30; b <= 300; b += 7) {
                const ColorRgbModel color(r, g, b);
                ASSERT_EQ(hsvValue(color), colorRgbToHsv(color).value) << r << "," << g << "," << b;
            }
        }
    }
}

// Steps of 15 give 18 levels per channel, 5832 colours in all. Integer equality holds only if the
// error of both conversions together stays below half a channel step. The assertion ends the test
// at the first mismatch instead of printing thousands.
TEST(ColorRgbModelTest, EveryColourOfAGridSurvivesTheRoundTrip) {
    for (int r = 0; r <= 255; r += 15) {
        for (int g = 0; g <= 255; g += 15) {
            for (int b = 0; b <= 255; b += 15) {
                const ColorRgbModel color(r, g, b);
                const HsvColor hsv = colorRgbToHsv(color);
                ASSERT_EQ(colorRgbFromHsv(hsv.hue, hsv.saturation, hsv.value), color)
                    << r << "," << g << "," << b;
            }
        }
    }
}

TEST(ColorRgbModelTest, AdjustmentsClampAndChangeTheColourInPlace) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        // The adjusting functions share this signature, which lets one table drive them all.
        ColorRgbModel& (*adjust)(ColorRgbModel&, double);
        ColorRgbModel start;
        double argument;
        ColorRgbModel expected;
    };
    // Arguments outside the range are clamped, not wrapped: hue 361 becomes 0 and gives {255, 0,
    // 0}, whereas wrapping to 1 degree would give {255, 4, 0}. Half value on full red is 127.5,
    // which rounds to 128. Grey has saturation 0, so a new hue has nothing to act on.
    const Case cases[] = {
        {"value 0 is black", withValue, {10, 200, 30}, 0.0, {0, 0, 0}},
        {"value below 0", withValue, {10, 200, 30}, -0.5, {0, 0, 0}},
        {"value above 1", withValue, {128, 0, 0}, 1.5, {255, 0, 0}},
        {"value half", withValue, {255, 0, 0}, 0.5, {128, 0, 0}},
        {"value not a number", withValue, {255, 0, 0}, nan, {0, 0, 0}},
        {"saturation 0 keeps the value", withSaturation, {255, 0, 0}, 0.0, {255, 255, 255}},
        {"saturation above 1", withSaturation, {255, 128, 128}, 3.0, {255, 0, 0}},
        {"saturation below 0", withSaturation, {255, 0, 0}, -2.0, {255, 255, 255}},
        {"hue 120", withHue, {255, 0, 0}, 120.0, {0, 255, 0}},
        {"hue 360 is 0", withHue, {0, 255, 0}, 360.0, {255, 0, 0}},
        {"hue -1 is 0", withHue, {0, 255, 0}, -1.0, {255, 0, 0}},
        {"hue 361 is 0", withHue, {0, 0, 255}, 361.0, {255, 0, 0}},
        {"hue not a number is 0", withHue, {0, 0, 255}, nan, {255, 0, 0}},
        {"hue of grey changes nothing", withHue, {90, 90, 90}, 200.0, {90, 90, 90}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ColorRgbModel color = c.start;
        ColorRgbModel& returned = c.adjust(color, c.argument);
        // The returned reference must be the argument itself, so that calls can be chained without
        // working on a copy.
        EXPECT_EQ(&returned, &color);
        EXPECT_EQ(color, c.expected);
    }
}

// The weight belongs to the first colour: each channel is a * w + b * (1 - w), so weight 1 returns
// a and weight 0 returns b.
TEST(ColorRgbModelTest, LerpWeighsTheFirstColourAndTruncates) {
    const ColorRgbModel a{255, 0, 10};
    const ColorRgbModel b{0, 255, 3};
    EXPECT_EQ(lerp(a, b, 1.0), a);
    EXPECT_EQ(lerp(a, b, 0.0), b);
    // 127.5 and 6.5 truncate toward zero.
    EXPECT_EQ(lerp(a, b, 0.5), (ColorRgbModel{127, 127, 6}));
    // The channels come to 8.5, 246.5 and about 3.23, and the fractions are dropped. Rounding to
    // nearest would give 9 and 247 instead.
    EXPECT_EQ(lerp(a, b, 1.0 / 30.0), (ColorRgbModel{8, 246, 3}));
    // A weight outside 0..1 is held at its end.
    EXPECT_EQ(lerp(a, b, 2.0), a);
    // A weight that is not a number behaves like 0 and yields the second colour.
    EXPECT_EQ(lerp(a, b, std::numeric_limits<double>::quiet_NaN()), b);
}

TEST(ColorRgbModelTest, ScaleValueMultipliesTheValueInPlace) {
    ColorRgbModel color{200, 100, 50};
    EXPECT_EQ(&scaleValue(color, 0.5), &color);
    EXPECT_EQ(color, (ColorRgbModel{100, 50, 25}));
    ColorRgbModel kept{200, 100, 50};
    // The factor itself is held at 1, so the colour stays as it is. Clamping only the resulting
    // value would brighten it to {255, 128, 64}.
    EXPECT_EQ(scaleValue(kept, 3.0), (ColorRgbModel{200, 100, 50}));
    ColorRgbModel dark{200, 100, 50};
    EXPECT_EQ(scaleValue(dark, -1.0), (ColorRgbModel{0, 0, 0}));
}

TEST(ColorRgbModelTest, ToColorIsOpaqueArgbOfTheLowBytes) {
    EXPECT_EQ(toColor({1, 2, 3}), 0xFF010203u);
    EXPECT_EQ(toColor({255, 255, 255}), 0xFFFFFFFFu);
    // Each channel is cut to its low byte, not clamped: 256 becomes 00 and -1 becomes FF.
    EXPECT_EQ(toColor({256, -1, 0}), 0xFF00FF00u);
}

TEST(ColorRgbModelTest, DefaultIsBlackAndRandomNeverDraws255) {
    EXPECT_EQ(ColorRgbModel(), ColorRgbModel(0, 0, 0));
    RandomSource random(11);
    // Both trackers start at the opposite end of the range, so the first channel drawn replaces
    // them.
    int lowest = 255;
    int highest = -1;
    for (int i = 0; i < 5000; ++i) {
        const ColorRgbModel color = ColorRgbModel::random(random);
        for (const int channel : {color.r, color.g, color.b}) {
            lowest = std::min(lowest, channel);
            highest = std::max(highest, channel);
        }
    }
    EXPECT_EQ(lowest, 0);
    EXPECT_EQ(highest, 254);

    // Equal seeds must give equal colours, which keeps anything built on the generator repeatable.
    RandomSource first(5);
    RandomSource second(5);
    EXPECT_EQ(ColorRgbModel::random(first), ColorRgbModel::random(second));
}

TEST(ColorRgbModelTest, FillDefaultColorsOnlyFillsAnEmptyList) {
    ColorRgbList empty;
    fillDefaultColors(empty, 6);
    EXPECT_EQ(empty, ColorRgbList(6, ColorRgbModel(0, 0, 255)));

    // A list with one entry keeps its length of 1; it is not padded up to the requested 6.
    ColorRgbList one{{9, 9, 9}};
    fillDefaultColors(one, 6);
    EXPECT_EQ(one, ColorRgbList{ColorRgbModel(9, 9, 9)});

    ColorRgbList none;
    // A negative count adds nothing. Converted straight to an unsigned size it would ask for an
    // enormous list.
    fillDefaultColors(none, -3);
    EXPECT_TRUE(none.empty());
}

TEST(ColorRgbModelTest, AddAllUpToHonoursTheLimit) {
    const ColorRgbList source{{1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    struct Case {
        int limit;
        std::size_t expectedSize;
    };
    // The limit counts the colours added, not the final size: with one colour already present,
    // limit 2 gives 3. Limit -1 means no limit, 0 adds nothing, and 10 stops at the three colours
    // the source has.
    for (const Case& c : {Case{-1, 4}, Case{0, 1}, Case{2, 3}, Case{10, 4}}) {
        SCOPED_TRACE(c.limit);
        ColorRgbList target{{7, 7, 7}};
        ColorRgbList& returned = addAllUpTo(target, source, c.limit);
        EXPECT_EQ(&returned, &target);
        // The size must hold before the loop below, which reads source[i - 1] for each added
        // entry.
        ASSERT_EQ(target.size(), c.expectedSize);
        EXPECT_EQ(target.front(), ColorRgbModel(7, 7, 7));
        for (std::size_t i = 1; i < target.size(); ++i) {
            EXPECT_EQ(target[i], source[i - 1]);
        }
    }
}

}  // namespace
}  // namespace kelto
