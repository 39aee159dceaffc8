// The colour tab's widgets offscreen on virtual time: the tab host with its
// parent page, a tile tap that opens a child page, the hue rings.
#include "core/ProductCatalogue.h"
#include "core/config/ConfigReadWrite.h"
#include "core/config/DeviceConfigStores.h"
#include "pages/colour/ColorPage.h"
#include "pages/colour/ColorPageNavigation.h"
#include "pages/colour/HsvColorPanel.h"
#include "support/ColorPageBench.h"
#include "ui/Style.h"
#include "ui/base/LayoutScale.h"
#include "ui/base/RouteStack.h"
#include "ui/widgets/MySlider.h"
#include "ui/widgets/ProductCard.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace kelto {
namespace {

using test::ColorPageBench;
using enum DeviceLightModelSendType;

// Drives the colour tab in an offscreen window, with no real waiting. A test adds and selects its
// products on the bench, calls openTab() to build the host page, clicks widgets that shown() finds
// by object name, and calls advance() so the click takes effect before it checks anything. What it
// then reads comes from the page state, the messages the bench recorded or the stored settings.
class ColorPagesUiTest : public ::testing::Test {
protected:
    ColorPagesUiTest() {
        // Members are built before the constructor body runs, so the bench already exists here.
        // The fixed screen of 1920 by 1080 keeps the layout the same on every machine.
        layoutScaling(ThreadContext::current()).setScreenMetrics({1920, 1080, 1.0});
    }

    // Products must be selected, and linked where the test wants that, before this call, because
    // the page is built here from what the bench then holds.
    void openTab() {
        // The window size is computed before scaleWidth() and scaleHeight() are used, so that they
        // work from the fixed screen metrics.
        layoutScaling(ThreadContext::current()).computeWindowSize();
        window.resize(qRound(scaleWidth(1600)), qRound(scaleHeight(1080)));
        host = BasePage::create<ColorPageNavigation>(&window);
        host->setGeometry(window.rect());
        window.show();
        host->onPageShow();
        advance(300);
    }
    // An event handler can queue scheduler work and that work can post new events, so one pass is
    // not enough. The fixed three rounds also end when something keeps rescheduling itself; a
    // longer chain needs another call.
    void settle() {
        for (int round = 0; round < 3; ++round) {
            QCoreApplication::processEvents();
            bench.env.scheduler().runDue();
        }
    }
    // Settles first so that work a click has just queued is on the scheduler before the clock
    // moves, and again afterwards to finish what the elapsed time released.
    void advance(int ms) {
        settle();
        bench.env.scheduler().advance(ms);
        settle();
    }
    // Several pages can hold widgets of the same name, so the first one that would be visible
    // within the window wins. It gives null when none matches by name, type and visibility, and
    // callers assert on that before clicking.
    template <class T = QWidget>
    T* shown(const QString& name) const {
        for (T* widget : window.findChildren<T*>(name)) {
            if (widget->isVisibleTo(&window)) {
                return widget;
            }
        }
        return nullptr;
    }
    // Gives null when the page on top is not a ColorPage. Needs openTab() first, since host is
    // null until then.
    ColorPage* currentPage() const {
        return dynamic_cast<ColorPage*>(host->navigator()->currentPage());
    }

    ColorPageBench bench;
    // Declared after the bench and so destroyed before it: the child widgets go while the bench
    // they work on still exists.
    QWidget window;
    ColorPageNavigation* host = nullptr;
};

TEST_F(ColorPagesUiTest, ASubDevicesTileOpensItsPageWhereAHueColoursOnlyThatLamp) {
    // Two lamps of type 16, with 3 and 2 LEDs. The different counts show in the message where one
    // lamp ends and the next begins.
    const auto manager = bench.addManager({{16, 3, 0}, {16, 2, 4}});
    bench.select(manager);
    openTab();
    ASSERT_NE(shown(QStringLiteral("ColorPage-buildView-isOnlyWirelessList")), nullptr);
    auto* tile = shown<ProductCard>(QStringLiteral("ColorPage-productCard-1"));
    ASSERT_NE(tile, nullptr);
    QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());
    advance(300);
    // Two routes: the parent page stays underneath while the child is on top.
    ASSERT_EQ(host->navigator()->routeCount(), 2);
    ColorPage* child = currentPage();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->objectName(), QStringLiteral("ColorPage-children"));
    ASSERT_NE(child->state().shownWirelessModel(), nullptr);
    EXPECT_EQ(child->state().shownWirelessModel()->subDeviceModel, manager->wirelessDeviceList[1]);

    // Drops whatever was sent while the pages opened, so that the messages below come from the hue
    // tap.
    bench.clearMessages();
    HueButton* red = child->hsvPanel()->hueButtons()[0];
    QTest::mouseClick(red, Qt::LeftButton, {}, red->rect().center());
    advance(10);
    const auto sent = bench.messages(WIRELESS);
    ASSERT_FALSE(sent.empty());
    // The first lamp's 3 LEDs, then the second's 2: only the second turns red.
    const ColorRgbList& leds = sent.back().exColorRgbList;
    // 3 + 2 LEDs: the message carries the whole strip although one lamp was edited, so the second
    // lamp starts at index 3.
    ASSERT_EQ(leds.size(), 5u);
    EXPECT_NE(leds[0], (ColorRgbModel{255, 0, 0}));
    EXPECT_EQ(leds[3], (ColorRgbModel{255, 0, 0}));
    EXPECT_EQ(leds[4], (ColorRgbModel{255, 0, 0}));

    // Back: the parent's own model of that lamp takes the child's colours.
    child->popPage();
    advance(10);
    ASSERT_EQ(host->navigator()->routeCount(), 1);
    // Read after the pop, when currentPage() is the parent again, so this is the parent's list and
    // not the child's model.
    const auto& parentList =
        currentPage()->state().helper().wirelessColorComponent.wirelessColorModelList;
    ASSERT_EQ(parentList.size(), 2u);
    EXPECT_EQ(parentList[1]->colorRgbList, ColorRgbList(2, ColorRgbModel{255, 0, 0}));
}

// Linked, two bars and two lamps of one model each: the second of each
// carries its number on its tile; the lamps' stored names stay.
TEST_F(ColorPagesUiTest, TheLinkedTabNumbersTheSecondProductOrLampOfAModel) {
    bench.addWired();
    bench.addWired();
    const auto manager = bench.addManager({{16, 3, 0}, {16, 2, 4}});
    bench.select(manager);
    bench.enterLinkage();
    openTab();
    std::vector<QString> names;
    // Cards 0 and 1 are the bars, 2 and 3 the manager's lamps, which follow the wired products in
    // the row.
    for (int i = 0; i < 4; ++i) {
        auto* card = shown<ProductCard>(QStringLiteral("ColorPage-productCard-%1").arg(i));
        ASSERT_NE(card, nullptr) << i;
        names.push_back(card->options().name);
    }
    const QString bar = getProductName(0);
    const QString lamp = getProductName(16);
    EXPECT_EQ(names, (std::vector<QString>{bar, bar + QStringLiteral(" (2)"), lamp,
                                           lamp + QStringLiteral(" (2)")}));
    // The number belongs to the tile alone: the second lamp's stored name is still the plain
    // product name, without " (2)".
    EXPECT_EQ(bench.env.context().service<SubdeviceConfigFileProxy>().getSubdeviceNickName(
                  *manager->wirelessDeviceList[1]),
              lamp);
}

TEST_F(ColorPagesUiTest, AfterSelectAllAndAHueTheSlidersShowTheCellsOwnLevels) {
    bench.select(bench.addWired());
    openTab();
    ColorPage* page = currentPage();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->state().view(), ColorPageState::View::oneKelto);
    // Cells at saturation 0.5 and brightness 0.6, the picker at full.
    ColorRgbList& cells = page->state().helper().keltoColorComponent.keltoColorModel.colorRgbList;
    // Writes straight into the page's model, past the tap handlers, and keeps the number of cells.
    cells.assign(cells.size(), colorRgbFromHsv(0, 0.5, 0.6));
    HsvColorComponent& hsv = page->state().helper().hsvColorComponent;
    // The picker is set away from the cells on purpose: a slider that showed the picker's value
    // would stand at 1, not near 0.5 or 0.6.
    hsv.sat = 1;
    hsv.brightness = 1;
    auto* selectAll = shown(QStringLiteral("ColorPage-_buildColorView-ElevatedButton"));
    ASSERT_NE(selectAll, nullptr);
    // Everything is selected before the hue is tapped, so the hue goes to all the cells and the
    // first one can stand for them.
    QTest::mouseClick(selectAll, Qt::LeftButton, {}, selectAll->rect().center());
    advance(10);
    HueButton* green = page->hsvPanel()->hueButtons()[3];
    ASSERT_EQ(green->hue(), 120.0);
    QTest::mouseClick(green, Qt::LeftButton, {}, green->rect().center());
    advance(10);

    // The tolerances below allow for rounding in the red, green and blue values. With whole
    // channels, brightness 0.6 is 153 and the low channel 76 or 77, which reads back as a
    // saturation of about 0.503 or 0.497.
    const HsvColor cell = colorRgbToHsv(cells.front());
    EXPECT_NEAR(cell.hue, 120, 1) << "the cells took the hue";
    EXPECT_NEAR(cell.saturation, 0.5, 0.01) << "and kept their saturation";
    // Compared with the level read back from the cell rather than with 0.5, so the match can be
    // almost exact.
    EXPECT_NEAR(page->hsvPanel()->satSlider()->value(), cell.saturation, 1e-9);
    EXPECT_NEAR(page->hsvPanel()->brightnessSlider()->value(), cell.value, 1e-9);
}

TEST_F(ColorPagesUiTest, TheRingMarksTheStoredHueOnlyWhenAButtonHasIt) {
    struct Case {
        double stored;
        double ringed;  // -1: none
    };
    // A stored 20 snaps to 0 and 245 to 240, and both have a button. 359 snaps to 360, which no
    // button carries, so no ring shows.
    const Case cases[] = {{30, 30}, {359, -1}, {20, 0}, {245, 240}};
    bench.select(bench.addWired());
    for (const Case& c : cases) {
        // Stored before the page is created, because the picker takes its hue from the
        // configuration when it is constructed.
        bench.env.context().service<ConfigReadWrite>().setColorHue(c.stored);
        auto* page = BasePage::create<ColorPage>(ColorPageEnum::ParentColoPage, QVariantMap{});
        page->onPageShow();
        advance(200);
        for (HueButton* button : page->hsvPanel()->hueButtons()) {
            const bool ringed = button->hue() == c.ringed;
            EXPECT_EQ(button->ringColor(), ringed ? style::kSelectedRing : style::kNoRing)
                << "stored " << c.stored << ", button " << button->hue();
        }
        // The page was created without a parent, so the test has to delete it before the next case
        // builds its own.
        delete page;
    }
}

}  // namespace
}  // namespace kelto
