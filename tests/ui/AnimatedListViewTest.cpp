/*
 * Checks the animated list view at two levels. Tables of cases first drive the free functions that
 * divide items into rows and place an item at a moment of its entry. Real widgets are then
 * resized, shown and read back through the geometry of their named children, so the same numbers
 * turn up as pixels. The fixture sets the screen metrics before any view is built, and running
 * animations are brought to their end by a helper before final positions are compared.
 */
#include "ui/base/LayoutScale.h"
#include "ui/widgets/AnimatedListView.h"

#include "support/TestContext.h"
#include "ui/support/Animations.h"

#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace kelto {
namespace {

// Names count from item0 again on every call, and the layout tests look items up by those names.
// The fixed size keeps the expected coordinates plain arithmetic. The widgets start without a
// parent, and the tests never delete them after handing them to a view.
std::vector<QWidget*> boxes(int count, QSize size = {100, 40}) {
    std::vector<QWidget*> out;
    for (int i = 0; i < count; ++i) {
        auto* box = new QWidget;
        box->setObjectName(QStringLiteral("item%1").arg(i));
        box->setFixedSize(size);
        out.push_back(box);
    }
    return out;
}

TEST(AnimatedListViewTest, GridRowsHoldFullRowsAndTheRest) {
    struct Case {
        // last is the remainder after the full rows: 7 items by 3 leave 1, while 6 by 3 leave 0
        // because the final row is full.
        int count, cross;
        int rows, last;
        std::vector<int> lastRow;
    };
    const std::vector<Case> cases{
        {7, 3, 3, 1, {6}},          {6, 3, 2, 0, {3, 4, 5}},
        {0, 3, 0, 0, {}},           {12, 5, 3, 2, {10, 11}},
        {4, 4, 1, 0, {0, 1, 2, 3}}, {3, 0, 3, 0, {2}},  // fewer than one per row counts as one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " by " << c.cross);
        const GridShape shape = gridShape(c.count, c.cross);
        EXPECT_EQ(shape.rows, c.rows);
        EXPECT_EQ(shape.last, c.last);
        // With no items the row asked for is -1, which must give an empty list, just as a row past
        // the end does below.
        EXPECT_EQ(gridRowItems(c.rows - 1, c.count, c.cross), c.lastRow);
    }
    EXPECT_EQ(gridRowItems(0, 7, 3), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(gridRowItems(3, 7, 3).empty());
}

TEST(AnimatedListViewTest, EntryOffsetsGrowDownTheListAndSettleAtZero) {
    struct Case {
        int index;
        double t;
        ListViewAnimationEnum kind;
        bool isAnimation;
        double offset;
    };
    // At t = 0 the offset starts at 0.5 and grows by 0.3 per item, so item 3 stands at 0.5 + 3 *
    // 0.3 = 1.4. Kind none or a false isAnimation gives 0 even at the start.
    const Case cases[] = {
        {0, 0, ListViewAnimationEnum::rightToCenter, true, 0.5},
        {3, 0, ListViewAnimationEnum::rightToCenter, true, 1.4},
        {3, 1, ListViewAnimationEnum::rightToCenter, true, 0.0},
        {3, 0, ListViewAnimationEnum::none, true, 0.0},
        {3, 0, ListViewAnimationEnum::rightToCenter, false, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "item " << c.index << " at " << c.t);
        EXPECT_NEAR(entryPose(c.index, c.t, false, c.kind, c.isAnimation).offset, c.offset, 1e-9);
    }
    // Fast out: most of the way after half the time.
    EXPECT_LT(entryPose(0, 0.5, true, ListViewAnimationEnum::rightToCenter, true).offset, 0.15);
    // The third argument turns fading on: opacity then follows t linearly, though the offset is
    // eased. Without it the item is opaque throughout.
    EXPECT_DOUBLE_EQ(entryPose(0, 0.25, true, ListViewAnimationEnum::rightToCenter, true).opacity,
                     0.25);
    EXPECT_DOUBLE_EQ(entryPose(0, 0.25, false, ListViewAnimationEnum::rightToCenter, true).opacity,
                     1.0);
}

class AnimatedListWidgetTest : public ::testing::Test {
protected:
    AnimatedListWidgetTest() {
        layoutScaling(ThreadContext::current()).setScreenMetrics({1920, 1080, 1.0});
    }
    test::TestContext env;
};

TEST_F(AnimatedListWidgetTest, AGridLaysOutItsRowsWithGapsOnlyBetween) {
    // The first gap, 20, lies between rows and the second, 10, between columns: item 2 starts at 2
    // * (100 + 10) = 220 and item 3 at 40 + 20 = 60.
    AnimatedListView grid(boxes(7), ListViewAnimationEnum::none, 20, 10,
                          {.isGrid = true, .crossAxisCount = 3});
    grid.resize(400, 300);
    grid.show();
    const QWidget* content = grid.widget();
    const auto at = [&](int i) {
        return content->findChild<QWidget*>(QStringLiteral("item%1").arg(i))->geometry();
    };
    const int left = (400 - 320) / 2;  // three items and two gaps, centred
    EXPECT_EQ(at(0).topLeft(), QPoint(left, 0));
    EXPECT_EQ(at(2).topLeft(), QPoint(left + 220, 0));
    EXPECT_EQ(at(3).topLeft(), QPoint(left, 60));
    EXPECT_EQ(at(6).topLeft(), QPoint(left, 120));
    EXPECT_EQ(content->height(), 160);  // no gap after the last row

    grid.removeItemAt(0);  // removal is for lists
    EXPECT_EQ(grid.items().size(), 7u);
}

TEST_F(AnimatedListWidgetTest, ItemsStandAtTheirStartOffsetsUntilTheEntryAnimationRuns) {
    AnimatedListView list(boxes(4), ListViewAnimationEnum::rightToCenter, 0, 0,
                          {.itemSpacing = 10});
    list.resize(300, 400);
    list.show();
    const QWidget* content = list.widget();
    const auto at = [&](int i) {
        return content->findChild<QWidget*>(QStringLiteral("item%1").arg(i))->geometry();
    };
    // Offsets are shares of the item's width: 0.5 and 1.4 of 100 pixels, added to the centred
    // position (300 - 100) / 2 = 100.
    EXPECT_EQ(at(0).topLeft(), QPoint(100 + 50, 0));
    EXPECT_EQ(at(3).topLeft(), QPoint(100 + 140, 150));
    list.startAnimation();
    EXPECT_TRUE(list.isEntryRunning());
    // Starting must not make the items jump: the run begins from the same offsets they were
    // waiting at.
    EXPECT_EQ(at(3).topLeft(), QPoint(100 + 140, 150));
    test::finishAnimations(list);
    EXPECT_FALSE(list.isEntryRunning());
    EXPECT_EQ(at(3).topLeft(), QPoint(100, 150));
    EXPECT_EQ(at(0).topLeft(), QPoint(100, 0));
}

TEST_F(AnimatedListWidgetTest, RemovalTakesOneItemOutAndAReloadShowsTheOwnersItems) {
    AnimatedListView list(boxes(3), ListViewAnimationEnum::none, 0, 0);
    list.resize(300, 400);
    list.show();
    // Indexes just outside both ends are ignored.
    list.removeItemAt(3);
    list.removeItemAt(-1);
    EXPECT_EQ(list.items().size(), 3u);
    EXPECT_EQ(list.shownCount(), 3);

    // The item leaves items() and the shown count at once, but the content stays 3 * 40 = 120 high
    // until the animation has finished.
    list.removeItemAt(1);
    EXPECT_EQ(list.items().size(), 2u);
    EXPECT_EQ(list.shownCount(), 2);
    EXPECT_EQ(list.items()[1]->objectName(), QStringLiteral("item2"));
    // The removed item's place is held until its shrink ends.
    EXPECT_EQ(list.widget()->height(), 120);
    test::finishAnimations(list);
    EXPECT_EQ(list.widget()->height(), 80);

    // New items show in a list only after the reload.
    list.setItems(boxes(4));
    EXPECT_EQ(list.shownCount(), 2);
    list.reloadAllItems();
    EXPECT_EQ(list.shownCount(), 4);
    list.setItems({});
    list.reloadAllItems();
    EXPECT_EQ(list.shownCount(), 0);
}

}  // namespace
}  // namespace kelto
