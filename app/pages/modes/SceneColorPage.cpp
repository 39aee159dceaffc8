/*
 * Shows the scenes as tiles in one grid per category tab and passes taps on to the page state,
 * which holds the scene list and the selection. updatePage pulls the data from the state and keeps
 * a copy in m_shownGrids; buildGrid reads that copy, and comparing it with the state decides
 * whether the grids are rebuilt. A change of selection alone only repaints existing tiles. The tab
 * view is missing until the first updatePage, so code that uses it checks for that or runs after
 * it is made.
 */
#include "pages/modes/SceneColorPage.h"

#include "ui/AppText.h"
#include "ui/Style.h"
#include "ui/base/LayoutScale.h"
#include "ui/base/PageNavigator.h"
#include "ui/base/RouteStack.h"
#include "ui/widgets/ColorCardTile.h"
#include "ui/widgets/ElidedText.h"
#include "ui/widgets/QvImageView.h"

#include <QGridLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

namespace kelto {

namespace {

// Design units of the page (the mode area, 1600 x 1080).
constexpr double kSceneTopGap = 105;
constexpr double kSceneIconSize = 50;
constexpr double kSceneIconGap = 35;
constexpr double kSceneIconRightMargin = 170;
constexpr double kTabBoxWidth = 1300;
constexpr double kTabBoxHeight = 900;
constexpr int kSceneTilesPerRow = 5;
constexpr double kSceneTilePicture = 125;
// Added to the picture's side as a whole, so half of it lies on each side.
constexpr double kSceneTileFrameGrow = 10;
constexpr double kSceneTileFrameWidth = 3;
constexpr double kSceneTileNameGap = 10;
constexpr double kSceneTileNameHeight = 60;
constexpr int kSceneTileNameLines = 2;

const QString kSceneAddPicture = QStringLiteral("assets/images/add_btn_2.png");

// A tile goes by the classify here, while the edit and delete icons follow the state's check of
// the scene id.
bool isUserScene(const SceneItemModel& item) {
    return item.scene.classify == classify::kCustomize;
}

}  // namespace

// cellSize is in scaled pixels already, unlike the design units above. The tile keeps its own copy
// of the item, so changed scene data needs a new tile.
SceneTileView::SceneTileView(const UiContext& ui, std::optional<SceneItemModel> item,
                             double cellSize, std::function<void()> onTap, QWidget* parent)
    : ControlWidget(parent), m_ui(ui), m_item(std::move(item)), m_onTap(std::move(onTap)) {
    setCursor(Qt::PointingHandCursor);
    setFixedSize(px(cellSize), px(cellSize));
    setObjectName(m_item ? QStringLiteral("sceneTile_") + QString::number(m_item->scene.id)
                         : QStringLiteral("sceneAddTile"));
    // The gradient is a child widget that paints itself over the tile. It lets the mouse through
    // so that taps still reach the tile, and it is placed after setFixedSize because pictureRect
    // reads the tile's size.
    if (m_item && isUserScene(*m_item)) {
        auto* disc = new GradientTile(m_ui, m_item->scene.colors, this);
        disc->setAttribute(Qt::WA_TransparentForMouseEvents);
        disc->setGeometry(pictureRect().toAlignedRect());
    }
}

// The picture, its frame and the name as one block in the middle of the cell.
QRectF SceneTileView::frameRect() const {
    // At scale 1 the side is 125 + 10 = 135 and the block 135 + 10 + 60 = 205, so in a 260 cell
    // the frame starts at x 62.5 and y 27.5.
    const double side = scaleWidth(kSceneTilePicture + kSceneTileFrameGrow);
    const double block = side + scaleHeight(kSceneTileNameGap + kSceneTileNameHeight);
    return QRectF((width() - side) / 2, (height() - block) / 2, side, side);
}

QRectF SceneTileView::pictureRect() const {
    const double inset = scaleWidth(kSceneTileFrameGrow) / 2;
    return frameRect().adjusted(inset, inset, -inset, -inset);
}

// Repaints only on a real change, so updatePage can call it for each shown tile.
void SceneTileView::setSelected(bool selected) {
    if (m_selected != selected) {
        m_selected = selected;
        update();
    }
}

void SceneTileView::activate(const QPointF&) {
    if (m_onTap) {
        m_onTap();
    }
}

void SceneTileView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF picture = pictureRect();
    // A user scene's picture is left to its gradient child; the add tile and the other scenes are
    // painted here.
    if (!m_item || !isUserScene(*m_item)) {
        painter.save();
        QPainterPath circle;
        circle.addEllipse(picture);
        painter.setClipPath(circle);
        if (m_item) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(style::color(style::kInactive));  // under a missing picture
            painter.drawEllipse(picture);
        }
        paintAssetPicture(painter, m_ui.pictures(), picture,
                          m_item ? m_item->picture : kSceneAddPicture, ImageFit::cover);
        // Drops the circular clip, which would cut off the frame and the name.
        painter.restore();
    }
    if (!m_item) {
        if (showsFocusRing()) {
            paintFocusRing(painter, picture, picture.width() / 2);
        }
        return;
    }
    if (m_selected) {
        // The pen is centred on its path, so the ellipse moves in by half the ring: a ring of 3
        // moves in 1.5 and its outer edge meets frameRect, leaving 2 before the picture.
        const double ring = scaleWidth(kSceneTileFrameWidth);
        painter.setPen(QPen(style::color(style::kWhite), ring));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(frameRect().adjusted(ring / 2, ring / 2, -ring / 2, -ring / 2));
    }
    if (showsFocusRing()) {
        paintFocusRing(painter, frameRect(), frameRect().width() / 2);
    }
    painter.setPen(style::color(m_selected ? style::kWhite : style::kSecondaryText));
    const QRectF name(0, frameRect().bottom() + scaleHeight(kSceneTileNameGap), width(),
                      scaleHeight(kSceneTileNameHeight));
    paintElidedText(painter, name, m_item->scene.name, appFont(m_ui.textSizes().size21()),
                    kSceneTileNameLines, Qt::AlignHCenter | Qt::AlignTop);
}

SceneColorPage::SceneColorPage(QWidget* parent)
    : StatefulPage(std::make_unique<SceneColorPageState>(ThreadContext::current()), parent),
      m_editRow(new QWidget(content())),
      m_tabBox(new QWidget(content())) {
    setObjectName(QStringLiteral("SceneColorPage"));
    m_editRow->setObjectName(QStringLiteral("sceneEditRow"));
    const QSizeF icon(scaleWidth(kSceneIconSize), scaleWidth(kSceneIconSize));
    m_edit = new QvImageView(ui(), ImageSourceType::asset, QStringLiteral("assets/images/edit.png"),
                             icon, ImageFit::contain, m_editRow);
    m_edit->setObjectName(QStringLiteral("sceneEditButton"));
    m_edit->setTappable(true);
    connect(m_edit, &QvImageView::tapped, this, [this] { state().editCurrentScene(); });
    m_delete =
        new QvImageView(ui(), ImageSourceType::asset, QStringLiteral("assets/images/delete.png"),
                        icon, ImageFit::contain, m_editRow);
    m_delete->setObjectName(QStringLiteral("sceneDeleteButton"));
    m_delete->setTappable(true);
    connect(m_delete, &QvImageView::tapped, this, [this] { state().deleteCurrentScene(); });
    m_tabBox->setObjectName(QStringLiteral("sceneTabBox"));

    // The state opens the editor through this callback, which keeps the search for the navigator
    // on the widget side.
    state().setEditorPusher(
        [this](const QVariantMap& arguments, SceneColorPageState::RouteResult onResult) {
            pushEditor(arguments, std::move(onResult));
        });
}

void SceneColorPage::pushEditor(const QVariantMap& arguments,
                                SceneColorPageState::RouteResult onResult) {
    // Without a RouteStack as the nearest navigator nothing is pushed, and onResult is not called.
    if (auto* navigator = dynamic_cast<RouteStack*>(PageNavigator::nearest(parentWidget()))) {
        navigator->pushNamed(SceneColorPageState::kEditorRoute, arguments, std::move(onResult));
    }
}

// The grid of one tab as the page last took it from the state: five square
// cells a row, no spacing, scrolling when the tab holds more rows.
QWidget* SceneColorPage::buildGrid(int tab) {
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("sceneGrid_") +
                          SceneColorPageState::sceneTabs()[static_cast<std::size_t>(tab)].name);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget "
                                         "{ background: transparent; }") +
                          style::scrollBarStyleSheet());
    auto* cells = new QWidget;
    auto* grid = new QGridLayout(cells);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Rounded down so that five cells fit the box, as there is no horizontal scroll bar: a scaled
    // width of 1299 gives cells of 259, 1295 in all.
    const double cell = std::floor(scaleWidth(kTabBoxWidth) / kSceneTilesPerRow);
    // Taken from the page's copy, so updatePage must fill m_shownGrids before a grid is built.
    const SceneTabGrid& shown = m_shownGrids[static_cast<std::size_t>(tab)];
    int position = 0;
    const auto addCell = [&](SceneTileView* tile) {
        // Fills row by row: position 7 lands in row 1, column 2, both counted from 0.
        grid->addWidget(tile, position / kSceneTilesPerRow, position % kSceneTilesPerRow);
        ++position;
    };
    for (const SceneItemModel& item : shown.items) {
        const int id = item.scene.id;
        // The callback holds the id, not the item, because m_shownGrids can be replaced while the
        // tile lives.
        auto* tile = new SceneTileView(ui(), item, cell, [this, id] { state().tapScene(id); });
        // Set at creation so that a new grid does not wait for the next updatePage to mark its
        // selection.
        tile->setSelected(id == state().currentSceneId());
        addCell(tile);
    }
    if (shown.hasAddTile) {
        addCell(new SceneTileView(ui(), std::nullopt, cell, [this] { state().addScene(); }));
    }
    // The scroll area takes ownership of the cells; they are handed over once the layout is
    // filled, so their size covers the tiles.
    scroll->setWidget(cells);
    return scroll;
}

std::vector<SceneTileView*> SceneColorPage::shownTiles() const {
    if (!m_tabView || !m_tabView->pageView()) {
        return {};
    }
    const QList<SceneTileView*> tiles = m_tabView->pageView()->findChildren<SceneTileView*>();
    return {tiles.begin(), tiles.end()};
}

void SceneColorPage::updatePage() {
    SceneColorPageState& s = state();
    // Comes first, since the grids, the current tab and the icons below are derived from the
    // reloaded list.
    s.rebuildData();
    if (!m_tabView) {
        // Made at the first build: the tab shown first is the stored scene's.
        m_shownGrids = s.tabGrids();
        std::vector<CategoryTabView::PageFactory> grids;
        for (int tab = 0; tab < static_cast<int>(SceneColorPageState::sceneTabs().size()); ++tab) {
            grids.emplace_back([this, tab] { return buildGrid(tab); });
        }
        m_tabView = new CategoryTabView(ui(), s.initialTabName(), SceneColorPageState::sceneTabs(),
                                        std::move(grids), m_tabBox);
        m_tabView->setObjectName(QStringLiteral("sceneTabView"));
        // A child added to a parent that is already visible stays hidden until it is shown.
        m_tabView->show();
    } else if (s.tabGrids() != m_shownGrids) {
        // Stored before the refresh because buildGrid reads this copy.
        m_shownGrids = s.tabGrids();
        m_tabView->refresh();
    }
    // Comparing counts handles each request once; later updates leave the user on the tab they
    // chose.
    if (s.tabRevealCount() != m_shownTabReveals) {
        m_shownTabReveals = s.tabRevealCount();
        if (const int tab = s.currentSceneTab(); tab >= 0) {
            m_tabView->selectTab(tab);
        }
    }
    // Runs after a possible tab change, so the tiles of the tab now shown get the selection. The
    // add tile has no item and is never selected.
    for (SceneTileView* tile : shownTiles()) {
        tile->setSelected(tile->item() && tile->item()->scene.id == s.currentSceneId());
    }
    m_edit->setVisible(s.showsEditAndDelete());
    m_delete->setVisible(s.showsEditAndDelete());
    place();
}

// At scale 1 and a width of 1600, the delete icon's right edge is at 1430, and the tab box starts
// at x 150 and y 155, right below the icon row.
void SceneColorPage::place() {
    const int top = px(scaleHeight(kSceneTopGap));
    const int row = px(scaleWidth(kSceneIconSize));
    m_editRow->setGeometry(0, top, width(), row);
    const int right = width() - px(scaleWidth(kSceneIconRightMargin));
    m_delete->move(right - m_delete->width(), 0);
    // Measured from the delete icon's position, so that one must be moved first.
    m_edit->move(m_delete->x() - px(scaleWidth(kSceneIconGap)) - m_edit->width(), 0);
    const int boxWidth = px(scaleWidth(kTabBoxWidth));
    m_tabBox->setGeometry((width() - boxWidth) / 2, top + row, boxWidth,
                          px(scaleHeight(kTabBoxHeight)));
    if (m_tabView) {
        m_tabView->setGeometry(m_tabBox->rect());
    }
}

void SceneColorPage::resizeEvent(QResizeEvent* event) {
    StatefulPage::resizeEvent(event);
    place();
}

}  // namespace kelto
