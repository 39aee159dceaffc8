#include "support/ShellPagesBench.h"

#include "core/config/ConfigReadWrite.h"
#include "core/config/MainConfigFileProxy.h"
#include "modes/KeyMouseListenerNative.h"
#include "platform/dynamiclighting/FakeDynamicLightingProbe.h"
#include "platform/keylistener/FakeKeyListener.h"
#include "shell/home/ModeNavigationBar.h"
#include "shell/home/ModeTabPages.h"
#include "ui/widgets/MyKeepAlivePageView.h"
#include "ui/widgets/QvImageView.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace kelto {
namespace {

using test::Journal;

Journal closedAll() {
    Journal closed;
    for (const char* name : {"emptyPageItem", "syncMode", "movieMode", "gameMode", "whiteMode",
                             "colorMode", "sceneMode", "musicMode", "special"}) {
        closed.push_back(QString::fromLatin1(name) + QStringLiteral(":close"));
    }
    return closed;
}

class HomePageTest : public ::testing::Test {
protected:
    test::ShellPagesBench bench;
    ConfigReadWrite& config() { return bench.env.context().service<ConfigReadWrite>(); }

    // One bar plugged and chosen, with that tab saved.
    std::shared_ptr<ProductModel> chooseABarOnTab(int savedTab) {
        auto bar = bench.product(0, QStringLiteral("ttyBar"));
        bench.plug({bar});
        bench.startMain();
        config().setModelIndex(savedTab);
        bench.choose(bar);
        bench.advance(400);
        return bar;
    }

    // The main page shown with one bar in SYNC, and a key press that goes where
    // a keyboard's would: to the focused control. The press gives the name of the
    // control that has the focus after it.
    using KeyPress = std::function<std::string(int, Qt::KeyboardModifiers)>;
    KeyPress showMainWithKeys() {
        chooseABarOnTab(modetab::kSync);
        EXPECT_EQ(bench.model().currentIndex, modetab::kSync);
        MainPage& main = *bench.main;
        main.setAttribute(Qt::WA_DontShowOnScreen);
        main.show();
        QApplication::setActiveWindow(&main);
        bench.advance(1);
        QCoreApplication::processEvents();
        return [&main](int key, Qt::KeyboardModifiers modifiers) {
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &main;
            QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
            QCoreApplication::processEvents();
            QWidget* focused = QApplication::focusWidget();
            return focused ? focused->objectName().toStdString() : std::string("(none)");
        };
    }
};

// From the tap in the product list: the home page shows at 100 ms, the tab
// is applied at 140 ms (every mode page closed) and the saved tab's page
// shows at 340 ms, with modeIndex saved and the view on its page.
TEST_F(HomePageTest, AProductChoiceOpensTheSavedTabOnTheTimeline) {
    auto bar = bench.product(0, QStringLiteral("ttyBar"));
    auto lamp = bench.product(22, QStringLiteral("ttyLamp"));
    bench.plug({bar, lamp});
    bench.startMain();
    config().setModelIndex(3);
    HomePageModel& model = bench.model();
    EXPECT_EQ(model.pageController.page(), 0) << "no tab yet: the empty page, not -1";
    EXPECT_TRUE(model.visibleTabNames.isEmpty());
    bench.take();

    bench.choose(lamp);
    EXPECT_FALSE(bench.home().isProductShowNav()) << "the mode bar replaces the list at once";
    bench.advance(139);
    EXPECT_TRUE(bench.take().isEmpty());
    bench.advance(1);
    EXPECT_EQ(bench.take(), closedAll());
    bench.advance(199);
    EXPECT_TRUE(bench.take().isEmpty());
    bench.advance(1);
    EXPECT_EQ(bench.take(), Journal{QStringLiteral("whiteMode:show")});
    EXPECT_EQ(model.currentIndex, 3);
    EXPECT_EQ(config().getModelIndex(), 3);
    bench.advance(1);
    ASSERT_NE(bench.mainState().homePage()->pageView(), nullptr);
    EXPECT_EQ(bench.mainState().homePage()->pageView()->currentIndex(), 4) << "tab 3 is page 4";
    EXPECT_EQ(bench.mainState().currentMainPageModel().title, QStringLiteral("HomePage"));
    EXPECT_EQ(bench.mainState().visiblePageNames().size(), 3);
    ASSERT_EQ(model.visibleTabNames.size(), 7);
    EXPECT_EQ(model.visibleTabNames.front(), QStringLiteral("syncMode"));

    const ModeNavigationBar* bar0 = bench.mainState().homePage()->modeBar();
    EXPECT_TRUE(bar0->isVisibleTo(bench.mainState().homePage()));
    ASSERT_EQ(bar0->items().size(), 7u);
    EXPECT_TRUE(bar0->items()[3]->isSelected());
    EXPECT_FALSE(bar0->items()[0]->isSelected());

    SCOPED_TRACE("the same product again from the product list: only the home page's show");
    bench.mainState().onClickTabView(QStringLiteral("SelectProductHelper"), false, false);
    bench.advance(400);
    EXPECT_TRUE(bench.home().isProductShowNav());
    bench.take();
    bench.choose(lamp);
    bench.advance(1000);
    EXPECT_TRUE(bench.take().isEmpty());
    EXPECT_EQ(model.currentIndex, 3);

    SCOPED_TRACE("another product on the same tab: the pages close and show again");
    bench.mainState().onClickTabView(QStringLiteral("SelectProductHelper"), false, false);
    bench.advance(400);
    bench.take();
    bench.choose(bar);
    bench.advance(1000);
    Journal again = closedAll();
    again.push_back(QStringLiteral("whiteMode:show"));
    EXPECT_EQ(bench.take(), again);
}

// Which tab a refresh opens: the wireless manager without sub-devices, the
// product's own mode key on later refreshes, the saved index otherwise, and
// the fall-backs to SYNC.
TEST_F(HomePageTest, TheRefreshChoosesTheTabByProductModeKeyAndSavedIndex) {
    struct Case {
        const char* name;
        int typeId;        // the current product (10: manager without sub-devices)
        bool linkWithBar;  // linkage on with a bar as second member
        ModeKey modeKey;
        int savedIndex;
        bool firstRefresh;
        int expectedTab;
        bool specialItem;
    };
    const std::vector<Case> cases = {
        {"first refresh: the saved tab", 0, false, ModeKey::music, 5, true, 5, false},
        {"later refresh: the product's mode", 0, false, ModeKey::music, 5, false, 6, false},
        {"mode NULL: the saved tab", 0, false, ModeKey::null, 1, false, 1, false},
        {"mode NULL, another saved tab: that tab", 0, false, ModeKey::null, 4, false, 4, false},
        {"a saved index that is no tab: SYNC", 0, false, ModeKey::null, 42, false, 0, false},
        {"an empty wireless manager: the special tab", 10, false, ModeKey::sync, 1, false, 7, true},
        {"linked: never the special tab", 10, true, ModeKey::null, 7, false, 0, false},
        {"a special product in its own mode", 18, false, ModeKey::specialDeviceScene, 0, false, 7,
         true},
        {"not special, mode SPECIAL_DEVICE_SCENE: SYNC", 0, false, ModeKey::specialDeviceScene, 3,
         false, 0, false},
    };
    auto home = std::unique_ptr<HomePage>(bench.makeHome());
    HomePageState& state = home->state();
    HomePageModel& model = *state.model();
    int port = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto current = c.typeId == 10
                           ? bench.manager(QStringLiteral("tty%1").arg(++port), 0)
                           : bench.product(c.typeId, QStringLiteral("tty%1").arg(++port));
        auto bar = bench.product(0, QStringLiteral("tty%1").arg(++port));
        bench.plug(c.linkWithBar ? ProductModelList{current, bar} : ProductModelList{current});
        RunTimeSelectionState& selection = runTimeSelectionState(ThreadContext::current());
        selection.currentProductIdentityID = current->getIdentityID();
        selection.isLinkage = c.linkWithBar;
        ModeAttribute* attribute = &current->modeAttribute;
        if (c.linkWithBar) {
            attribute = &runTimeProductVariable(ThreadContext::current())
                             .enterLinkage(runTimeProductVariable(ThreadContext::current())
                                               .sharedAllProductModelList())
                             .modeAttribute;
        }
        attribute->modeKey = c.modeKey;
        config().setModelIndex(c.savedIndex);
        model.initCurrentIndex();
        model.isFirstRefresh = c.firstRefresh;
        bench.advance(1);  // the build sees the selection
        state.externalRefresh(false);
        bench.advance(230);
        EXPECT_EQ(model.currentIndex, c.expectedTab);
        EXPECT_EQ(model.visibleTabNames.contains(QStringLiteral("special")), c.specialItem);
        if (c.specialItem) {
            EXPECT_EQ(model.visibleTabNames.front(), QStringLiteral("special"));
        }
    }
}

TEST(ModeTabTapTest, TheDecisionTable) {
    struct Case {
        bool anyManager, onlyManagers, noneHasSubDevices;
        int currentIndex;
        ModeTabTapAction expected;
    };
    const std::vector<Case> cases = {
        {false, false, true, 3, ModeTabTapAction::switchTab},
        {false, false, true, 7, ModeTabTapAction::switchTab},
        {true, true, true, 3, ModeTabTapAction::tipToSpecial},
        {true, true, true, 7, ModeTabTapAction::tipToSpecial},
        {true, true, false, 7, ModeTabTapAction::switchTab},
        {true, false, false, 7, ModeTabTapAction::switchTab},
        {true, false, true, 2, ModeTabTapAction::switchTab},
        {true, false, true, 7, ModeTabTapAction::tipWithGoToSetting},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.anyManager << c.onlyManagers << c.noneHasSubDevices
                                        << " on " << c.currentIndex);
        EXPECT_EQ(
            decideModeTabTap(c.anyManager, c.onlyManagers, c.noneHasSubDevices, c.currentIndex),
            c.expected);
    }
}

// The lone empty manager opens the special tab and a tap elsewhere tips and
// goes back there; linked with a bar on tab 7 the tip offers "goToSetting".
TEST_F(HomePageTest, ATapWithAnEmptyWirelessManagerShowsTheTip) {
    auto manager = bench.manager(QStringLiteral("ttyManager"), 0);
    auto bar = bench.product(0, QStringLiteral("ttyBar"));
    bench.plug({manager});
    bench.startMain();
    std::vector<WirelessZeroTip> tips;
    bench.home().showWirelessZeroTip = [&tips](const WirelessZeroTip& tip) { tips.push_back(tip); };
    bench.choose(manager);
    bench.advance(400);
    HomePageModel& model = bench.model();
    EXPECT_EQ(model.currentIndex, 7);
    bench.take();

    model.onModeTabTap(modetab::kMusic);
    bench.advance(300);
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_FALSE(tips[0].withGoToSetting);
    EXPECT_EQ(model.currentIndex, 7);
    EXPECT_TRUE(bench.take().isEmpty()) << "already on the special tab";
    EXPECT_EQ(runTimeProductVariable(ThreadContext::current()).currentWirelessManagerIdentityID,
              manager->getIdentityID());

    SCOPED_TRACE("linked with a bar, on tab 7");
    bench.plug({manager, bar});
    runTimeSelectionState(ThreadContext::current()).isLinkage = true;
    runTimeProductVariable(ThreadContext::current())
        .enterLinkage(runTimeProductVariable(ThreadContext::current()).sharedAllProductModelList());
    runTimeProductVariable(ThreadContext::current()).currentWirelessManagerIdentityID = QString();
    bench.advance(400);
    EXPECT_EQ(model.currentIndex, 0) << "linked: the special tab is no item";
    model.switchModeTab(modetab::kSpecial, true);  // as "goToSetting" opens it
    bench.advance(300);
    ASSERT_EQ(model.currentIndex, 7);
    model.onModeTabTap(modetab::kMusic);
    ASSERT_EQ(tips.size(), 2u);
    ASSERT_TRUE(tips[1].withGoToSetting);
    bench.advance(300);
    EXPECT_EQ(model.currentIndex, 7) << "the tab stays until the user answers";
    tips[1].onGoToSetting();
    bench.advance(300);
    EXPECT_EQ(model.currentIndex, 7);
    EXPECT_EQ(runTimeProductVariable(ThreadContext::current()).currentWirelessManagerIdentityID,
              manager->getIdentityID());
    model.onModeTabTap(modetab::kMusic);
    ASSERT_EQ(tips.size(), 3u);
    tips[2].onCancel();
    bench.advance(300);
    EXPECT_EQ(model.currentIndex, modetab::kMusic) << "cancel opens the tapped tab";

    SCOPED_TRACE("the manager gets a sub-device: taps just switch");
    static_cast<ProductWirelessManagerModel&>(*manager).wirelessDeviceList =
        static_cast<ProductWirelessManagerModel&>(*bench.manager(QStringLiteral("x"), 1))
            .wirelessDeviceList;
    model.onModeTabTap(modetab::kScene);
    bench.advance(300);
    EXPECT_EQ(tips.size(), 3u);
    EXPECT_EQ(model.currentIndex, modetab::kScene);
}

// A tapped tab is saved as modeIndex when its page shows, 200 ms later.
TEST_F(HomePageTest, ATabTapSavesItsIndexWhenItsPageShows) {
    chooseABarOnTab(modetab::kWhite);
    ASSERT_EQ(bench.model().currentIndex, modetab::kWhite);
    const auto storedIndex = [this] {
        return Json::parse(bench.env.readUserFile(QStringLiteral("config.json")).toStdString())
            .value("modeIndex", Json());
    };

    bench.model().onModeTabTap(modetab::kMovie);
    bench.advance(199);
    EXPECT_EQ(config().getModelIndex(), modetab::kWhite);
    EXPECT_EQ(storedIndex(), modetab::kWhite);
    bench.advance(1);
    EXPECT_EQ(bench.model().currentIndex, modetab::kMovie);
    EXPECT_EQ(config().getModelIndex(), modetab::kMovie);
    EXPECT_EQ(storedIndex(), modetab::kMovie);
}

// The product list's reports refresh the home page (every 1.2 s while
// products are linked), and a refresh reads the tab from the mode key 30 ms
// before it applies it. A tab tapped before the refresh applies keeps its
// page: the refresh does not switch back to the tab the mode key still names.
TEST_F(HomePageTest, ARefreshAroundATabTapKeepsTheTappedTab) {
    const auto bar = chooseABarOnTab(modetab::kWhite);
    ASSERT_EQ(bench.model().currentIndex, modetab::kWhite);
    struct Case {
        const char* name;
        int tab;
        const char* shown;
        int refreshAfterMs;  // after the tap, whose page shows at 200 ms
    };
    for (const Case c :
         {Case{"read before the page shows, applied after", modetab::kMovie, "movieMode:show", 180},
          Case{"read and applied before the page shows", modetab::kGame, "gameMode:show", 10}}) {
        SCOPED_TRACE(c.name);
        bar->modeAttribute.modeKey = ModeKey::white;  // what the white page's show left
        bench.take();
        bench.model().onModeTabTap(c.tab);
        bench.advance(c.refreshAfterMs);
        bench.home().externalRefresh(false);
        bench.advance(1000);
        Journal expected = closedAll();
        expected.push_back(QString::fromLatin1(c.shown));
        EXPECT_EQ(bench.take().join(u' ').toStdString(), expected.join(u' ').toStdString());
        EXPECT_EQ(bench.model().currentIndex, c.tab);
        EXPECT_EQ(config().getModelIndex(), c.tab);
    }
}

// The keyboard, as a user without a mouse meets the page: Tab walks the
// title tabs, minimise and close, and then the mode bar's items from the top, Shift+Tab goes
// back, the arrows walk the items, each with the focus ring, and Enter opens
// the focused item's tab as a click does.
TEST_F(HomePageTest, TheKeyboardWalksTheTitleTabsAndTheModeBarAndEnterOpensATab) {
    const KeyPress keyPress = showMainWithKeys();
    const auto press = [&keyPress](int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        return keyPress(key, modifiers);
    };

    std::vector<std::string> walked;
    for (int i = 0; i < 7; ++i) {
        walked.push_back(press(Qt::Key_Tab));
    }
    EXPECT_EQ(walked,
              (std::vector<std::string>{"SelectProductHelper", "HomePage", "SettingHomePage",
                                        "minimise", "close", "syncMode", "movieMode"}));
    auto* movie = qobject_cast<ControlWidget*>(QApplication::focusWidget());
    ASSERT_NE(movie, nullptr);
    EXPECT_TRUE(movie->showsFocusRing());
    EXPECT_EQ(press(Qt::Key_Backtab, Qt::ShiftModifier), "syncMode");
    EXPECT_EQ(press(Qt::Key_Backtab, Qt::ShiftModifier), "close");
    EXPECT_EQ(press(Qt::Key_Tab), "syncMode");

    EXPECT_EQ(press(Qt::Key_Down), "movieMode");
    EXPECT_EQ(press(Qt::Key_Down), "gameMode");
    EXPECT_EQ(press(Qt::Key_Up), "movieMode");
    EXPECT_EQ(press(Qt::Key_Right), "movieMode") << "a column has no side";
    bench.take();
    EXPECT_EQ(press(Qt::Key_Return), "movieMode");
    bench.advance(300);
    EXPECT_EQ(bench.model().currentIndex, modetab::kMovie);
    EXPECT_EQ(bench.take().back(), QStringLiteral("movieMode:show"));
    EXPECT_TRUE(bench.mainState().homePage()->modeBar()->items()[1]->isSelected());
}

// A click that hides the focused control (it opens another page) makes Qt
// pass the focus on; the control it lands on shows no ring until a key moves it.
TEST_F(HomePageTest, FocusPassedOnFromAHiddenControlShowsNoRing) {
    const KeyPress press = showMainWithKeys();
    auto* movie = bench.main->findChild<ControlWidget*>(QStringLiteral("movieMode"));
    ASSERT_NE(movie, nullptr);
    movie->setFocus(Qt::MouseFocusReason);
    ASSERT_FALSE(movie->showsFocusRing());
    movie->hide();
    QCoreApplication::processEvents();
    auto* landed = qobject_cast<ControlWidget*>(QApplication::focusWidget());
    ASSERT_NE(landed, nullptr);
    ASSERT_NE(landed, movie);
    EXPECT_FALSE(landed->showsFocusRing()) << landed->objectName().toStdString();

    press(Qt::Key_Tab, Qt::NoModifier);
    auto* tabbed = qobject_cast<ControlWidget*>(QApplication::focusWidget());
    ASSERT_NE(tabbed, nullptr);
    EXPECT_TRUE(tabbed->showsFocusRing()) << tabbed->objectName().toStdString();
}

// The pointer rests on "Game" when a wireless manager's special item comes
// to head the list: the item under the pointer is now "Movie", and the
// hover band goes there, not to the "Game" item one place further down.
TEST_F(HomePageTest, TheModeBarHoverFollowsThePointerWhenAnItemIsAddedAbove) {
    ModeNavigationBar bar{UiContext(bench.env.context())};
    bar.resize(qRound(scaleWidth(320)), qRound(scaleHeight(1080)));
    int hovered = -1;
    bar.onHover = [&hovered](int tab, bool entered) {
        if (entered) {
            hovered = tab;
        } else if (hovered == tab) {
            hovered = -1;
        }
    };
    const std::vector<ModeNavigationBar::Item> three = {
        {modetab::kSync, "syncMode"}, {modetab::kMovie, "movieMode"}, {modetab::kGame, "gameMode"}};
    bar.setItems(three, modetab::kSync, -1);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    QWidget* game = bar.items()[2];
    QCursor::setPos(game->mapToGlobal(game->rect().center()));
    QCoreApplication::processEvents();
    hovered = modetab::kGame;  // what the pointer's entry made of it
    bar.setItems(three, modetab::kSync, hovered);
    ASSERT_TRUE(bar.items()[2]->isHovered());

    std::vector<ModeNavigationBar::Item> four = three;
    four.insert(four.begin(), {modetab::kSpecial, "special"});
    bar.setItems(four, modetab::kSync, hovered);
    EXPECT_EQ(hovered, modetab::kMovie);
    ASSERT_EQ(bar.items().size(), 4u);
    EXPECT_TRUE(bar.items()[2]->isHovered()) << "Movie, under the pointer";
    EXPECT_FALSE(bar.items()[3]->isHovered()) << "Game, where the pointer was";

    SCOPED_TRACE("the pointer off the bar: no item keeps the band");
    QCursor::setPos(bar.mapToGlobal(QPoint(bar.width() + 50, 5)));
    bar.setItems(three, modetab::kSync, hovered);
    EXPECT_EQ(hovered, -1);
    for (const ModeBarItem* item : bar.items()) {
        EXPECT_FALSE(item->isHovered()) << item->objectName().toStdString();
    }
}

// Power off: the picture changes, the light goes dark, taps do nothing;
// power on re-shows the current page. A product that Dynamic Lighting holds
// ignores the power button and the items.
TEST_F(HomePageTest, PowerOffAndDynamicLightingIgnoreTaps) {
    auto lamp = bench.product(31, QStringLiteral("ttyLamp"));
    bench.plug({lamp});
    bench.startMain();
    bench.choose(lamp);
    bench.advance(400);
    HomePageModel& model = bench.model();
    const int tab = model.currentIndex;
    bench.take();

    model.togglePower();
    bench.advance(1);
    EXPECT_FALSE(model.isPowerOn);
    EXPECT_FALSE(lamp->isLightOpen);
    ASSERT_FALSE(bench.sender.lightModels.empty()) << "switching off sends black";
    EXPECT_EQ(bench.mainState().homePage()->modeBar()->powerButton()->path(),
              QStringLiteral("assets/images/power_off.png"));
    model.onModeTabTap(modetab::kMovie);
    bench.advance(300);
    EXPECT_EQ(model.currentIndex, tab);
    EXPECT_TRUE(bench.take().isEmpty());

    model.togglePower();
    EXPECT_TRUE(lamp->isLightOpen);
    EXPECT_EQ(bench.take(), Journal{QString(modeTabInfo(tab)->name) + QStringLiteral(":show")});

    SCOPED_TRACE("Dynamic Lighting holds the product");
    runTimeSelectionState(ThreadContext::current()).isWin11DynamicLightVersion = true;
    static_cast<LedProductModel&>(*lamp).isWin11DL = true;
    model.togglePower();
    EXPECT_TRUE(model.isPowerOn);
    model.onModeTabTap(modetab::kMovie);
    bench.advance(300);
    EXPECT_EQ(model.currentIndex, tab);
    EXPECT_TRUE(bench.take().isEmpty());
}

// The real tab pages (and their stand-ins) take their hooks with no product.
// With nothing listed, the note says why the last port tried did not open:
// a device the user may not open (its path and group go into the text), or
// one another program holds; a listed product asks for a choice whatever the
// ports say. The bench has no language: the labels show their keys.
TEST_F(HomePageTest, TheNoDeviceNoteSaysWhyNoPortOpened) {
    bench.startMain();
    const auto shownLines = [this] {
        const auto* note = bench.main->findChild<QWidget*>(QStringLiteral("noDeviceNote"));
        QStringList names;
        if (note != nullptr && note->isVisibleTo(bench.main.get())) {
            for (const QLabel* line : note->findChildren<QLabel*>()) {
                if (line->isVisibleTo(bench.main.get())) {
                    names << line->objectName();
                }
            }
        }
        return names;
    };
    struct Case {
        const char* name;
        QString status;
        std::optional<PortAccessDenial> denial;
        QStringList shown;  // the title's and the tip's keys
        QStringList tipArguments;
    };
    const std::vector<Case> cases = {
        {"nothing tried", {}, {}, {"noDeviceTitle", "noDeviceTip"}, {}},
        {"busy", FindStatusMessage::kUsbOccupy, {}, {"noDeviceTitle", "usbOccupy"}, {}},
        {"not allowed",
         FindStatusMessage::kUsbNoPermission,
         PortAccessDenial{"/dev/ttyUSB0", "dialout"},
         {"noPermissionTitle", "usbNoPermission"},
         {"/dev/ttyUSB0", "dialout"}},
        {"allowed again", {}, {}, {"noDeviceTitle", "noDeviceTip"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        serialPortListController(ThreadContext::current()).onStatusChanged(c.status, c.denial);
        bench.advance(50);
        EXPECT_EQ(shownLines(), c.shown);
        EXPECT_EQ(bench.home().noDeviceNote().tipArguments, c.tipArguments);
    }

    bench.plug({bench.product(0, QStringLiteral("ttyBar"))});
    bench.advance(50);
    EXPECT_EQ(bench.home().noDeviceNote().tipKey, QStringLiteral("chooseDeviceTip"));
}

TEST_F(HomePageTest, EveryTabPageToleratesNoCurrentProduct) {
    bench.env.context().setService(
        std::make_unique<KeyMouseListenerNative>(std::make_shared<FakeKeyListener>()));
    for (const ModeTabInfo& info : kModeTabInfos) {
        SCOPED_TRACE(info.name.data());
        std::unique_ptr<BasePage> page(createModeTabPage(info.index));
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->objectName(), QString(info.elementKey));
        page->onPageShow();
        bench.advance(500);
        page->onPageClose();
        bench.advance(500);
    }
    EXPECT_EQ(bench.env.errorLogEntryCount(), 0) << bench.env.errorLog().toStdString();
}

}  // namespace
}  // namespace kelto
