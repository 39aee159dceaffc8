#pragma once

#include "pages/modes/GameKeyDiyRoute.h"
#include "pages/modes/ScreenSyncPageOps.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>

namespace kelto {

struct GameModeModel;

// The rules of the GAME tab: showing it puts the current product (or the
// linked group) into GAME, screen sync with the multi-grid layout plus the
// key effects of the selected game mode. The page lists the built-in and the
// user's game modes, adds, edits and deletes the user's, and sets the GAME
// record's speed and sound sync. As on the sync page the last choices are
// preferences that seed a product the first time the page meets it.
class GamePageState : public ScreenSyncPageState {
public:
    static constexpr int kGameLimit = 8;  // no add button from this many modes on
    static constexpr int kShowDelayMs = 5;
    static constexpr int kFirstShowDelayMs = 5;
    static constexpr int kTipDelayMs = 5;
    static constexpr int kListJumpDelayMs = 10;
    static constexpr int kDeleteDelayMs = 80;
    // Where the speed row starts (design units from the left), and how much
    // lower it sits under a tree lamp.
    static constexpr double kSpeedRowLeft = 540;
    static constexpr double kSpeedRowLeftMixed = 440;
    static constexpr double kTreeLampRowDrop = 10;

    // Pushes a route on the tab's navigator; onResult gets what the route pops
    // with, and only while the page is still there.
    using RoutePusher =
        std::function<void(const QString& route, const QVariantMap& arguments,
                           std::function<void(const std::optional<QVariant>&)> onResult)>;

    explicit GamePageState(ThreadContext& context);

    // The page's clock: its widget's delayed steps run on it too.
    Scheduler& scheduler() const { return context().scheduler(); }

    void onPageStart() override;
    // The page's show hook: the show's steps run 5 ms later (showPage).
    void onPageShow() override;
    // GAME with the multi-grid layout, the workers checked, then the
    // product's settings and game mode (refreshGameParams).
    void showPage();

    // Speed, sound sync and game mode from the target's GAME record, or from
    // the preferences when the page meets the record for the first time; the
    // game mode is then applied again.
    void refreshGameParams();
    // Applies the mode at index (unless it is selected already and force is
    // false) and keeps its id as gameId. An index that names no mode changes
    // nothing.
    void selectGame(int index, bool force);
    // Reloads the game modes from both stores.
    void rebuildGameItems();
    // What every build of the page runs: the list reloaded, the first-use tip
    // scheduled.
    void onBuild();

    // A tile's tap.
    void tapGame(int index);
    // The add button: a new mode handed to the editor as the next tile.
    void openNewGame();
    // The edit button: the selected user mode to the editor.
    void editSelectedGame();
    void openGameKeyDiyPage(std::shared_ptr<GameModeModel> model, bool isEdit, int index);
    // The editor's route popped: the list reloaded, the saved or edited mode
    // (or, for a new mode left unsaved, the selected one) applied again.
    void onGameEditorReturn(const std::optional<QVariant>& result, bool isEdit, int index);
    // The delete button: the tile leaves, 80 ms later the mode leaves the
    // user's file and the mode before it is selected; a write that fails
    // warns and brings the tile back, still selected.
    void deleteSelectedGame();

    void onSpeedSelected(int index);
    // 5 ms later, once: the help dialog when the key listener cannot hear
    // every program and isGameInitTip reads true.
    void scheduleFirstUseTip();
    void popRootTipDialog();

    // The widget's parts that the rules drive.
    void setRoutePusher(RoutePusher push) { m_pushRoute = std::move(push); }
    void setListAnimation(std::function<void()> start) { m_startListAnimation = std::move(start); }
    void setListItemRemoval(std::function<void(int)> remove) {
        m_removeListItem = std::move(remove);
    }
    void setListJumpToEnd(std::function<void()> jump) { m_jumpListToEnd = std::move(jump); }
    void setHelpDialog(std::function<void()> show) { m_showHelpDialog = std::move(show); }

    bool hasController() const { return m_controller != nullptr; }
    // The modes of the list: the built-in ones first (empty without a controller).
    int gameCount() const;
    int builtInGameCount() const;
    QString gameName(int index) const;
    // A tile's picture follows its place in the list, not the mode.
    static QString gameTilePicture(int index);
    int selectedGameIndex() const { return m_selectedGameIndex; }
    bool isGameSelected(int index) const { return index == m_selectedGameIndex; }
    bool canAddGame() const { return gameCount() < kGameLimit; }
    // The tiles: no more than the add button lets a user make (a hand-made
    // file of thousands of modes would cost a tile each).
    int shownGameCount() const { return std::min(gameCount(), kGameLimit); }
    // Edit and delete are offered for a user's mode only.
    bool showsEditButtons() const;
    // From the delete button's tap until the mode has left the store.
    bool isDeletePending() const { return m_isDeletePending; }
    // Bumped whenever the list must show its items again (after the editor).
    std::uint64_t listReloadCount() const { return m_listReloads; }

    double gameSpeed() const { return m_gameSpeed; }
    bool isSpeedSelected(int index) const;
    bool isGameSyncMusic() const { return m_isGameSyncMusic; }
    // The help button is offered where game keys cannot be heard.
    bool showsHelpButton() const { return !m_hearsEveryProgram; }
    bool isMixedPicture() const { return m_isMixedPicture; }
    bool isFirstShowPending() const { return m_firstShowPending; }
    double speedRowLeft() const { return m_isMixedPicture ? kSpeedRowLeftMixed : kSpeedRowLeft; }
    double speedRowDrop() const;
    ProductPictureChoice productPictures() const {
        return chooseProductPictures(ProductPicturePage::game, m_isMixedPicture, context());
    }

protected:
    void setSoundSync(bool value) override { m_isGameSyncMusic = value; }

private:
    // Applies the mode at index and selects it; false (nothing changed) for
    // an index that names no mode.
    bool applyGame(int index);
    int selectedGameId() const;
    void snapGameSpeed();
    void replayListAnimation();
    void removeAfterAnimation(int position, const std::optional<GameModeModel>& mode);
    bool listenerHearsEveryProgram() const;

    bool m_isGameSyncMusic = false;
    double m_gameSpeed = kDefaultSyncSpeed;
    int m_selectedGameIndex = 0;
    bool m_hearsEveryProgram = true;
    bool m_isMixedPicture = false;
    bool m_firstShowPending = true;
    std::uint64_t m_listReloads = 0;
    bool m_isDeletePending = false;

    RoutePusher m_pushRoute;
    std::function<void()> m_startListAnimation;
    std::function<void(int)> m_removeListItem;
    std::function<void()> m_jumpListToEnd;
    std::function<void()> m_showHelpDialog;
};

}  // namespace kelto
