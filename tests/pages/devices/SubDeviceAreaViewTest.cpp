#include "pages/devices/SubDeviceAreaView.h"

#include "pages/devices/SubDeviceAreas.h"
#include "support/AreaPageBench.h"
#include "ui/Style.h"
#include "ui/base/BaseAlertDialog.h"
#include "ui/base/DialogManager.h"
#include "ui/widgets/DialogButton.h"

#include <QLabel>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kelto {
namespace {

using Geometry = SubDeviceAreaGeometry;

TEST(SubDeviceAreaGeometryTest, AreasSitAroundTheMonitorAsDesigned) {
    const Geometry design{1, 1};
    // Design units of the 870 x 830 board: the top areas share the width with
    // four gaps of 52.5, the sides sit 15 in, B1 and B2 flank the foot's
    // centre line 20 away, their bottoms 326 above the board's.
    const struct {
        int area;
        QRectF rect;
    } expected[] = {
        {0, {455, 424, 220, 80}}, {1, {775, 150, 80, 220}}, {2, {597.5, 15, 220, 80}},
        {3, {325, 15, 220, 80}},  {4, {52.5, 15, 220, 80}}, {5, {15, 150, 80, 220}},
        {6, {195, 424, 220, 80}},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.area);
        EXPECT_EQ(design.areaRect(e.area), e.rect);
    }
    EXPECT_DOUBLE_EQ(870 - design.areaRect(2).right(), 52.5);
    EXPECT_DOUBLE_EQ(870 - design.areaRect(3).right(), 325);
    EXPECT_DOUBLE_EQ(870 - design.areaRect(4).right(), 597.5);
    EXPECT_EQ(design.bucketRect(), QRectF(0, 620, 750, 210));

    // Widths follow the window's width scale and heights its height scale;
    // the boxes' short sides are widths too.
    const Geometry window{0.5, 2};
    EXPECT_EQ(window.areaRect(3), QRectF(162.5, 30, 110, 40));
    EXPECT_EQ(window.areaRect(1), QRectF(387.5, 300, 40, 110));
    EXPECT_EQ(window.areaRect(0).bottom(), 1660 - 652);
}

TEST(SubDeviceAreaGeometryTest, ADropIsRefusedOnItsOwnAreaAndOnAFullOne) {
    const struct {
        int source;
        int target;
        std::size_t inTarget;
        AreaDropOutcome outcome;
    } cases[] = {
        {255, 3, 0, AreaDropOutcome::accept}, {5, 5, 1, AreaDropOutcome::none},
        {5, 2, 2, AreaDropOutcome::accept},   {5, 2, 3, AreaDropOutcome::limit},
        {2, 2, 3, AreaDropOutcome::none},     {-1, 0, 0, AreaDropOutcome::accept},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decideAreaDrop(c.source, c.target, c.inTarget), c.outcome)
            << c.source << " -> " << c.target << " holding " << c.inTarget;
    }
}

class SubDeviceAreaViewTest : public ::testing::Test {
protected:
    SubDeviceAreaViewTest() {
        manager = bench.addManager({});
        view = new SubDeviceAreaView(UiContext(bench.env.context()), &bench.window);
    }

    std::shared_ptr<SubDeviceModel> lamp(int index, int area, int macEnd = 0) {
        auto subDevice = std::make_shared<SubDeviceModel>();
        subDevice->pid = 14;
        subDevice->deviceIndex = index;
        subDevice->areaIndex = area;
        subDevice->mac = {1, 2, 3, 4, 5, macEnd == 0 ? index : macEnd};
        subDevice->wirelessManager = manager;
        return subDevice;
    }

    // The board as the page builds it, recording its callbacks.
    void show(const SubDeviceModelList& list,
              AreaColorModel colors = identificationAreaModel(QStringLiteral("x"))) {
        SubDeviceAreaView::Inputs inputs;
        inputs.subDeviceAreaModelList = list;
        inputs.areaColorModel = std::move(colors);
        inputs.onDragStarted = [this](const auto& s) { calls.push_back("start " + index(s)); };
        inputs.onDragEnd = [this](const auto& s) { calls.push_back("end " + index(s)); };
        inputs.onAccept = [this](const auto& s, int area) {
            calls.push_back("accept " + index(s) + " on " + std::to_string(area));
        };
        view->setInputs(std::move(inputs));
    }
    static std::string index(const std::shared_ptr<SubDeviceModel>& s) {
        return std::to_string(s->deviceIndex);
    }
    std::vector<SubDeviceAreaView::DraggableDevice> iconsIn(int area) const {
        std::vector<SubDeviceAreaView::DraggableDevice> found;
        for (const auto& device : view->draggableDevices()) {
            if (device.areaIndex == area) {
                found.push_back(device);
            }
        }
        return found;
    }
    // A drop as the window system delivers it: the drag enters the board,
    // moves to the point and is let go there.
    bool dropAt(const std::shared_ptr<SubDeviceModel>& subDevice, const QPointF& point) {
        std::unique_ptr<QMimeData> mime(SubDeviceAreaView::mimeDataFor(*subDevice));
        QDragEnterEvent enter(point.toPoint(), Qt::MoveAction, mime.get(), Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(view, &enter);
        QDragMoveEvent move(point.toPoint(), Qt::MoveAction, mime.get(), Qt::LeftButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(view, &move);
        if (!move.isAccepted()) {
            return false;  // the window system would not offer the drop
        }
        QDropEvent drop(point, Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &drop);
        return drop.isAccepted();
    }

    test::AreaPageBench bench;
    std::shared_ptr<ProductWirelessManagerModel> manager;
    SubDeviceAreaView* view = nullptr;
    std::vector<std::string> calls;
};

TEST_F(SubDeviceAreaViewTest, AreasAreDrawnInTheirColoursAndWhiteWithoutOne) {
    AreaColorModel colors = identificationAreaModel(QStringLiteral("x"));
    colors.topLightList = {{255, 255, 76}, {256 + 40, 137, 57}};  // two entries; 296 draws as 40
    colors.leftLightList.clear();
    show({}, colors);
    const QImage shot = view->grab().toImage();
    const auto colorNear = [&](int area) {
        // Inside the box's bottom-right corner, clear of the label and icons.
        const QRectF box = view->geometry().areaRect(area);
        return QColor(shot.pixel(qRound(box.right() - 8), qRound(box.bottom() - 8)));
    };
    EXPECT_EQ(colorNear(4), QColor(255, 255, 255)) << "T3 has no entry";
    EXPECT_EQ(colorNear(3), QColor(40, 137, 57));
    EXPECT_EQ(colorNear(2), QColor(255, 255, 76));
    EXPECT_EQ(colorNear(5), QColor(255, 255, 255)) << "L1 has none either";
    EXPECT_EQ(colorNear(6), QColor(0, 0, 232));
}

// The window that carries a drag picture fills its transparent pixels white
// on a desktop without a compositor: the picture has none, its backing is the
// page's colour.
TEST_F(SubDeviceAreaViewTest, TheDraggedPictureIsOpaqueOnThePagesColour) {
    const auto waiting = lamp(4, 255);
    const double side = Geometry::kBucketIcon * view->geometry().w;
    const QImage picture = view->dragPixmap(*waiting, side).toImage();
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), (QSizeF(side, side) * view->devicePixelRatioF()).toSize());
    int transparent = 0;
    int picturePixels = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            transparent += pixel.alpha() < 255 ? 1 : 0;
            picturePixels += pixel != style::color(style::kPanel) ? 1 : 0;
        }
    }
    EXPECT_EQ(transparent, 0);
    EXPECT_GT(picturePixels, 0) << "the lamp's picture is on it";
    EXPECT_EQ(picture.pixelColor(0, 0), style::color(style::kPanel));
}

TEST_F(SubDeviceAreaViewTest, TheBucketShowsARepeatedSubDeviceOnceAndAnAreaEveryTime) {
    const auto waiting = lamp(4, 255);
    const auto twin = lamp(4, 255);  // another object, the same device
    const auto other = lamp(4, 255, 99);
    const auto placed = lamp(1, 2);
    show({waiting, twin, other, placed, placed});
    const auto bucket = iconsIn(255);
    ASSERT_EQ(bucket.size(), 2u);
    EXPECT_EQ(bucket[0].subDevice, waiting);
    EXPECT_EQ(bucket[1].subDevice, other) << "another MAC is another device";
    EXPECT_DOUBLE_EQ(bucket[1].rect.left() - bucket[0].rect.right(),
                     Geometry::kBucketIconGap * view->geometry().w);
    EXPECT_EQ(iconsIn(2).size(), 2u);
    EXPECT_EQ(view->areaDevices().at(255).size(), 3u);

    // A sub-device whose area is neither 0..6 nor 255 is not drawn.
    show({lamp(7, 7)});
    EXPECT_TRUE(view->draggableDevices().empty());
}

TEST_F(SubDeviceAreaViewTest, AFullAreaMakesRoomForItsLabelAndRefusesAFourth) {
    const auto fourth = lamp(3, 255);
    show({lamp(0, 3), lamp(1, 3), lamp(2, 3), fourth});
    const double w = view->geometry().w;
    const auto icons = iconsIn(3);
    ASSERT_EQ(icons.size(), 3u);
    const QRectF box = view->geometry().areaRect(3);
    EXPECT_NEAR(icons[0].rect.left() - box.left(), (10 + 32 + 3) * w, 1e-9);
    EXPECT_NEAR(box.right() - icons[2].rect.right(), (10 + 3) * w, 1e-9);

    view->beginDrag(fourth);
    EXPECT_TRUE(dropAt(fourth, box.center()));
    view->endDrag(fourth);
    bench.advance(DialogManager::kShowDelayMs);
    EXPECT_EQ(calls, (std::vector<std::string>{"start 3", "end 3"})) << "no move";
    const auto keys = dialogManager(ThreadContext::current()).openDialogs();
    ASSERT_EQ(keys.size(), 1u);
    auto* card = qobject_cast<BaseAlertDialog*>(
        dialogManager(ThreadContext::current()).routeOf(keys[0])->dialog());
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->titleLabel()->text(),
              QStringLiteral("Cannot be set, the number is limited in each area:3"));
    const auto buttons = card->findChildren<DialogButton*>();
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0]->text(), QStringLiteral("Cancel"));
    buttons[0]->click();
    EXPECT_EQ(bench.openDialogs(), 0u);
}

TEST_F(SubDeviceAreaViewTest, MovesBetweenAreasAreReportedAndOthersOnlyEndTheDrag) {
    const auto inLeft = lamp(0, 5);
    const auto waiting = lamp(1, 255);
    show({inLeft, waiting});
    const Geometry& g = view->geometry();

    // Back onto its own area: only the drag's two calls.
    view->beginDrag(inLeft);
    EXPECT_EQ(view->dragSourceArea(), 5);
    dropAt(inLeft, g.areaRect(5).center());
    view->endDrag(inLeft);
    // Next to the areas: the drop is not taken.
    view->beginDrag(waiting);
    EXPECT_EQ(view->dragSourceArea(), 255);
    EXPECT_FALSE(dropAt(waiting, QPointF(g.viewWidth() / 2, g.areaRect(3).bottom() + 40)));
    view->endDrag(waiting);
    // From the bucket onto T2, and from L1 onto B1.
    view->beginDrag(waiting);
    EXPECT_TRUE(dropAt(waiting, g.areaRect(3).center()));
    view->endDrag(waiting);
    EXPECT_EQ(view->areaDevices().at(3), SubDeviceModelList{waiting});
    EXPECT_TRUE(view->areaDevices().at(255).empty());
    view->beginDrag(inLeft);
    dropAt(inLeft, g.areaRect(6).center());
    view->endDrag(inLeft);
    EXPECT_TRUE(view->areaDevices().at(5).empty());

    EXPECT_EQ(calls, (std::vector<std::string>{"start 0", "end 0", "start 1", "end 1", "start 1",
                                               "accept 1 on 3", "end 1", "start 0", "accept 0 on 6",
                                               "end 0"}));
    EXPECT_EQ(bench.openDialogs(), 0u);
}

// By keyboard: the arrows choose a lamp round the monitor from the left
// (L1 before T1) and then the bucket, Enter takes it, the arrows carry it
// L1, T3, T2 and on (wrapping), Enter drops it; Escape puts it back, and
// a drop on its own area is no move.
TEST_F(SubDeviceAreaViewTest, TheKeyboardChoosesTakesCarriesAndDropsALamp) {
    const auto inT1 = lamp(0, 2);
    const auto inL1 = lamp(1, 5);
    const auto waiting = lamp(2, 255);
    show({inT1, inL1, waiting});
    bench.window.show();
    view->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(view->focusPolicy(), Qt::StrongFocus);
    const auto keys = [this](std::initializer_list<Qt::Key> list) {
        for (const Qt::Key key : list) {
            QTest::keyClick(view, key);
        }
    };

    keys({Qt::Key_Right, Qt::Key_Return, Qt::Key_Escape});  // L1's lamp taken and put back
    keys({Qt::Key_Right, Qt::Key_Return, Qt::Key_Return});  // T1's lamp dropped where it was
    // Left back to L1's lamp and on, round to the bucket's, which goes from
    // L1 by T3 onto T2.
    keys(
        {Qt::Key_Left, Qt::Key_Left, Qt::Key_Return, Qt::Key_Right, Qt::Key_Right, Qt::Key_Return});
    EXPECT_EQ(calls, (std::vector<std::string>{"start 1", "end 1", "start 0", "end 0", "start 2",
                                               "accept 2 on 3", "end 2"}));
    EXPECT_EQ(view->areaDevices().at(3), SubDeviceModelList{waiting});
    EXPECT_EQ(bench.openDialogs(), 0u);
}

}  // namespace
}  // namespace kelto
