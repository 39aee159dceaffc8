/*
 * Drives the main page through product plugging, tab taps, game starts, keys and notices, and
 * checks titles, stack page, selection state and toasts. Time passes by bench.advance() in
 * milliseconds, so a delay is pinned down by a check one step before it and another on it. The
 * pages under the bench write their show and close calls to a journal; bench.take() hands over
 * what has gathered since the last take, so tests drop the setup's entries before the step they
 * check. Products come and go with bench.plug(), which is given the whole list of what is present.
 * Some tests build MainPage by hand, either to use the real tab pages or to watch the splash and
 * first frame.
 */
#include "support/ShellPagesBench.h"

#include "core/config/ConfigReadWrite.h"
#include "core/config/MainConfigFileProxy.h"
#include "core/i18n/AppLocalizations.h"
#include "core/threads/BaseThread.h"
#include "core/threads/ThreadManager.h"
#include "modes/GameController.h"
#include "modes/KeyMouseListenerNative.h"
#include "modes/ListenExeRunningThread.h"
#include "modes/ModeControllerRegistry.h"
#include "modes/SynController.h"
#include "platform/keylistener/FakeKeyListener.h"
#include "platform/screencapture/ScreenCapture.h"
#include "shell/MainFrame.h"
#include "shell/TitleBar.h"
#include "ui/AppState.h"
#include "ui/base/ToastView.h"

#include <QDir>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace kelto {
namespace {

using test::Journal;

// A worker under the watcher's name that does nothing, so that listeners can
// be registered on it and its reports handed in by the test.
class IdleWatcher final : public BaseThread {
public:
    // The name is what findHandle() looks the worker up by, so it has to be the real watcher's
    // name for listeners to end up on this one.
    IdleWatcher() : BaseThread(ListenExeRunningThread::kThreadName) {}
    std::unique_ptr<BaseThread> clone() const override {
        return std::make_unique<IdleWatcher>(*this);
    }
};

// The values are chosen to be found again further on: id 8 and the music flag are expected in the
// stored settings once the game tab is due, and the flag also on the product's game attribute.
GamePreferenceModel racer() {
    GamePreferenceModel game;
    game.exeName = QStringLiteral("racer");
    game.exeImgPath = QStringLiteral("racer.png");
    game.isAutoGame = true;
    game.gameModeId = 8;
    game.isMusicSync = true;
    return game;
}

// GoogleTest makes a new fixture object for each test, so the bench with its services and journal
// starts fresh every time.
class MainPageTest : public ::testing::Test {
protected:
    // TearDown runs before the fixture's members are destroyed, so the thread manager, a service
    // of the bench's context, is still there to end its threads.
    void TearDown() override { threads().endAllThreads(); }

    ThreadManager& threads() { return bench.env.context().service<ThreadManager>(); }
    // Registers the idle worker on the first call and gives back the same handle afterwards. Call
    // it before building whatever is to listen, since the listeners are registered on this handle.
    ThreadHandle& watcher() {
        if (threads().findHandle(ListenExeRunningThread::kThreadName) == nullptr) {
            threads().registerThread(std::make_unique<IdleWatcher>());
        }
        return *threads().findHandle(ListenExeRunningThread::kThreadName);
    }
    ConfigReadWrite& config() { return bench.env.context().service<ConfigReadWrite>(); }
    // Needs the frame, which is null while the splash is up: call it only after the splash has
    // gone.
    QStringList titleBarTitles() { return bench.main->frame()->titleBar()->state().titles(); }
    // The messages of the toasts on the main page that are not on their way out.
    QStringList shownToasts() const {
        // findChildren() searches the whole tree below the page, and a toast on its way out is
        // still found there, hence the isShown() test. With no toast showing the list is empty.
        QStringList texts;
        for (const ToastView* toast : bench.main->findChildren<ToastView*>()) {
            if (toast->isShown()) {
                texts << toast->options().message;
            }
        }
        return texts;
    }

    test::ShellPagesBench bench;
};

// Two titles until a product is chosen, three after; a second tap on the
// open title runs again only while two are shown.
TEST_F(MainPageTest, TheTitlesAndTheRepeatedTap) {
    auto bar = bench.product(0, QStringLiteral("ttyBar"));
    bench.plug({bar});
    MainPageState& main = bench.startMain();
    EXPECT_EQ(main.visiblePageNames(), (QStringList{QStringLiteral("SelectProductHelper"),
                                                    QStringLiteral("SettingHomePage")}));
    EXPECT_EQ(titleBarTitles(), main.visiblePageNames());
    EXPECT_EQ(runTimeSelectionState(ThreadContext::current()).pageCode, 0);

    // Puts the column in the state opposite to the one expected below, so that the check can pass
    // only if the tap really ran.
    bench.home().switchLeftColumn(false);
    main.onClickTabView(QStringLiteral("SelectProductHelper"), false, false);
    bench.advance(300);
    EXPECT_TRUE(bench.home().isProductShowNav()) << "with two titles the tap runs";

    // Choosing a product puts HomePage between the two titles, which is why index 1 of the title
    // bar, the settings' place until now, is the home page from here on.
    bench.choose(bar);
    bench.advance(400);
    EXPECT_EQ(main.visiblePageNames().size(), 3);
    EXPECT_EQ(titleBarTitles().size(), 3);
    EXPECT_EQ(runTimeSelectionState(ThreadContext::current()).pageCode, 1);
    EXPECT_TRUE(bench.main->frame()->titleBar()->state().isTabSelected(1));

    // The same trick the other way round: the column is shown by hand, and a tap that ran would
    // not leave it so.
    bench.home().switchLeftColumn(true);
    main.onClickTabView(QStringLiteral("HomePage"), false, false);
    bench.advance(300);
    EXPECT_TRUE(bench.home().isProductShowNav()) << "with three titles a repeated tap does nothing";
}

// Settings close when left; the home page stays open under them.
TEST_F(MainPageTest, LeavingTheSettingsClosesThemButNotTheHomePage) {
    auto bar = bench.product(0, QStringLiteral("ttyBar"));
    bench.plug({bar});
    MainPageState& main = bench.startMain();
    bench.choose(bar);
    bench.advance(400);
    // Drops the entries made by choosing the product, so that the takes below hold only what the
    // settings tap causes.
    bench.take();

    main.onClickTabView(QStringLiteral("SettingHomePage"), false, false);
    // 99 ms and then 1 ms bracket the delay: the show call is due 100 ms after the tap, not
    // sooner.
    bench.advance(99);
    EXPECT_TRUE(bench.take().isEmpty());
    bench.advance(1);
    EXPECT_EQ(bench.take(), Journal{QStringLiteral("settings:show")}) << "no mode page closes";
    bench.advance(10);
    // The stack has the settings at 1, while the product list and the home page are both found at
    // 0. The index alone cannot tell those two apart; the page model's title can.
    EXPECT_EQ(bench.main->stack()->currentIndex(), 1);
    EXPECT_EQ(runTimeSelectionState(ThreadContext::current()).pageCode, 1)
        << "the settings keep the code";

    main.onClickTabView(QStringLiteral("HomePage"), false, false);
    // Read without advancing the time: the close call is made within the tap itself, unlike the
    // show call, which waits.
    EXPECT_EQ(bench.take(), Journal{QStringLiteral("settings:close")});
    bench.advance(500);
    EXPECT_EQ(bench.main->stack()->currentIndex(), 0);
    EXPECT_TRUE(bench.take().isEmpty()) << "same product and tab: nothing shown again";
}

// Unplugging the chosen product while the settings are open: back to the
// product list, every mode page closed, the selection reset.
TEST_F(MainPageTest, UnpluggingTheChosenProductReturnsToTheProductList) {
    auto bar = bench.product(0, QStringLiteral("ttyBar"));
    auto lamp = bench.product(22, QStringLiteral("ttyLamp"));
    bench.plug({bar, lamp});
    MainPageState& main = bench.startMain();
    bench.choose(lamp);
    bench.advance(400);
    main.onClickTabView(QStringLiteral("SettingHomePage"), false, false);
    bench.advance(200);
    bench.take();

    SCOPED_TRACE("the other product goes: nothing changes");
    // The list is what remains plugged in, so leaving the bar out unplugs it. The lamp is the
    // chosen product and is still present.
    bench.plug({lamp});
    bench.advance(200);
    EXPECT_EQ(main.currentMainPageModel().title, QStringLiteral("SettingHomePage"));
    EXPECT_TRUE(bench.take().isEmpty());

    // The lamp is missing from this list, and the bar's return does not make up for it: what
    // counts is whether the chosen product is present. The close calls and the reset of the
    // selection are checked before time moves, so they must happen while the list is handed over.
    bench.plug({bar});
    const Journal closed = bench.take();
    EXPECT_TRUE(closed.contains(QStringLiteral("settings:close")));
    EXPECT_TRUE(closed.contains(QStringLiteral("syncMode:close")));
    EXPECT_TRUE(closed.contains(QStringLiteral("special:close")));
    EXPECT_EQ(runTimeSelectionState(ThreadContext::current()).currentProductIdentityID,
              QString(kNoProductIdentityId));
    // The way back to the product list is given time to finish before the title, stack and column
    // are read.
    bench.advance(400);
    EXPECT_EQ(main.currentMainPageModel().title, QStringLiteral("SelectProductHelper"));
    EXPECT_EQ(bench.main->stack()->currentIndex(), 0);
    EXPECT_TRUE(bench.home().isProductShowNav());
    EXPECT_EQ(main.visiblePageNames().size(), 2);
}

// A special product unplugged and plugged in again: choosing it shows the
// special tab again (the tab it was left on), its page's show hook included.
TEST_F(MainPageTest, AReplugedSpecialProductShowsItsTabAgain) {
    auto bar = bench.product(12, QStringLiteral("ttyBar"));
    auto manager = bench.manager(QStringLiteral("ttyManager"), 1);
    bench.plug({bar, manager});
    bench.startMain();
    bench.choose(bar);
    bench.advance(400);
    bench.model().onModeTabTap(modetab::kSpecial);
    bench.advance(400);
    ASSERT_EQ(bench.model().currentIndex, modetab::kSpecial);
    bench.take();

    // Only the manager stays, so the chosen product is lost and its selection must be cleared
    // before it comes back; the assertion below makes sure the test really starts from there.
    bench.plug({manager});
    bench.advance(2000);
    ASSERT_EQ(runTimeSelectionState(ThreadContext::current()).currentProductIdentityID,
              QString(kNoProductIdentityId));
    // A new object with the same type and port stands for the product plugged in again, so nothing
    // may depend on the old object's pointer.
    auto again = bench.product(12, QStringLiteral("ttyBar"));
    bench.plug({again, manager});
    bench.advance(2000);
    // Taken after the plug and before the choice, so the special page's show call found below can
    // come only from choosing the product.
    bench.take();
    bench.choose(again);
    bench.advance(1000);
    const Journal shown = bench.take();
    EXPECT_TRUE(shown.contains(QStringLiteral("special:show"))) << shown.join(u' ').toStdString();
    EXPECT_EQ(bench.model().currentIndex, modetab::kSpecial);
    EXPECT_TRUE(bench.model().isShowContent);
}

// With nothing chosen, the list's reports (a wireless manager's area result
// every 1.2 s, a status text) do not pull the user out of the settings; a
// product chosen and then lost still does.
TEST_F(MainPageTest, ReportsWithNothingChosenLeaveTheOpenPageAlone) {
    auto bar = bench.product(0, QStringLiteral("ttyBar"));
    bench.plug({bar});
    MainPageState& main = bench.startMain();
    bench.advance(400);
    main.onClickTabView(QStringLiteral("SettingHomePage"), false, false);
    bench.advance(200);
    bench.take();
    // Three rounds of 1200 ms make 3.6 s, so a page change that a report started with a delay
    // would also be seen by the checks after the loop.
    for (int i = 0; i < 3; ++i) {
        serialPortListController(ThreadContext::current()).onAreaResult(AreaChangeResult::done);
        serialPortListController(ThreadContext::current())
            .onStatusChanged(QStringLiteral("scan %1").arg(i));
        bench.advance(1200);
    }
    EXPECT_EQ(main.currentMainPageModel().title, QStringLiteral("SettingHomePage"));
    EXPECT_EQ(bench.main->stack()->currentIndex(), 1);
    EXPECT_TRUE(bench.take().isEmpty());

    // The counterpart: a product is chosen, the settings are opened again, and the empty list then
    // takes the product away. This time the page has to change, which shows that the rule depends
    // on a lost selection and not on the settings being open.
    main.onClickTabView(QStringLiteral("SelectProductHelper"), false, false);
    bench.advance(400);
    bench.choose(bar);
    bench.advance(400);
    main.onClickTabView(QStringLiteral("SettingHomePage"), false, false);
    bench.advance(200);
    bench.plug({});
    bench.advance(400);
    EXPECT_EQ(main.currentMainPageModel().title, QStringLiteral("SelectProductHelper"));
}

// 3 s after the report the home page opens; 500 ms later GAME is stored and
// the product selected; the GAME tab shows about 3.84 s after the report,
// with no earlier show of the old tab.
TEST_F(MainPageTest, AStartedGameOpensTheGameTabOnTheTimeline) {
    // Running time after the report: 3099 ms with no page shown, 3499 with the home page open but
    // nothing stored, 3500 with GAME stored, 3839 with its tab not yet shown, 3840 with it shown,
    // 3841 with the product column gone. A change to one of the delays moves all later steps.
    struct Case {
        const char* name;
        int products;
        bool linked;
    };
    for (const Case& c :
         {Case{"one product: selected", 1, false}, Case{"two products: all linked", 2, true}}) {
        SCOPED_TRACE(c.name);
        // Each case gets its own bench in place of the fixture's: the first one leaves index 2
        // stored, and the second expects to read 0 just before the 3500 ms step.
        test::ShellPagesBench run;
        ProductModelList products = {run.product(0, QStringLiteral("ttyBar"))};
        if (c.products > 1) {
            products.push_back(run.product(22, QStringLiteral("ttyLamp")));
        }
        run.plug(products);
        MainPageState& main = run.startMain();
        run.take();
        main.handleAutoGame(racer());
        run.advance(3099);
        EXPECT_TRUE(run.take().isEmpty());
        run.advance(400);
        EXPECT_EQ(main.currentMainPageModel().title, QStringLiteral("HomePage"));
        EXPECT_TRUE(run.take().isEmpty()) << "the old tab does not flicker";
        EXPECT_EQ(run.env.context().service<ConfigReadWrite>().getModelIndex(), 0);
        run.advance(1);
        ConfigReadWrite& stored = run.env.context().service<ConfigReadWrite>();
        EXPECT_EQ(stored.getModelIndex(), 2);
        EXPECT_EQ(stored.getGameId(), 8);
        EXPECT_TRUE(stored.getIsGameSyncMusic());
        EXPECT_EQ(runTimeSelectionState(ThreadContext::current()).isLinkage, c.linked);
        // Only the single product is checked by its identity; with two products the game goes to
        // all of them through isLinkage.
        if (!c.linked) {
            EXPECT_EQ(runTimeSelectionState(ThreadContext::current()).currentProductIdentityID,
                      products.front()->getIdentityID());
        }
        run.advance(339);
        EXPECT_FALSE(run.take().contains(QStringLiteral("gameMode:show")));
        run.advance(1);
        // Compared with the whole journal, so a second show or a show of another tab would fail
        // here too.
        EXPECT_EQ(run.take(), Journal{QStringLiteral("gameMode:show")});
        EXPECT_EQ(run.model().currentIndex, 2);
        run.advance(1);
        EXPECT_FALSE(run.home().isProductShowNav());
    }
}

TEST_F(MainPageTest, AGameStartWithNoProductChangesNothing) {
    MainPageState& main = bench.startMain();
    main.handleAutoGame(racer());
    // 5000 ms is well past the 3840 ms at which the game tab would show, so nothing is merely
    // late.
    bench.advance(5000);
    EXPECT_TRUE(bench.take().isEmpty());
    // The raw value is read because getModelIndex() gives 0 in the test above before a game is
    // stored; nullptr here means that nothing was written at all.
    EXPECT_EQ(bench.env.context().service<MainConfigFileProxy>().getValue("modeIndex"), nullptr);
    EXPECT_EQ(main.currentMainPageModel().title, QStringLiteral("SelectProductHelper"));
}

// Without a main page the mode engine reacts to the watcher itself (as
// devlink does); with one only the main page does, and GAME is entered once,
// through the GAME tab.
TEST_F(MainPageTest, OnlyOnePathEntersGameWhenAWatchedProgramStarts) {
    // Set before the registry and the real tab pages are built, so that none of them can fetch
    // another key listener first.
    bench.env.context().setService(
        std::make_unique<KeyMouseListenerNative>(std::make_shared<FakeKeyListener>()));
    // The watcher has to exist before the registry, whose making puts GameController on its
    // listener list.
    ThreadHandle& handle = watcher();
    modeControllerRegistry(ThreadContext::current());
    EXPECT_EQ(handle.listenerNames(), std::vector<QString>{GameController::kName});

    auto bar = bench.product(0, QStringLiteral("ttyBar"));
    bench.plug({bar});
    MainPageParts parts;  // the program's own tab pages
    parts.runUpdateFlow = [] {};
    // makeHomePage is left unset so that the page builds its real tabs. Its arrival swaps the
    // listener: GameController goes and MainPageState takes its place, so a report has one
    // receiver at a time.
    bench.main.reset(BasePage::create<MainPage>(std::move(parts)));
    bench.advance(1600);
    EXPECT_EQ(handle.listenerNames(), std::vector<QString>{MainPageState::kListenerName});
    EXPECT_FALSE(gameController(ThreadContext::current()).isListeningToRunningGames());
    // Asking again while the main page is there must not add the controller back, or one report
    // would enter GAME by two paths.
    gameController(ThreadContext::current()).listenToRunningGames();
    EXPECT_EQ(handle.listenerNames(), std::vector<QString>{MainPageState::kListenerName});

    // Hands the report to the listeners directly, as if the watcher had sent it; the idle worker
    // never sends one itself.
    handle.onMessage(MessageValue(racer()));
    // The tab shows at 3840 ms, the game page's show steps 5 ms later.
    bench.advance(3844);
    // 3844 ms is past the tab's show at 3840 but 1 ms short of the page's own steps at 3845, so
    // the product still has no mode.
    EXPECT_EQ(bar->modeAttribute.modeKey, ModeKey::null);
    bench.advance(1);
    EXPECT_EQ(bar->modeAttribute.modeKey, ModeKey::game);
    EXPECT_TRUE(bar->modeAttribute.gameAttribute.isMusicSyn);
    // Clears the mode by hand: a second entry within the next 5 s would set it to game again and
    // be caught.
    bar->modeAttribute.modeKey = ModeKey::null;
    bench.advance(5000);
    EXPECT_EQ(bar->modeAttribute.modeKey, ModeKey::null) << "entered once";
}

// The host side of the new-sub-device notifier: the product list hands it
// every non-empty list, and its "goToSetting" paths open the home page.
TEST_F(MainPageTest, TheNewSubDeviceNotifierHost) {
    auto manager = bench.manager(QStringLiteral("ttyManager"), 1);
    auto bar = bench.product(0, QStringLiteral("ttyBar"));
    MainPageState& main = bench.startMain();
    // Holds the length of each list handed on, so comparing the vector checks both the number of
    // calls and their sizes.
    std::vector<std::size_t> lists;
    main.setNewSubDeviceNotifier(
        [&lists](const ProductModelList& list) { lists.push_back(list.size()); });
    bench.plug({manager, bar});
    bench.plug({});
    EXPECT_EQ(lists, std::vector<std::size_t>{2}) << "an empty list is not handed on";
    // The products are plugged in again because the empty list above took them away, and the pages
    // opened below need them.
    bench.plug({manager, bar});

    // Index 7 is stored but not reached while linked: the page ends on index 0. The same 7 is
    // opened further down, once linkage is off and the manager is selected.
    config().setModelIndex(7);
    main.goToAutoPage(false, true, QString());
    bench.advance(400);
    EXPECT_TRUE(runTimeSelectionState(ThreadContext::current()).isLinkage);
    EXPECT_TRUE(modeControllerRegistry(ThreadContext::current()).lastLinkage);
    EXPECT_EQ(main.currentMainPageModel().title, QStringLiteral("HomePage"));
    EXPECT_EQ(bench.model().currentIndex, 0) << "linked: the special tab is no item";

    // The selection is changed directly in the state, with no tap, while the home page is already
    // open. The forced opening therefore has to read the state anew: lastLinkage goes back to
    // false and the special tab shows.
    runTimeSelectionState(ThreadContext::current()).isLinkage = false;
    runTimeSelectionState(ThreadContext::current()).currentProductIdentityID =
        manager->getIdentityID();
    // Stored again so that the second half does not depend on what the linked run left in the
    // settings.
    config().setModelIndex(7);
    bench.take();
    main.openHomePageForced();
    bench.advance(400);
    EXPECT_FALSE(modeControllerRegistry(ThreadContext::current()).lastLinkage);
    EXPECT_EQ(bench.model().currentIndex, 7) << "forced although the home page is open";
    EXPECT_TRUE(bench.take().contains(QStringLiteral("special:show")));
}

TEST_F(MainPageTest, TheKeyFilterTakesArrowsEnterAndEscapeOnly) {
    // Qt passes a key press that a widget ignores to its parent. This parent records what arrives
    // and does not call the base class, so the event ends here and the list holds the keys the
    // main page let through.
    struct KeyParent : QWidget {
        std::vector<int> reached;
        void keyPressEvent(QKeyEvent* event) override { reached.push_back(event->key()); }
    } parent;
    bench.startMain();
    bench.main->setParent(&parent);
    const std::vector<int> taken = {Qt::Key_Up,     Qt::Key_Down,  Qt::Key_Left,  Qt::Key_Right,
                                    Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape};
    const std::vector<int> passed = {Qt::Key_A, Qt::Key_Space, Qt::Key_F1, Qt::Key_Backspace};
    // For each key both the static filter and the real event path are tried, so the two cannot
    // drift apart unnoticed.
    for (int key : taken) {
        EXPECT_TRUE(MainPageState::mainKeyFilter(key));
        QTest::keyClick(bench.main.get(), static_cast<Qt::Key>(key));
    }
    EXPECT_TRUE(parent.reached.empty());
    for (int key : passed) {
        EXPECT_FALSE(MainPageState::mainKeyFilter(key));
        QTest::keyClick(bench.main.get(), static_cast<Qt::Key>(key), Qt::NoModifier);
    }
    // The vectors are equal only if each key arrived once and in order.
    EXPECT_EQ(parent.reached, passed);
    EXPECT_EQ(bench.env.errorLogEntryCount(), 0) << "no key goes to the log file";
    // A QWidget deletes its children, and the local parent is destroyed before the bench. The page
    // has to leave it first, or it would be deleted here and again through bench.main.
    bench.main->setParent(nullptr);
}

// At the window's root the first frame shows the splash alone: the top pages
// follow that frame, out of its paint, or come 200 ms after the start when
// no frame comes.
TEST_F(MainPageTest, AtTheWindowsRootThePagesFollowTheFirstFrame) {
    // The page is sized but not shown, so no frame is painted until a case asks for one. On the
    // second call the new page is built before reset() destroys the old one.
    const auto startAtRoot = [this] {
        MainPageParts parts;
        parts.makeHomePage = [this] { return bench.makeHome(); };
        parts.runUpdateFlow = [] {};
        parts.pagesAfterFirstFrame = true;
        bench.main.reset(BasePage::create<MainPage>(std::move(parts)));
        bench.main->resize(1363, 767);
    };
    {
        SCOPED_TRACE("a first frame");
        startAtRoot();
        // 50 ms stays below the 200 ms fallback, so the pages that appear later in this case were
        // brought by the frame and not by the timer.
        bench.advance(50);
        EXPECT_NE(bench.main->splash(), nullptr);
        EXPECT_EQ(bench.main->state().homePage(), nullptr) << "only the splash before the frame";
        (void)bench.main->grab();
        // grab() paints the page although it is not shown, which counts as the first frame. The
        // pages must not be built during that paint; advance(0) then runs what is already due
        // without letting time pass.
        EXPECT_EQ(bench.main->state().homePage(), nullptr) << "not inside the paint";
        bench.advance(0);
        ASSERT_NE(bench.main->state().homePage(), nullptr);
        EXPECT_EQ(bench.main->state().currentMainPageModel().title,
                  QStringLiteral("SelectProductHelper"));
        // 50 + 1450 makes 1500 ms since the start: the splash keeps its time although the pages
        // came early.
        bench.advance(1450);
        ASSERT_NE(bench.main->frame(), nullptr);
        EXPECT_EQ(bench.main->stack()->currentIndex(), 0);
    }
    {
        SCOPED_TRACE("no frame");
        startAtRoot();
        // Without a grab there is no frame, and 199 ms and then 1 ms bracket the fallback.
        bench.advance(199);
        EXPECT_EQ(bench.main->state().homePage(), nullptr);
        bench.advance(1);
        EXPECT_NE(bench.main->state().homePage(), nullptr);
    }
}

// The splash for 1.5 s, the update flow once 3 s after the first build, and
// the exit sequence when the page goes.
TEST_F(MainPageTest, SplashUpdateFlowAndExitOnDispose) {
    MainPageParts parts;
    parts.makeHomePage = [this] { return bench.makeHome(); };
    int flows = 0;
    parts.runUpdateFlow = [&flows] { ++flows; };
    bench.main.reset(BasePage::create<MainPage>(std::move(parts)));
    bench.advance(1);
    EXPECT_NE(bench.main->splash(), nullptr);
    EXPECT_EQ(bench.main->frame(), nullptr);
    // 1 + 1498 is 1499 ms, the splash's last; 2 ms more bring it to 1501 and the frame is there.
    bench.advance(1498);
    EXPECT_TRUE(bench.main->state().isSplashShown());
    bench.advance(2);
    EXPECT_EQ(bench.main->splash(), nullptr);
    ASSERT_NE(bench.main->frame(), nullptr);
    // The refreshes at 1501, 1801, 2101 and 2401 ms build the page again and must not restart the
    // count: 1501 + 4 x 300 + 298 is 2999 with no flow yet, and 1 ms later it runs. Counted from
    // the last refresh it would come at about 5400.
    for (int i = 0; i < 4; ++i) {
        bench.main->refresh();
        bench.advance(300);
    }
    bench.advance(298);
    EXPECT_EQ(flows, 0);
    bench.advance(1);
    EXPECT_EQ(flows, 1) << "3 s after the first build";
    bench.advance(10000);
    EXPECT_EQ(flows, 1);

    EXPECT_FALSE(appExitController(ThreadContext::current()).isExiting());
    // Destroying the page is what starts the exit; nothing else is called between the two checks.
    bench.main.reset();
    EXPECT_TRUE(appExitController(ThreadContext::current()).isExiting());
}

// Notices about the user's files become toasts past the splash, one at a
// time, each notice once however often it is raised.
TEST_F(MainPageTest, UserFileNoticesAreToastedOnceEachOneAfterTheOther) {
    // English is installed because the full text of a notice is compared further down.
    AppLocalizationsDelegate::install(bench.env.context(), AppLocale{QStringLiteral("en"), {}, {}});
    UserFileNotices& notices = bench.env.context().service<UserFileNotices>();
    // The paths lie under the home directory so that the text can be checked for its short form
    // with ~.
    const UserFileNotice kept{UserFileNotice::Kind::keptAside, QDir::homePath() + "/u/config.json",
                              QDir::homePath() + "/u/config.json.damaged"};
    const UserFileNotice failed{UserFileNotice::Kind::writeFailed, "/u/sceneConfig.json", {}};
    // The service has to keep a notice raised while there is no page, and the page has to collect
    // it when it starts.
    notices.raise(kept);  // start-up's, before the page
    bench.startMain();
    EXPECT_EQ(shownToasts(), QStringList{userFileNoticeText(kept)});
    EXPECT_TRUE(userFileNoticeText(kept).contains(QStringLiteral("~/u/config.json.damaged")));

    notices.raise(kept);
    notices.raise(failed);
    bench.advance(100);
    EXPECT_EQ(shownToasts(), QStringList{userFileNoticeText(kept)}) << "one at a time";
    // By now the first toast has run out and the waiting one has taken its place. Had the repeated
    // notice been queued as well, it would still be around after the next 7 s, where the list must
    // be empty.
    bench.advance(7000);
    EXPECT_EQ(shownToasts(), QStringList{userFileNoticeText(failed)});
    EXPECT_TRUE(userFileNoticeText(failed).contains(QStringLiteral("sceneConfig.json")));
    bench.advance(7000);
    EXPECT_TRUE(shownToasts().isEmpty()) << "the repeated notice is not told again";

    // This one is not raised, only turned into text: the first sentence has the bare file name,
    // the second the full path, which stays as it is outside the home directory.
    const UserFileNotice partly{UserFileNotice::Kind::partlyKeptAside, "/u/sceneConfig.json",
                                "/u/sceneConfig.json.damaged"};
    EXPECT_EQ(userFileNoticeText(partly),
              QStringLiteral("Some entries of sceneConfig.json could not be read and were left "
                             "out.\nYour file is not lost: Kelto keeps it as "
                             "/u/sceneConfig.json.damaged when it saves this file again."));
}

// Failed saves queue their notices; a save of the file that works since
// takes back the one shown and the ones waiting, and a new failure is told.
TEST_F(MainPageTest, ASaveThatWorksTakesBackItsFailedNotices) {
    UserFileNotices& notices = bench.env.context().service<UserFileNotices>();
    // Builds an equal notice from the same path each time, so one call can raise it and another
    // can give the text to expect.
    const auto failed = [](const char* name) {
        return UserFileNotice{UserFileNotice::Kind::writeFailed, QString::fromLatin1(name), {}};
    };
    bench.startMain();
    notices.raise(failed("/u/config.json"));
    notices.raise(failed("/u/sceneConfig.json"));
    notices.raise(failed("/u/musicConfig.json"));
    bench.advance(100);
    ASSERT_EQ(shownToasts(), QStringList{userFileNoticeText(failed("/u/config.json"))});

    // The waiting notice is withdrawn before the shown one, so that when the toast goes the next
    // in the queue is already musicConfig.json.
    notices.withdraw(UserFileNotice::Kind::writeFailed, QStringLiteral("/u/sceneConfig.json"));
    notices.withdraw(UserFileNotice::Kind::writeFailed, QStringLiteral("/u/config.json"));
    // 1 s is far less than the time a toast was given above to run out, so the first one was cut
    // short by the withdrawal.
    bench.advance(1000);
    EXPECT_EQ(shownToasts(), QStringList{userFileNoticeText(failed("/u/musicConfig.json"))})
        << "the shown notice went at once, the waiting one untold";
    bench.advance(7000);
    EXPECT_TRUE(shownToasts().isEmpty());

    // The same notice as the first, yet it is told again: a withdrawal also lifts the rule that a
    // repeated notice is not shown twice.
    notices.raise(failed("/u/config.json"));
    bench.advance(100);
    EXPECT_EQ(shownToasts(), QStringList{userFileNoticeText(failed("/u/config.json"))})
        << "a new failure after the save that worked";
}

// With the real tab pages: a change of the capture's state reaches the shown
// sync page, whose notice comes and goes with it; once the main page is gone
// a change tells no page.
TEST_F(MainPageTest, TheShownScreenPageFollowsTheCaptureState) {
    bench.env.context().setService(
        std::make_unique<KeyMouseListenerNative>(std::make_shared<FakeKeyListener>()));
    auto bar = bench.product(0, QStringLiteral("ttyBar"));
    bench.plug({bar});
    MainPageParts parts;
    parts.runUpdateFlow = [] {};
    bench.main.reset(BasePage::create<MainPage>(std::move(parts)));
    bench.main->resize(1363, 767);
    // isVisible() is true only when all the parents are shown too, so the page has to be really
    // shown for the checks on the notice to mean anything.
    bench.main->show();
    bench.advance(1600);
    bench.choose(bar);
    bench.advance(400);
    auto* notice = bench.main->findChild<QWidget*>(QStringLiteral("syncCaptureNotice"));
    ASSERT_NE(notice, nullptr);
    // With the parent visible, a hidden notice below is hidden by its own state and not because
    // its tab is closed.
    ASSERT_TRUE(notice->parentWidget()->isVisible()) << "the sync tab is shown";
    EXPECT_FALSE(notice->isVisible());

    SynController& capture = synController(ThreadContext::current());
    capture.onCaptureState({ScreenCaptureProblem::noPermission, QStringLiteral("refused")});
    bench.advance(1);
    EXPECT_TRUE(notice->isVisible());
    capture.onCaptureState({ScreenCaptureProblem::none, {}});
    bench.advance(1);
    EXPECT_FALSE(notice->isVisible());

    // The spy is in place before the page is destroyed, so the count of 0 covers the destruction
    // as well as the late report. The notice belongs to the page and must not be touched after the
    // reset.
    QSignalSpy told(&appState(ThreadContext::current()), &AppState::changed);
    bench.main.reset();
    capture.onCaptureState({ScreenCaptureProblem::sharingEnded, QStringLiteral("closed")});
    EXPECT_EQ(told.count(), 0);
}

}  // namespace
}  // namespace kelto
