/*
 * Checks the geometry of the screen capture with plain function calls: the scale rate for a screen
 * size, the bars and grid of each layout, and the list of cell rectangles built from them and then
 * scaled. The list is flat, four ints per cell: left, top, right, bottom. First come 32 border
 * cells for each of the four layouts, then one centre-bottom cell per layout, 132 cells in all.
 * cellAt, borderIndex and centreIndex translate between that order and the expected values.
 */
#include "modes/ScreenCaptureLayout.h"

#include <gtest/gtest.h>

#include <array>

namespace kelto {
namespace {

using Cell = std::array<int, 4>;

// Cell 9 starts at int 36. Reading with at() makes a list that is too short throw instead of
// reading past its end.
Cell cellAt(const std::vector<int>& areas, int index) {
    const auto i = static_cast<std::size_t>(index) * 4;
    return {areas.at(i), areas.at(i + 1), areas.at(i + 2), areas.at(i + 3)};
}

// Capture-list index of a layout's border cell and of its centre-bottom cell.
int borderIndex(ScreenCaptureColorModeEmun layout, int cell) {
    // For movie_4_3, whose value is 3, border cell 5 is at 3 * 32 + 5 = 101.
    return static_cast<int>(layout) * kCaptureBorderCellCount + cell;
}
int centreIndex(ScreenCaptureColorModeEmun layout) {
    // The centre cells follow the border cells of all layouts, so multiGrid, with value 0, has its
    // centre at 4 * 32 = 128.
    return kCaptureLayoutCount * kCaptureBorderCellCount + static_cast<int>(layout);
}

// Near neighbours show where an exact size counts: 2560 x 1440 gives 0.1 but 2555 x 1440 gives
// 0.25, and 1366 x 768 gives 0.6 but 1360 x 768 gives 0.25.
TEST(ScreenCaptureLayoutTest, ScaleRateFollowsTheScreenSize) {
    struct Case {
        int width;
        int height;
        double rate;
    };
    const Case cases[] = {
        {1920, 1080, 0.1},
        {2560, 1440, 0.1},
        {2555, 1440, 0.25},
        {1366, 768, 0.6},
        {1280, 1024, 0.1},
        {1455, 900, 0.5},
        {1080, 1920, 0.1},
        {1200, 1920, 0.1},
        {1680, 1050, 0.3},
        {1400, 1050, 0.5},
        {1360, 768, 0.25},
        {800, 600, 0.3},
        {1760, 990, 0.4},
        {1600, 900, 0.2},
        {1856, 1392, 0.5},
        {1440, 900, 0.3},
        // The exact sizes match width by height only; a portrait screen wider than
        // 1080 counts as large.
        {768, 1366, 0.5},
        {1085, 1920, 0.25},
        {1075, 1920, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        EXPECT_DOUBLE_EQ(captureScaleRateFor(c.width, c.height), c.rate);
    }
}

TEST(ScreenCaptureLayoutTest, LayoutFramesPutTheBarsWhereTheAspectsDiffer) {
    using L = ScreenCaptureColorModeEmun;
    struct Case {
        int width;
        int height;
        L layout;
        CaptureLayoutFrame frame;
    };
    // A bar is half of what the content leaves free, cut to an int. For 21:9 on 1920 x 1080 the
    // content is 1920 * 9 / 21 = 822.9 high, so each bar is 128; 1080 / 128 is about 8, less the
    // two bars 6 rows. Thin bars stop at the upper limit of 8: 2560 / 20 = 128 still gives 8
    // columns. Columns differ from rows in rounding: 2560 / 560 = 4.57 gives 2, which fits a cut
    // to 4, not a rounding to 5.
    const Case cases[] = {
        {1920, 1080, L::multiGrid, {8, 8, 0, 0, 0, 0}},
        {1920, 1080, L::movie_16_9, {8, 8, 0, 0, 0, 0}},
        {1920, 1080, L::movie_21_9, {8, 6, 128, 128, 0, 0}},
        {1920, 1080, L::movie_4_3, {6, 8, 0, 0, 240, 240}},
        {2560, 1080, L::multiGrid, {8, 8, 0, 0, 0, 0}},
        {2560, 1080, L::movie_16_9, {6, 8, 0, 0, 320, 320}},
        {2560, 1080, L::movie_21_9, {8, 8, 0, 0, 20, 20}},
        {2560, 1080, L::movie_4_3, {2, 8, 0, 0, 560, 560}},
        // Portrait: the bars are so deep that the rows fall to the floor of 1.
        {1080, 1920, L::movie_16_9, {8, 1, 656, 656, 0, 0}},
        {1280, 1024, L::movie_4_3, {8, 8, 32, 32, 0, 0}},
        // Bars of 152: 1024 / 152 = 6.74 rounds to 7, so 5 rows (a cut
        // would give 4).
        {1280, 1024, L::movie_16_9, {8, 5, 152, 152, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.width << " x " << c.height << " layout " << static_cast<int>(c.layout));
        const CaptureLayoutFrame frame = computeLayoutFrame(c.layout, c.width, c.height);
        // Compared field by field, so that a failure names the value that is off.
        EXPECT_EQ(frame.columns, c.frame.columns);
        EXPECT_EQ(frame.rows, c.frame.rows);
        EXPECT_EQ(frame.topMargin, c.frame.topMargin);
        EXPECT_EQ(frame.bottomMargin, c.frame.bottomMargin);
        EXPECT_EQ(frame.leftMargin, c.frame.leftMargin);
        EXPECT_EQ(frame.rightMargin, c.frame.rightMargin);
    }
}

TEST(ScreenCaptureLayoutTest, CellsOfA1080pScreenInStripOrder) {
    using L = ScreenCaptureColorModeEmun;
    const std::vector<int> areas = buildCaptureAreaList(1920, 1080);
    ASSERT_EQ(areas.size(), static_cast<std::size_t>(kCaptureAreaIntCount));
    struct Case {
        int index;
        Cell cell;
    };
    // The strip has 4 + 6 + 12 + 6 + 4 = 32 cells. In multiGrid the bottom cells are 1920 / 8 =
    // 240 wide and 1080 / 8 = 135 high, the side cells 1080 / 6 = 180 high, the top cells 1920 /
    // 12 = 160 wide and the centre cell 1920 / 5 = 384 wide. Neighbours overlap in the corners, as
    // cells 3 and 4 do. With bars the same shares apply to the content: 21:9 leaves 824 rows, so a
    // side cell is 824 / 6 = 137.3 high and the top one ends at 265.
    const Case cases[] = {
        // multiGrid: rightBottom, right (bottom up), top (right to left),
        // left (top down), leftBottom, centre-bottom.
        {borderIndex(L::multiGrid, 0), {960, 945, 1200, 1080}},
        {borderIndex(L::multiGrid, 3), {1680, 945, 1920, 1080}},
        {borderIndex(L::multiGrid, 4), {1680, 900, 1920, 1080}},
        {borderIndex(L::multiGrid, 9), {1680, 0, 1920, 180}},
        {borderIndex(L::multiGrid, 10), {1760, 0, 1920, 135}},
        {borderIndex(L::multiGrid, 21), {0, 0, 160, 135}},
        {borderIndex(L::multiGrid, 22), {0, 0, 240, 180}},
        {borderIndex(L::multiGrid, 27), {0, 900, 240, 1080}},
        {borderIndex(L::multiGrid, 28), {0, 945, 240, 1080}},
        {borderIndex(L::multiGrid, 31), {720, 945, 960, 1080}},
        {centreIndex(L::multiGrid), {768, 945, 1152, 1080}},
        // movie_21_9: bars of 128 at the top and bottom, rows 6.
        {borderIndex(L::movie_21_9, 0), {960, 814, 1200, 952}},
        {borderIndex(L::movie_21_9, 4), {1680, 814, 1920, 952}},
        {borderIndex(L::movie_21_9, 9), {1680, 128, 1920, 265}},
        {borderIndex(L::movie_21_9, 10), {1760, 128, 1920, 265}},
        {centreIndex(L::movie_21_9), {768, 814, 1152, 952}},
        // movie_4_3: bars of 240 left and right, columns 6.
        {borderIndex(L::movie_4_3, 0), {960, 945, 1140, 1080}},
        {borderIndex(L::movie_4_3, 3), {1500, 945, 1680, 1080}},
        {borderIndex(L::movie_4_3, 4), {1440, 900, 1680, 1080}},
        {borderIndex(L::movie_4_3, 22), {240, 0, 480, 180}},
        {borderIndex(L::movie_4_3, 31), {780, 945, 960, 1080}},
        {centreIndex(L::movie_4_3), {816, 945, 1104, 1080}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cell " << c.index);
        EXPECT_EQ(cellAt(areas, c.index), c.cell);
    }
    // Stays in force to the end of the test, so it labels failures of the loop and of the centre
    // cell below it.
    SCOPED_TRACE("16:9 content fills a 16:9 screen: its cells are multiGrid's");
    for (int cell = 0; cell < kCaptureBorderCellCount; ++cell) {
        EXPECT_EQ(cellAt(areas, borderIndex(L::movie_16_9, cell)),
                  cellAt(areas, borderIndex(L::multiGrid, cell)));
    }
    EXPECT_EQ(cellAt(areas, centreIndex(L::movie_16_9)), cellAt(areas, centreIndex(L::multiGrid)));
}

TEST(ScreenCaptureLayoutTest, EveryCellLiesInsideItsLayoutsContentOnCommonScreens) {
    using L = ScreenCaptureColorModeEmun;
    // Includes the shapes that strain the grid: wide screens with side bars and a portrait one
    // where the bars leave a single row.
    const std::array<std::array<int, 2>, 8> sizes{{{1920, 1080},
                                                   {2560, 1080},
                                                   {3440, 1440},
                                                   {1366, 768},
                                                   {1280, 1024},
                                                   {1080, 1920},
                                                   {800, 600},
                                                   {3840, 2160}}};
    for (const auto& [width, height] : sizes) {
        const std::vector<int> areas = buildCaptureAreaList(width, height);
        ASSERT_EQ(areas.size(), static_cast<std::size_t>(kCaptureAreaIntCount));
        for (int index = 0; index < kCaptureCellCount; ++index) {
            // Reverses the index helpers: border cell 101 gives 101 / 32 = 3, centre cell 130
            // gives 130 - 128 = 2.
            const L layout =
                static_cast<L>(index < kCaptureLayoutCount * kCaptureBorderCellCount
                                   ? index / kCaptureBorderCellCount
                                   : index - kCaptureLayoutCount * kCaptureBorderCellCount);
            const CaptureLayoutFrame frame = computeLayoutFrame(layout, width, height);
            const Cell cell = cellAt(areas, index);
            SCOPED_TRACE(testing::Message() << width << " x " << height << " cell " << index);
            // Strictly less, since an empty rectangle would have no pixels to average.
            EXPECT_LT(cell[0], cell[2]);
            EXPECT_LT(cell[1], cell[3]);
            EXPECT_GE(cell[0], frame.leftMargin);
            EXPECT_GE(cell[1], frame.topMargin);
            EXPECT_LE(cell[2], width - frame.rightMargin);
            EXPECT_LE(cell[3], height - frame.bottomMargin);
        }
    }
}

TEST(ScreenCaptureLayoutTest, ScalingTruncatesEveryInt) {
    std::vector<int> areas = buildCaptureAreaList(1920, 1080);
    scaleCaptureAreaList(areas, 0.1);
    // The cell is 960, 945, 1200, 1080 before scaling. 945 * 0.1 = 94.5 becomes 94, where rounding
    // would give 95.
    EXPECT_EQ(cellAt(areas, 0), (Cell{96, 94, 120, 108}));
    std::vector<int> odd{1365, 767, 3, 0};
    scaleCaptureAreaList(odd, 0.6);
    // 767 * 0.6 = 460.2 becomes 460 and 3 * 0.6 = 1.8 becomes 1, so a small value can lose much of
    // its size.
    EXPECT_EQ(odd, (std::vector<int>{819, 460, 1, 0}));
}

}  // namespace
}  // namespace kelto
