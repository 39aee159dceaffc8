#pragma once

#include "pages/modes/GamePageState.h"
#include "ui/base/BasePage.h"

#include <QPointer>

#include <array>
#include <cstdint>
#include <vector>

namespace kelto {

class AnimatedListView;
class GameTile;
class ProductPictureView;
class QvImageView;
class ScreenCaptureNoticeView;
class SpeedChoiceTile;
class SoundSyncColumn;

// The page of the GAME tab, the first page of its navigator: the product in
// front of a gaming computer, the game modes in a column at the right with
// the add button under them, edit and delete above them for a user's mode,
// the speed row along the bottom, the sound-sync switch at the bottom right
// and, where game keys cannot be heard, the help button at the top left;
// above the monitor, while the screen cannot be captured, the notice of why.
class GamePage : public StatefulPage<GamePageState> {
    Q_OBJECT

public:
    explicit GamePage(QWidget* parent = nullptr);

    // The page's design size: the home page's mode area.
    static QSizeF designSize() { return {1600, 1080}; }
    QSize sizeHint() const override;

    // The help dialog, shown through the dialog manager.
    void showHelpDialog();

protected:
    void updatePage() override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void syncGameTiles();
    void layOut();
    void revealSelectedTile();

    ProductPictureView* m_picture;
    QvImageView* m_helpButton;
    QvImageView* m_editButton;
    QvImageView* m_deleteButton;
    QWidget* m_gameColumn;
    AnimatedListView* m_gameList;
    std::vector<QPointer<GameTile>> m_gameTiles;
    std::uint64_t m_shownListReloads = 0;
    int m_revealedIndex = -1;  // the selected tile last scrolled into view
    QvImageView* m_addButton;
    QWidget* m_speedRow;
    std::array<SpeedChoiceTile*, 3> m_speedTiles{};
    SoundSyncColumn* m_syncColumn;
    ScreenCaptureNoticeView* m_captureNotice;
};

// The help dialog's card: why game keys are not heard on this desktop and
// what helps. Only a cancel button: a restart with other rights would not.
QWidget* createGameKeysHelpCard(const UiContext& ui);

}  // namespace kelto
