/*
 * Keeps the game choices in step between the page's own fields, the target's GAME record and the
 * stored preferences. A show runs showPage, which puts the controller into GAME before
 * refreshGameParams reads or seeds the record and applies its mode. Taps, the editor's return and
 * a delete all reach the controller through applyGame, and a mode's id is stored only after that
 * succeeded. The widget's parts are driven through callbacks, which may be unset, and steps that
 * must wait for the widget are delayed with after().
 */
#include "pages/modes/GamePageState.h"

#include "core/NewRecords.h"
#include "core/config/ConfigReadWrite.h"
#include "core/config/EffectConfigStores.h"
#include "modes/KeyMouseListenerNative.h"
#include "modes/ModeControllerRegistry.h"
#include "modes/SyncMovieGameModeController.h"
#include "runtime/RandomSource.h"
#include "ui/AppText.h"

#include <algorithm>

namespace kelto {

GamePageState::GamePageState(ThreadContext& context)
    : ScreenSyncPageState(context, &ConfigReadWrite::setIsGameSyncMusic, ModeKey::game, kFadeMs),
      // Asked before the first show too, so the help button never flashes up
      // where the keys are heard.
      m_hearsEveryProgram(listenerHearsEveryProgram()) {}

bool GamePageState::listenerHearsEveryProgram() const {
    return context().require<KeyMouseListenerNative>().hearsEveryProgram();
}

// Fills the fields from the preferences alone; the product's own record is read later, in
// refreshGameParams.
void GamePageState::onPageStart() {
    setFadeDuration(kFadeMs);
    ConfigReadWrite& config = context().service<ConfigReadWrite>();
    m_isGameSyncMusic = config.getIsGameSyncMusic();
    m_gameSpeed = config.getGameSyncSpeed();
    snapGameSpeed();
    // Until this step has run, showPage leaves the replay to it; later shows replay the list
    // themselves.
    after(kFirstShowDelayMs, [this] {
        replayListAnimation();
        m_firstShowPending = false;
    });
}

// The stored default 50.0 (and any speed that is no choice) becomes Normal.
void GamePageState::snapGameSpeed() {
    // The speed tiles are matched with ==, so a value between the choices would leave none of them
    // selected. A speed that is a choice already writes nothing.
    if (snapSpeed(m_gameSpeed) != m_gameSpeed) {
        m_gameSpeed = snapSpeed(m_gameSpeed);
        context().service<ConfigReadWrite>().normalise(ConfigReadWrite::kGameSyncSpeed,
                                                       m_gameSpeed);
    }
}

void GamePageState::onPageShow() {
    after(kShowDelayMs, [this] { showPage(); });
}

void GamePageState::showPage() {
    // The page may have gone during the delay.
    if (!isMounted()) {
        return;
    }
    if (!m_firstShowPending) {
        replayListAnimation();
    }
    // The mode key and the grid layout are set first, so that updateModeThreads finds GAME in
    // place.
    if (m_controller) {
        m_controller->setModeKey(ModeKey::game);
        m_controller->setCaptureMode(ModeKey::game, ScreenCaptureColorModeEmun::multiGrid);
        m_controller->updateModeThreads();
    }
    setState([&] {
        m_isGameSyncMusic = context().service<ConfigReadWrite>().getIsGameSyncMusic();
        m_hearsEveryProgram = listenerHearsEveryProgram();
    });
    refreshGameParams();
    setState([&] { m_isMixedPicture = checkMixedSubDevices(context()); });
}

void GamePageState::refreshGameParams() {
    if (!isMounted()) {
        return;
    }
    ModeAttribute* target = targetModeAttribute(context());
    ConfigReadWrite& config = context().service<ConfigReadWrite>();
    setState([&] {
        GameModeAttribute* record = target ? &target->gameAttribute : nullptr;
        int id = 0;
        bool seeded = false;
        bool idFromFile = true;
        // A record still marked useConfigDefaults takes the other branch, which copies the
        // preferences into it and clears the mark, so the next show reads the record. Without a
        // target the preferences are shown and nothing is seeded.
        if (record && !record->useConfigDefaults) {
            m_gameSpeed = record->speed;
            m_isGameSyncMusic = record->isMusicSyn;
            // A record whose selection failed holds no mode: the last choice.
            idFromFile = !record->gameModeModel;
            id = idFromFile ? config.getGameId() : record->gameModeModel->id;
        } else {
            m_gameSpeed = config.getGameSyncSpeed();
            snapGameSpeed();
            m_isGameSyncMusic = config.getIsGameSyncMusic();
            id = config.getGameId();
            if (record) {
                record->useConfigDefaults = false;
                record->isMusicSyn = m_isGameSyncMusic;
                record->speed = m_gameSpeed;
                record->brignessPercent = config.getGameSyncLightRate() / 100.0;
                seeded = true;
            }
        }
        m_selectedGameIndex = m_controller ? m_controller->gameController().gameIdToIndex(id) : 0;
        if (applyGame(m_selectedGameIndex)) {
            // The mode shown in place of a stored id that names none is no
            // choice of the user's: the file keeps that id.
            if (idFromFile && selectedGameId() != id) {
                config.normalise(ConfigReadWrite::kGameId, selectedGameId());
            } else {
                config.setGameId(selectedGameId());
            }
        }
        if (seeded && m_controller) {
            // The workers were checked before the record had its sound sync.
            m_controller->checkMusicThread();
        }
    });
}

// Callers pass force when the index may be unchanged but the mode behind it is not, as after a
// reload, an edit or a preview.
void GamePageState::selectGame(int index, bool force) {
    if (index == m_selectedGameIndex && !force) {
        return;
    }
    if (applyGame(index)) {
        context().service<ConfigReadWrite>().setGameId(selectedGameId());
    }
}

bool GamePageState::applyGame(int index) {
    // The field moves only once the controller has accepted the index. The -1 of an empty list is
    // refused here, so callers may pass it on.
    if (!m_controller || index < 0 || !m_controller->selectGameMode(index)) {
        return false;
    }
    m_selectedGameIndex = index;
    return true;
}

// Needs a controller and a selected index inside the list, as nothing is checked here; call it
// only after applyGame returned true.
int GamePageState::selectedGameId() const {
    return m_controller->gameController()
        .gameModes[static_cast<std::size_t>(m_selectedGameIndex)]
        .id;
}

void GamePageState::rebuildGameItems() {
    if (m_controller) {
        m_controller->loadGameModes();
    }
}

void GamePageState::onBuild() {
    rebuildGameItems();
    scheduleFirstUseTip();
}

int GamePageState::gameCount() const {
    return m_controller ? static_cast<int>(m_controller->gameController().gameModes.size()) : 0;
}

int GamePageState::builtInGameCount() const {
    return m_controller ? m_controller->gameController().builtInGameCount : 0;
}

QString GamePageState::gameName(int index) const {
    if (index < 0 || index >= gameCount()) {
        return {};
    }
    return m_controller->gameController().gameModes[static_cast<std::size_t>(index)].name;
}

QString GamePageState::gameTilePicture(int index) {
    return QStringLiteral("assets/images/game_%1.png").arg(index);
}

// With 3 built-in modes out of 5, only indexes 3 and 4 pass. Without a controller both counts are
// 0, so no index passes, and a true result also proves that the controller exists.
bool GamePageState::showsEditButtons() const {
    return m_selectedGameIndex >= builtInGameCount() && m_selectedGameIndex < gameCount();
}

void GamePageState::tapGame(int index) {
    setState([&] {
        // Must come before the field is set: selectGame returns early when the index is already
        // the selected one, and the mode would never be applied.
        selectGame(index, false);
        m_selectedGameIndex = index;
    });
}

void GamePageState::openNewGame() {
    if (!m_controller) {
        return;
    }
    const std::vector<GameModeModel>& modes = m_controller->gameController().gameModes;
    auto mode = std::make_shared<GameModeModel>();
    // The predicate tells initDefaults which ids the list already uses.
    initDefaults(*mode, context().service<RandomSource>(),
                 [&modes](int id) { return containsId(modes, id); });
    mode->name = appText(QStringLiteral("gameMode"));
    // The count is the index the new mode would take: with modes 0 to 4 in the list it is 5.
    openGameKeyDiyPage(std::move(mode), false, gameCount());
}

void GamePageState::editSelectedGame() {
    if (!showsEditButtons()) {
        return;
    }
    // The editor gets a copy: the list is reloaded at every build, so the
    // page's own record may be gone while the editor is open.
    openGameKeyDiyPage(std::make_shared<GameModeModel>(
                           m_controller->gameController()
                               .gameModes[static_cast<std::size_t>(m_selectedGameIndex)]),
                       true, m_selectedGameIndex);
}

void GamePageState::openGameKeyDiyPage(std::shared_ptr<GameModeModel> model, bool isEdit,
                                       int index) {
    if (!m_pushRoute) {
        return;
    }
    // isEdit and index are captured by value because the callback runs after this call has
    // returned.
    m_pushRoute(kGameKeyDiyRoute, toRouteArguments({std::move(model), isEdit, index}),
                [this, isEdit, index](const std::optional<QVariant>& result) {
                    if (isMounted()) {
                        onGameEditorReturn(result, isEdit, index);
                    }
                });
}

void GamePageState::onGameEditorReturn(const std::optional<QVariant>& result, bool isEdit,
                                       int index) {
    // The list is reloaded before any index is used, because the editor may have changed the
    // stores. The reload counter tells the widget to show its items again.
    setState([&] {
        rebuildGameItems();
        ++m_listReloads;
        if (!result.has_value() && !isEdit) {
            // The editor previewed the unsaved mode on the product.
            selectGame(m_selectedGameIndex, true);
            return;
        }
        // An edited mode keeps its index, whether or not the editor gave a result. A saved new
        // mode is taken to be the last one: with 6 modes after the reload, index 5.
        const int shown = isEdit ? index : gameCount() - 1;
        m_selectedGameIndex = shown;
        selectGame(shown, true);
    });
    // The early return above leaves only the lambda, so the jump is scheduled after an unsaved new
    // mode too.
    after(kListJumpDelayMs, [this] {
        if (m_jumpListToEnd) {
            m_jumpListToEnd();
        }
    });
}

// The mode whose delete was tapped is the one that goes, whatever is tapped
// while its tile leaves.
void GamePageState::deleteSelectedGame() {
    // A second tap during the 80 ms is ignored, so one delete is under way at a time.
    if (!showsEditButtons() || m_isDeletePending) {
        return;
    }
    const int position = m_selectedGameIndex;
    std::optional<GameModeModel> mode;
    if (m_controller) {
        // A copy, because a reload before the delayed step would replace the list's records.
        mode = m_controller->gameController().gameModes[static_cast<std::size_t>(position)];
    }
    m_isDeletePending = true;
    if (m_removeListItem) {
        m_removeListItem(position);
    }
    after(kDeleteDelayMs,
          [this, position, mode = std::move(mode)] { removeAfterAnimation(position, mode); });
}

void GamePageState::removeAfterAnimation(int position, const std::optional<GameModeModel>& mode) {
    // Cleared before the mounted check, so that no path leaves the delete button blocked.
    m_isDeletePending = false;
    if (!isMounted()) {
        return;
    }
    setState([&] {
        if (mode) {
            UserGameKeyConfigFileProxy& store = context().service<UserGameKeyConfigFileProxy>();
            // The file is changed first and the list reloaded from it afterwards, so the count and
            // indexes used below are the new ones.
            if (auto deleted = store.deleteGameMode(*mode); !deleted) {
                // The tile comes back, still selected.
                reportFailedSave(deleted.error(), store.path());
                rebuildGameItems();
                m_selectedGameIndex = position;
                ++m_listReloads;
                return;
            }
        }
        rebuildGameItems();
        // The mode before it; the first one when no built-in mode comes
        // before it, none when the list is empty now.
        m_selectedGameIndex = gameCount() == 0 ? -1 : std::max(0, position - 1);
        // Forced because the field already holds this index. With -1 nothing is applied and the
        // stored id stays as it was.
        selectGame(m_selectedGameIndex, true);
    });
}

void GamePageState::onSpeedSelected(int index) {
    if (index < 0 || index >= static_cast<int>(speedOptions().size())) {
        return;
    }
    const double chosen = speedOptions()[static_cast<std::size_t>(index)].speed;
    // The record is written as well as the preference, because a seeded record wins over the
    // preference at the next show. Without a target only the field and the preference change.
    setState([&] {
        if (ModeAttribute* target = targetModeAttribute(context())) {
            target->gameAttribute.speed = chosen;
        }
        m_gameSpeed = chosen;
        context().service<ConfigReadWrite>().setGameSyncSpeed(chosen);
    });
}

bool GamePageState::isSpeedSelected(int index) const {
    return index >= 0 && index < static_cast<int>(speedOptions().size()) &&
           m_gameSpeed == speedOptions()[static_cast<std::size_t>(index)].speed;
}

double GamePageState::speedRowDrop() const {
    return currentManagerHasTreeLamp(context()) ? kTreeLampRowDrop : 0;
}

void GamePageState::scheduleFirstUseTip() {
    after(kTipDelayMs, [this] {
        // Every build schedules this check, so the stored flag is what keeps the dialog from
        // returning. It is read after the delay and turned off only when the tip is popped.
        ConfigReadWrite& config = context().service<ConfigReadWrite>();
        if (!isMounted() || listenerHearsEveryProgram() || !config.getIsGameInitTip()) {
            return;
        }
        popRootTipDialog();
        config.setIsGameInitTipOff();
    });
}

void GamePageState::popRootTipDialog() {
    if (m_showHelpDialog) {
        m_showHelpDialog();
    }
}

void GamePageState::replayListAnimation() {
    if (m_startListAnimation) {
        m_startListAnimation();
    }
}

}  // namespace kelto
