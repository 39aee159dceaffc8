/*
 * Drives the music page's state and the music editor's state on a bench and checks what ends up on
 * screen, in the user files and on the product. A test writes the stored index or the user's
 * musics first and opens the page afterwards, because the page takes its selection and list from
 * them. Time moves through bench.advance, so delays are checked to the millisecond. A route pushed
 * by the page is caught as arguments; a test builds the editor from these and hands its popped
 * result back with completeEditor, which plays the part of the navigator.
 */
#include "core/RandomIds.h"
#include "core/config/ConfigReadWrite.h"
#include "core/config/EffectConfigStores.h"
#include "runtime/RandomSource.h"
#include "support/MusicBench.h"
#include "support/MusicPages.h"
#include "support/StoredConfig.h"
#include "ui/Style.h"

#include <gtest/gtest.h>

namespace kelto {
namespace {

using test::benchMusic;
using test::MusicBench;
using test::OpenedMusicEditor;
using test::OpenedMusicPage;

// Positions count the built-in musics first, then the user's, then the add tile. With two user
// musics that gives 0 to 2, 3 and 4, and 5 for the add tile; benchMusic takes the same positions.
constexpr int kBuiltIn = 3;

// A config without the key gives -1, which equals no position, so a selection that was not stored
// fails the comparison.
int storedMusicIndex(const MusicBench& bench) {
    const Json config = test::storedConfig(bench.screen.env);
    return config.value("musicIndexKey", -1);
}

// The file written holds this one key, so it must be in place before the page opens and reads its
// selection.
void storeMusicIndex(MusicBench& bench, int index) {
    bench.screen.env.writeUserFile(QStringLiteral("config.json"),
                                   QStringLiteral(R"({"musicIndexKey": %1})").arg(index).toUtf8());
}

// Counts the frames instead of stopping at the first, so that two tiles framed at once would show
// up as 2.
int selectedTiles(const MusicPageState& page) {
    int selected = 0;
    for (const MusicTile& tile : page.musicTiles()) {
        selected += page.tileFrameColour(tile.index) == style::kSelectedRing ? 1 : 0;
    }
    return selected;
}

// The delay is pinned from both sides: nothing may run at 99 ms, and the stored music must run by
// 105 ms. The second half shows that the apply happens once per opening: a further show applies
// again only when a close came before it.
TEST(MusicPageStateTest, OpeningTheTabAppliesTheStoredMusicAHundredMsAfterItsTwoShows) {
    MusicBench bench(kBuiltIn, 2);
    storeMusicIndex(bench, 4);
    OpenedMusicPage page;
    EXPECT_EQ(page.state.currentIndex(), 4);
    bench.advance(5);
    EXPECT_EQ(page.animations, 1) << "the first entry animation 5 ms after the start";
    EXPECT_FALSE(page.state.isFirstShow());
    // 5 + 94 = 99 ms since the start, one short of the hundred.
    bench.advance(94);
    EXPECT_TRUE(bench.runningColours().empty());
    bench.advance(6);
    EXPECT_EQ(bench.productMode(), ModeKey::music);
    EXPECT_EQ(bench.runningColours(), benchMusic(4).colors);
    // The apply has used up the flag, which is why the next show leaves the product alone.
    EXPECT_FALSE(page.state.applyOnShow());

    // Another page takes the product; a show without a close changes nothing.
    bench.product->modeAttribute.stopEffects();
    bench.product->modeAttribute.modeKey = ModeKey::sync;
    page.onPageShow();
    EXPECT_EQ(page.animations, 2) << "every later show replays the entry animation";
    // Twice the delay, so that an apply wrongly started by this show would have run by now.
    bench.advance(200);
    EXPECT_EQ(bench.productMode(), ModeKey::sync);

    page.onPageClose();
    page.onPageShow();
    // The delay starts afresh with the show after the close: still nothing at 99 ms, and applied
    // by 109 ms.
    bench.advance(99);
    EXPECT_EQ(bench.productMode(), ModeKey::sync);
    bench.advance(10);
    EXPECT_EQ(bench.productMode(), ModeKey::music) << "a show after a close applies";
    EXPECT_EQ(bench.runningColours(), benchMusic(4).colors);
}

TEST(MusicPageStateTest, TilesFramesAndTheEditRowFollowTheSelection) {
    struct Case {
        const char* name;
        int stored;
        bool editAndDelete;
        int selected;  // tiles with the selected frame
    };
    // With three built-in and two user musics, 1 is a built-in one, 3 the first of the user's, and
    // 9 lies beyond all six tiles, so it selects nothing.
    const Case cases[] = {
        {"built-in", 1, false, 1},
        {"user", 3, true, 1},
        {"past the list", 9, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MusicBench bench(kBuiltIn, 2);
        storeMusicIndex(bench, c.stored);
        OpenedMusicPage page;
        bench.advance(150);
        const std::vector<MusicTile>& tiles = page.state.musicTiles();
        // 3 built-in + 2 user + 1 add tile.
        ASSERT_EQ(tiles.size(), 6u);
        EXPECT_EQ(tiles[2].kind, MusicTile::Kind::builtIn);
        EXPECT_EQ(tiles[2].picture, QStringLiteral("assets/images/music_2.png"));
        EXPECT_EQ(tiles[3].kind, MusicTile::Kind::user);
        EXPECT_EQ(tiles[3].colours, benchMusic(3).colors);
        EXPECT_EQ(tiles[5].kind, MusicTile::Kind::add);
        EXPECT_TRUE(page.state.showsEditRow());
        EXPECT_EQ(page.state.showsEditAndDelete(), c.editAndDelete);
        EXPECT_EQ(selectedTiles(page.state), c.selected);
        if (c.selected == 0) {
            EXPECT_TRUE(bench.runningColours().empty()) << "nothing to apply";
            // Without a selected music both calls must do nothing. The 100 ms that follow outlast
            // the 80 ms a delete waits before it reaches the store, so a delete that had started
            // would be seen in the count.
            page.state.deleteCurrentMusic();
            page.state.editCurrentMusic();
            bench.advance(100);
            EXPECT_EQ(bench.storedUserMusics().size(), 2u);
            EXPECT_TRUE(page.pushedArguments.empty());
        }
        page.state.hoverTile(0);
        EXPECT_EQ(page.state.tileFrameColour(0),
                  c.stored == 0 ? style::kSelectedRing : style::kHoveredRing);
        // A leave names its tile, so one that arrives after the next tile's hover has begun cannot
        // clear that newer hover.
        page.state.leaveTile(2);
        EXPECT_EQ(page.state.hoverIndex(), 0) << "leaving another tile keeps the hover";
        page.state.leaveTile(0);
        EXPECT_EQ(page.state.tileFrameColour(0), style::kNoRing);
    }
}

TEST(MusicPageStateTest, ATapOnTheSelectedTileDoesNothingAndAnotherTileRunsAndIsStored) {
    MusicBench bench(kBuiltIn, 1);
    storeMusicIndex(bench, 2);
    OpenedMusicPage page;
    bench.advance(150);
    ASSERT_EQ(bench.runningColours(), benchMusic(2).colors);
    // With the product stopped and put in another mode, a repeated apply of music 2 becomes
    // visible: it would bring the mode back to music.
    bench.product->modeAttribute.stopEffects();
    bench.product->modeAttribute.modeKey = ModeKey::sync;

    page.state.tapTile(2);
    bench.advance(10);
    EXPECT_EQ(bench.productMode(), ModeKey::sync);
    EXPECT_TRUE(bench.runningColours().empty());

    page.state.tapTile(3);
    bench.advance(10);
    EXPECT_EQ(page.state.currentIndex(), 3);
    EXPECT_EQ(storedMusicIndex(bench), 3);
    EXPECT_EQ(bench.productMode(), ModeKey::music);
    EXPECT_EQ(bench.runningColours(), benchMusic(3).colors);
}

// A delete removes the grid item at once but touches the store only 80 ms later. It must hold on
// to the music it was started for: music 3 goes, although tile 4 is tapped and a second delete is
// asked for in between, and just one music is lost.
TEST(MusicPageStateTest, DeletingTheFirstUserMusicSelectsTheLastBuiltInOneAfterTheGridsStep) {
    MusicBench bench(kBuiltIn, 2);
    storeMusicIndex(bench, kBuiltIn);
    OpenedMusicPage page;
    bench.advance(150);

    page.state.deleteCurrentMusic();
    EXPECT_EQ(page.removedItems, std::vector<int>{kBuiltIn});
    page.state.tapTile(4);  // within the grid's step: the tapped music still goes
    page.state.deleteCurrentMusic();
    // 79 ms leave the store untouched; the next millisecond completes the step.
    bench.advance(79);
    EXPECT_EQ(bench.storedUserMusics().size(), 2u);
    bench.advance(1);
    const std::vector<MusicModel> left = bench.storedUserMusics();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].id, benchMusic(4).id);
    // The selection moves to the position before the deleted one, 3 - 1 = 2. That is a built-in
    // music, so the edit and delete buttons go as well.
    EXPECT_EQ(page.state.currentIndex(), kBuiltIn - 1);
    EXPECT_EQ(storedMusicIndex(bench), kBuiltIn - 1);
    EXPECT_EQ(page.reloads, 1);
    EXPECT_EQ(page.state.musicTiles().size(), static_cast<std::size_t>(kBuiltIn + 1 + 1));
    EXPECT_FALSE(page.state.showsEditAndDelete());
    bench.advance(10);
    EXPECT_EQ(bench.runningColours(), benchMusic(kBuiltIn - 1).colors);
}

// The editor's Save: its model, changed, stored, and the route popped with true.
std::optional<QVariant> saveInEditor(MusicBench& bench, const QVariantMap& arguments,
                                     MusicModel* saved) {
    OpenedMusicEditor editor(arguments);
    // Runs what is due at once after the opening, so that it cannot come after the hue change and
    // undo it.
    bench.advance(0);
    // Hue 120 at full saturation and value is pure green, the colour the caller expects in the
    // saved music.
    editor.state.hueChangeEnd(120);
    editor.state.saveAndClose();
    if (saved) {
        *saved = editor.state.model();
    }
    // The outer optional tells whether the route was popped, the inner one whether it carried a
    // result. Both empty cases become nullopt here, so the caller's comparison with true fails for
    // either.
    return editor.popped.value_or(std::nullopt);
}

TEST(MusicPageStateTest, ANewMusicSavedTakesTheLastPlaceAndTheAddTileGoesAtTwentyFour) {
    struct Case {
        int before;    // musics in all
        int position;  // of the saved one
        bool addTileStays;
    };
    // Positions start at 0, so the new music's position equals the count before it. Saving at 22
    // makes 23 musics and leaves room for one more; saving at 23 makes 24, and the add tile goes.
    for (const Case c : {Case{22, 22, true}, Case{23, 23, false}}) {
        SCOPED_TRACE(c.before);
        MusicBench bench(kBuiltIn, c.before - kBuiltIn);
        storeMusicIndex(bench, 1);
        OpenedMusicPage page;
        bench.advance(150);
        ASSERT_EQ(page.state.musicTiles().back().kind, MusicTile::Kind::add);
        // The add tile comes right after the last music, so its position is the number of musics.
        page.state.tapTile(c.before);
        ASSERT_EQ(page.pushedArguments.size(), 1u);
        const QVariantMap& arguments = page.pushedArguments[0];
        EXPECT_EQ(arguments.value("isEdit"), QVariant(false));
        EXPECT_EQ(arguments.value("index"), QVariant(c.before));
        const MusicModel fresh = arguments.value("model").value<MusicModel>();
        EXPECT_EQ(fresh.name, QStringLiteral("Music"));
        EXPECT_EQ(fresh.speed, 50);
        EXPECT_EQ(fresh.colors.size(), 1u);
        EXPECT_EQ(fresh.colorTransform, QStringLiteral("DefaultTemplateName"));

        MusicModel saved;
        const std::optional<QVariant> result = saveInEditor(bench, arguments, &saved);
        EXPECT_EQ(result, std::optional<QVariant>(true));
        page.completeEditor(result);
        EXPECT_EQ(page.state.currentIndex(), c.position);
        EXPECT_EQ(storedMusicIndex(bench), c.position);
        const std::vector<MusicTile>& tiles = page.state.musicTiles();
        EXPECT_EQ(tiles.back().kind == MusicTile::Kind::add, c.addTileStays);
        EXPECT_EQ(tiles[static_cast<std::size_t>(c.position)].colours, saved.colors);
        bench.advance(10);
        EXPECT_EQ(bench.runningColours(), saved.colors);
        EXPECT_EQ(saved.colors, ColorRgbList{colorRgbFromHsv(120, 1, 1)});
    }
}

TEST(MusicPageStateTest, ANewMusicNeverTakesTheIdOfAListedOne) {
    MusicBench bench(kBuiltIn, 0);
    constexpr std::uint32_t kSeed = 7;
    MusicModel mine = benchMusic(kBuiltIn);
    // A source with the same seed yields the same numbers, so this is the id the page's first draw
    // will give once it gets its own source with kSeed.
    mine.id = RandomSource(kSeed).below(kRandomIdBound);
    bench.screen.env.writeUserFile(QStringLiteral("musicConfig.json"), test::musicFile({mine}));
    OpenedMusicPage page;
    // Set after the page has opened and right before addMusic, so that nothing else draws from it
    // and shifts the sequence.
    bench.screen.env.context().setService(std::make_unique<RandomSource>(kSeed));
    page.state.addMusic();
    ASSERT_EQ(page.pushedArguments.size(), 1u);
    const int id = page.pushedArguments[0].value("model").value<MusicModel>().id;
    EXPECT_NE(id, mine.id) << "the first draw is taken";
    EXPECT_GE(id, 0);
    EXPECT_LT(id, kRandomIdBound);
}

TEST(MusicPageStateTest, BackFromANewMusicKeepsTheSelectionAndAppliesItAgain) {
    MusicBench bench(kBuiltIn, 1);
    storeMusicIndex(bench, 1);
    OpenedMusicPage page;
    bench.advance(150);
    page.state.addMusic();
    {
        OpenedMusicEditor editor(page.pushedArguments.at(0));
        bench.advance(60);  // the editor's start preview
        // The preview has replaced music 1 on the product, so the page has to apply its selection
        // again after the return, even though the selection never changed.
        EXPECT_NE(bench.runningColours(), benchMusic(1).colors);
        editor.back();
        ASSERT_TRUE(editor.popped.has_value());
        page.completeEditor(*editor.popped);
    }
    bench.advance(10);
    EXPECT_EQ(page.state.currentIndex(), 1);
    EXPECT_EQ(bench.runningColours(), benchMusic(1).colors);
    EXPECT_EQ(bench.storedUserMusics().size(), 1u) << "nothing saved";
    EXPECT_EQ(page.state.musicTiles().size(), static_cast<std::size_t>(kBuiltIn + 1 + 1));
}

TEST(MusicPageStateTest, BackFromAnEditShowsTheStoredVersionAgainAtTheEditedPosition) {
    MusicBench bench(kBuiltIn, 2);
    storeMusicIndex(bench, 4);
    OpenedMusicPage page;
    bench.advance(150);
    page.state.editCurrentMusic();
    ASSERT_EQ(page.pushedArguments.size(), 1u);
    EXPECT_EQ(page.pushedArguments[0].value("isEdit"), QVariant(true));
    EXPECT_EQ(page.pushedArguments[0].value("index"), QVariant(4));
    {
        OpenedMusicEditor editor(page.pushedArguments[0]);
        bench.advance(0);
        EXPECT_EQ(editor.state.model(), benchMusic(4));
        // Name and colour are both changed and then dropped by going back, so any leftover of the
        // edit would show in the tile checks below.
        editor.state.setName(QStringLiteral("renamed"));
        editor.state.hueChangeEnd(300);
        editor.back();
        page.completeEditor(*editor.popped);
    }
    EXPECT_EQ(page.state.currentIndex(), 4);
    EXPECT_EQ(page.state.musicTiles()[4].name, QStringLiteral("music 4"));
    EXPECT_EQ(page.state.musicTiles()[4].colours, benchMusic(4).colors);
    // The list is read again once even though nothing was saved.
    EXPECT_EQ(page.reloads, 1);
    bench.advance(10);
    EXPECT_EQ(bench.runningColours(), benchMusic(4).colors);
}

}  // namespace
}  // namespace kelto
