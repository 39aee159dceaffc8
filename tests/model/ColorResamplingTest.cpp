/*
 * Checks how colour lists are stretched, thinned, cut into the areas around a screen and joined
 * again. The input colours are numbered and indicesOf reads the numbers back, so expectations are
 * lists of source positions. The strip runs rightBottom, right, top, left, leftBottom,
 * exeCenterBottom, while the AreaCounts initialisers put the top first, then the two bottoms, the
 * two sides and the centre. The later tests build on the slicing rules fixed by the earlier ones.
 */
#include "model/ColorResampling.h"
#include "support/NumberedColors.h"

#include <gtest/gtest.h>

#include <vector>

namespace kelto {
namespace {

using test::indexRange;
using test::indicesOf;
using test::numberedColors;
using Indices = std::vector<int>;

TEST(ColorResamplingTest, AreaColorToPixelColorList) {
    struct Case {
        int colors;
        int pixels;
        Indices expected;
    };
    // 30 pixels over 12 colours is 2.5, rounded up to 3 pixels a colour, so the first ten colours
    // already fill the list.
    Indices thirty;
    for (int i = 0; i < 10; ++i) {
        thirty.insert(thirty.end(), 3, i);
    }
    // Thinning uses a rounded stride: 12 to 5 is 2.4, so every second colour, and 5 to 2 is 2.5,
    // so a stride of 3 and positions 0 and 3. Stretching repeats each colour a rounded number of
    // times. When that leaves pixels over, the end colours fill them: 6 to 8 gives one each, with
    // one extra at the front and one at the back. No colours or no positive pixel count gives an
    // empty list.
    const Case cases[] = {
        {12, 5, {0, 2, 4, 6, 8}},
        {6, 4, {0, 2, 4, 5}},  // the stride runs past the end: the last entry repeats
        {6, 8, {0, 0, 1, 2, 3, 4, 5, 5}},
        {4, 10, {0, 0, 0, 1, 1, 1, 2, 2, 2, 3}},
        {12, 30, thirty},  // e rounded up: c10 and c11 never appear
        {5, 5, {0, 1, 2, 3, 4}},
        {5, 2, {0, 3}},
        {3, 4, {0, 1, 2, 2}},
        {2, 7, {0, 0, 0, 0, 1, 1, 1}},
        {1, 4, {0, 0, 0, 0}},
        {0, 5, {}},
        {5, 0, {}},
        {5, -2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.colors << " to " << c.pixels);
        EXPECT_EQ(indicesOf(areaColorToPixelColorList(numberedColors(c.colors), c.pixels)),
                  c.expected);
    }
}

TEST(ColorResamplingTest, AppendingResamplesAfterWhatIsThere) {
    ColorRgbList frame = numberedColors(2, 100);
    // The two colours already there, 100 and 101, stay in front and aren't resampled with the new
    // ones.
    appendAreaColorToPixelColorList(frame, numberedColors(6), 4);
    // An empty source appends nothing, even though four pixels are asked for.
    appendAreaColorToPixelColorList(frame, {}, 4);
    EXPECT_EQ(indicesOf(frame), (Indices{100, 101, 0, 2, 4, 5}));
}

TEST(ColorResamplingTest, SampleStripSliceNeverGrowsAndSkipsMissingEntries) {
    struct Case {
        int listSize;
        int start;
        int end;
        int count;
        Indices expected;
    };
    // A slice longer than count is cut into equal whole steps and the middle of each is taken: 12
    // to 4 is step 3 with the middle at 1, giving 1, 4, 7, 10. The step comes from the requested
    // range, not from what the list holds: 6 to 18 in a list of 10 has step 3 and positions 7, 10,
    // 13 and 16, of which only 7 exists.
    const Case cases[] = {
        {12, 0, 12, 4, {1, 4, 7, 10}},
        {12, 0, 12, 5, {1, 3, 5, 7, 9}},
        {4, 0, 4, 6, {0, 1, 2, 3}},    // a slice never grows
        {20, 5, 9, 4, {5, 6, 7, 8}},   // equal: taken whole
        {20, 4, 16, 3, {6, 10, 14}},   // step 4, middle at 2
        {10, 8, 14, 6, {8, 9}},        // past the end: shorter
        {10, 6, 18, 4, {7}},           // sampled positions past the end
        {10, -2, 4, 6, {0, 1, 2, 3}},  // before the start: skipped
        {12, 0, 12, 0, {}},
        {0, 0, 12, 4, {}},
        {12, 6, 6, 4, {}},
        {12, 8, 2, 4, {}},
        {12, 0, 12, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.listSize << " [" << c.start << ", " << c.end << ") to " << c.count);
        EXPECT_EQ(indicesOf(sampleStripSlice(numberedColors(c.listSize), c.start, c.end, c.count)),
                  c.expected);
    }
}

// Expected source positions per area, declared in strip order. Lists left out of an initialiser
// are empty, so {} expects no colours anywhere.
struct AreaIndices {
    Indices rightBottom;
    Indices right;
    Indices top;
    Indices left;
    Indices leftBottom;
    Indices exeCenterBottom;
};

void expectAreas(const AreaColorModel& model, const AreaIndices& expected) {
    EXPECT_EQ(indicesOf(model.rightBottomLightList), expected.rightBottom);
    EXPECT_EQ(indicesOf(model.rightLightList), expected.right);
    EXPECT_EQ(indicesOf(model.topLightList), expected.top);
    EXPECT_EQ(indicesOf(model.leftLightList), expected.left);
    EXPECT_EQ(indicesOf(model.leftBottomLightList), expected.leftBottom);
    EXPECT_EQ(indicesOf(model.exeCenterBottomLightList), expected.exeCenterBottom);
}

// The screen layout list: 33 colours in strip order.
const AreaCounts kScreenSpans{12, 4, 4, 6, 6, 1};
// Its slices: rightBottom 0..3, right 4..9, top 10..21, left 22..27,
// leftBottom 28..31, centre 32.
const AreaIndices kWholeSlices{indexRange(0, 4),  indexRange(4, 6),  indexRange(10, 12),
                               indexRange(22, 6), indexRange(28, 4), {32}};

TEST(ColorResamplingTest, SplitStripToAreaModelCutsConsecutiveSlicesInStripOrder) {
    const OutPutColorAreaModel full =
        splitStripToAreaModel(QStringLiteral("0-COM3-Kelto 3"), numberedColors(33), kScreenSpans);
    EXPECT_EQ(full.bindProductId, QStringLiteral("0-COM3-Kelto 3"));
    // The split fills in the id and the area lists only; mode, transition rate and white LED
    // settings are expected at these default values.
    EXPECT_EQ(full.modeKey, ModeKey::null);
    EXPECT_DOUBLE_EQ(full.colorTransitionRate, 0.65);
    EXPECT_EQ(full.whiteLedModel, WhiteLedModel());
    expectAreas(full, kWholeSlices);

    SCOPED_TRACE("a strip of 20: the top is cut short, the later areas are empty");
    // The right bottom and right slices use up 4 + 6 = 10 colours, which leaves 10 for a top span
    // of 12 and none for the areas after it.
    const OutPutColorAreaModel shortStrip =
        splitStripToAreaModel(QStringLiteral("x"), numberedColors(20), kScreenSpans);
    expectAreas(shortStrip, {indexRange(0, 4), indexRange(4, 6), indexRange(10, 10), {}, {}, {}});
}

TEST(ColorResamplingTest, SplitStripToProductAreaModelReducesToTheLedCounts) {
    struct Case {
        const char* name;
        int stripSize;
        AreaCounts ledCounts;
        AreaIndices expected;
    };
    // With fewer LEDs each area is sampled by itself: the top slice 10..21 for 5 LEDs has step 2
    // with the middle at 1, giving 11, 13, 15, 17, 19. Counts at or above the span keep the slice
    // as it is, and a count of zero empties the area.
    const Case cases[] = {
        // The linked group has 6 LEDs per bottom half but the spans are 4:
        // the slices are kept, never grown.
        {"linked group", 33, {12, 6, 6, 6, 6, 1}, kWholeSlices},
        {"more LEDs than the spans", 33, {40, 20, 20, 30, 30, 2}, kWholeSlices},
        {"fewer LEDs: middle entries of equal steps",
         33,
         {5, 2, 2, 3, 3, 0},
         {{1, 3}, {5, 7, 9}, {11, 13, 15, 17, 19}, {23, 25, 27}, {29, 31}, {}}},
        // The top slice holds 10 colours; it is sampled as the 10 it has.
        {"short strip",
         20,
         {5, 2, 2, 3, 3, 1},
         {{1, 3}, {5, 7, 9}, {11, 13, 15, 17, 19}, {}, {}, {}}},
        {"no LEDs (an identity not registered)", 33, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const OutPutColorAreaModel model = splitStripToProductAreaModel(
            QStringLiteral("id"), numberedColors(c.stripSize), kScreenSpans, c.ledCounts);
        EXPECT_EQ(model.bindProductId, QStringLiteral("id"));
        expectAreas(model, c.expected);
    }
}

TEST(ColorResamplingTest, AreaModelToStripColorListPadsTheModelInPlace) {
    const ColorRgbModel red(255, 0, 0);
    const ColorRgbModel blue = kDefaultColor;
    AreaColorModel model;
    model.topLightList = numberedColors(8);
    model.rightLightList = {red};
    // The centre count passed below is 0, so these two must not reach the strip.
    model.exeCenterBottomLightList = {red, red};

    // Cells of a 12/6/6/6/6/0 product: top 6, bottoms 2, sides 3, centre 0.
    const ColorRgbList strip = areaModelToStripColorList(model, {6, 2, 2, 3, 3, 0});

    // Built in strip order from the requested counts: 2 + 3 + 6 + 3 + 2 = 16 cells, with
    // kDefaultColor wherever the model has too few colours.
    ColorRgbList expected;
    expected.insert(expected.end(), 2, blue);            // rightBottom: padded
    expected.insert(expected.end(), {red, blue, blue});  // right: padded after its colour
    // Eight colours for 6 cells is a step of 1, so the first six are taken and the last two
    // dropped.
    const ColorRgbList top = numberedColors(6);          // 8 colours sampled to 6
    expected.insert(expected.end(), top.begin(), top.end());
    expected.insert(expected.end(), 3, blue);  // left
    expected.insert(expected.end(), 2, blue);  // leftBottom
    EXPECT_EQ(strip, expected);

    // The model keeps the colours it gained and the ones beyond the count.
    EXPECT_EQ(model.rightBottomLightList, ColorRgbList(2, blue));
    EXPECT_EQ(model.rightLightList, (ColorRgbList{red, blue, blue}));
    // Areas with too many colours are reduced in the returned strip only, whereas short ones are
    // also padded in the model.
    EXPECT_EQ(model.topLightList.size(), 8u);
    EXPECT_EQ(model.exeCenterBottomLightList.size(), 2u);

    // Every cell is its own colour: changing one changes no other.
    ColorRgbList cells = strip;
    withValue(cells[0], 0.0);
    EXPECT_EQ(cells[1], blue);
    EXPECT_EQ(model.rightBottomLightList[0], blue);
}

TEST(ColorResamplingTest, ProductColorListJoinsTheAreasInStripOrder) {
    AreaColorModel model;
    EXPECT_TRUE(model.getProductColorRgbList().empty());
    // Each area has its own range of ten and the lists are set out of strip order, so the joined
    // numbers show that the order comes from the function and not from the assignments.
    model.topLightList = numberedColors(3, 20);
    model.leftBottomLightList = numberedColors(1, 40);
    model.rightBottomLightList = numberedColors(2, 0);
    model.leftLightList = numberedColors(2, 30);
    model.rightLightList = numberedColors(2, 10);
    model.exeCenterBottomLightList = numberedColors(1, 50);
    EXPECT_EQ(indicesOf(model.getProductColorRgbList()),
              (Indices{0, 1, 10, 11, 20, 21, 22, 30, 31, 40, 50}));
}

TEST(ColorResamplingTest, OutPutCopyFromKeepsTheTarget) {
    AreaColorModel source;
    source.topLightList = numberedColors(3);
    source.whiteLedModel.whiteLedModeEnum = WhiteLedModeEnum::onlyWhite;
    source.whiteLedModel.warmWhiteLedValueList = {1, 2, 3, 4, 5};
    source.colorTransitionRate = 0.2;
    source.modeKey = ModeKey::color;

    OutPutColorAreaModel target(QStringLiteral("999999-linkName"));
    // The source has no left colours, so the comparison below also proves that copyFrom replaces
    // this list instead of keeping or merging it.
    target.leftLightList = numberedColors(4);
    target.copyFrom(source);
    EXPECT_EQ(target.bindProductId, QStringLiteral("999999-linkName"));
    // The cast limits the comparison to the AreaColorModel part, because bindProductId is the part
    // that must stay different.
    EXPECT_EQ(static_cast<const AreaColorModel&>(target), source);

    // A copy shares nothing with its source.
    OutPutColorAreaModel copy = target;
    withHue(copy.topLightList[0], 120.0);
    copy.whiteLedModel.warmWhiteLedValueList[0] = 99;
    EXPECT_EQ(target.topLightList, numberedColors(3));
    EXPECT_EQ(target.whiteLedModel.warmWhiteLedValueList[0], 1);
}

}  // namespace
}  // namespace kelto
