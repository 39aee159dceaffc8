/*
 * Drives the scene tab and the colour-card editor with simulated clicks and key presses, then
 * checks what the widgets show and what reached the stores. A shared fixture holds the bench with
 * its scenes and files and an offscreen window whose clock moves when a test advances it, so a
 * delay can be stepped through exactly. One derived fixture hosts the scene tab and has to be
 * opened on a stored scene id before its navigator is used; the other holds the card editor on a
 * route stack and records how the route completes. Some tests make writes fail and check that
 * screen, store and file still agree.
 */
#include "core/AppConfig.h"
#include "core/config/ColorCardConfigStores.h"
#include "core/config/EffectConfigStores.h"
#include "pages/modes/ColorCardDiyPage.h"
#include "pages/modes/EffectDiyPage.h"
#include "pages/modes/EffectTabNavigation.h"
#include "pages/modes/SceneColorPage.h"
#include "support/FailedWrites.h"
#include "support/OffscreenPageWindow.h"
#include "support/SceneBench.h"
#include "ui/base/LayoutScale.h"
#include "ui/base/RouteStack.h"
#include "ui/widgets/CategoryTabView.h"
#include "ui/widgets/ColorCardTile.h"
#include "ui/widgets/PictureCache.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace kelto {
namespace {

using test::benchScene;
using test::notSavedText;
using test::SceneBench;
using test::toastMessages;

// Offscreen widgets in a window of the mode area's size, on virtual time.
class ScenePagesUiTest : public ::testing::Test {
protected:
    // The default bench has built-in scenes 0 to 5 and user scenes 1006 and 1007, so the user
    // scenes start at index 6 of the page's item list. benchScene(6, false) is the scene with id
    // 1006.
    explicit ScenePagesUiTest(int builtIn = 6, int user = 2) : bench(builtIn, user) {}

    void settle() { ui.settle(); }
    void advance(int ms) { ui.advance(ms); }
    template <class T = QWidget>
    T* shown(const QString& name) const {
        return ui.shown<T>(name);
    }
    void click(const QString& name) { ui.click(name); }
    // Types into the line edit visible in the window; if there are several, the last one found is
    // used. Selecting the old text first makes the typed text replace it instead of being added to
    // it.
    void typeName(const QString& text) {
        QLineEdit* field = nullptr;
        for (QLineEdit* edit : window.findChildren<QLineEdit*>()) {
            if (edit->isVisibleTo(&window)) {
                field = edit;
            }
        }
        ASSERT_NE(field, nullptr);
        field->selectAll();
        QTest::keyClicks(field, text);
        settle();
    }

    // Declaration order matters: the window is built from the bench's environment, and the
    // reference below needs the finished window. Destruction runs the other way, so the window
    // goes before the bench it works on.
    SceneBench bench;
    test::OffscreenPageWindow ui{bench.screen.env};
    QWidget& window = ui.window;
};

class SceneTabUiTest : public ScenePagesUiTest {
protected:
    // The tab made on the stored sceneId (the preferences are read once, when
    // the first page uses them) and shown as the home page shows it.
    void openTab(int sceneId) {
        bench.storeSceneId(sceneId);
        host = BasePage::create<ScenePageNavigation>(&window);
        host->setGeometry(window.rect());
        window.show();
        settle();
        EXPECT_EQ(navigator().routeCount(), 0) << "the first route is made at the first show";
        host->onPageShow();
        advance(150);
        // A fatal assertion returns from openTab alone, which is why the tests wrap the call in
        // ASSERT_NO_FATAL_FAILURE: without that, a test would go on and dereference a null page.
        ASSERT_NE(page(), nullptr);
    }
    RouteStack& navigator() const { return *host->navigator(); }
    // Reads the bottom route of the stack, so the scene page stays reachable while an editor lies
    // on top of it. Usable after openTab, which sets host.
    SceneColorPage* page() const { return dynamic_cast<SceneColorPage*>(navigator().firstPage()); }

    ScenePageNavigation* host = nullptr;
};

TEST_F(SceneTabUiTest, TheTabOpensOnTheStoredScenesCategoryAndItsTabsShowTheirScenes) {
    ASSERT_NO_FATAL_FAILURE(openTab(3));  // built-in, "scene_game"
    // Tab indexes follow the categories: the time tab is 0, the game tab 3 and the tab of the
    // user's own scenes 5.
    EXPECT_EQ(page()->tabView()->state().index(), 3);
    EXPECT_NE(shown("sceneTile_3"), nullptr);
    EXPECT_EQ(shown("sceneTile_0"), nullptr) << "another tab's scene";
    EXPECT_EQ(shown("sceneAddTile"), nullptr);
    EXPECT_EQ(shown("sceneEditButton"), nullptr) << "a built-in scene is selected";
    EXPECT_NE(shown("sceneEditRow"), nullptr);
    EXPECT_EQ(bench.runningColours(), benchScene(3, true).colors);

    struct Case {
        const char* tab;
        std::vector<const char*> tiles;
        bool addTile;
    };
    const Case cases[] = {
        {"scene_time", {"sceneTile_0", "sceneTile_5"}, false},
        {"scene_customize", {"sceneTile_1006", "sceneTile_1007"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        click(CategoryTabState::tabKey(QString::fromLatin1(c.tab)));
        for (const char* tile : c.tiles) {
            EXPECT_NE(shown(QString::fromLatin1(tile)), nullptr) << tile;
        }
        // Scene 3 belongs to neither tab of the table, so its tile must go when another tab is
        // chosen, even though no other scene has been picked yet.
        EXPECT_EQ(shown("sceneTile_3") != nullptr, false);
        EXPECT_EQ(shown("sceneAddTile") != nullptr, c.addTile);
    }

    click("sceneTile_1007");
    EXPECT_EQ(page()->state().currentSceneId(), 1007);
    EXPECT_EQ(bench.storedSceneId(), 1007);
    EXPECT_NE(shown("sceneDeleteButton"), nullptr);
    // A tile may have no scene item; it is then expected to be unselected, and the test reads no
    // id from it.
    for (SceneTileView* tile : page()->shownTiles()) {
        const bool current = tile->item() && tile->item()->scene.id == 1007;
        EXPECT_EQ(tile->isSelected(), current) << tile->objectName().toStdString();
    }
}

TEST_F(SceneTabUiTest, AUserSceneIsEditedThroughTheEditorAndDeleted) {
    ASSERT_NO_FATAL_FAILURE(openTab(1006));
    EXPECT_EQ(page()->tabView()->state().index(), 5);
    click("sceneEditButton");
    ASSERT_EQ(navigator().routeCount(), 2);
    EXPECT_EQ(navigator().currentRouteName(), QStringLiteral("/sceneDiyPage"));
    auto* editor = dynamic_cast<SceneDiyPage*>(navigator().currentPage());
    ASSERT_NE(editor, nullptr);
    // Runs work that is due at once on the virtual clock, so the editor has had its first turn
    // before its name field is looked up.
    advance(0);
    auto* name = editor->findChild<QLineEdit*>();
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), QStringLiteral("scene 6"));
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Mine"));
    settle();
    click("saveButton");
    advance(10);
    ASSERT_EQ(navigator().routeCount(), 1);
    // Index 6 is the first user scene, after the six built-in ones. The new name must be in the
    // page's own list as well as in the store, or the tab would go on showing the old one.
    EXPECT_EQ(page()->state().sceneItems()[6].scene.name, QStringLiteral("Mine"));
    EXPECT_EQ(bench.storedUserScenes().front().name, QStringLiteral("Mine"));

    click("sceneDeleteButton");
    EXPECT_NE(shown("sceneTile_1006"), nullptr) << "deleted 100 ms later";
    // The delete waits 100 ms on the virtual clock. With 1006 gone, 1007 moves from index 7 to 6,
    // the place just freed, and becomes the current scene.
    advance(100);
    EXPECT_EQ(shown("sceneTile_1006"), nullptr);
    EXPECT_EQ(page()->state().currentSceneId(), 1007);
    EXPECT_NE(shown("sceneTile_1007"), nullptr);
    EXPECT_EQ(bench.storedUserScenes().size(), 1u);
}

// A delete that selects a scene of another tab shows that tab, with the
// scene selected on it; one that stays on its tab keeps it.
TEST_F(SceneTabUiTest, ADeleteShowsTheTabOfTheSceneItSelects) {
    ASSERT_NO_FATAL_FAILURE(openTab(1007));
    ASSERT_EQ(page()->tabView()->state().index(), 5);
    click("sceneDeleteButton");
    advance(100);
    EXPECT_EQ(page()->state().currentSceneId(), 1006);
    EXPECT_EQ(page()->tabView()->state().index(), 5) << "the customize tab still";

    // Deleting 1007 at the end of the list selected the scene before it, 1006. Deleting that one
    // leaves scene 5 last, and as 5 belongs to the time category the page has to go from tab 5 to
    // tab 0.
    click("sceneDeleteButton");
    advance(100);
    ASSERT_TRUE(bench.storedUserScenes().empty());
    EXPECT_EQ(page()->state().currentSceneId(), 5) << "the last scene, on the time tab";
    EXPECT_EQ(page()->tabView()->state().index(), 0);
    auto* selected = shown<SceneTileView>("sceneTile_5");
    ASSERT_NE(selected, nullptr);
    EXPECT_TRUE(selected->isSelected());
    EXPECT_EQ(shown("sceneAddTile"), nullptr);
    // The colours of the newly selected scene are expected after a further 100 ms, later than its
    // tile is selected.
    advance(100);
    EXPECT_EQ(bench.runningColours(), benchScene(5, true).colors) << "and runs";
}

TEST_F(SceneTabUiTest, ASaveThatIsNotWrittenKeepsTheEditorOpenWithTheUsersSceneAndWarns) {
    ASSERT_NO_FATAL_FAILURE(openTab(1006));
    click("sceneEditButton");
    auto* editor = dynamic_cast<SceneDiyPage*>(navigator().currentPage());
    ASSERT_NE(editor, nullptr);
    advance(0);
    typeName(QStringLiteral("Mine"));
    click("colorChipAdd");
    // A copy taken after both edits and before the save. It holds the typed name and the added
    // colour, and is compared with the editor after the failure and with the store after the
    // retry.
    const SceneModel typed = editor->state().model();
    const QByteArray before = bench.screen.env.readUserFile(QStringLiteral("sceneConfig.json"));
    auto& store = bench.screen.env.context().service<UserSceneConfigFileProxy>();
    test::failWrites(store);

    click("saveButton");
    advance(10);
    EXPECT_EQ(toastMessages(window), QStringList{notSavedText(QStringLiteral("sceneConfig.json"))});
    ASSERT_EQ(navigator().routeCount(), 2) << "the editor stays open";
    // The same page object must still be on top, since a newly built editor would have lost what
    // was typed.
    EXPECT_EQ(navigator().currentPage(), editor);
    EXPECT_FALSE(editor->state().popWithResult());
    EXPECT_EQ(editor->state().model(), typed);
    EXPECT_EQ(editor->findChild<QLineEdit*>()->text(), QStringLiteral("Mine"));
    // Equal bytes show that the failed save left the earlier file whole, neither emptied nor
    // partly written.
    EXPECT_EQ(bench.screen.env.readUserFile(QStringLiteral("sceneConfig.json")), before);
    EXPECT_TRUE(bench.screen.env.errorLog().contains(store.path().toUtf8()));

    // Once the file can be written, the same Save stores what was typed.
    test::allowWrites(store);
    click("saveButton");
    advance(10);
    EXPECT_EQ(navigator().routeCount(), 1);
    EXPECT_EQ(bench.storedUserScenes().front(), typed);
}

TEST_F(SceneTabUiTest, ADeleteThatIsNotWrittenKeepsTheSceneShownAndSelected) {
    ASSERT_NO_FATAL_FAILURE(openTab(1006));
    const QByteArray before = bench.screen.env.readUserFile(QStringLiteral("sceneConfig.json"));
    auto& store = bench.screen.env.context().service<UserSceneConfigFileProxy>();
    test::failWrites(store);

    click("sceneDeleteButton");
    advance(100);
    settle();
    EXPECT_EQ(toastMessages(window), QStringList{notSavedText(QStringLiteral("sceneConfig.json"))});
    // A failed delete has to leave the tile, the selection, the stored id and the running colours
    // alone. If one of them moved on to 1007 while the file still held 1006, screen and store
    // would disagree.
    auto* tile = shown<SceneTileView>("sceneTile_1006");
    ASSERT_NE(tile, nullptr) << "still shown";
    EXPECT_TRUE(tile->isSelected());
    EXPECT_EQ(page()->state().currentSceneId(), 1006);
    EXPECT_EQ(bench.storedSceneId(), 1006);
    EXPECT_EQ(bench.runningColours(), benchScene(6, false).colors);
    EXPECT_EQ(bench.screen.env.readUserFile(QStringLiteral("sceneConfig.json")), before);

    // The store holds the scene again, so a second delete tries again.
    test::allowWrites(store);
    click("sceneDeleteButton");
    advance(100);
    settle();
    EXPECT_EQ(shown("sceneTile_1006"), nullptr);
    // Comparing the full list shows that 1006 alone was removed and that 1007 kept its contents.
    EXPECT_EQ(bench.storedUserScenes(), std::vector<SceneModel>{benchScene(7, false)});
}

TEST_F(SceneTabUiTest, TheAddTileOpensTheEditorAndItsBackButtonReturnsWithNothingSaved) {
    ASSERT_NO_FATAL_FAILURE(openTab(1007));
    click("sceneAddTile");
    auto* editor = dynamic_cast<SceneDiyPage*>(navigator().currentPage());
    ASSERT_NE(editor, nullptr);
    advance(0);
    EXPECT_EQ(editor->findChild<QLineEdit*>()->text(), QStringLiteral("Dynamic Theme"));
    EXPECT_EQ(editor->state().model().classify, QStringLiteral("scene_customize"));
    click("backButton");
    advance(10);
    EXPECT_EQ(navigator().routeCount(), 1);
    // Two is the number of user scenes the bench started with, so opening the editor and leaving
    // it stored no draft.
    EXPECT_EQ(bench.storedUserScenes().size(), 2u);
    EXPECT_EQ(bench.runningColours(), benchScene(7, false).colors);
}

// The colour-card editor on a navigator of its own, as the colour tab holds it.
class ColorCardEditorUiTest : public ScenePagesUiTest {
protected:
    // The route factory knows one named route and answers other names with an empty widget. The
    // root route is pushed first so that the editor has something to return to: the stack counts 1
    // with the editor closed and 2 with it open.
    ColorCardEditorUiTest() {
        navigator = new RouteStack(
            [](const QString& name, const QVariantMap& arguments) -> QWidget* {
                if (name == ColorCardDiyPageState::kRoute) {
                    BasePage* page = BasePage::create<ColorCardDiyPage>(arguments);
                    // There is no home page here to announce the show, so the factory does it
                    // before the page goes to the stack.
                    page->onPageShow();
                    return page;
                }
                return new QWidget;
            },
            &window);
        navigator->setGeometry(window.rect());
        navigator->pushNamed(QStringLiteral("/"));
        window.show();
        settle();
    }

    // Pushes the editor and records its completion: the callback adds true after a save and an
    // empty optional after the back button. An empty results list therefore means that the route
    // has not completed.
    void open(const ColorCardModel& card, bool isEdit) {
        navigator->pushNamed(
            ColorCardDiyPageState::kRoute, ColorCardDiyPageState::routeArguments(card, isEdit),
            [this](const std::optional<QVariant>& result) { results.push_back(result); });
        settle();
    }
    ColorCardDiyPage* editor() const {
        return dynamic_cast<ColorCardDiyPage*>(navigator->currentPage());
    }

    RouteStack* navigator = nullptr;
    std::vector<std::optional<QVariant>> results;
};

TEST_F(ColorCardEditorUiTest, ANewCardIsShownNamedAndEditedAndSaveCompletesTheRouteWithTrue) {
    ColorCardModel card;
    card.id = 777;
    card.colorRgbList = {ColorRgbModel(250, 0, 0), ColorRgbModel(0, 0, 250)};
    open(card, false);
    ASSERT_NE(editor(), nullptr);
    // The pointer is kept across the edits below, so the preview has to be updated in place and
    // not replaced.
    auto* preview = shown<ColorCardTile>("colorCardPreview");
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->card(), card);
    EXPECT_EQ(editor()->findChild<QLineEdit*>()->text(), QStringLiteral("ColorCard"));
    EXPECT_NE(shown("colorChip_1"), nullptr);
    // The remove control is hidden at two colours and appears at three, which keeps a card from
    // dropping below two.
    EXPECT_EQ(shown("colorChipRemove"), nullptr) << "two colours";
    click("colorChipAdd");
    EXPECT_NE(shown("colorChipRemove"), nullptr);
    EXPECT_EQ(preview->card().colorRgbList.size(), 3u) << "the preview follows the chips";
    typeName(QStringLiteral("Dusk"));
    click("saveButton");
    settle();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], std::optional<QVariant>(true));
    EXPECT_EQ(navigator->routeCount(), 1);
    const std::vector<ColorCardModel> stored = bench.storedUserCards();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].id, 777);
    EXPECT_EQ(stored[0].name, QStringLiteral("Dusk"));
    EXPECT_EQ(stored[0].colorRgbList.size(), 3u);
}

TEST_F(ColorCardEditorUiTest, ASaveThatIsNotWrittenKeepsTheEditorOpenWithTheUsersCardAndWarns) {
    const ColorCardModel stored{60,
                                {ColorRgbModel(1, 2, 3), ColorRgbModel(4, 5, 6)},
                                "mine",
                                QString(classify::kCustomize)};
    // The card is stored first so that the file has known bytes with which the result of the
    // failed save can be compared.
    ASSERT_TRUE(
        bench.screen.env.context().service<UserColorCardConfigFileProxy>().saveColorCard(stored));
    const QByteArray before = bench.screen.env.readUserFile(QStringLiteral("colorCardConfig.json"));
    open(stored, true);
    typeName(QStringLiteral("Dusk"));
    click("colorChipAdd");
    const ColorCardModel typed = editor()->state().card();
    test::failWrites(bench.screen.env.context().service<UserColorCardConfigFileProxy>());

    click("saveButton");
    settle();
    EXPECT_EQ(toastMessages(window),
              QStringList{notSavedText(QStringLiteral("colorCardConfig.json"))});
    EXPECT_TRUE(results.empty()) << "the route is not completed";
    EXPECT_EQ(navigator->routeCount(), 2);
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->state().card(), typed);
    EXPECT_EQ(typed.name, QStringLiteral("Dusk"));
    EXPECT_EQ(typed.colorRgbList.size(), 3u);
    EXPECT_EQ(shown<ColorCardTile>("colorCardPreview")->card(), typed);
    EXPECT_EQ(bench.screen.env.readUserFile(QStringLiteral("colorCardConfig.json")), before);
    // The list is read through the store as well as from the file: a card changed in memory ahead
    // of the failed write would show up here, while the file alone would look right.
    const Expected<std::vector<ColorCardModel>> kept =
        bench.screen.env.context().service<UserColorCardConfigFileProxy>().getColorCardList();
    ASSERT_TRUE(kept.hasValue());
    EXPECT_EQ(*kept, std::vector<ColorCardModel>{stored}) << "the store holds what the file does";
}

TEST_F(ColorCardEditorUiTest, TheBackButtonCompletesTheRouteWithNothing) {
    open(ColorCardModel{60,
                        {ColorRgbModel(1, 2, 3), ColorRgbModel(4, 5, 6)},
                        "mine",
                        QString(classify::kCustomize)},
         true);
    click("backButton");
    settle();
    // One entry without a value means completed with no result; a failed save adds no entry at
    // all. The card was handed to the editor without being stored, so an empty store shows that
    // nothing was written.
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].has_value());
    EXPECT_TRUE(bench.storedUserCards().empty());
}

// Every built-in scene of the installation has its picture, and so have the
// tabs and the page's icons.
TEST(ScenePicturesUiTest, EveryInstalledSceneTabAndIconHasItsPicture) {
    test::TestContext env;
    AppPaths paths = appConfig().paths();
    // Set before the scenes are read and the pictures loaded, so that installed files are looked
    // up beside the test program. The other paths keep their values.
    paths.installDirectory = AppConfig::executableDirectory();
    appConfig().setPaths(paths);
    DefaultSceneConfigFileProxy store(env.context());
    const auto scenes = store.getSceneList();
    ASSERT_TRUE(scenes);
    // An empty list would let the picture loop below pass with no scene looked at.
    ASSERT_FALSE(scenes->empty());
    QStringList pictures = {"assets/images/add_btn_2.png", "assets/images/edit.png",
                            "assets/images/delete.png", "assets/images/scene_customize.png"};
    for (const SceneModel& scene : *scenes) {
        pictures.append(SceneColorPageState::scenePicture(scene.id));
    }
    for (const MyTabModel& tab : SceneColorPageState::sceneTabs()) {
        pictures.append(tab.selectedPicture);
        pictures.append(tab.unselectedPicture);
    }
    for (const QString& picture : pictures) {
        SCOPED_TRACE(picture.toStdString());
        EXPECT_NE(pictureCache(ThreadContext::current()).load(assetFilePath(picture)), nullptr);
    }
}

}  // namespace
}  // namespace kelto
