/*
 * Pins how colour lists are stretched, cut into parts, resampled and reduced to one dominant
 * colour per group. Many inputs are numbered colours, whose red channel is their position, so an
 * expected list of ints says which source colour landed where. The tests go from the plain list
 * functions up to those that look up an area index in an AreaColorModel, and the later results
 * follow from the earlier rules. Empty lists, zero counts and unknown indices have fixed answers
 * too: an empty list, or black where a single colour is returned.
 */
#include "model/WirelessColorLists.h"
#include "support/NumberedColors.h"

#include <gtest/gtest.h>

#include <vector>

namespace kelto {
namespace {

using test::indexRange;
using test::indicesOf;
using test::numberedAreas;
using test::numberedColors;
using Indices = std::vector<int>;

// Red and green score alike (saturation 1, value 1), so position decides between them. Black
// scores 0 outside the centre and is also the answer where there is no colour.
const ColorRgbModel kRed(255, 0, 0);
const ColorRgbModel kGreen(0, 255, 0);
const ColorRgbModel kBlack(0, 0, 0);

TEST(WirelessColorListsTest, StretchColorList) {
    struct Case {
        int colors;
        int count;
        Indices expected;
    };
    // A colour is repeated count / colors times and the remainder goes to the edges, the end
    // first. With 2 over 3 the share is 0, so colour 1 drops out.
    const Case cases[] = {
        {3, 8, {0, 0, 0, 1, 1, 2, 2, 2}},  // q 2, rem 2: one extra first, one extra last
        {3, 7, {0, 0, 1, 1, 2, 2, 2}},     // rem 1 goes to the end
        {3, 3, {0, 1, 2}},
        {3, 2, {0, 2}},  // fewer than the colours: only the edge extras
        {1, 4, {0, 0, 0, 0}},
        {0, 4, {}},
        {3, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.colors << " to " << c.count);
        EXPECT_EQ(indicesOf(stretchColorList(numberedColors(c.colors), c.count)), c.expected);
    }
}

// A colour scores its saturation plus 1.2 times its value, and the centre gets 1.5 on top. Grey
// (100, 100, 100) has saturation 0 and value 0.39, so its 0.47 loses to a black centre.
TEST(WirelessColorListsTest, PickDominantColorScoresSaturationValueAndTheCentre) {
    const ColorRgbModel dimRed(128, 0, 0);
    const ColorRgbModel grey(100, 100, 100);
    struct Case {
        const char* name;
        ColorRgbList group;
        ColorRgbModel expected;
    };
    // The four-colour case tells the two middles apart: with index 4 / 2 = 2 as centre, (0, 0, 40)
    // gets 1 + 0.19 + 1.5 = 2.69 and wins; with index 1 as centre, a black would win by 1.5
    // against 1.19.
    const Case cases[] = {
        {"a full red first beats a black centre (2.2 against 1.5)", {kRed, kBlack, kBlack}, kRed},
        {"a dim red still beats it (1 + 1.2 x 0.5 against 1.5)", {dimRed, kBlack, kBlack}, dimRed},
        {"a grey loses to the centre bonus", {grey, kBlack, kBlack}, kBlack},
        {"equal outer scores: the first one stays", {kRed, kBlack, kGreen}, kRed},
        {"all alike: the centre wins", {kRed, kGreen, kRed}, kGreen},
        {"even group: the centre is the upper middle",
         {kBlack, kBlack, ColorRgbModel(0, 0, 40), kBlack},
         ColorRgbModel(0, 0, 40)},
        {"a group of one", {grey}, grey},
        {"an empty group is black", {}, kBlack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pickDominantColor(c.group), c.expected);
    }
}

TEST(WirelessColorListsTest, GroupDominantColors) {
    // Equal saturation and value everywhere: the centre of each group wins.
    ColorRgbList vivid;
    // Hues 0 to 240 in steps of 20 keep the 13 colours distinct, so an expected entry can't be
    // mistaken for another.
    for (int i = 0; i < 13; ++i) {
        vivid.push_back(colorRgbFromHsv(i * 20.0, 1.0, 1.0));
    }
    const ColorRgbList twelve(vivid.begin(), vivid.begin() + 12);
    // 12 / 3 makes groups of 4, whose centre is index 2, so the picks are 0 + 2, 4 + 2 and 8 + 2.
    // 13 / 3 is still 4.
    EXPECT_EQ(groupDominantColors(twelve, 3), (ColorRgbList{vivid[2], vivid[6], vivid[10]}));
    EXPECT_EQ(groupDominantColors(vivid, 3), (ColorRgbList{vivid[2], vivid[6], vivid[10]}))
        << "the 13th colour is not looked at";
    EXPECT_EQ(groupDominantColors(twelve, 1), ColorRgbList{vivid[6]});

    EXPECT_EQ(indicesOf(groupDominantColors(numberedColors(2), 3)), (Indices{0, 1, 1}))
        << "shorter than the groups: stretched";
    EXPECT_TRUE(groupDominantColors({}, 3).empty());
    EXPECT_TRUE(groupDominantColors(twelve, 0).empty());
}

// A part is size / parts colours long, rounded down: part 1 of 12 is 4 to 7, and part 2 of 13
// still ends at 11. A list shorter than the number of parts comes back whole.
TEST(WirelessColorListsTest, TakeAreaPart) {
    EXPECT_EQ(indicesOf(takeAreaPart(1, numberedColors(12), 3)), (Indices{4, 5, 6, 7}));
    EXPECT_EQ(indicesOf(takeAreaPart(2, numberedColors(13), 3)), (Indices{8, 9, 10, 11}));
    EXPECT_EQ(indicesOf(takeAreaPart(2, numberedColors(2), 3)), (Indices{0, 1}));
    EXPECT_TRUE(takeAreaPart(3, numberedColors(12), 3).empty());
    EXPECT_TRUE(takeAreaPart(-1, numberedColors(12), 3).empty());
}

TEST(WirelessColorListsTest, AreaIndexTable) {
    struct Case {
        int areaIndex;
        int topSize;
        bool reversed;
        Indices expected;
    };
    // Indices 2 to 4 are the thirds of the top list, the others up to 7 a whole list of their own.
    const Case cases[] = {
        {0, 12, false, indexRange(100, 12)},
        {1, 12, false, {120, 121}},
        {2, 12, false, {0, 1, 2, 3}},
        {3, 12, false, {4, 5, 6, 7}},
        {4, 12, false, {8, 9, 10, 11}},
        {4, 13, false, {8, 9, 10, 11}},
        {5, 12, false, {140, 141, 142, 143}},
        {5, 12, true, {143, 142, 141, 140}},
        {6, 12, false, {160, 161}},
        {7, 12, false, {180}},
        // Two top colours: the first two thirds take both, the last none.
        {2, 2, false, {0, 1}},
        {3, 2, false, {0, 1}},
        {4, 2, false, {}},
        {8, 12, false, {}},
        {-1, 12, false, {}},
        {kUnplacedAreaIndex, 12, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "index " << c.areaIndex << ", top " << c.topSize);
        EXPECT_EQ(indicesOf(areaIndexColors(c.areaIndex, numberedAreas(c.topSize), c.reversed)),
                  c.expected);
    }
}

TEST(WirelessColorListsTest, ResampleAreaColors) {
    const AreaColorModel model = numberedAreas(12);
    // Real positions 0, 2.4, 4.8, 7.2, 9.6 round to 0, 2, 5, 7, 10.
    EXPECT_EQ(indicesOf(resampleAreaColors(0, model, false, 5)),
              (Indices{100, 102, 105, 107, 110}));
    EXPECT_EQ(indicesOf(resampleAreaColors(4, model, false, 8)),
              (Indices{8, 8, 9, 9, 10, 10, 11, 11}));
    EXPECT_EQ(indicesOf(resampleAreaColors(5, model, true, 6)),
              (Indices{143, 143, 142, 141, 140, 140}));
    // Fewer colours than the area has are taken in steps of 4 / 2 = 2 through the reversed list,
    // positions 0 and 2. stretchColorList would have kept the two ends, 143 and 140.
    EXPECT_EQ(indicesOf(resampleAreaColors(5, model, true, 2)), (Indices{143, 141}));
    EXPECT_TRUE(resampleAreaColors(kUnplacedAreaIndex, model, false, 5).empty());
    EXPECT_TRUE(resampleAreaColors(0, model, false, 0).empty());
}

TEST(WirelessColorListsTest, PickAreaColorIsBlackWhereThereIsNone) {
    const DominantAreaColors colors = dominantAreaColors(numberedAreas(12));
    ASSERT_EQ(colors.top.size(), 3u);
    // Area indices 2 to 4 map to the three top groups, hence entry 3 - 2 = 1.
    EXPECT_EQ(pickAreaColor(3, colors), colors.top[1]);
    EXPECT_EQ(pickAreaColor(7, colors), ColorRgbModel(180, 0, 0));
    EXPECT_EQ(pickAreaColor(kUnplacedAreaIndex, colors), kBlack);
    EXPECT_EQ(pickAreaColor(-3, colors), kBlack);

    const DominantAreaColors none = dominantAreaColors(AreaColorModel());
    for (int index = 0; index <= 7; ++index) {
        EXPECT_EQ(pickAreaColor(index, none), kBlack) << index;
    }
}

}  // namespace
}  // namespace kelto
