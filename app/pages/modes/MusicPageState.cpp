/*
 * Keeps the selected and hovered positions and the tiles made from the controller's music list.
 * One index serves both: tile i shows music i, and the add tile's index is the music count. After
 * a delete or a closed editor the order is fixed: rebuild the tiles, work out the new position,
 * then select it with force so that it is stored and run again. Without a controller the list
 * counts as empty and no tiles are made.
 */
#include "pages/modes/MusicPageState.h"

#include "core/NewRecords.h"
#include "core/config/ConfigReadWrite.h"
#include "core/config/EffectConfigStores.h"
#include "modes/EffectModeControllers.h"
#include "modes/ModeControllerRegistry.h"
#include "modes/MusicController.h"
#include "pages/modes/EffectDiyPageState.h"
#include "runtime/RandomSource.h"
#include "ui/AppText.h"
#include "ui/Style.h"

#include <algorithm>

namespace kelto {

namespace {

// musics() returns a reference, so the case without a controller needs an empty list that outlives
// the call.
const std::vector<MusicModel> kNoMusics;

}  // namespace

MusicPageState::MusicPageState(ThreadContext& context)
    : LightPageState(context),
      m_controller(registeredModeController<MusicModeController>(context)) {}

const std::vector<MusicModel>& MusicPageState::musics() const {
    return m_controller ? m_controller->musicController().musics : kNoMusics;
}

std::optional<ScreenCaptureNotice> MusicPageState::soundNotice() const {
    // Without a controller nothing is known about the sound, so no notice is given.
    if (m_controller == nullptr || m_controller->musicController().hearsSound()) {
        return std::nullopt;
    }
    return ScreenCaptureNotice{QStringLiteral("soundNoServer"), QStringLiteral("soundNoServerFix")};
}

int MusicPageState::builtInMusicCount() const {
    return m_controller ? m_controller->musicController().builtInMusicCount : 0;
}

// The base showed the page while it was mounted, before this start work.
void MusicPageState::onPageStart() {
    m_currentIndex = context().service<ConfigReadWrite>().getMusicIndex();
    // The earlier show has already queued applyShownMusic(); with the index and this flag set,
    // that check finds the stored music to apply.
    m_applyOnShow = true;
    rebuildTiles();
    // The flag stays true until this runs, so shows in the meantime do not start the list
    // animation a second time.
    after(kFirstShowDelayMs, [this] {
        startListAnimation();
        m_isFirstShow = false;
    });
}

void MusicPageState::onPageShow() {
    if (!m_isFirstShow) {
        startListAnimation();
    }
    // Queued on every show, but it acts only while m_applyOnShow is set: a show with no close
    // before it leaves the lights alone.
    after(kApplyDelayMs, [this] { applyShownMusic(); });
}

void MusicPageState::onPageClose() {
    m_applyOnShow = true;
}

// A page is shown twice when it is made: only the first check that finds
// the flag applies.
void MusicPageState::applyShownMusic() {
    if (!m_applyOnShow) {
        return;
    }
    // Forced, since the index is already the current one. At -1 this returns at once, and the mode
    // key and the check below still run.
    selectMusic(m_currentIndex, true);
    if (m_controller) {
        m_controller->setProductModeKey(ModeKey::music);
        m_controller->musicController().checkMusicMode();
    }
    m_applyOnShow = false;
}

void MusicPageState::rebuildTiles() {
    m_tiles.clear();
    if (!m_controller) {
        return;
    }
    // Reload before taking the reference and the count, so that both describe the new list.
    m_controller->loadMusics();
    const std::vector<MusicModel>& list = musics();
    const int builtIn = builtInMusicCount();
    // No more tiles than the add tile lets a user make: a hand-made file of
    // thousands of musics would cost a widget each.
    const int shown = std::min(static_cast<int>(list.size()), kMaxMusicCount);
    for (int i = 0; i < shown; ++i) {
        const MusicModel& music = list[static_cast<std::size_t>(i)];
        MusicTile tile;
        tile.index = i;
        tile.name = music.name;
        // Built-in musics fill the first positions, and their pictures go by position: index 3
        // shows music_3.png.
        if (i < builtIn) {
            tile.kind = MusicTile::Kind::builtIn;
            tile.picture = QStringLiteral("assets/images/music_%1.png").arg(i);
        } else {
            tile.kind = MusicTile::Kind::user;
            tile.colours = music.colors;
        }
        m_tiles.push_back(std::move(tile));
    }
    // With 23 musics there are 24 tiles, the last being the add tile; with 24 musics there are 24
    // tiles and no add tile.
    if (static_cast<int>(list.size()) < kMaxMusicCount) {
        MusicTile add;
        add.kind = MusicTile::Kind::add;
        // Nothing was cut off in this case, so the count is also the add tile's place in m_tiles,
        // where tapTile() looks it up.
        add.index = static_cast<int>(list.size());
        add.picture = QStringLiteral("assets/images/add_btn_2.png");
        m_tiles.push_back(std::move(add));
    }
}

bool MusicPageState::hasUserMusicAt(int index) const {
    // The upper bound matters for a stored position, which may lie past the end of a list that has
    // become shorter.
    return index >= builtInMusicCount() && index >= 0 && index < static_cast<int>(musics().size());
}

bool MusicPageState::showsEditAndDelete() const {
    return hasController() && hasUserMusicAt(m_currentIndex);
}

QRgb MusicPageState::tileFrameColour(int index) const {
    // Selection wins over hover when both are on the same tile.
    if (index == m_currentIndex) {
        return style::kSelectedRing;
    }
    return index == m_hoverIndex ? style::kHoveredRing : style::kNoRing;
}

void MusicPageState::selectMusic(int index, bool force) {
    // A tap on the selected tile changes nothing; callers that need the same music run again pass
    // force.
    if (index < 0 || (index == m_currentIndex && !force)) {
        return;
    }
    if (m_controller) {
        m_controller->setProductModeKey(ModeKey::music);
    }
    setState([&] {
        m_currentIndex = index;
        // Stored even without a controller, so the choice is there at the next start.
        context().service<ConfigReadWrite>().setMusicIndex(index);
        if (m_controller) {
            m_controller->applyMusicIndex(index);
        }
    });
}

void MusicPageState::startListAnimation() {
    if (m_list.startAnimation) {
        m_list.startAnimation();
    }
}

void MusicPageState::tapTile(int index) {
    // A tile widget keeps the index it was made with, and the tiles may have become fewer since.
    if (index < 0 || index >= static_cast<int>(m_tiles.size())) {
        return;
    }
    if (m_tiles[static_cast<std::size_t>(index)].kind == MusicTile::Kind::add) {
        addMusic();
        return;
    }
    selectMusic(index, false);
}

void MusicPageState::hoverTile(int index) {
    setState([&] { m_hoverIndex = index; });
}

void MusicPageState::leaveTile(int index) {
    // The next tile's enter may come before this leave: with 4 hovered, a late leave of 3 must not
    // clear it.
    if (m_hoverIndex == index) {
        setState([&] { m_hoverIndex = -1; });
    }
}

void MusicPageState::editCurrentMusic() {
    if (!showsEditAndDelete()) {
        return;
    }
    openMusicDiyPage(musics()[static_cast<std::size_t>(m_currentIndex)], true, m_currentIndex);
}

// The music tapped is the one that goes, whatever is selected when the
// grid's step ends.
void MusicPageState::deleteCurrentMusic() {
    // The selection stays put until the delay ends, so a second tap would take another tile out of
    // the grid for the same music.
    if (!showsEditAndDelete() || m_deletePending) {
        return;
    }
    const int position = m_currentIndex;
    // A copy, because the list can be reloaded during the delay and a reference into it could
    // dangle.
    const MusicModel music = musics()[static_cast<std::size_t>(position)];
    m_deletePending = true;
    if (m_list.removeItemAt) {
        m_list.removeItemAt(position);
    }
    after(kDeleteDelayMs, [this, position, music] {
        m_deletePending = false;
        if (m_controller) {
            UserMusicConfigFileProxy& store = context().service<UserMusicConfigFileProxy>();
            if (Expected<bool> deleted = store.deleteMusic(music); !deleted) {
                // The tile comes back, still selected.
                reportFailedSave(deleted.error(), store.path());
                // The rebuilt tiles may equal those already shown, in which case the page makes no
                // new widgets; the reload below is what brings the removed tile back.
                setState([&] { rebuildTiles(); });
                if (m_list.reloadAllItems) {
                    m_list.reloadAllItems();
                }
                return;
            }
        }
        setState([&] {
            rebuildTiles();
            // Deleting position 10 selects 9, and deleting the first user music selects the last
            // built-in one. With no music before it this gives -1, which selectMusic() ignores.
            m_currentIndex = position - 1;
        });
        // Forced, because m_currentIndex already holds this position and a plain select would
        // return early.
        selectMusic(m_currentIndex, true);
        if (m_list.reloadAllItems) {
            m_list.reloadAllItems();
        }
    });
}

void MusicPageState::addMusic() {
    const std::vector<MusicModel>& list = musics();
    // The predicate tells which ids the listed musics already use.
    MusicModel music = newMusicModel(context().service<RandomSource>(),
                                     [&list](int id) { return containsId(list, id); });
    music.name = appText(QStringLiteral("musicMode"));
    // The count is the position the new music takes once it is saved at the end.
    openMusicDiyPage(music, false, static_cast<int>(list.size()));
}

void MusicPageState::openMusicDiyPage(const MusicModel& model, bool isEdit, int index) {
    if (!m_pushEditor) {
        return;
    }
    // The variant holds its own copy of the model, so edits do not reach the controller's list.
    const QVariantMap arguments = MusicDiyPageState::routeArguments(model, isEdit, index);
    m_pushEditor(arguments, [this, isEdit, index](const std::optional<QVariant>& result) {
        editorClosed(result, isEdit, index);
    });
}

void MusicPageState::editorClosed(const std::optional<QVariant>& result, bool isEdit, int index) {
    // The route can be popped after this page is gone; its state must not be touched then.
    if (!isMounted()) {
        return;
    }
    // No result means the back button. A cancelled edit goes on below instead, where its own
    // position is selected and run again.
    if (!result && !isEdit) {
        // The editor's previews ran on the lights: the current music again.
        selectMusic(m_currentIndex, true);
        return;
    }
    setState([&] {
        const int before = static_cast<int>(m_tiles.size());
        rebuildTiles();
        const int now = static_cast<int>(m_tiles.size());
        if (isEdit) {
            m_currentIndex = index;
        } else {
            // The saved music is the last one: before the add tile while
            // there is one, else in the add tile's place.
            m_currentIndex = (now != before || now < kMaxMusicCount) ? now - 2 : now - 1;
        }
    });
    if (m_list.reloadAllItems) {
        m_list.reloadAllItems();
    }
    // Forced: the position is already set, but it has yet to be stored, and the lights still run
    // the editor's preview.
    selectMusic(m_currentIndex, true);
}

}  // namespace kelto
