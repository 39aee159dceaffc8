/*
 * Drives the sub-device area page as a whole, on a bench whose clock is moved by hand and whose
 * sent commands are recorded. One manager with two placed lamps and one waiting lamp goes through
 * the first refresh, a drag, a drop and two button taps. The rows, the board, the commands and the
 * open dialogs are compared along the way, so a break in the wiring between them shows here.
 */
#include "pages/devices/SubDeviceAreaPage.h"

#include "pages/devices/SubDeviceAreaView.h"
#include "support/AreaPageBench.h"
#include "ui/widgets/RoundTextButton.h"

#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

namespace kelto {
namespace {

TEST(SubDeviceAreaPageTest, ThePageShowsItsStateAndForwardsTapsAndMoves) {
    test::AreaPageBench bench;
    const auto manager = bench.addManager({{14, 0, 2, {1, 2, 3, 4, 5, 6}},
                                           {15, 1, 255, {1, 2, 3, 4, 5, 7}, false},
                                           {16, 2, 5, {1, 2, 3, 4, 5, 8}}});
    bench.select(manager);
    auto* page = BasePage::create<SubDeviceAreaPage>(&bench.window);
    page->setGeometry(bench.window.rect());
    // The clock does not run by itself: it has to be moved on by the refresh delay before runDue
    // finds the refresh due.
    bench.advance(SubDeviceAreaPageState::kFirstRefreshDelayMs);
    bench.env.scheduler().runDue();

    // The placed lamps are rows, in list order; the waiting one is in the bucket.
    const auto rows = page->rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->row().subDevice->deviceIndex, 0);
    EXPECT_EQ(rows[1]->row().subDevice->deviceIndex, 2);
    EXPECT_EQ(
        rows[0]->parentWidget()->parentWidget(),
        page->findChild<QScrollArea*>(QStringLiteral("SubDeviceAreaPage-infoview"))->viewport());
    EXPECT_EQ(page->areaView()->areaDevices().at(255).size(), 1u);
    EXPECT_EQ(page->areaView()->areaDevices().at(5).size(), 1u);

    // Dragging a lamp lights its row; dropping it sends the change.
    SubDeviceAreaView& board = *page->areaView();
    const auto lamp = board.areaDevices().at(5).front();
    board.beginDrag(lamp);
    bench.env.scheduler().runDue();
    EXPECT_FALSE(page->rows()[0]->row().isDragged);
    EXPECT_TRUE(page->rows()[1]->row().isDragged);
    // The drop comes before the end of the drag, the order in which a real drag delivers the two.
    board.dropOnArea(lamp, 6);
    board.endDrag(lamp);
    bench.env.scheduler().runDue();
    EXPECT_FALSE(page->rows()[1]->row().isDragged);
    EXPECT_EQ(bench.commandsOf(ExtraSendCommandEnum::wirelessManagerChangeAreaIndex).size(), 1u);
    EXPECT_EQ(page->areaView()->areaDevices().at(6), SubDeviceModelList{lamp});
    bench.advance(100);
    EXPECT_EQ(bench.openDialogs(), 1u) << "the loading ring over the page's window";

    // Both buttons carry the same object name, so they are told apart by their order among the
    // page's children, which the two label checks pin down.
    const auto buttons = page->findChildren<RoundTextButton*>(QStringLiteral("buildBtnView1"));
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0]->label(), QStringLiteral("Scan"));
    EXPECT_EQ(buttons[1]->label(), QStringLiteral("All Unbind"));
    EXPECT_LT(buttons[0]->geometry().right(), buttons[1]->geometry().left());
    QTest::mouseClick(buttons[0], Qt::LeftButton);
    QTest::mouseClick(buttons[1], Qt::LeftButton);
    EXPECT_EQ(bench.commandsOf(ExtraSendCommandEnum::wirelessManagerScan).size(), 1u);
    EXPECT_EQ(bench.commandsOf(ExtraSendCommandEnum::wirelessManagerUnBindAll).size(), 1u);
    delete page;
}

}  // namespace
}  // namespace kelto
