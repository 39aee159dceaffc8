/*
 * Checks the path from area colours to the bytes of a colour frame. orderLedColors resamples an
 * area's list to the product's LED count and joins the sides in the order set by the direction;
 * colorsToSerialData wraps the result in header, length and trailer. mirrorAreaModel runs before
 * the ordering when a product is reversed. The colour balance is tested apart from these, on
 * single colours, on whole areas and through a cache that keeps its last result.
 */
#include "device/LedColorFrames.h"

#include "device/LedProductColorSender.h"

#include "support/FrameHex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <string>
#include <vector>

namespace kelto {
namespace {

// Counts 2/3/4/5/6 (rightBottom, right, top, left, leftBottom) and one centre
// LED; each area holds one colour per LED, named (area, index, 0), so every
// LED of a result tells where it came from.
constexpr int kRb = 1, kR = 2, kT = 3, kL = 4, kLb = 5, kC = 6;

LedProductModel countedProduct(LightEffectDirectionEnum direction, int typeId = 0) {
    LedProductModel product;
    product.pid = typeId;
    product.linkageDirectionEnum = direction;
    product.rightBottomLightNum = 2;
    product.rightLightNum = 3;
    product.topLightNum = 4;
    product.leftLightNum = 5;
    product.leftBottomLightNum = 6;
    product.exeCenterBottomLightNum = 1;
    return product;
}

// Red carries the area number and green the index, so namedList(kR, 3) is (2, 0, 0), (2, 1, 0),
// (2, 2, 0).
ColorRgbList namedList(int area, int count) {
    ColorRgbList list;
    for (int i = 0; i < count; ++i) {
        list.emplace_back(area, i, 0);
    }
    return list;
}

// The list lengths match the counts in countedProduct, so nothing is resampled and a comparison
// sees the order alone.
AreaColorModel namedAreas(ModeKey modeKey = ModeKey::sync) {
    AreaColorModel area;
    area.rightBottomLightList = namedList(kRb, 2);
    area.rightLightList = namedList(kR, 3);
    area.topLightList = namedList(kT, 4);
    area.leftLightList = namedList(kL, 5);
    area.leftBottomLightList = namedList(kLb, 6);
    area.exeCenterBottomLightList = namedList(kC, 1);
    area.modeKey = modeKey;
    return area;
}

// A segment as the test writes it: "RB", "R", "T", "L", "LB", "C", and with a
// trailing "r" the same run reversed ("Rr", "RBr").
ColorRgbList expectedSegment(const std::string& name) {
    // No plain name ends in a small r, so the suffix is unambiguous. The name must not be empty,
    // since back() needs a character.
    const bool reversed = name.back() == 'r';
    const std::string base = reversed ? name.substr(0, name.size() - 1) : name;
    ColorRgbList list = base == "RB"   ? namedList(kRb, 2)
                        : base == "R"  ? namedList(kR, 3)
                        : base == "T"  ? namedList(kT, 4)
                        : base == "L"  ? namedList(kL, 5)
                        : base == "LB" ? namedList(kLb, 6)
                                       : namedList(kC, 1);
    if (reversed) {
        std::reverse(list.begin(), list.end());
    }
    return list;
}

ColorRgbList expectedLeds(const std::vector<std::string>& segments) {
    ColorRgbList leds;
    for (const std::string& name : segments) {
        const ColorRgbList part = expectedSegment(name);
        leds.insert(leds.end(), part.begin(), part.end());
    }
    return leds;
}

// Prints an LED as area:index, so the segment "R" reads 2:0 2:1 2:2 in a failure. Blue is left
// out, as namedList sets it to zero.
std::string describe(const ColorRgbList& leds) {
    std::string text;
    for (const ColorRgbModel& c : leds) {
        text += std::to_string(c.r) + ":" + std::to_string(c.g) + " ";
    }
    return text;
}

struct DirectionCase {
    LightEffectDirectionEnum direction;
    std::vector<std::string> segments;
};

using enum LightEffectDirectionEnum;

TEST(OrderLedColorsTest, EveryDirectionWalksItsSegmentsAndEndsWithTheCentre) {
    // The sides a direction keeps stay in the order RB, R, T, L, LB whatever its name says:
    // leftTop gives T before L. A reversal turns a run around in its place without moving it. The
    // numbered empty directions light no side and leave just the centre.
    const std::vector<DirectionCase> cases = {
        {all, {"RB", "R", "T", "L", "LB", "C"}},
        {top, {"T", "C"}},
        {bottom, {"RB", "LB", "C"}},
        {left, {"L", "C"}},
        {right, {"R", "C"}},
        {topBottom, {"RB", "T", "LB", "C"}},
        {leftRight, {"R", "L", "C"}},
        {leftTop, {"T", "L", "C"}},
        {rightTop, {"R", "T", "C"}},
        {rightBottom, {"RB", "R", "LB", "C"}},
        {leftBottom, {"RB", "L", "LB", "C"}},
        {empty11, {"C"}},
        {empty12, {"C"}},
        {empty13, {"C"}},
        {empty14, {"C"}},
        {empty15, {"C"}},
        {empty16, {"C"}},
        {empty17, {"C"}},
        {empty18, {"C"}},
        {empty19, {"C"}},
        {empty20, {"C"}},
        {empty21, {"C"}},
        {empty22, {"C"}},
        {leftVerticalReversal, {"Lr", "C"}},
        {rightVerticalReversal, {"Rr", "C"}},
        {empty25, {"C"}},
        {leftRightReversal, {"Rr", "Lr", "C"}},
        {leftTopVerticalReversal, {"T", "Lr", "C"}},
        {rightTopVerticalReversal, {"Rr", "T", "C"}},
        {rightBottomVerticalReversal, {"RB", "Rr", "LB", "C"}},
        {leftBottomVerticalReversal, {"RB", "Lr", "LB", "C"}},
        {leftOrderRightReversal, {"Rr", "L", "C"}},
        {rightOrderLeftReversal, {"R", "Lr", "C"}},
        {bottomReversal, {"RBr", "LBr", "C"}},
    };
    // Ties the table to the enum's count: a direction added there fails here until it has a row.
    ASSERT_EQ(static_cast<int>(cases.size()), kLightEffectDirectionCount);
    // namedAreas defaults to sync, and the last row depends on it: bottomReversal reverses the
    // corners in sync but not in scene, music or color.
    const AreaColorModel area = namedAreas();
    for (const DirectionCase& c : cases) {
        SCOPED_TRACE(std::string(valueName(c.direction)));
        const ColorRgbList leds = orderLedColors(area, countedProduct(c.direction));
        EXPECT_EQ(describe(leds), describe(expectedLeds(c.segments)));
    }
}

TEST(OrderLedColorsTest, BottomReversalKeepsTheCornersInTheEffectModes) {
    for (const ModeKey mode : {ModeKey::scene, ModeKey::music, ModeKey::color}) {
        SCOPED_TRACE(modeKeyName(mode).data());
        const ColorRgbList leds = orderLedColors(namedAreas(mode), countedProduct(bottomReversal));
        EXPECT_EQ(describe(leds), describe(expectedLeds({"RB", "LB", "C"})));
    }
    const ColorRgbList sync =
        orderLedColors(namedAreas(ModeKey::sync), countedProduct(bottomReversal));
    EXPECT_EQ(describe(sync), describe(expectedLeds({"RBr", "LBr", "C"})));
}

TEST(OrderLedColorsTest, TheReversalMirrorRunsBeforeTheSideOrder) {
    // The side counts set below are swapped against the lists of namedAreas, so that after the
    // mirror a list is again as long as its side and no resampling blurs the result.
    LedProductModel product = countedProduct(all);
    product.isReversal = true;
    // Mirrored sides keep the product's counts: right shows the old left's
    // colours at the right's LED count, and so on.
    product.rightBottomLightNum = 6;
    product.rightLightNum = 5;
    product.leftLightNum = 3;
    product.leftBottomLightNum = 2;
    AreaColorModel area = namedAreas();
    // Mirroring swaps left with right and turns the runs around, so the right bottom's 6 LEDs show
    // 5:5 down to 5:0. Top and centre keep their place but are reversed too.
    const ColorRgbList leds = orderLedColors(mirrorAreaModel(area, product), product);
    EXPECT_EQ(describe(leds), describe(expectedLeds({"LBr", "Lr", "Tr", "Rr", "RBr", "Cr"})));

    product.isReversal = false;
    AreaColorModel unchanged = namedAreas();
    EXPECT_EQ(mirrorAreaModel(unchanged, product), namedAreas());
}

TEST(OrderLedColorsTest, ListsAreResampledToTheLedCounts) {
    LedProductModel product = countedProduct(all);
    AreaColorModel area;
    area.rightBottomLightList = {{1, 0, 0}};
    area.topLightList = namedList(kT, 24);
    // No colours for right, left, leftBottom and the centre: those LEDs stay
    // dark, and the frame still covers all 21.
    const ColorRgbList leds = orderLedColors(area, product);
    // 2 + 3 + 4 + 5 + 6 + 1 = 21. The right takes LEDs 2 to 4, the top 5 to 8, the left 9 to 13,
    // the left bottom 14 to 19 and the centre 20.
    ASSERT_EQ(leds.size(), 21u);
    EXPECT_EQ(leds[0], ColorRgbModel(1, 0, 0));
    EXPECT_EQ(leds[1], ColorRgbModel(1, 0, 0));
    // 24 colours onto 4 LEDs: every sixth from the first.
    EXPECT_EQ(leds[5], ColorRgbModel(kT, 0, 0));
    EXPECT_EQ(leds[6], ColorRgbModel(kT, 6, 0));
    EXPECT_EQ(leds[8], ColorRgbModel(kT, 18, 0));
    for (const std::size_t dark : {2u, 3u, 4u, 9u, 15u, 20u}) {
        EXPECT_EQ(leds[dark], ColorRgbModel()) << dark;
    }
}

// Types 12 and 23 count a shrunk left side from its other end.
TEST(OrderLedColorsTest, TheLeftSideOfTypes12And23IsSampledFromItsEnd) {
    AreaColorModel area;
    area.leftLightList = namedList(kL, 6);
    for (const int typeId : {12, 23, 0}) {
        SCOPED_TRACE(typeId);
        LedProductModel product = countedProduct(left, typeId);
        product.leftLightNum = 3;
        product.exeCenterBottomLightNum = 0;  // the left side alone
        const ColorRgbList leds = orderLedColors(area, product);
        // Six colours on three LEDs give a step of 2. Type 0 starts at index 0; types 12 and 23
        // step back from the last index, 5, 3, 1, but the result still runs upwards.
        const std::vector<int> expected =
            typeId == 0 ? std::vector<int>{0, 2, 4} : std::vector<int>{1, 3, 5};
        ASSERT_EQ(leds.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(leds[i].g, expected[i]) << i;
        }
    }
}

TEST(OrderLedColorsTest, Type29ShowsOneDominantColourPerSideAndBlackWithoutColours) {
    // A side of type 29 shows one colour from its list, repeated over its LEDs. For the right
    // bottom that is the pure red, where an average would give about (92, 7, 7).
    LedProductModel product = countedProduct(all, 29);
    AreaColorModel area;
    area.rightBottomLightList = {{10, 10, 10}, {255, 0, 0}, {12, 12, 12}};
    area.rightLightList = {{0, 200, 0}};
    area.topLightList = {};  // the side has LEDs but no colours reached it
    area.leftLightList = {{0, 0, 90}};
    area.leftBottomLightList = {{5, 5, 5}};
    const ColorRgbList leds = orderLedColors(area, product);
    ColorRgbList expected;
    expected.insert(expected.end(), 2, {255, 0, 0});
    expected.insert(expected.end(), 3, {0, 200, 0});
    // The top keeps its four places in black; left out, the left and left bottom would move
    // forward by four LEDs.
    expected.insert(expected.end(), 4, {0, 0, 0});
    expected.insert(expected.end(), 5, {0, 0, 90});
    expected.insert(expected.end(), 6, {5, 5, 5});
    // The centre has an LED but no colours and is dropped, leaving 20 entries; for type 0 above it
    // stayed as a dark LED.
    EXPECT_EQ(describe(leds), describe(expected)) << "no centre without its colours";

    area.exeCenterBottomLightList = {{7, 8, 9}};
    EXPECT_EQ(orderLedColors(area, product).back(), ColorRgbModel(7, 8, 9));
}

TEST(ColorsToSerialDataTest, ThirtySixLedsMakeALengthOf109) {
    LedProductModel product;
    product.rightBottomLightNum = 6;
    product.rightLightNum = 6;
    product.topLightNum = 12;
    product.leftLightNum = 6;
    product.leftBottomLightNum = 6;
    product.exeCenterBottomLightNum = 0;
    AreaColorModel area;
    area.rightBottomLightList = {{1, 2, 3}};
    area.rightLightList = {{4, 5, 6}};
    area.topLightList = {{7, 8, 9}};
    area.leftLightList = {{10, 11, 12}};
    area.leftBottomLightList = {{13, 14, 15}};
    area.exeCenterBottomLightList = {{99, 99, 99}};
    // The frame is AA 55, 01, the length in two bytes with the high byte first, 00, the colours,
    // then 0D 0A. The length counts the 00 and three bytes per LED: 3 * 36 + 1 = 109 = 6D. The
    // centre has zero LEDs, so its 99s must not show up.
    const QByteArray bytes = colorsToSerialData(orderLedColors(area, product));
    std::string hex = "AA 55 01 00 6D 00";
    const auto repeat = [&hex](const char* rgb, int n) {
        for (int i = 0; i < n; ++i) {
            hex += std::string(" ") + rgb;
        }
    };
    repeat("01 02 03", 6);
    repeat("04 05 06", 6);
    repeat("07 08 09", 12);
    repeat("0A 0B 0C", 6);
    repeat("0D 0E 0F", 6);
    hex += " 0D 0A";
    EXPECT_EQ(test::spacedHex(bytes), test::spacedHex(test::hexBytes(hex)));
}

TEST(ColorsToSerialDataTest, EdgesOfTheFrame) {
    // Without LEDs a whole frame of 8 bytes still comes out, its length 1 for the lone 00.
    EXPECT_EQ(test::spacedHex(colorsToSerialData({})), "AA 55 01 00 01 00 0D 0A");
    EXPECT_EQ(test::spacedHex(colorsToSerialData({{300, -4, 255}})),
              "AA 55 01 00 04 00 FF 00 FF 0D 0A")
        << "channels are clamped, not wrapped";
    // 3N + 1 must fit in 16 bits: 21844 LEDs is the most.
    EXPECT_EQ(colorsToSerialData(ColorRgbList(21844)).size(), 3 * 21844 + 8);
    // 3 * 21845 + 1 = 65536 is one more than two bytes hold, so the result is empty instead of a
    // frame with a wrapped length.
    EXPECT_TRUE(colorsToSerialData(ColorRgbList(21845)).isEmpty());
}

LedCorrection rates(double r, double g, double b) {
    LedCorrection correction;
    correction.redRate = r;
    correction.greenRate = g;
    correction.blueRate = b;
    return correction;
}

// The rates scale the channels, then the colour is scaled until its largest channel is back where
// it was. For white without the lift that factor is 255 / 115, which takes 89 to 197 and 64 to
// 142. Grey 40 drops to 18 under the red rate, a value of 0.07, and so misses the lift.
TEST(CorrectLedColorTest, RateModeBalancesTheChannelsAndKeepsTheBrightness) {
    const LedCorrection defaults = rates(0.45, 0.35, 0.25);
    // (115, 89, 64), lifted to saturation 0.443^0.35 = 0.752 and back to
    // value 1. Each step goes back to whole channels, so blue ends at 62
    // where one exact conversion would give 63.
    EXPECT_EQ(correctLedColor({255, 255, 255}, true, defaults), ColorRgbModel(255, 157, 62));
    // Without the lift only the balance changes: (115, 89, 64) at value 1.
    EXPECT_EQ(correctLedColor({255, 255, 255}, false, defaults), ColorRgbModel(255, 197, 142));
    // Saturated colours are not lifted; brightness is restored.
    EXPECT_EQ(correctLedColor({255, 0, 0}, true, defaults), ColorRgbModel(255, 0, 0));
    // Too dark after the rates (value 0.1 or less): no lift, only the value back.
    EXPECT_EQ(correctLedColor({40, 40, 40}, true, defaults),
              correctLedColor({40, 40, 40}, false, defaults));
    EXPECT_EQ(correctLedColor({0, 0, 0}, true, defaults), ColorRgbModel(0, 0, 0));
}

TEST(CorrectLedColorTest, TableModeLooksChannelsUpAfterTheLift) {
    LedCorrection tables;
    tables.useCorrectionTables = true;
    // Without tables only the lift: saturation 0.5 becomes 0.5^0.7.
    ColorRgbModel lifted{200, 100, 100};
    withSaturation(lifted, std::pow(0.5, 0.7));
    EXPECT_EQ(correctLedColor({200, 100, 100}, true, tables), lifted);
    EXPECT_EQ(correctLedColor({200, 100, 100}, false, tables), ColorRgbModel(200, 100, 100));
    // Below saturation 0.1 there is no lift.
    EXPECT_EQ(correctLedColor({200, 195, 195}, true, tables), ColorRgbModel(200, 195, 195));

    CorrectionTable red{};
    CorrectionTable blue{};
    for (int i = 0; i < 256; ++i) {
        red[static_cast<std::size_t>(i)] = 255 - i;
        blue[static_cast<std::size_t>(i)] = i / 2;
    }
    // The correction holds addresses, so red and blue must outlive it. They are set after the
    // checks above, which need the tables unset.
    tables.redTable = &red;
    tables.blueTable = &blue;
    EXPECT_EQ(correctLedColor({10, 20, 30}, false, tables), ColorRgbModel(245, 20, 15))
        << "green has no table";
    // 300 and -1 are no index into 256 entries and pass through unclamped; colorsToSerialData
    // clamps when it writes the bytes.
    EXPECT_EQ(correctLedColor({300, 20, -1}, false, tables), ColorRgbModel(300, 20, -1))
        << "a channel outside the table stays";
}

TEST(CorrectLedColorTest, ApplyColorBalanceCorrectsEveryAreaWithTheProductsRates) {
    LedProductModel product;
    product.redRate = 1.0;
    product.greenRate = 0.5;
    product.blueRate = 1.0;
    AreaColorModel area = namedAreas();
    for (const LightArea side : kStripOrder) {
        area.lightList(side) = {{200, 200, 200}, {0, 0, 0}};
    }
    applyColorBalance(area, product, false);
    for (const LightArea side : kStripOrder) {
        EXPECT_EQ(area.lightList(side)[0],
                  correctLedColor({200, 200, 200}, false, rates(1, 0.5, 1)));
        // Red and blue keep 200 at rate 1, so the largest channel is unchanged and green stays at
        // 200 * 0.5 = 100. The plain numbers pin the result independently of correctLedColor.
        EXPECT_EQ(area.lightList(side)[0], ColorRgbModel(200, 100, 200));
        EXPECT_EQ(area.lightList(side)[1], ColorRgbModel(0, 0, 0));
    }
}

// The kept balance serves the next product only when nothing that goes into
// the balance differs; every other call gives what a fresh balance gives.
TEST(CorrectLedColorTest, TheKeptBalanceIsReusedOnlyForTheSameInputs) {
    LedProductModel base;
    base.redRate = 0.45;
    base.greenRate = 0.35;
    base.blueRate = 0.25;
    AreaColorModel area = namedAreas();
    area.topLightList = {{200, 120, 40}, {30, 30, 200}, {250, 250, 250}};
    AreaColorModel shifted = area;
    // One channel differs by 1, the smallest change the cache has to notice.
    shifted.topLightList[1] = {30, 31, 200};
    CorrectionTable inverted{};
    for (int i = 0; i < 256; ++i) {
        inverted[static_cast<std::size_t>(i)] = 255 - i;
    }
    struct Case {
        const char* name;
        LedProductModel product;
        const AreaColorModel* area;
        bool lift;
    };
    std::vector<Case> cases = {{"same inputs", base, &area, true},
                               {"without the lift", base, &area, false},
                               {"another colour", base, &shifted, true}};
    cases.push_back({"other rates", base, &area, true});
    cases.back().product.greenRate = 0.5;
    cases.push_back({"table mode", base, &area, true});
    cases.back().product.useCorrectionTables = true;
    cases.push_back(cases.back());
    cases.back().name = "another table";
    cases.back().product.redTable = std::make_shared<const CorrectionTable>(inverted);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BalancedAreaCache cache;
        // The cache is first filled with base and the lift on, so a case that differs would get
        // this stale balance if its input went unnoticed. The first check below covers the switch,
        // the second the result then kept. The expected value is computed on a copy, because
        // applyColorBalance changes its area in place.
        cache.balanced(area, base, true);
        AreaColorModel fresh = *c.area;
        applyColorBalance(fresh, c.product, c.lift);
        EXPECT_EQ(cache.balanced(*c.area, c.product, c.lift), fresh);
        EXPECT_EQ(cache.balanced(*c.area, c.product, c.lift), fresh) << "kept";
    }
}

}  // namespace
}  // namespace kelto
