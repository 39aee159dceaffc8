#pragma once

#include "pages/modes/MusicPageState.h"
#include "ui/Style.h"
#include "ui/base/BasePage.h"
#include "ui/widgets/ControlPainting.h"

#include <vector>

namespace kelto {

class AnimatedListView;
class QvImageView;
class ScreenCaptureNoticeView;

// One tile of the music grid: the music's round picture (a built-in one's
// own, a user one's colours as a gradient under the customise picture) in a
// frame that shows the selection and the hover, the name under it; or the
// add tile's picture alone.
class MusicTileView : public ControlWidget {
    Q_OBJECT

public:
    MusicTileView(const UiContext& ui, MusicTile tile, std::function<void()> onTap,
                  std::function<void(bool)> onHover, QWidget* parent = nullptr);

    const MusicTile& tile() const { return m_tile; }
    void setFrameColour(QRgb colour);
    QRgb frameColour() const { return m_frame; }

protected:
    void activate(const QPointF& position) override;
    void hoverChanged(bool hovered) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRectF frameRect() const;
    QRectF pictureRect() const;

    UiContext m_ui;
    MusicTile m_tile;
    std::function<void()> m_onTap;
    std::function<void(bool)> m_onHover;
    QRgb m_frame = style::kNoRing;
};

// The MUSIC tab's first page: the edit and delete icons of a selected user
// music over the grid of music tiles, and between them, while no sound
// server serves the capture, a card that says so.
class MusicPage final : public StatefulPage<MusicPageState> {
    Q_OBJECT

public:
    static constexpr int kMaxMusicCount = MusicPageState::kMaxMusicCount;

    explicit MusicPage(QWidget* parent = nullptr);

    AnimatedListView* list() const { return m_list; }

protected:
    void updatePage() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateTiles();
    void place();
    void pushEditor(const QVariantMap& arguments, MusicPageState::RouteResult onResult);

    QWidget* m_editRow;
    QvImageView* m_edit;
    QvImageView* m_delete;
    QWidget* m_listBox;
    AnimatedListView* m_list;
    ScreenCaptureNoticeView* m_soundNotice;
    std::vector<MusicTile> m_shownTiles;
    std::vector<MusicTileView*> m_tileViews;
};

}  // namespace kelto
