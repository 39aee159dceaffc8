// The home page with the program's own tab pages: what a tab change does to
// the products through the pages' hooks, the GAME tab's navigator included.
#include "support/ShellPagesBench.h"

#include "core/config/ConfigReadWrite.h"
#include "modes/KeyMouseListenerNative.h"
#include "pages/modes/GamePage.h"
#include "pages/modes/GamePageNavigation.h"
#include "platform/keylistener/FakeKeyListener.h"
#include "ui/base/RouteStack.h"

#include <gtest/gtest.h>

namespace kelto {
namespace {

class ModeTabHostsTest : public ::testing::Test {
protected:
    ModeTabHostsTest() {
        bench.env.context().setService(std::make_unique<KeyMouseListenerNative>(keys));
        bar = bench.product(0, QStringLiteral("ttyBar"));
        lamp = bench.product(22, QStringLiteral("ttyLamp"));
        bench.plug({bar, lamp});
    }

    // The main page with the program's tab pages, past its splash.
    void startMain() {
        MainPageParts parts;
        parts.runUpdateFlow = [] {};
        bench.main.reset(BasePage::create<MainPage>(std::move(parts)));
        bench.main->resize(1363, 767);
        bench.advance(1600);
    }
    // A tap on the product list's linkage row: both products linked.
    void chooseBothLinked() {
        for (const ProductShowItem& row : bench.home().productList()->productShowList()) {
            if (row.isLinkageRow()) {
                bench.home().productList()->onRowTapped(row.index);
            }
        }
        bench.advance(400);
        ASSERT_TRUE(runTimeSelectionState(ThreadContext::current()).isLinkage);
    }
    void tapTab(int tab) {
        bench.model().onModeTabTap(tab);
        bench.advance(300);  // the close, the show 200 ms later, the game page's 5 ms
        ASSERT_EQ(bench.model().currentIndex, tab);
    }
    GamePageNavigation& gameTab() {
        // Made with the model, before shownTabs lists it.
        return dynamic_cast<GamePageNavigation&>(*bench.model().modeTabs[modetab::kGame].page);
    }
    GamePage* gamePage() { return dynamic_cast<GamePage*>(gameTab().navigator()->firstPage()); }
    ModeAttribute& group() {
        return runTimeProductVariable(ThreadContext::current())
            .linkageProductModel()
            ->modeAttribute;
    }
    // Every product and the group in this mode.
    void expectAllIn(ModeKey key) {
        EXPECT_EQ(group().modeKey, key);
        EXPECT_EQ(bar->modeAttribute.modeKey, key);
        EXPECT_EQ(lamp->modeAttribute.modeKey, key);
    }
    int playedId() {
        const auto& mode = group().gameAttribute.gameModeModel;
        return mode ? mode->id : -1;
    }

    test::ShellPagesBench bench;
    std::shared_ptr<FakeKeyListener> keys = std::make_shared<FakeKeyListener>();
    std::shared_ptr<ProductModel> bar;
    std::shared_ptr<ProductModel> lamp;
};

// Each return to GAME after SYNC (whose close leaves every mode) puts the
// products in GAME again with the mode the page has selected.
TEST_F(ModeTabHostsTest, EveryReturnToGameAfterSyncPlaysTheSelectedModeAgain) {
    bench.env.context().service<ConfigReadWrite>().setGameId(81);
    startMain();
    chooseBothLinked();
    ASSERT_EQ(bench.model().currentIndex, modetab::kSync);
    expectAllIn(ModeKey::sync);

    tapTab(modetab::kGame);
    expectAllIn(ModeKey::game);
    EXPECT_EQ(playedId(), 81) << "the stored game mode";
    ASSERT_NE(gamePage(), nullptr);
    gamePage()->state().tapGame(2);
    EXPECT_EQ(playedId(), 82);

    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        tapTab(modetab::kSync);
        expectAllIn(ModeKey::sync);
        group().gameAttribute.gameModeModel.reset();
        keys->setKeyboardList({});
        tapTab(modetab::kGame);
        expectAllIn(ModeKey::game);
        EXPECT_EQ(playedId(), 82) << "the page's selection";
        ASSERT_EQ(keys->combinations().size(), 5u) << "its keys are registered again";
        EXPECT_EQ(gameTab().navigator()->routeCount(), 1) << "one game page for the run";
    }
}

// The editor pushed above the game page stays open while another tab is
// shown; back on GAME the products play GAME again under it.
TEST_F(ModeTabHostsTest, APushedPageStaysOpenAcrossATabChange) {
    startMain();
    chooseBothLinked();
    tapTab(modetab::kGame);
    ASSERT_NE(gamePage(), nullptr);
    gamePage()->state().openNewGame();
    RouteStack& navigator = *gameTab().navigator();
    ASSERT_EQ(navigator.routeCount(), 2);
    QWidget* editor = navigator.currentPage();
    EXPECT_EQ(editor->objectName(), QStringLiteral("GameKeyDiyPage"));

    tapTab(modetab::kSync);
    expectAllIn(ModeKey::sync);
    tapTab(modetab::kGame);
    expectAllIn(ModeKey::game);
    EXPECT_EQ(navigator.routeCount(), 2);
    EXPECT_EQ(navigator.currentPage(), editor);
}

// The home page makes every tab at its start; none of them changes a
// product, and the game page is not made, before its tab is chosen.
TEST_F(ModeTabHostsTest, NoTabsShowHookRunsBeforeItsTabIsChosen) {
    bench.env.context().service<ConfigReadWrite>().setModelIndex(modetab::kSync);
    startMain();
    bench.advance(5000);
    EXPECT_EQ(gameTab().navigator()->routeCount(), 0) << "no game page yet";
    EXPECT_EQ(keys->registrations(), 0);
    EXPECT_EQ(bar->modeAttribute.modeKey, ModeKey::null);
    EXPECT_EQ(lamp->modeAttribute.modeKey, ModeKey::null);

    chooseBothLinked();
    EXPECT_EQ(bench.model().currentIndex, modetab::kSync);
    expectAllIn(ModeKey::sync);
    EXPECT_EQ(gameTab().navigator()->routeCount(), 0) << "GAME was not chosen";
    EXPECT_EQ(keys->registrations(), 0);
    EXPECT_EQ(bench.env.context().service<ConfigReadWrite>().getGameId(), 0);
    EXPECT_TRUE(group().gameAttribute.useConfigDefaults) << "the game page met no product";
}

}  // namespace
}  // namespace kelto
