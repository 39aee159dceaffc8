// The LED outline: where each cell lies, which global index it stands for,
// the outline's size, and what the painted widget shows and reports.
#include "pages/colour/ColorLightGeometry.h"
#include "pages/colour/ColorLightView.h"

#include "support/TestContext.h"
#include "ui/base/LayoutScale.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace kelto {
namespace {

// Width and height scales that differ, so a size scaled the wrong way shows.
constexpr double kW = 0.5;
// A length put through the wrong scale comes out four times too big or too small: 82 is 41 under
// kW and 164 under kH, so no expectation below can pass by chance.
constexpr double kH = 2.0;

ColorLightMetrics metrics() {
    return ColorLightMetrics::scaled(kW, kH);
}

// The arguments stand in strip order, the order in which the global indexes run: the first
// argument's cells start at index 0 and the centre cell takes the last index. Swapping two
// arguments shifts the indexes of all the sides between them.
AreaCounts counts(int rb, int r, int t, int l, int lb, int c) {
    AreaCounts a;
    a.rightBottom = rb;
    a.right = r;
    a.top = t;
    a.left = l;
    a.leftBottom = lb;
    a.exeCenterBottom = c;
    return a;
}

// The pointers lead into outline.items, so they hold only while that outline lives unchanged.
// Callers therefore keep the outline in a named variable and never pass a temporary whose items
// they still want to read.
std::vector<const LedSegmentItem*> itemsOf(const LedOutline& outline, LightArea side) {
    std::vector<const LedSegmentItem*> items;
    for (const LedSegmentItem& item : outline.items) {
        if (item.side == side) {
            items.push_back(&item);
        }
    }
    return items;
}

// The global indexes of a side as they read along the screen: left to right
// for a row, top to bottom for a column.
std::vector<int> shownOrder(const LedOutline& outline, LightArea side, bool isColumn) {
    std::vector<const LedSegmentItem*> items = itemsOf(outline, side);
    // Sorting by the box's place makes the result independent of the order in which the layout
    // stored its items: a cell with the right index in the wrong place is caught, an unusual
    // storing order is not an error.
    std::sort(items.begin(), items.end(), [isColumn](const auto* a, const auto* b) {
        return isColumn ? a->box.top() < b->box.top() : a->box.left() < b->box.left();
    });
    std::vector<int> order;
    for (const auto* item : items) {
        order.push_back(item->globalIndex);
    }
    return order;
}

// The strip runs counter-clockwise from the middle of the bottom edge: right bottom outwards, up
// the right column, leftwards over the top, down the left column and back inwards. Each case lays
// out the whole strip and reads one side back in screen order, so a side that starts at a wrong
// index or runs the wrong way gives a different list.
TEST(ColorLightGeometryTest, EachSideReadsAlongTheScreenInItsOwnDirection) {
    // rb 2, r 3, t 6, l 3, lb 2, c 1: indexes 0-1, 2-4, 5-10, 11-13, 14-15, 16.
    const AreaCounts full = counts(2, 3, 6, 3, 2, 1);
    struct Case {
        const char* name;
        bool reverseBottoms;
        LightArea side;
        bool isColumn;
        std::vector<int> order;
    };
    // Traced for the right column: it starts after the 2 right-bottom cells, so its indexes are 2
    // to 4, and as it climbs, 4 is topmost. The left column starts at 2 + 3 + 6 = 11 and descends.
    // Reversing the bottoms swaps places within each bottom row only; the row keeps the same
    // indexes.
    const std::vector<Case> cases = {
        // The top row starts at its last cell: rb + r + t - 1 on the left.
        {"top", false, LightArea::top, false, {10, 9, 8, 7, 6, 5}},
        // The right column's topmost bar is the right side's last cell.
        {"right", false, LightArea::right, true, {4, 3, 2}},
        // The left column's topmost bar is the left side's first cell.
        {"left", false, LightArea::left, true, {11, 12, 13}},
        {"left bottom", false, LightArea::leftBottom, false, {14, 15}},
        {"right bottom", false, LightArea::rightBottom, false, {0, 1}},
        {"left bottom reversed", true, LightArea::leftBottom, false, {15, 14}},
        {"right bottom reversed", true, LightArea::rightBottom, false, {1, 0}},
        {"centre", false, LightArea::exeCenterBottom, false, {16}},
    };
    for (const Case& c : cases) {
        const LedOutline outline = layOutColorLightView(full, false, c.reverseBottoms, metrics());
        EXPECT_EQ(shownOrder(outline, c.side, c.isColumn), c.order) << c.name;
    }
}

TEST(ColorLightGeometryTest, TheSidesSitWhereTheMonitorsEdgesAre) {
    const ColorLightMetrics m = metrics();
    const LedOutline outline = layOutColorLightView(counts(2, 3, 6, 3, 2, 1), false, false, m);
    const QRectF view(QPointF(0, 0), outline.size);
    // The smallest rectangle round a side's boxes. Uniting with a null QRectF gives the other
    // rectangle, so the empty start adds no corner at 0, 0. A side without cells would stay null
    // and pass the checks against 0, which is why the counts here give every side a cell.
    const auto bounds = [&](LightArea side) {
        QRectF box;
        for (const auto* item : itemsOf(outline, side)) {
            box = box.united(item->box);
        }
        return box;
    };
    EXPECT_DOUBLE_EQ(bounds(LightArea::top).top(), 0);
    EXPECT_DOUBLE_EQ(bounds(LightArea::left).left(), 0);
    EXPECT_DOUBLE_EQ(bounds(LightArea::right).right(), view.right());
    // The two bottom rows are pulled in from the view's edges by the same inset, one from the left
    // and one from the right, while the columns touch the edges themselves.
    EXPECT_DOUBLE_EQ(bounds(LightArea::leftBottom).left(), m.sideInset);
    EXPECT_DOUBLE_EQ(bounds(LightArea::rightBottom).right(), view.right() - m.sideInset);
    EXPECT_GT(bounds(LightArea::left).top(), bounds(LightArea::top).bottom());
    EXPECT_GT(bounds(LightArea::leftBottom).top(), bounds(LightArea::left).bottom());

    // The round cell lies centred on the bottom edge.
    const auto centre = itemsOf(outline, LightArea::exeCenterBottom);
    // Stops the test here if the cell is missing, as centre[0] below would read past an empty
    // vector.
    ASSERT_EQ(centre.size(), 1u);
    EXPECT_TRUE(centre[0]->isCircle);
    EXPECT_DOUBLE_EQ(centre[0]->bar.width(), m.circle);
    EXPECT_DOUBLE_EQ(centre[0]->box.bottom(), view.bottom());
    // Centred means that half of the width left over by the circle lies on its left.
    EXPECT_DOUBLE_EQ(centre[0]->box.left(), (view.width() - m.circle) / 2);
    // The marks sit outside the outline: above the top row, left of the
    // left column, right of the right column, below the bottom rows.
    for (const LedSegmentItem& item : outline.items) {
        // The default branch takes both bottom rows and the round cell, whose marks lie below
        // their bars.
        switch (item.side) {
            case LightArea::top:
                EXPECT_LT(item.mark.bottom(), item.bar.top());
                break;
            case LightArea::left:
                EXPECT_LT(item.mark.right(), item.bar.left());
                break;
            case LightArea::right:
                EXPECT_GT(item.mark.left(), item.bar.right());
                break;
            default:
                EXPECT_GT(item.mark.top(), item.bar.bottom());
        }
    }
    // No product without a centre cell shows a circle.
    const LedOutline plain = layOutColorLightView(counts(2, 3, 6, 3, 2, 0), false, false, m);
    EXPECT_TRUE(std::none_of(plain.items.begin(), plain.items.end(),
                             [](const LedSegmentItem& i) { return i.isCircle; }));
}

TEST(ColorLightGeometryTest, TheViewsSizeFollowsItsCells) {
    const ColorLightMetrics m = metrics();
    // With the scales above, inset is 16, item 41, spacer 30 and thickness 70. Spacer and
    // thickness follow the height scale even where they add to a width, and a plain side bar's
    // length follows the width scale even though it adds to the height.
    const double inset = (20 + 12) * kW;
    const double item = 82 * kW;
    const double spacer = 15 * kH;
    const double thickness = 35 * kH;
    struct Case {
        const char* name;
        AreaCounts cells;
        bool isNeedLongItem2;
        double width;
        double height;
    };
    // Width follows the longer of the top row and the two bottoms together: 6 cells give 32 + 246
    // + 150 = 428, while 2 + 2 bottom cells beat a top of 3 and give 32 + 164 + 90 = 286. Height
    // follows the longer column: 3 cells give 172 + 213 + 60 = 445, and 922 with long items of
    // 200. Without any row, two columns are held apart by a fixed gap; a single column needs none
    // and gives 32 + 70 = 102.
    const std::vector<Case> cases = {
        {"top widest", counts(2, 3, 6, 3, 2, 1), false, 2 * inset + 6 * item + 5 * spacer,
         2 * (inset + thickness) + 3 * (spacer + item) + 2 * spacer},
        {"bottoms widest", counts(2, 1, 3, 2, 2, 0), false, 2 * inset + 4 * item + 3 * spacer,
         2 * (inset + thickness) + 2 * (spacer + item) + 2 * spacer},
        {"sides only", counts(0, 3, 0, 3, 0, 0), false, 2 * inset + 2 * thickness + 190 * kW,
         2 * (inset + thickness) + 3 * (spacer + item) + 2 * spacer},
        {"sides only, long items", counts(0, 3, 0, 3, 0, 0), true,
         2 * inset + 2 * thickness + 190 * kW,
         2 * (inset + thickness) + 3 * (spacer + 100 * kH) + 2 * spacer},
        {"one side", counts(0, 2, 0, 0, 0, 0), false, 2 * inset + thickness,
         2 * (inset + thickness) + 2 * (spacer + item) + 2 * spacer},
    };
    for (const Case& c : cases) {
        const QSizeF size = colorLightViewSize(c.cells, c.isNeedLongItem2, m);
        EXPECT_DOUBLE_EQ(size.width(), c.width) << c.name;
        EXPECT_DOUBLE_EQ(size.height(), c.height) << c.name;
        // The size can be asked for without a layout, so both ways must agree, or the cells would
        // not fill the widget that was sized for them.
        EXPECT_EQ(layOutColorLightView(c.cells, c.isNeedLongItem2, false, m).size, size) << c.name;
    }
}

TEST(ColorLightGeometryTest, LongItemsLengthenOnlyTheSideBars) {
    const ColorLightMetrics m = metrics();
    const LedOutline outline = layOutColorLightView(counts(2, 3, 6, 3, 2, 0), true, false, m);
    for (const LedSegmentItem& item : outline.items) {
        const bool isSide = item.side == LightArea::left || item.side == LightArea::right;
        if (isSide) {
            // The long item is 200 tall instead of 41, but keeps the thickness of 70.
            EXPECT_DOUBLE_EQ(item.bar.height(), 100 * kH);
            EXPECT_DOUBLE_EQ(item.bar.width(), 35 * kH);
        } else {
            EXPECT_DOUBLE_EQ(item.bar.width(), 82 * kW);
            EXPECT_DOUBLE_EQ(item.bar.height(), 35 * kH);
        }
    }
    // A row given long items keeps the plain width.
    ColorLightItemGroupInput row{LightArea::top, false, 3, 0, false, false, true, false};
    // Three cells have two spacers between them: 3 * 41 + 2 * 30 = 183.
    EXPECT_DOUBLE_EQ(layOutColorLightItemGroup(row, m).size.width(), 3 * 82 * kW + 2 * 15 * kH);
}

TEST(ColorLightGeometryTest, AFlatListIsCutIntoSidesInStripOrder) {
    const AreaCounts cells = counts(1, 2, 2, 1, 1, 1);
    const std::vector<int> flat = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};  // two past the total
    // The cells add up to 8, so each side takes its count in turn and the values 8 and 9 end up in
    // no side.
    const auto sides = getAllList(flat, -1, cells);
    EXPECT_EQ(sides.at(LightArea::rightBottom), (std::vector<int>{0}));
    EXPECT_EQ(sides.at(LightArea::right), (std::vector<int>{1, 2}));
    EXPECT_EQ(sides.at(LightArea::top), (std::vector<int>{3, 4}));
    EXPECT_EQ(sides.at(LightArea::left), (std::vector<int>{5}));
    EXPECT_EQ(sides.at(LightArea::leftBottom), (std::vector<int>{6}));
    EXPECT_EQ(sides.at(LightArea::exeCenterBottom), (std::vector<int>{7}));
    // A short list: the rest take the fallback.
    const auto shortSides = getAllList(std::vector<int>{0, 1, 2, 3}, -1, cells);
    // The list runs out inside the top row: 3 is its last value, and the cell after it takes -1.
    // Sides beyond the end still get their full length, so a caller can index them by cell count.
    EXPECT_EQ(shortSides.at(LightArea::top), (std::vector<int>{3, -1}));
    EXPECT_EQ(shortSides.at(LightArea::exeCenterBottom), (std::vector<int>{-1}));
}

class ColorLightViewTest : public ::testing::Test {
protected:
    ColorLightViewTest() {
        // Fixed screen metrics keep the view's scale the same on every machine. The env member is
        // built before this body runs, so the context is already there when the scaling is looked
        // up.
        layoutScaling(ThreadContext::current()).setScreenMetrics({1920, 1080, 1.0});
    }
    test::TestContext env;
};

TEST_F(ColorLightViewTest, MissingCellsShowBlueAndUnselected) {
    ColorLightView view{UiContext(env.context())};
    const ColorRgbModel red{255, 0, 0};
    // Six cells, but only two colours and one selection flag: the two lists may be shorter than
    // the strip and also differ in length, so cell 1 has a colour and no flag.
    view.setOutline(counts(1, 1, 2, 1, 1, 0), {red, red}, {true}, false, false);
    EXPECT_EQ(view.shownColour(0), red);
    EXPECT_TRUE(view.isShownSelected(0));
    EXPECT_EQ(view.shownColour(1), red);
    EXPECT_FALSE(view.isShownSelected(1));
    for (int index = 2; index < 6; ++index) {
        EXPECT_EQ(view.shownColour(index), (ColorRgbModel{0, 0, 255})) << index;
        EXPECT_FALSE(view.isShownSelected(index)) << index;
    }
}

TEST_F(ColorLightViewTest, ATapReportsTheCellAndItsFlippedState) {
    ColorLightView view{UiContext(env.context())};
    const AreaCounts cells = counts(2, 3, 6, 3, 2, 1);
    // One flag for each of the 2 + 3 + 6 + 3 + 2 + 1 = 17 cells. Only cell 10, the left end of the
    // top row, starts selected, so its tap must report false and the others true.
    std::vector<bool> selected(17, false);
    selected[10] = true;
    view.setOutline(cells, {}, selected, false, false);
    std::vector<std::pair<int, bool>> taps;
    view.setOnClick([&](int index, bool isSelect) { taps.emplace_back(index, isSelect); });
    view.show();
    // Finds the cell by its index in the outline the view itself holds, so the tap follows the
    // real layout and needs no fixed pixel positions.
    const auto tapAt = [&](int globalIndex) {
        for (const LedSegmentItem& item : view.outline().items) {
            if (item.globalIndex == globalIndex) {
                // On the mark rather than the bar: the whole item is the tap area.
                QTest::mouseClick(&view, Qt::LeftButton, {}, item.mark.center().toPoint());
                return;
            }
        }
        // Without this, an index the layout lacks would pass as a tap that merely reported
        // nothing.
        ADD_FAILURE() << "no cell " << globalIndex;
    };
    tapAt(10);
    tapAt(3);
    tapAt(16);
    EXPECT_EQ(taps, (std::vector<std::pair<int, bool>>{{10, false}, {3, true}, {16, true}}));
    // Between the cells nothing is reported.
    const QRectF first = view.outline().items[0].box;
    QTest::mouseClick(&view, Qt::LeftButton, {},
                      QPointF(first.right() + 1, first.center().y()).toPoint());
    // The count is still that of the three taps above.
    EXPECT_EQ(taps.size(), 3u);
}

}  // namespace
}  // namespace kelto
