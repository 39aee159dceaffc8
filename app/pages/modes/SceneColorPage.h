#pragma once

#include "pages/modes/SceneColorPageState.h"
#include "ui/base/BasePage.h"
#include "ui/widgets/ControlPainting.h"

#include <vector>

class QScrollArea;

namespace kelto {

class CategoryTabView;
class QvImageView;

// One tile of a scene grid: the scene's round picture (a built-in one's
// own, a user one's colours as a gradient under the customise picture) in a
// frame that is white while it is selected, the name under it (white when
// selected, grey otherwise); or the add tile's picture alone.
class SceneTileView : public ControlWidget {
    Q_OBJECT

public:
    // A scene's tile; without an item, the add tile.
    SceneTileView(const UiContext& ui, std::optional<SceneItemModel> item, double cellSize,
                  std::function<void()> onTap, QWidget* parent = nullptr);

    const std::optional<SceneItemModel>& item() const { return m_item; }
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }

protected:
    void activate(const QPointF& position) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRectF frameRect() const;
    QRectF pictureRect() const;

    UiContext m_ui;
    std::optional<SceneItemModel> m_item;
    std::function<void()> m_onTap;
    bool m_selected = false;
};

// The SCENE tab's first page: the edit and delete icons of a selected user
// scene over the six category tabs, each a grid of scene tiles.
class SceneColorPage final : public StatefulPage<SceneColorPageState> {
    Q_OBJECT

public:
    explicit SceneColorPage(QWidget* parent = nullptr);

    CategoryTabView* tabView() const { return m_tabView; }
    // The tiles of the tab shown now.
    std::vector<SceneTileView*> shownTiles() const;

protected:
    void updatePage() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildGrid(int tab);
    void place();
    void pushEditor(const QVariantMap& arguments, SceneColorPageState::RouteResult onResult);

    QWidget* m_editRow;
    QvImageView* m_edit;
    QvImageView* m_delete;
    QWidget* m_tabBox;
    CategoryTabView* m_tabView = nullptr;
    std::vector<SceneTabGrid> m_shownGrids;
    std::uint64_t m_shownTabReveals = 0;
};

}  // namespace kelto
