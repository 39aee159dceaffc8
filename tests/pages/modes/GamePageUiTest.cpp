/*
 * Drives the game tab through its real widgets: a test stores modes and selects a product, builds
 * the navigator, clicks tiles and buttons, then checks the page state, the product's mode
 * attribute and the stored modes against each other. The fixture shares one bench, one fake key
 * listener and one tab among its helpers. Modes are stored and the product selected before the tab
 * is built, so that the first build already sees them. Two clocks are in play: `settle` moves the
 * bench's scheduler by hand, while animations need real waiting through `QTest::qWaitFor`.
 */
#include "core/AppConfig.h"
#include "core/config/ConfigReadWrite.h"
#include "core/config/EffectConfigStores.h"
#include "core/i18n/AppLocalizations.h"
#include "modes/KeyMouseListenerNative.h"
#include "pages/modes/GameKeyDiyPage.h"
#include "pages/modes/GamePage.h"
#include "pages/modes/GamePageNavigation.h"
#include "pages/modes/ProductPictureView.h"
#include "platform/keylistener/FakeKeyListener.h"
#include "support/FailedWrites.h"
#include "support/ScreenPageBench.h"
#include "ui/base/DialogManager.h"
#include "ui/base/LayoutScale.h"
#include "ui/base/RouteStack.h"
#include "ui/widgets/DialogButton.h"
#include "ui/widgets/PictureCache.h"
#include "ui/widgets/QvImageView.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace kelto {
namespace {

// The GAME tab's navigator as the home page shows it, with the installed
// pictures and built-in modes, English texts and a key listener whose answer
// the test sets.
class GamePageUiTest : public ::testing::Test {
protected:
    GamePageUiTest() {
        // The metrics go in before the window size is computed from them, and both before
        // `openTab` asks for scaled sizes.
        layoutScaling(ThreadContext::current()).setScreenMetrics({1920, 1080, 1.0});
        layoutScaling(ThreadContext::current()).computeWindowSize();
        AppPaths paths = appConfig().paths();
        paths.installDirectory = AppConfig::executableDirectory();
        appConfig().setPaths(paths);
        // English is fixed here because tests compare visible text such as "Cancel" literally.
        AppLocalizationsDelegate::install(bench.env.context(),
                                          AppLocale{QStringLiteral("en"), {}, {}});
        // The fixture keeps its own share of the fake listener, so a test can still change its
        // answer or read its combinations after the service has been handed over.
        bench.env.context().setService(std::make_unique<KeyMouseListenerNative>(keys));
        bench.env.writeUserFile(QStringLiteral("config.json"), "{}");
    }

    // The tab shown for the first time: its game page is made now.
    GamePage& openTab() {
        tab.reset(BasePage::create<GamePageNavigation>());
        tab->resize(QSize(qRound(scaleWidth(1600)), qRound(scaleHeight(1080))));
        tab->show();
        // No home page surrounds the navigator in these tests, so the show notice is given by hand
        // before the first page is looked up.
        tab->onPageShow();
        settle();
        auto* page = dynamic_cast<GamePage*>(tab->navigator()->firstPage());
        EXPECT_NE(page, nullptr);
        return *page;
    }
    // A mode of the user's: the fourth tile, after the built-in ones.
    static GameModeModel racing() {
        GameModeModel mode;
        // The tests recognise this mode by the id 4242 and by its single key 0x31, so changing
        // either means changing their expectations too.
        mode.id = 4242;
        mode.name = QStringLiteral("Racing");
        mode.gameKeyModelList = {GameKeyModel{{0x31}, 7, true, {}}};
        return mode;
    }
    // Each round delivers pending events and then moves the scheduler on by `ms`, so work that an
    // event starts in one round can come due in the next. The default moves the clock 30 ms in
    // all, and `settle(kDeleteDelayMs)` moves it three whole delays. The last `processEvents`
    // delivers what the final advance set off.
    void settle(int ms = 10) {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            bench.env.scheduler().advance(ms);
        }
        QCoreApplication::processEvents();
    }
    template <class T = QWidget>
    T* find(const char* name) {
        // The search covers the whole tree below the tab and gives a single match. While a removed
        // tile still waits for its deletion two widgets can share a name, and a test must then
        // look through `findChildren` instead.
        T* found = tab->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    void click(QWidget* widget) {
        // A null widget fails the test here, but the assertion leaves only `click`: the calling
        // test runs on.
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        settle();
    }

    test::ScreenPageBench bench;
    std::shared_ptr<FakeKeyListener> keys = std::make_shared<FakeKeyListener>();
    // Declared last and so destroyed first: the widgets go while the bench and its context still
    // exist.
    std::unique_ptr<GamePageNavigation> tab;
};

// The tiles follow the modes, a tap selects one, and edit opens the editor's
// route on the tab's navigator; its back button brings the page back with
// the stored mode applied again.
TEST_F(GamePageUiTest, TheTilesTheEditorRouteAndItsBackButton) {
    const GameModeModel mine = racing();
    ASSERT_TRUE(bench.env.context().service<UserGameKeyConfigFileProxy>().saveGameMode(mine));
    auto product = bench.addProduct(9);
    bench.select(product);
    GamePage& page = openTab();
    EXPECT_EQ(tab->objectName(), QStringLiteral("GamePageNavigation"));
    // Opening the tab is enough to put the product into game mode; nothing has been clicked yet.
    EXPECT_EQ(product->modeAttribute.modeKey, ModeKey::game);

    auto* picture = find<ProductPictureView>("gameProductPicture");
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->pictures().base.normal.path.endsWith(QStringLiteral("game_computer.dll")));
    EXPECT_EQ(picture->foundPictureCount(), 4) << "the computer and the bars, normal and dark";
    // Indexes 0 to 2 are the built-in modes and 3 is the stored one.
    for (int i = 0; i < 4; ++i) {
        EXPECT_NE(tab->findChild<QWidget*>(QStringLiteral("gameItem_%1").arg(i)), nullptr) << i;
    }
    EXPECT_FALSE(find("gameEditButton")->isVisible()) << "a built-in mode is selected";
    EXPECT_TRUE(find("gameAddButton")->isVisible());
    EXPECT_FALSE(find("gameHelpButton")->isVisible()) << "the keys are heard";

    QWidget* strong = find("gameSpeed_2");
    click(strong);
    EXPECT_DOUBLE_EQ(product->modeAttribute.gameAttribute.speed, 0.1);

    // The fourth tile lies below the list's fold: scroll it into view first.
    auto* list = find<QScrollArea>("gameList");
    // From here on this local hides the fixture's `racing()` function, which is why the mode was
    // taken into `mine` at the top.
    QWidget* racing = find("gameItem_3");
    list->ensureWidgetVisible(racing);
    settle();
    click(racing);
    EXPECT_EQ(page.state().selectedGameIndex(), 3);
    EXPECT_EQ(product->modeAttribute.gameAttribute.gameModeModel->id, 4242);
    QWidget* edit = find("gameEditButton");
    ASSERT_TRUE(edit->isVisible());
    click(edit);

    RouteStack& navigator = *tab->navigator();
    // Two routes are the game page and the editor above it. The test stops here if the editor was
    // not pushed, since everything below works on the current page.
    ASSERT_EQ(navigator.routeCount(), 2);
    EXPECT_EQ(navigator.currentRouteName(), QStringLiteral("/gameKeyDiyPage"));
    auto* editor = dynamic_cast<GameKeyDiyPage*>(navigator.currentPage());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->objectName(), QStringLiteral("GameKeyDiyPage"));
    EXPECT_TRUE(editor->state().isEdit());
    EXPECT_EQ(editor->state().index(), 3);
    EXPECT_EQ(editor->findChild<QLineEdit*>()->text(), QStringLiteral("Racing"));
    // The editor previews its changes on the product.
    GameKeyDiyPageState& editing = editor->state();
    // The key is changed in the editor's state directly, not through a widget, and the clock then
    // moves on by three preview gaps before the preview is asked for.
    editing.item(editing.itemKeyAt(0))->keys = {0x5A};
    settle(GameKeyDiyPageState::kPreviewGapMs);
    editing.previewGameMode();
    // The product already carries 0x5A although nothing was saved, so the store still holds 0x31
    // for the way back.
    EXPECT_EQ(product->modeAttribute.gameAttribute.gameModeModel->gameKeyModelList[0].keys,
              std::vector<int>{0x5A});

    click(editor->findChild<QvImageView*>(QStringLiteral("backButton")));
    settle();
    EXPECT_EQ(navigator.routeCount(), 1);
    // The same page object is current again, not a newly built one, so `page` stays valid across
    // the editor's visit.
    EXPECT_EQ(navigator.currentPage(), &page);
    EXPECT_EQ(product->modeAttribute.gameAttribute.gameModeModel->gameKeyModelList[0].keys,
              std::vector<int>{0x31})
        << "the stored mode again";
    // Exactly one combination, the stored 0x31, shows that the previewed 0x5A does not stay
    // registered with the listener.
    ASSERT_EQ(keys->combinations().size(), 1u);
    EXPECT_EQ(keys->combinations()[0].keys, std::vector<std::int32_t>{0x31});
}

// Checks the rollback: after a failed write the tile, the selection, the product's mode and the
// file's bytes must all be as they were before the tap.
TEST_F(GamePageUiTest, ADeleteThatIsNotWrittenBringsTheTileBackSelected) {
    const GameModeModel mine = racing();
    auto& store = bench.env.context().service<UserGameKeyConfigFileProxy>();
    ASSERT_TRUE(store.saveGameMode(mine));
    const QByteArray before = bench.env.readUserFile(QStringLiteral("gameKeyConfig.json"));
    auto product = bench.addProduct(9);
    bench.select(product);
    GamePage& page = openTab();
    auto* list = find<QScrollArea>("gameList");
    list->ensureWidgetVisible(find("gameItem_3"));
    settle();
    click(find("gameItem_3"));
    ASSERT_EQ(page.state().selectedGameIndex(), 3);
    // Writes start to fail only now, after the mode was saved and selected; any earlier and the
    // setup itself would fail.
    test::failWrites(store);

    click(find("gameDeleteButton"));
    settle(GamePageState::kDeleteDelayMs);
    EXPECT_EQ(test::toastMessages(*tab),
              QStringList{test::notSavedText(QStringLiteral("gameKeyConfig.json"))});
    // The removed tile waits for its deletion; a new one takes its place.
    const QList<QWidget*> tiles = tab->findChildren<QWidget*>(QStringLiteral("gameItem_3"));
    EXPECT_TRUE(std::any_of(tiles.begin(), tiles.end(), [this](QWidget* tile) {
        // `isVisibleTo` leaves out a tile that has been hidden, so the removed tile cannot pass
        // for its replacement once it is hidden.
        return tile->isVisibleTo(tab.get());
    })) << "the tile is back";
    EXPECT_EQ(page.state().gameName(3), QStringLiteral("Racing"));
    EXPECT_EQ(page.state().selectedGameIndex(), 3);
    EXPECT_TRUE(find("gameDeleteButton")->isVisible());
    EXPECT_EQ(product->modeAttribute.gameAttribute.gameModeModel->id, 4242);
    EXPECT_EQ(bench.env.readUserFile(QStringLiteral("gameKeyConfig.json")), before);
}

// The delete takes the mode selected at its tap, even when another tile is
// tapped while the tile leaves; the modes after it then move up a place:
// their names, pictures and what a tap on them selects.
TEST_F(GamePageUiTest, ADeleteTakesTheTappedModeAndTheNextTilesMoveUp) {
    auto& store = bench.env.context().service<UserGameKeyConfigFileProxy>();
    // Saved in this order, Racing, Flying and Sailing become tiles 3, 4 and 5.
    for (const auto& [id, name] :
         {std::pair{4242, "Racing"}, std::pair{4343, "Flying"}, std::pair{4444, "Sailing"}}) {
        GameModeModel mine;
        mine.id = id;
        mine.name = QString::fromLatin1(name);
        mine.gameKeyModelList = {GameKeyModel{{0x31}, 7, true, {}}};
        ASSERT_TRUE(store.saveGameMode(mine));
    }
    auto product = bench.addProduct(9);
    bench.select(product);
    GamePage& page = openTab();
    auto* list = find<QScrollArea>("gameList");
    // Gives the shown tile of that name, or null when there is none. It looks afresh on each call,
    // because the widget behind an index changes as the tiles move up.
    const auto tile = [this](int index) -> QWidget* {
        const QList<QWidget*> named =
            tab->findChildren<QWidget*>(QStringLiteral("gameItem_%1").arg(index));
        const auto shown = std::find_if(named.begin(), named.end(),
                                        [this](QWidget* w) { return w->isVisibleTo(tab.get()); });
        return shown == named.end() ? nullptr : *shown;
    };
    list->ensureWidgetVisible(tile(3));
    settle();
    click(tile(3));
    ASSERT_EQ(page.state().selectedGameIndex(), 3);
    QWidget* flying = tile(4);
    ASSERT_NE(flying, nullptr);
    // Taken before the delete, as the position that the next tile has to reach.
    const int placeOfRacing = tile(3)->y();

    // Both taps use `mouseClick` directly, since `click` would settle and move the clock between
    // them. This way Flying is tapped while the delete of Racing is still pending.
    QTest::mouseClick(find("gameDeleteButton"), Qt::LeftButton);
    QTest::mouseClick(flying, Qt::LeftButton, {}, flying->rect().center());
    settle(GamePageState::kDeleteDelayMs);
    const auto storedIds = [&store] {
        std::vector<int> ids;
        // The result is kept in a named local so that the list it holds outlives the loop over
        // `value()`.
        const auto stored = store.getGameModeList();
        for (const GameModeModel& mode : stored.value()) {
            ids.push_back(mode.id);
        }
        return ids;
    };
    EXPECT_EQ(storedIds(), (std::vector<int>{4343, 4444})) << "the mode tapped for delete went";
    // Three built-in modes and the two that are left.
    EXPECT_EQ(page.state().gameCount(), 5);

    // The removed tile's shrink runs on real time; the next tile then takes its place.
    EXPECT_TRUE(QTest::qWaitFor([&] { return tile(3) && tile(3)->y() == placeOfRacing; }, 2000));
    settle();
    for (const auto& [index, name] : {std::pair{3, "Flying"}, std::pair{4, "Sailing"}}) {
        SCOPED_TRACE(index);
        QWidget* moved = tile(index);
        ASSERT_NE(moved, nullptr);
        EXPECT_EQ(page.state().gameName(index), QString::fromLatin1(name));
        // Tiles are stacked without a gap: index 3 sits at the old place of Racing and index 4 one
        // tile height below it.
        EXPECT_EQ(moved->y(), placeOfRacing + (index - 3) * moved->height());
    }
    EXPECT_EQ(tile(5), nullptr);
    list->ensureWidgetVisible(tile(4));
    settle();
    click(tile(4));
    EXPECT_EQ(page.state().selectedGameIndex(), 4);
    // The tap on tile 4 has to reach Sailing, which stood at index 5 before the delete; a tile
    // still bound to its old index would select another mode or none.
    EXPECT_EQ(product->modeAttribute.gameAttribute.gameModeModel->id, 4444);
}

// A start on a mode below the list's fold shows its tile: the page built
// while hidden tries again once shown, on the page's clock.
TEST_F(GamePageUiTest, AStartOnAModeBelowTheFoldScrollsItsTileIntoView) {
    const GameModeModel mine = racing();
    ASSERT_TRUE(bench.env.context().service<UserGameKeyConfigFileProxy>().saveGameMode(mine));
    // The stored id makes Racing the starting mode, so no tap is needed and nothing but the page
    // itself can scroll the list.
    bench.env.context().service<ConfigReadWrite>().setGameId(mine.id);
    bench.select(bench.addProduct(9));
    // Built and refreshed before the tab is on screen, as a tab behind another.
    tab.reset(BasePage::create<GamePageNavigation>());
    // `openTab` is not used because it shows the tab first; here `onPageShow` has to come before
    // `show`.
    tab->resize(QSize(qRound(scaleWidth(1600)), qRound(scaleHeight(1080))));
    tab->onPageShow();
    settle();
    auto* page = dynamic_cast<GamePage*>(tab->navigator()->firstPage());
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->state().selectedGameIndex(), 3);
    tab->show();
    settle();
    auto* list = find<QScrollArea>("gameList");
    QWidget* racing = find("gameItem_3");
    ASSERT_NE(racing, nullptr);
    // The whole tile must fit, not just a part of it: with a viewport 600 high and a tile of 100,
    // a top of 500 passes and 501 does not.
    const auto inView = [&] {
        const int top = racing->mapTo(list->viewport(), QPoint(0, 0)).y();
        return top >= 0 && top + racing->height() <= list->viewport()->height();
    };
    // The tiles' entry animation runs on real time: the tile comes to rest in view.
    EXPECT_TRUE(QTest::qWaitFor(inView, 5000))
        << "scrolled to " << list->verticalScrollBar()->value();
}

// Where game keys cannot be heard: the help button, and its dialog with the
// reasons and only a cancel button.
TEST_F(GamePageUiTest, TheHelpDialogExplainsWhyGameKeysAreNotHeard) {
    // Set before the tab is built, so the page meets this answer from its start.
    keys->setHearsEveryProgram(false);
    bench.select(bench.addProduct(0));
    openTab();
    QWidget* help = find("gameHelpButton");
    ASSERT_TRUE(help->isVisible());
    click(help);
    // The dialog opens after a delay on the scheduler's clock, so the clock has to pass it before
    // the open dialogs are counted.
    settle(DialogManager::kShowDelayMs);
    const auto open = dialogManager(ThreadContext::current()).openDialogs();
    ASSERT_EQ(open.size(), 1u);
    QWidget* card = dialogManager(ThreadContext::current()).routeOf(open[0])->dialog();
    ASSERT_NE(card, nullptr);
    for (const char* key :
         {"gameQuestion", "gameWaylandQuestion", "gameWaylandAnswer", "gameWaylandSolutions",
          "gameWaylandSolution1", "gameWaylandSolution2"}) {
        auto* label = card->findChild<QLabel*>(QString::fromLatin1(key));
        ASSERT_NE(label, nullptr) << key;
        // Each label is named after its translation key, so a text equal to the name would mean
        // that the key was shown untranslated.
        EXPECT_NE(label->text(), QString::fromLatin1(key)) << "translated";
    }
    const QList<DialogButton*> buttons = card->findChildren<DialogButton*>();
    ASSERT_EQ(buttons.size(), 1) << "no restart";
    EXPECT_EQ(buttons[0]->text(), QStringLiteral("Cancel"));
    click(buttons[0]);
    EXPECT_TRUE(dialogManager(ThreadContext::current()).openDialogs().empty());
}

// Works without opening the tab: it gathers the tile pictures up to the mode limit, the fixed
// button and dialog pictures and those chosen for the product view, then checks each one.
TEST_F(GamePageUiTest, EveryPictureThePageNamesIsInstalled) {
    std::vector<ProductImageSource> named;
    for (int i = 0; i < GamePageState::kGameLimit; ++i) {
        named.push_back({GamePageState::gameTilePicture(i), ImageSourceType::asset});
    }
    for (const char* path :
         {"assets/images/add_btn_2.png", "assets/images/edit.png", "assets/images/delete.png",
          "assets/images/question.png", "assets/images/x11Session.png"}) {
        named.push_back({QString::fromLatin1(path), ImageSourceType::asset});
    }
    for (const ProductImageSource& picture : bench.everyChosenPicture(ProductPicturePage::game)) {
        named.push_back(picture);
    }
    for (const ProductImageSource& picture : named) {
        // Asset paths are resolved to a file first, while other sources already hold a path that
        // can be used as it is.
        const QString path =
            picture.type == ImageSourceType::asset ? assetFilePath(picture.path) : picture.path;
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
        // Existing is not enough: a file that cannot be decoded gives null from the cache. Both
        // checks are `EXPECT`, so one run reports every bad picture.
        EXPECT_NE(pictureCache(ThreadContext::current()).load(path), nullptr)
            << "decodes: " << path.toStdString();
    }
}

}  // namespace
}  // namespace kelto
