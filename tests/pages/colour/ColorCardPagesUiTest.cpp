// The colour tab's colour-card mode and operated sub-device offscreen on
// virtual time: the card select view applies, picks, makes, edits and
// deletes cards through the tab's navigator; the operated device's tile
// and the per-LED device's column.
#include "core/config/ColorCardConfigStores.h"
#include "pages/colour/ColorCardSelectView.h"
#include "pages/colour/ColorLightView.h"
#include "pages/colour/ColorPage.h"
#include "pages/colour/ColorPageNavigation.h"
#include "pages/colour/ColorProductViews.h"
#include "pages/colour/HsvColorPanel.h"
#include "pages/colour/OperatedWirelessDeviceView.h"
#include "pages/modes/ColorCardDiyPage.h"
#include "support/ColorPageBench.h"
#include "support/OffscreenPageWindow.h"
#include "ui/base/LayoutScale.h"
#include "ui/base/RouteStack.h"
#include "ui/widgets/ColorCardTile.h"
#include "ui/widgets/ProductCard.h"
#include "ui/widgets/RoundTextButton.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace kelto {
namespace {

using test::ColorPageBench;
using enum DeviceLightModelSendType;

constexpr ColorRgbModel kRed{255, 0, 0};
constexpr ColorRgbModel kGreen{0, 255, 0};

const char* const kBuiltInCards =
    R"({"colorCard":[)"
    R"({"id":21,"colorRgbList":[{"r":0,"g":255,"b":0}],"name":"sunrise","classify":"scene_time"},)"
    R"({"id":22,"colorRgbList":[{"r":255,"g":0,"b":0},{"r":0,"g":0,"b":255}],)"
    R"("name":"morning_mist","classify":"scene_time"}]})";

class ColorCardPagesUiTest : public ::testing::Test {
protected:
    // The built-in cards have to be on disk before openTab builds the page that lists them.
    ColorCardPagesUiTest() {
        bench.env.writeInstalledConfig(QStringLiteral("colorCardConfig.json"), kBuiltInCards);
    }

    void openTab() {
        host = BasePage::create<ColorPageNavigation>(&window);
        host->setGeometry(window.rect());
        window.show();
        host->show();  // a later tab is made after the window is shown
        host->onPageShow();
        advance(300);
    }
    // The clock is virtual, so a wait costs no real time and a test can stop exactly between two
    // timed steps.
    void advance(int ms) {
        ui.settle();
        ui.advance(ms);
    }
    template <class T = QWidget>
    T* shown(const QString& name) const {
        return ui.shown<T>(name);
    }
    void click(QWidget* widget) {
        // A null widget fails the test but leaves just this helper, so the caller runs on after
        // the failure. Callers use this to pass a lookup straight in.
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        advance(10);
    }
    ColorCardTile* tile(int id) const {
        // The result is null when no such tile is shown, which the tests use to check that a card
        // has gone.
        return shown<ColorCardTile>(QStringLiteral("ColorPage-colorCard-%1").arg(id));
    }
    void storeChoice(const QString& key, int cardId) {
        // This replaces the whole file with one record and goes around the store, so it belongs
        // before openTab. The key is put into the JSON unescaped and must hold no quote or
        // backslash.
        bench.env.writeUserFile(
            QStringLiteral("colorCardProductConfig.json"),
            QByteArray(R"({"colorCardProduct":[{"id":1,"isWireless":false,"productIdentityID":")") +
                key.toUtf8() + R"(","isSingleColorNoColorCard":false,"colorCardId":)" +
                QByteArray::number(cardId) + "}]}");
    }
    int storedCard(const QString& key) {
        ColorCardProductConfigFileProxy fresh(bench.env.context());
        const auto found = fresh.findByProduct(key);
        // Minus one stands for no record, whether the search finds nothing or finds an empty
        // entry. The new proxy makes the answer come from the file.
        return found && found->has_value() ? (*found)->colorCardId : -1;
    }
    RouteStack* navigator() const { return host->navigator(); }

    ColorPageBench bench;
    // The design's screen, before the window takes its size from it.
    bool m_screen =
        (layoutScaling(ThreadContext::current()).setScreenMetrics({1920, 1080, 1.0}), true);
    test::OffscreenPageWindow ui{bench.env};
    // This refers into ui and so has to be declared after it.
    QWidget& window = ui.window;
    ColorPageNavigation* host = nullptr;
};

TEST_F(ColorCardPagesUiTest, TheCardViewAppliesPicksMakesEditsAndDeletesCards) {
    const auto bar = bench.addWired();
    bench.select(bar);
    // Card 22 is the second in the list, so finding it selected shows that the stored choice was
    // used and not simply the first card.
    storeChoice(bar->getIdentityID(), 22);
    openTab();

    // Card mode: the select view in place of the outline, the stored card
    // applied by its first build.
    ASSERT_NE(shown(ColorCardSelectView::kKey), nullptr);
    EXPECT_EQ(shown(QStringLiteral("ColorPage-_buildColorView-ColorLightView")), nullptr);
    ASSERT_NE(tile(22), nullptr);
    EXPECT_TRUE(tile(22)->isSelected());
    EXPECT_FALSE(tile(21)->isSelected());
    auto kelto = bench.messages(KELTO);
    ASSERT_FALSE(kelto.empty());
    EXPECT_EQ(kelto.back().colorTransitionRate, 0.0);
    // Card 22 runs from red to blue, so the first LED of the strip's first area must be red.
    EXPECT_EQ(kelto.back().outPutColorAreaModel->lightList(LightArea::rightBottom).front(), kRed);
    EXPECT_EQ(shown(QStringLiteral("ColorPage-colorCardEdit")), nullptr) << "a built-in card";
    advance(1000);  // past the replays of the saved colours that the show sends

    // A pick is shown, sent and stored.
    bench.clearMessages();
    click(tile(21));
    EXPECT_TRUE(tile(21)->isSelected());
    EXPECT_FALSE(tile(22)->isSelected());
    EXPECT_EQ(storedCard(bar->getIdentityID()), 21);
    kelto = bench.messages(KELTO);
    ASSERT_EQ(kelto.size(), 1u);
    EXPECT_EQ(kelto[0].outPutColorAreaModel->lightList(LightArea::top).front(), kGreen);

    // The add tile opens the editor on a new card; Save stores it and the
    // customize category shows it.
    click(shown(QStringLiteral("ColorPage-colorCardAddTile")));
    // Two routes mean that the editor lies on top of the tab; after Save the count has to be back
    // to one.
    ASSERT_EQ(navigator()->routeCount(), 2);
    auto* editor = dynamic_cast<ColorCardDiyPage*>(navigator()->currentPage());
    ASSERT_NE(editor, nullptr);
    advance(10);
    // The card is copied because the editor's route closes on Save, while its id and contents are
    // needed until the end of the test.
    const ColorCardModel made = editor->state().card();
    EXPECT_GT(made.id, 50);
    EXPECT_EQ(made.classify, QStringLiteral("scene_customize"));
    editor->state().onSave();
    advance(10);
    ASSERT_EQ(navigator()->routeCount(), 1);
    ASSERT_NE(tile(made.id), nullptr);
    // Saving a new card adds it to the list but does not pick it; product and file stay with 21
    // until the tile is clicked.
    EXPECT_FALSE(tile(made.id)->isSelected());

    // Picked, the user's card has edit and delete.
    click(tile(made.id));
    EXPECT_EQ(storedCard(bar->getIdentityID()), made.id);
    ASSERT_NE(shown(QStringLiteral("ColorPage-colorCardEdit")), nullptr);

    // Edited to one green colour: 200 ms after the editor closes the
    // product shows the stored edit.
    click(shown(QStringLiteral("ColorPage-colorCardEdit")));
    ASSERT_EQ(navigator()->routeCount(), 2);
    ColorCardModel edited = made;
    // With both colours green, the blends between them are green as well, so the check does not
    // depend on which part of the card reaches the top area.
    edited.colorRgbList = {kGreen, kGreen};
    // The edit is written straight to the store and the route is then closed with true, the way
    // this test reports a saved change to the page under it.
    ASSERT_TRUE(bench.env.context().service<UserColorCardConfigFileProxy>().saveColorCard(edited));
    bench.clearMessages();
    navigator()->popRoute(QVariant(true));
    // The two waits enclose the 200 ms delay: nothing may have been sent at 150, and exactly one
    // message must be there at 250.
    advance(150);
    EXPECT_TRUE(bench.messages(KELTO).empty());
    advance(100);
    kelto = bench.messages(KELTO);
    ASSERT_EQ(kelto.size(), 1u);
    EXPECT_EQ(kelto[0].outPutColorAreaModel->lightList(LightArea::top).front(), kGreen);

    // Deleted: the only user card goes, the first built-in one is chosen.
    click(shown(QStringLiteral("ColorPage-colorCardDelete")));
    // The tile must be gone and the choice in the file moved too, so that the deleted id is not
    // found again at the next start.
    EXPECT_EQ(tile(made.id), nullptr);
    EXPECT_TRUE(tile(21)->isSelected());
    EXPECT_EQ(storedCard(bar->getIdentityID()), 21);
    EXPECT_EQ(shown(QStringLiteral("ColorPage-colorCardEdit")), nullptr);
}

TEST_F(ColorCardPagesUiTest, BothHalvesOfTheSwitchTakeAClickOverTheCardView) {
    const auto bar = bench.addWired();
    bench.select(bar);
    storeChoice(bar->getIdentityID(), 22);
    openTab();
    QWidget* toggle = shown(QStringLiteral("ColorPage-buildSingleColorCardSwitch"));
    ASSERT_NE(toggle, nullptr);
    ASSERT_NE(shown(ColorCardSelectView::kKey), nullptr);
    // What a click lands on: the topmost widget under the point.
    const auto receiverAt = [&](double fx, double fy) {
        const QPoint local(qRound(toggle->width() * fx), qRound(toggle->height() * fy));
        // childAt gives the deepest visible child at that point, so a widget lying over the switch
        // would be returned in its place.
        QWidget* at = window.childAt(toggle->mapTo(&window, local));
        return std::pair{
            at, at != nullptr ? at->mapFrom(&window, toggle->mapTo(&window, local)) : QPoint()};
    };
    // A quarter and three quarters of the width are the centres of the two halves. The three
    // heights catch a cover that hides just the upper or lower edge.
    for (const double fy : {0.1, 0.5, 0.9}) {
        for (const double fx : {0.25, 0.75}) {
            QWidget* at = receiverAt(fx, fy).first;
            EXPECT_TRUE(at == toggle || toggle->isAncestorOf(at))
                << "at " << fx << ", " << fy << ": "
                << (at != nullptr ? at->objectName().toStdString() : "nothing");
        }
    }
    // The Color half, clicked low where the card view's header lay over it.
    const auto [receiver, point] = receiverAt(0.25, 0.75);
    ASSERT_NE(receiver, nullptr);
    // QTest sends the event straight to the widget it is given, even when another covers it. The
    // click therefore goes to the receiver found above, as a real one would.
    QTest::mouseClick(receiver, Qt::LeftButton, {}, point);
    advance(10);
    EXPECT_EQ(shown(ColorCardSelectView::kKey), nullptr);
    EXPECT_NE(shown(QStringLiteral("ColorPage-_buildColorView-ColorLightView")), nullptr);
}

TEST_F(ColorCardPagesUiTest, EditAndDeleteShowForUserCardsAbove50Only) {
    auto& cards = bench.env.context().service<UserColorCardConfigFileProxy>();
    // Both cards are stored so that neither pick counts as missing and gets replaced on opening.
    // 49 needs no card, since ids below 50 are treated as built-in.
    for (const int id : {50, 51}) {
        ColorCardModel card;
        card.id = id;
        card.colorRgbList = {kRed, kGreen};
        ASSERT_TRUE(cards.saveColorCard(card));
    }
    const auto bar = bench.addWired();
    bench.select(bar);
    const std::pair<int, bool> cases[] = {{49, false}, {50, false}, {51, true}};
    for (const auto& [id, shows] : cases) {
        SCOPED_TRACE(id);
        ColorCardProductModel record;
        record.productIdentityID = bar->getIdentityID();
        record.isSingleColorNoColorCard = false;
        record.colorCardId = id;
        ASSERT_TRUE(
            bench.env.context().service<ColorCardProductConfigFileProxy>().saveColorCardProduct(
                record, *bar));
        openTab();
        ASSERT_NE(shown(ColorCardSelectView::kKey), nullptr);
        EXPECT_EQ(bar->colorCardId, id) << "no other card takes its place";
        EXPECT_EQ(shown(QStringLiteral("ColorPage-colorCardEdit")) != nullptr, shows);
        EXPECT_EQ(shown(QStringLiteral("ColorPage-colorCardDelete")) != nullptr, shows);
        // The page is removed before the next round opens another in the same window, where two
        // pages would both answer the lookups by name. The pointer is cleared so that it does not
        // dangle.
        delete host;
        host = nullptr;
    }
}

TEST_F(ColorCardPagesUiTest, TheOnlyPlacedLampShowsAsATileThatTapsDoNotChange) {
    const auto hub = bench.addManager({{16, 3, 0}, {16, 2, 255}});
    bench.select(hub);
    openTab();
    auto* device = shown<OperatedWirelessDeviceView>(OperatedWirelessDeviceView::kKey);
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(device->card()->isVisibleTo(&window));
    EXPECT_FALSE(device->showsPerLedColumn());
    // Opening the tab sends colours as well; they are cleared so that the empty list after the
    // click speaks for the tile alone.
    bench.clearMessages();
    click(device->card());
    EXPECT_TRUE(bench.sender.lightModels.empty()) << "the tile is not tappable";

    // The picker beside it colours the lamp.
    auto* page = dynamic_cast<ColorPage*>(navigator()->currentPage());
    ASSERT_NE(page, nullptr);
    click(page->hsvPanel()->hueButtons()[0]);
    const auto sent = bench.messages(WIRELESS);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().exColorRgbList.front(), kRed);
}

TEST_F(ColorCardPagesUiTest, APerLedLampShowsItsLedsInAColumnPickedOneByOne) {
    const auto hub = bench.addManager({{14, 3, 0}});
    bench.select(hub);
    openTab();
    auto* device = shown<OperatedWirelessDeviceView>(OperatedWirelessDeviceView::kKey);
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(device->showsPerLedColumn());
    EXPECT_FALSE(device->card()->isVisibleTo(&window));
    ColorLightView* leds = device->ledColumn();
    ASSERT_EQ(leds->outline().items.size(), 3u);
    // The LEDs all start selected, which is why the first hue below colours the three of them
    // without a tap.
    for (int led = 0; led < 3; ++led) {
        EXPECT_TRUE(leds->isShownSelected(led));
    }
    auto* page = dynamic_cast<ColorPage*>(navigator()->currentPage());
    ASSERT_NE(page, nullptr);
    // The model itself is kept rather than its values, so the later checks see what each click has
    // changed in it.
    const auto& model = page->state().shownWirelessModel();
    ASSERT_NE(model, nullptr);
    HueButton* red = page->hsvPanel()->hueButtons()[0];
    HueButton* green = page->hsvPanel()->hueButtons()[3];
    click(red);
    EXPECT_EQ(model->colorRgbList, ColorRgbList(3, kRed));

    // A tap on an LED of the column leaves only that one selected.
    bench.clearMessages();
    advance(60);
    // The LED is looked up by its global index, so the test does not rely on the order in which
    // the outline lists its items.
    for (const LedSegmentItem& item : leds->outline().items) {
        if (item.globalIndex == 1) {
            QTest::mouseClick(leds, Qt::LeftButton, {}, item.bar.center().toPoint());
        }
    }
    advance(10);
    EXPECT_EQ(model->colorSelectList, (std::vector<bool>{false, true, false}));
    EXPECT_FALSE(leds->isShownSelected(0));
    EXPECT_TRUE(leds->isShownSelected(1));
    // The tap changes the selection and not a colour, yet one message goes out for it.
    EXPECT_EQ(bench.messages(WIRELESS).size(), 1u);
    advance(60);
    click(green);
    // Green reaches LED 1 alone; its neighbours keep the red from before, so a hue leaves LEDs
    // outside the selection as they were.
    EXPECT_EQ(model->colorRgbList, (ColorRgbList{kRed, kGreen, kRed}));

    // Select All: the next hue reaches every LED.
    click(device->selectAllButton());
    // The button changes the selection and leaves the colours alone; the red clicked next is what
    // makes the three LEDs equal again.
    EXPECT_EQ(model->colorSelectList, std::vector<bool>(3, true));
    EXPECT_EQ(device->selectAllButton()->color(), kSelectAllOnColor);
    advance(60);
    click(red);
    EXPECT_EQ(model->colorRgbList, ColorRgbList(3, kRed));
}

}  // namespace
}  // namespace kelto
