/*
 * Checks the scene page's state: which scene is current, how scenes are spread over tabs, and what
 * tapping, adding, editing and deleting do to the product and the stored files. A test fills the
 * bench with built-in and user scenes and stores a sceneId before it opens the page, since the
 * page takes its current scene from there. Advancing 110 ms after opening passes the show's 100 ms
 * delay and lets the scene start. Going to the editor is played in two halves: the page records
 * the arguments it pushed, and completeEditor hands the editor's result back to it.
 */
#include "core/RandomIds.h"
#include "model/MusicModel.h"
#include "modes/MusicController.h"
#include "modes/effects/MusicLightEffect.h"
#include "runtime/RandomSource.h"
#include "support/SceneBench.h"
#include "support/ScenePages.h"

#include <gtest/gtest.h>

#include <numeric>

namespace kelto {
namespace {

using test::benchScene;
using test::OpenedSceneEditor;
using test::OpenedScenePage;
using test::SceneBench;

constexpr int kBuiltIn = 3;
constexpr int kCustomizeTab = 5;

// Keeps the order of the items, so comparisons against its result check the sorting of a list as
// well as its content.
std::vector<int> idsOf(const std::vector<SceneItemModel>& items) {
    std::vector<int> ids;
    for (const SceneItemModel& item : items) {
        ids.push_back(item.scene.id);
    }
    return ids;
}

TEST(ScenePageStateTest, OpeningStopsTheRunningMusicAndAppliesTheStoredSceneOnceAfterTwoShows) {
    SceneBench bench(kBuiltIn, 2);
    // Three built-in scenes have the ids 0 to 2 and the two user scenes go on as 1003 and 1004, so
    // this is the last one listed.
    bench.storeSceneId(1004);
    MusicModel music;
    music.id = 5;
    music.colors = {ColorRgbModel(9, 9, 9)};
    musicController(bench.screen.env.context()).applyMusic(music);
    bench.advance(10);
    // Reads the product anew at each call, because stopping may clear the effect or just end its
    // action; both count as not running. The static cast relies on applyMusic having installed a
    // MusicLightEffect.
    const auto runningMusic = [&] {
        const auto effect = bench.product->modeAttribute.musicEffect;
        return effect && std::static_pointer_cast<MusicLightEffect>(effect)->isAction;
    };
    ASSERT_TRUE(runningMusic());

    OpenedScenePage page;
    EXPECT_FALSE(runningMusic()) << "stopped at the show";
    EXPECT_EQ(bench.productMode(), ModeKey::scene);
    EXPECT_EQ(page.state.currentSceneId(), 1004);
    // The shows are at 0 and 50 ms, so their checks fall due at 100 and 150 ms. At 99 ms nothing
    // may run yet, and at 105 ms the first check's scene must have started.
    bench.advance(50);
    page.onPageShow();  // a second show within the first one's delay
    bench.advance(49);
    EXPECT_TRUE(bench.runningColours().empty());
    bench.advance(6);
    EXPECT_EQ(bench.runningColours(), benchScene(4, false).colors);
    EXPECT_FALSE(page.state.applyOnShow());

    // The second show's check finds the scene applied and does nothing.
    bench.product->modeAttribute.stopEffects();
    // Sync serves as a marker: had the second check applied the scene again, the mode would be
    // back at scene. The clock goes from 105 to 205 ms, well past that check at 150 ms.
    bench.product->modeAttribute.modeKey = ModeKey::sync;
    bench.advance(100);
    EXPECT_EQ(bench.productMode(), ModeKey::sync);
    EXPECT_EQ(bench.storedSceneId(), 1004) << "showing writes no sceneId";

    // Every later show applies again (the page has no close hook).
    page.onPageShow();
    EXPECT_EQ(bench.productMode(), ModeKey::scene);
    bench.advance(110);
    EXPECT_EQ(bench.runningColours(), benchScene(4, false).colors);
}

TEST(ScenePageStateTest, ScenesGoToTheTabOfTheirClassifyAndAnUnknownOneToNoneButCounts) {
    std::vector<SceneModel> installed;
    for (int n = 0; n < 6; ++n) {
        installed.push_back(benchScene(n, true));
    }
    // Scene 2 would have been the third tab's only item, so that tab's grid is expected to be
    // empty while the full list still has the scene.
    installed[2].classify = QStringLiteral("scene_elsewhere");
    SceneBench bench(installed, {benchScene(6, false)});
    bench.storeSceneId(2);
    OpenedScenePage page;
    bench.advance(110);
    const SceneColorPageState& state = page.state;
    EXPECT_EQ(idsOf(state.sceneItems()), (std::vector<int>{0, 1, 2, 3, 4, 5, 1006}));
    ASSERT_EQ(state.tabGrids().size(), 6u);
    // One list of ids for each tab, in tab order. The built-in scenes go round the first five
    // tabs, which puts 0 and 5 together in the first; the user scene 1006 is in the customize tab.
    const std::vector<std::vector<int>> perTab = {{0, 5}, {1}, {}, {3}, {4}, {1006}};
    for (std::size_t tab = 0; tab < perTab.size(); ++tab) {
        SCOPED_TRACE(tab);
        EXPECT_EQ(idsOf(state.tabGrids()[tab].items), perTab[tab]);
        EXPECT_EQ(state.tabGrids()[tab].hasAddTile, tab == kCustomizeTab);
    }
    EXPECT_EQ(SceneColorPageState::sceneTabs()[2].name, QStringLiteral("scene_emotion"));
    EXPECT_EQ(state.sceneItems()[3].picture, QStringLiteral("assets/images/scene_3.png"));
    // The unknown scene can still be the current one: it runs.
    EXPECT_EQ(bench.runningColours(), installed[2].colors);
    // The name is the current scene's classify as it stands, even though no tab bears it.
    EXPECT_EQ(state.initialTabName(), QStringLiteral("scene_elsewhere"));
    EXPECT_FALSE(state.showsEditAndDelete());
}

TEST(ScenePageStateTest, TheAddTileShowsBelowSixtyFiveScenesInAllOnTheCustomizeTabOnly) {
    struct Case {
        int user;
        bool addTile;
    };
    constexpr int kManyBuiltIn = 60;
    // With 60 built-in scenes, 4 of the user's make 64 and leave room for the tile; 5 make 65 and
    // remove it.
    for (const Case c : {Case{4, true}, Case{5, false}}) {
        SCOPED_TRACE(c.user);
        std::vector<SceneModel> installed;
        for (int n = 0; n < kManyBuiltIn; ++n) {
            installed.push_back(benchScene(n, true));
        }
        installed[7].classify = QStringLiteral("unknown");  // counts toward 65 all the same
        std::vector<SceneModel> own;
        for (int n = kManyBuiltIn; n < kManyBuiltIn + c.user; ++n) {
            own.push_back(benchScene(n, false));
        }
        SceneBench bench(installed, own);
        OpenedScenePage page;
        const std::vector<SceneTabGrid>& grids = page.state.tabGrids();
        const int shown =
            std::accumulate(grids.begin(), grids.end(), 0, [](int sum, const SceneTabGrid& grid) {
                return sum + static_cast<int>(grid.items.size());
            });
        // The unknown scene is in no grid, so the grids hold 63 and 64 items. Were the limit taken
        // from the grids instead of the full list, the second case would still show the tile.
        EXPECT_EQ(shown, kManyBuiltIn + c.user - 1);
        for (std::size_t tab = 0; tab < grids.size(); ++tab) {
            EXPECT_EQ(grids[tab].hasAddTile, c.addTile && tab == kCustomizeTab) << tab;
        }
    }
}

TEST(ScenePageStateTest, ATapStoresAndRunsAnotherSceneAndTheSelectedOneIsNotAppliedAgain) {
    SceneBench bench(kBuiltIn, 1);
    bench.storeSceneId(0);
    OpenedScenePage page;
    bench.advance(110);
    // Empties the product so that a repeated apply would show up as running colours; with the
    // scene left running, the tap on the selected one could not be told from a tap that does
    // nothing.
    bench.product->modeAttribute.stopEffects();

    page.state.tapScene(0);
    bench.advance(10);
    EXPECT_TRUE(bench.runningColours().empty());
    page.state.tapScene(1003);
    bench.advance(10);
    EXPECT_EQ(page.state.currentSceneId(), 1003);
    EXPECT_EQ(bench.storedSceneId(), 1003);
    EXPECT_EQ(bench.runningColours(), benchScene(3, false).colors);
    EXPECT_TRUE(page.state.showsEditAndDelete());
}

TEST(ScenePageStateTest, DeletingSelectsTheSceneThatFollowedOrTheNewLastOne) {
    struct Case {
        const char* name;
        int builtIn;
        int user;
        int current;                // id
        std::optional<int> select;  // id selected after the delete; none: nothing is left
    };
    // The selection keeps its position in the list. Deleting 1004 from 0, 1, 2, 1003, 1004, 1005
    // puts 1005 in its place; deleting 1005 leaves that position past the end, so the new last
    // one, 1004, is taken.
    const Case cases[] = {
        {"the only user scene", kBuiltIn, 1, 1003, kBuiltIn - 1},
        {"one with others after it", kBuiltIn, 3, 1004, 1005},
        {"the last user scene", kBuiltIn, 3, 1005, 1004},
        {"the last scene of all", 0, 1, 1000, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneBench bench(c.builtIn, c.user);
        bench.storeSceneId(c.current);
        OpenedScenePage page;
        bench.advance(110);
        bench.product->modeAttribute.stopEffects();

        page.state.deleteCurrentScene();
        // The removal waits 100 ms after the tap: at 99 ms the record must still be stored, and
        // one millisecond later it must be gone.
        bench.advance(99);
        EXPECT_EQ(bench.storedUserScenes().size(), static_cast<std::size_t>(c.user));
        bench.advance(1);
        const std::vector<SceneModel> left = bench.storedUserScenes();
        EXPECT_EQ(left.size(), static_cast<std::size_t>(c.user - 1));
        for (const SceneModel& scene : left) {
            EXPECT_NE(scene.id, c.current);
        }
        bench.advance(10);
        if (c.select) {
            EXPECT_EQ(page.state.currentSceneId(), *c.select);
            EXPECT_EQ(bench.storedSceneId(), *c.select);
            // Turns the id back into the number benchScene was made with: 1005 gives user scene 5,
            // and 2 stays built-in scene 2.
            const int n = *c.select >= 1000 ? *c.select - 1000 : *c.select;
            EXPECT_EQ(bench.runningColours(), benchScene(n, *c.select < 1000).colors);
        } else {
            EXPECT_TRUE(page.state.sceneItems().empty());
            EXPECT_TRUE(bench.runningColours().empty()) << "nothing to run";
            // With an empty list there is no scene to store, so sceneId goes on naming the deleted
            // one.
            EXPECT_EQ(bench.storedSceneId(), c.current) << "nothing selected";
        }
    }
}

TEST(ScenePageStateTest, TheSceneSelectedAtTheDeleteTapGoesWhateverIsTappedMeanwhile) {
    SceneBench bench(kBuiltIn, 3);
    bench.storeSceneId(1003);
    OpenedScenePage page;
    bench.advance(110);
    page.state.deleteCurrentScene();
    // The tap makes 1005 current inside the delay. The delete still removes 1003, and afterwards
    // 1004, which took its position, is selected rather than the tapped scene.
    page.state.tapScene(1005);
    page.state.deleteCurrentScene();  // a second delete within the delay does nothing
    bench.advance(100);
    const std::vector<SceneModel> left = bench.storedUserScenes();
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].id, 1004);
    EXPECT_EQ(left[1].id, 1005);
    EXPECT_EQ(page.state.currentSceneId(), 1004);
}

// The page tells built-in from user scenes by comparing the id with the built-in count, without
// asking which file a scene came from. A user scene with id 1 therefore counts as built in, while
// 77 passes the comparison although nothing can be edited or deleted under it.
TEST(ScenePageStateTest, OnlyAnIdNotBelowTheBuiltInCountIsEditable) {
    struct Case {
        const char* name;
        int id;  // of the current scene
        bool editable;
    };
    SceneModel low = benchScene(kBuiltIn + 1, false);
    low.id = 1;  // a user scene made elsewhere with a small id
    const Case cases[] = {
        {"built in", 2, false},
        {"user", 1003, true},
        {"a user scene with a small id", 1, false},
        {"an id no scene has", 77, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneBench bench({benchScene(0, true), benchScene(1, true), benchScene(2, true)},
                         {benchScene(kBuiltIn, false), low});
        bench.storeSceneId(c.id);
        OpenedScenePage page;
        bench.advance(110);
        EXPECT_EQ(page.state.showsEditAndDelete(), c.editable);
        page.state.editCurrentScene();
        const bool listed = c.id != 77;
        // Editing needs an editable id and a listed scene to push. For 77 the buttons show, but
        // the lookup finds no scene and no editor opens.
        ASSERT_EQ(page.pushedArguments.size(), c.editable && listed ? 1u : 0u);
        if (!page.pushedArguments.empty()) {
            const QVariantMap& arguments = page.pushedArguments[0];
            EXPECT_EQ(arguments.value("isEdit"), QVariant(true));
            EXPECT_EQ(arguments.value("id"), QVariant(c.id));
            EXPECT_EQ(arguments.value("model").value<SceneModel>(), benchScene(kBuiltIn, false));
        }
        page.state.deleteCurrentScene();
        bench.advance(200);
        // Of the two user scenes one goes in the case of 1003; in the other cases the delete call
        // leaves both, even once its delay has passed.
        EXPECT_EQ(bench.storedUserScenes().size(), c.editable && listed ? 1u : 2u);
    }
}

TEST(ScenePageStateTest, ANewSceneGetsAnUnusedIdNeverBelowTheBuiltInCount) {
    constexpr int kManyBuiltIn = 10;
    // This seed's first draw is a built-in scene's id.
    constexpr std::uint32_t kSeed = 2139089;
    // Guards the premise: if the generator's sequence changed and the first draw were no longer
    // below 10, the checks below would pass without a redraw ever being needed.
    ASSERT_LT(RandomSource(kSeed).below(kRandomIdBound), kManyBuiltIn);
    SceneBench bench(kManyBuiltIn, 0);
    OpenedScenePage page;
    // Installed after the page has opened and right before addScene, so that the first number
    // addScene draws is the seed's first.
    bench.screen.env.context().setService(std::make_unique<RandomSource>(kSeed));
    page.state.addScene();
    ASSERT_EQ(page.pushedArguments.size(), 1u);
    const QVariantMap& arguments = page.pushedArguments[0];
    const SceneModel fresh = arguments.value("model").value<SceneModel>();
    EXPECT_GE(fresh.id, kManyBuiltIn);
    EXPECT_LT(fresh.id, kRandomIdBound);
    EXPECT_EQ(arguments.value("isEdit"), QVariant(false));
    EXPECT_EQ(arguments.value("id"), QVariant(kManyBuiltIn)) << "the number of scenes";
    EXPECT_EQ(fresh.name, QStringLiteral("Dynamic Theme"));
    EXPECT_EQ(fresh.classify, QStringLiteral("scene_customize"));
    EXPECT_EQ(fresh.speed, 50);
    EXPECT_EQ(fresh.colors.size(), 1u);
    EXPECT_EQ(fresh.effectTransform, QStringLiteral("DefaultTemplateName"));

    // A listed user scene's id is drawn again too.
    SceneModel mine = benchScene(kManyBuiltIn, false);
    // The same seed gives the same first number, so the page's first draw below is certain to hit
    // this scene's id and has to be repeated.
    mine.id = RandomSource(7).below(kRandomIdBound);
    SceneBench listed({benchScene(0, true)}, {mine});
    OpenedScenePage second;
    listed.screen.env.context().setService(std::make_unique<RandomSource>(7));
    second.state.addScene();
    ASSERT_EQ(second.pushedArguments.size(), 1u);
    EXPECT_NE(second.pushedArguments[0].value("model").value<SceneModel>().id, mine.id);
}

TEST(ScenePageStateTest, ASavedNewSceneIsSelectedAndRunsButSceneIdKeepsTheEarlierOne) {
    SceneBench bench(kBuiltIn, 1);
    bench.storeSceneId(1);
    OpenedScenePage page;
    bench.advance(110);
    page.state.addScene();
    ASSERT_EQ(page.pushedArguments.size(), 1u);
    SceneModel saved;
    {
        // The editor gets exactly what the page pushed, so the test also covers that the two agree
        // on the arguments.
        OpenedSceneEditor editor(page.pushedArguments[0]);
        bench.advance(0);
        // A new scene has a single colour, so this hue alone decides what has to be running at the
        // end.
        editor.state.hueChangeEnd(120);
        editor.state.saveAndClose();
        saved = editor.state.model();
        ASSERT_TRUE(editor.popped.has_value());
        page.completeEditor(*editor.popped);
    }
    EXPECT_EQ(page.state.currentSceneId(), saved.id);
    EXPECT_EQ(page.state.sceneItems().back().scene, saved);
    EXPECT_EQ(idsOf(page.state.tabGrids()[kCustomizeTab].items),
              (std::vector<int>{1003, saved.id}));
    // The return from the editor changes the selection in memory, not the stored id. That is why
    // the page opened again below starts on 1 and not on the saved scene.
    EXPECT_EQ(bench.storedSceneId(), 1);
    bench.advance(10);
    EXPECT_EQ(bench.runningColours(), ColorRgbList{colorRgbFromHsv(120, 1, 1)});

    // Made anew (a restart), the page is on the stored scene again.
    OpenedScenePage again;
    EXPECT_EQ(again.state.currentSceneId(), 1);
}

// The editor's preview has replaced the page's scene on the product, so the page has to apply its
// own again even when nothing was saved.
TEST(ScenePageStateTest, BackFromTheEditorReappliesAndStoresNothing) {
    struct Case {
        const char* name;
        bool isEdit;
    };
    for (const Case c : {Case{"a new scene", false}, Case{"an edit", true}}) {
        SCOPED_TRACE(c.name);
        SceneBench bench(kBuiltIn, 1);
        bench.storeSceneId(1003);
        OpenedScenePage page;
        bench.advance(110);
        if (c.isEdit) {
            page.state.editCurrentScene();
        } else {
            page.state.addScene();
        }
        ASSERT_EQ(page.pushedArguments.size(), 1u);
        {
            OpenedSceneEditor editor(page.pushedArguments[0]);
            bench.advance(200);  // past the editor's start preview and its gate
            editor.state.setName(QStringLiteral("changed"));
            // Hue 300 is a colour the stored scene does not have, which makes the preview
            // distinguishable from the scene that must return.
            editor.state.hueChangeEnd(300);
            bench.advance(10);
            ASSERT_FALSE(bench.runningColours().empty());
            EXPECT_EQ(bench.runningColours()[0], colorRgbFromHsv(300, 1, 1));
            editor.back();
            ASSERT_TRUE(editor.popped.has_value());
            // Popped, but with no result: this is how the page tells going back from a save, which
            // pops with true.
            EXPECT_FALSE(editor.popped->has_value());
            page.completeEditor(*editor.popped);
        }
        bench.advance(10);
        EXPECT_EQ(page.state.currentSceneId(), 1003);
        EXPECT_EQ(bench.runningColours(), benchScene(3, false).colors);
        EXPECT_EQ(bench.storedUserScenes(), std::vector<SceneModel>{benchScene(3, false)});
        // The name typed in the editor must not reach the page's list, which would happen if both
        // worked on the same scene object.
        EXPECT_EQ(page.state.sceneItems().back().scene.name, QStringLiteral("scene 3"));
    }
}

}  // namespace
}  // namespace kelto
