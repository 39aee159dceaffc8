// The saved configurations' widgets offscreen: the sweep of an item's
// circle and the list following the component's items.
#include "pages/colour/ColorConfigListView.h"

#include "pages/colour/ColorPageHelper.h"
#include "support/ColorPageBench.h"
#include "support/TestContext.h"
#include "ui/Style.h"
#include "ui/base/LayoutScale.h"
#include "ui/widgets/AnimatedListView.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace kelto {
namespace {

// Drives the list and its items as real widgets without a running page. One test paints a single
// item into an image and compares colour channels at two points. The other two write a
// saved-configurations file, build the component over it, and repeat the two steps a page
// performs: the component builds its items, then the view's updateList brings the widgets in line
// with them. Selection lives in the component, so the tests read it there and check the view
// separately.
constexpr ColorRgbModel kRed{255, 0, 0};
constexpr ColorRgbModel kBlue{0, 0, 255};

// Only topLightList holds a cell. The name goes into the JSON unescaped, so it must contain no
// quote or backslash.
QByteArray entry(int id, const char* name) {
    return QByteArray(R"({"id":)") + QByteArray::number(id) + R"(,"name":")" + name +
           R"(","rightBottomLightList":[],"rightLightList":[],"topLightList":[{"r":1,"g":0,"b":0}],)"
           R"("leftLightList":[],"leftBottomLightList":[],"exeCenterBottomLightList":[],)"
           R"("colorOneProductModelList":[],"subdeviceConfigFileModelList":[]})";
}

class ColorConfigListViewTest : public ::testing::Test {
protected:
    // env is a member, so it is already constructed when this body runs, and the metrics are set
    // before a test creates its item.
    ColorConfigListViewTest() {
        layoutScaling(ThreadContext::current()).setScreenMetrics({1920, 1080, 1.0});
    }
    test::TestContext env;
};

// The sweep runs clockwise from the bottom: a quarter round (the left of
// the circle) is still mostly the first colour, three quarters (the right)
// mostly the last. Qt's own direction would give the reverse.
TEST_F(ColorConfigListViewTest, TheSweepRunsClockwiseFromTheBottom) {
    ColorConfigItemView item(UiContext(env.context()), {QStringLiteral("Two"), {kRed, kBlue}, 0},
                             {}, {});
    item.resize(item.size());
    QImage picture(item.size(), QImage::Format_ARGB32);
    // A new QImage is uninitialised. Black has equal channels, so a sample that missed the painted
    // circle would fail both strict comparisons.
    picture.fill(Qt::black);
    item.render(&picture);
    const QRectF circle = item.circleRect();
    // An eighth of the width is a quarter of the radius, which puts both samples inside the edge.
    const double inset = circle.width() / 8;
    const QColor left =
        picture.pixelColor(QPointF(circle.left() + inset, circle.center().y()).toPoint());
    const QColor right =
        picture.pixelColor(QPointF(circle.right() - inset, circle.center().y()).toPoint());
    EXPECT_GT(left.red(), left.blue()) << "left " << left.name().toStdString();
    EXPECT_GT(right.blue(), right.red()) << "right " << right.name().toStdString();
}

TEST(ColorConfigListWidgetTest, TheListFollowsTheItemsAndATapSelectsOne) {
    test::ColorPageBench bench;
    layoutScaling(ThreadContext::current()).setScreenMetrics({1920, 1080, 1.0});
    bench.env.writeUserFile(
        QStringLiteral("colorConfig.json"),
        R"({"colors":[)" + entry(1, "A") + "," + entry(2, "B") + "," + entry(3, "C") + "]}");
    ColorPageHelper helper(bench.env.context(), bench.colorModeController());
    ColorConfigComponent& configs = helper.colorConfigComponent;
    ColorConfigListView view(UiContext(bench.env.context()), configs);
    configs.buildConfigItems();
    view.updateList();
    ASSERT_EQ(view.list()->items().size(), 3u);
    EXPECT_EQ(view.list()->shownCount(), 3);
    // Kept to compare identity after the rebuild: equal contents in a new widget would not pass.
    const QWidget* first = view.list()->items()[0];

    // A tap selects; the rebuild that follows keeps the widgets and only
    // changes the borders.
    auto* third = static_cast<ColorConfigItemView*>(view.list()->items()[2].data());
    QTest::mouseClick(third, Qt::LeftButton, {}, third->circleRect().center().toPoint());
    // The index is the position in the list, not the id: the third entry has id 3 and index 2.
    EXPECT_EQ(configs.selectedIndex, 2);
    configs.buildConfigItems();
    view.updateList();
    EXPECT_EQ(view.list()->items()[0].data(), first);
    EXPECT_EQ(third->item().borderColor, style::kSelectedRing);
}

TEST(ColorConfigListWidgetTest, AnAddedEntryBeyondTheFourShownIsScrolledIntoView) {
    test::ColorPageBench bench;
    layoutScaling(ThreadContext::current()).setScreenMetrics({1920, 1080, 1.0});
    bench.env.writeUserFile(QStringLiteral("colorConfig.json"),
                            R"({"colors":[)" + entry(1, "A") + "," + entry(2, "B") + "," +
                                entry(3, "C") + "," + entry(4, "D") + "]}");
    ColorPageHelper helper(bench.env.context(), bench.colorModeController());
    ColorConfigComponent& configs = helper.colorConfigComponent;
    ColorConfigListView view(UiContext(bench.env.context()), configs);
    std::function<bool()> confirm;
    ColorConfigComponent::PageHooks hooks;
    hooks.reloadAllItems = [&view] { view.requestReload(); };
    // Keeps the callback instead of opening a dialog, so the test itself decides when the name is
    // confirmed.
    hooks.openNameDialog = [&confirm](std::function<bool()> onConfirm) {
        confirm = std::move(onConfirm);
    };
    configs.setPageHooks(std::move(hooks));
    configs.buildConfigItems();
    view.updateList();
    // The visibility check below needs a laid-out viewport, so the view gets its preferred size
    // and is shown first.
    view.resize(view.sizeHint());
    view.show();
    QCoreApplication::processEvents();

    configs.addNewColorConfig();
    ASSERT_TRUE(confirm);
    ASSERT_TRUE(confirm());
    view.updateList();  // the page's rebuild
    QCoreApplication::processEvents();

    ASSERT_EQ(configs.selectedIndex, 4);
    ASSERT_EQ(view.list()->items().size(), 5u);
    const QWidget* added = view.list()->items()[4];
    QWidget* viewport = view.list()->viewport();
    // Mapped into the viewport, the position includes the scroll offset.
    const QRect shownAt(added->mapTo(viewport, QPoint(0, 0)), added->size());
    // A one-pixel column tests the vertical extent alone. In a viewport 400 high, an 80-high entry
    // passes at top 320 (bottom 399) and fails at 321.
    EXPECT_TRUE(viewport->rect().contains(QRect(0, shownAt.top(), 1, shownAt.height())))
        << "the new entry at " << shownAt.top() << ".." << shownAt.bottom() << " of "
        << viewport->height();
}

}  // namespace
}  // namespace kelto
