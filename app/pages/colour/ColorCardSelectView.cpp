/*
 * Shows the colour cards as a scrolling list of titled grids under a header with edit and delete
 * icons. The constructor builds only the frame; updateView asks the page state for the sections
 * and the selected id, compares them with what is on screen and has buildSections make a new grid
 * only when something differs. Tile positions are computed by hand in that method, while place
 * arranges the header and the scroll area on each resize. Taps change nothing here: they go to the
 * page state, and the view follows at the next updateView.
 */
#include "pages/colour/ColorCardSelectView.h"

#include "pages/colour/ColorPageState.h"
#include "ui/AppText.h"
#include "ui/Style.h"
#include "ui/base/LayoutScale.h"
#include "ui/widgets/ColorCardTile.h"
#include "ui/widgets/QvImageView.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace kelto {

namespace {

// Design units of the view (the 1920 x 1080 layout).
constexpr double kViewWidth = 1150;    // w
constexpr double kHeaderHeight = 50;   // h
constexpr double kIconSize = 50;       // w
constexpr double kIconGap = 20;        // w
constexpr double kHeaderGap = 30;      // h
constexpr double kListHeight = 830;    // h
constexpr double kTitlePicture = 30;   // w
constexpr double kTitleGap = 8;        // w
constexpr double kTitleMinWidth = 60;  // w
constexpr double kTitleToGrid = 15;    // h
constexpr double kGridSpacing = 60;    // w, both ways
// A cell is taller than it is wide, which leaves room under the round tile for the card's name.
constexpr double kTileAspect = 0.75;   // width / height of a grid cell
constexpr double kAfterGrid = 40;      // h
constexpr int kColumns = 6;

// The word is what follows the first underscore. A key without one gives index -1, so mid starts
// at 0 and the whole key is used.
QString selectedPicture(const QString& key) {
    // "scene_time" -> "assets/images/scene_classify_time_select.png"
    const QString word = key.mid(key.indexOf(QLatin1Char('_')) + 1);
    return QStringLiteral("assets/images/scene_classify_%1_select.png").arg(word);
}

}  // namespace

// The size is expected in already scaled units. Width and height are equal, which makes the
// painted ellipse a circle.
ColorCardAddTile::ColorCardAddTile(const UiContext& ui, double size, std::function<void()> onTap,
                                   QWidget* parent)
    : ControlWidget(parent), m_ui(ui), m_onTap(std::move(onTap)) {
    setObjectName(QStringLiteral("ColorPage-colorCardAddTile"));
    setCursor(Qt::PointingHandCursor);
    setFixedSize(px(size), px(size));
}

void ColorCardAddTile::activate(const QPointF&) {
    if (m_onTap) {
        m_onTap();
    }
}

void ColorCardAddTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF disc = QRectF(rect());
    // The save and restore pair limits the circular clip to tint and picture; the focus ring is
    // drawn after it, since the clip would cut its outer edge.
    painter.save();
    QPainterPath circle;
    circle.addEllipse(disc);
    painter.setClipPath(circle);
    // The tint lies under the picture, so it is seen only where the picture is transparent.
    if (isHovered()) {
        painter.fillRect(disc, style::color(style::kHoverTint));
    }
    paintAssetPicture(painter, m_ui.pictures(), disc, kPicture, ImageFit::cover);
    painter.restore();
    if (showsFocusRing()) {
        paintFocusRing(painter, disc, disc.width() / 2);
    }
}

ColorCardSelectView::ColorCardSelectView(ColorPageState& state, QWidget* parent)
    : QWidget(parent),
      m_state(state),
      m_header(new QWidget(this)),
      m_scroll(new QScrollArea(this)) {
    setObjectName(kKey);
    m_header->setObjectName(QStringLiteral("ColorPage-colorCardHeader"));
    // Both sides use the width scale, so the icons stay square when the window's proportions
    // change.
    const QSizeF icon(scaleWidth(kIconSize), scaleWidth(kIconSize));
    m_edit = new QvImageView(UiContext(state.context()), ImageSourceType::asset,
                             QStringLiteral("assets/images/edit.png"), icon, ImageFit::contain,
                             m_header);
    m_edit->setObjectName(QStringLiteral("ColorPage-colorCardEdit"));
    m_edit->setTappable(true);
    // The view is the connection's context object, so the link ends with the view and the lambda
    // cannot run on a destroyed one.
    connect(m_edit, &QvImageView::tapped, this, [this] { m_state.tapEditColorCard(); });
    m_delete = new QvImageView(UiContext(state.context()), ImageSourceType::asset,
                               QStringLiteral("assets/images/delete.png"), icon, ImageFit::contain,
                               m_header);
    m_delete->setObjectName(QStringLiteral("ColorPage-colorCardDelete"));
    m_delete->setTappable(true);
    connect(m_delete, &QvImageView::tapped, this, [this] { m_state.tapDeleteColorCard(); });

    m_scroll->setObjectName(QStringLiteral("ColorPage-colorCardList"));
    m_scroll->viewport()->setObjectName(QStringLiteral("ColorPage-colorCardListViewport"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    // Sideways scrolling is not needed, because buildSections makes the list as wide as the view
    // less the vertical bar.
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget "
                                           "{ background: transparent; }") +
                            style::scrollBarStyleSheet());
}

QSize ColorCardSelectView::sizeHint() const {
    // In design units this is 1150 wide and 50 + 30 + 830 = 910 high.
    return QSize(px(scaleWidth(kViewWidth)),
                 px(scaleHeight(kHeaderHeight + kHeaderGap + kListHeight)));
}

void ColorCardSelectView::updateView() {
    // Updated before the early return below, so the icons follow the page state even when the grid
    // stays as it is.
    const bool editable = m_state.showsColorCardEditAndDelete();
    m_edit->setVisible(editable);
    m_delete->setVisible(editable);
    const ColorCardComponent* cards = m_state.colorCardComponent();
    const BaseProductModel* product = m_state.switchProduct();
    std::vector<ColorCardComponent::Section> sections =
        cards != nullptr ? cards->sections() : std::vector<ColorCardComponent::Section>{};
    // Without a product the selection is -1, and without a card component the list of sections is
    // empty, so the view can be updated before either exists.
    const int selectedId = product != nullptr ? product->colorCardId : -1;
    // Rebuilding is skipped when nothing changed, which keeps the tiles and the scroll position.
    // The widget check makes the first call build a grid even if the sections are empty and so
    // equal to the initial ones.
    if (m_scroll->widget() != nullptr && sections == m_shownSections &&
        selectedId == m_shownSelectedId) {
        return;
    }
    // Stored before buildSections is called, because that method reads the sections and the
    // selected id from these members.
    m_shownSections = std::move(sections);
    m_shownSelectedId = selectedId;
    // Read while the old grid is still in place; taking the widget out can change the bar's range
    // and with it the value.
    const int scrolled = m_scroll->verticalScrollBar()->value();
    // The old grid goes later: a tile's own tap may have led here.
    QWidget* old = m_scroll->takeWidget();
    // takeWidget hands ownership to the caller, so the old grid has to be deleted here. It is
    // hidden first because deleteLater acts only once control is back in the event loop.
    if (old != nullptr) {
        old->hide();
        old->deleteLater();
    }
    QWidget* list = buildSections();
    m_scroll->setWidget(list);
    // The scroll range depends on the area's height, so the layout is settled before the position
    // is set. A position beyond a shorter grid is clamped to the new range.
    place();
    if (old != nullptr) {
        m_scroll->verticalScrollBar()->setValue(scrolled);
    } else if (auto* selected = list->findChild<QWidget*>(
                   QStringLiteral("ColorPage-colorCard-%1").arg(selectedId))) {
        // The first grid opens on the product's card.
        m_scroll->ensureWidgetVisible(selected, 0, px(scaleHeight(kAfterGrid)));
    }
}

// Every section under the other: its title row, its grid, then a gap.
QWidget* ColorCardSelectView::buildSections() {
    const UiContext ui(m_state.context());
    // Made without a parent; the scroll area takes ownership when updateView passes it to
    // setWidget.
    auto* list = new QWidget;
    // The grid keeps clear of the scroll bar: a name in the last column
    // would run under it and be cut.
    const double width = scaleWidth(kViewWidth) - m_scroll->verticalScrollBar()->sizeHint().width();
    const double spacing = scaleWidth(kGridSpacing);
    // Six columns have five gaps. In design units, before the scroll bar is taken off, that is
    // (1150 - 300) / 6, about 141.7, so a 120 wide tile fits; the cell is then about 188.9 high.
    const double cellWidth = (width - (kColumns - 1) * spacing) / kColumns;
    const double cellHeight = cellWidth / kTileAspect;
    const double tileSize = scaleWidth(ColorCardComponent::kTileSize);
    const QFont titleFont = appFont(ui.textSizes().size23(), QFont::DemiBold);
    double y = 0;
    for (const ColorCardComponent::Section& section : m_shownSections) {
        const double picture = scaleWidth(kTitlePicture);
        auto* icon = new QvImageView(ui, ImageSourceType::asset, selectedPicture(section.key),
                                     QSizeF(picture, picture), ImageFit::contain, list);
        const QFontMetrics metrics(titleFont);
        // The row is as high as the taller of picture and text, and both are centred in it, so a
        // larger font cannot run into the grid.
        const int rowHeight = std::max(px(picture), metrics.height());
        icon->move(0, px(y) + (rowHeight - icon->height()) / 2);
        auto* title = new QLabel(appText(section.key), list);
        title->setObjectName(QStringLiteral("ColorPage-colorCardSection-") + section.key);
        title->setFont(titleFont);
        title->setStyleSheet(style::labelStyleSheet(style::kWhite));
        title->setMinimumWidth(px(scaleWidth(kTitleMinWidth)));
        title->adjustSize();
        title->move(px(picture + scaleWidth(kTitleGap)), px(y) + (rowHeight - title->height()) / 2);
        y += rowHeight + scaleHeight(kTitleToGrid);

        int position = 0;
        // Captures y by reference, so cells are placed from the grid's top only as long as y is
        // not advanced; that happens after the last tile. Index 7 gives column 1 and row 1, the
        // second cell of the second row.
        const auto cellOrigin = [&](int index) {
            return QPointF((index % kColumns) * (cellWidth + spacing),
                           y + (index / kColumns) * (cellHeight + spacing));
        };
        // Centred across the cell but aligned to its top. It reads the tile's width, so a tile
        // must have its final size before this is called.
        const auto centreIn = [&](QWidget* tile, int index) {
            const QPointF origin = cellOrigin(index);
            tile->move(px(origin.x() + (cellWidth - tile->width()) / 2), px(origin.y()));
        };
        for (const ColorCardModel& card : section.cards) {
            // The tap handler holds its own copy of the card. A tap can lead to updateView, which
            // replaces m_shownSections, and a reference into it would then dangle.
            auto* tile = buildColorCardTile(
                ui, card,
                {.size = tileSize,
                 .isSelected = card.id == m_shownSelectedId,
                 .isTappable = true,
                 .showName = true},
                [this, card] { m_state.tapColorCard(card); }, list);
            // updateView finds the selected tile by this name to scroll to it, so both places must
            // build it in the same way.
            tile->setObjectName(QStringLiteral("ColorPage-colorCard-%1").arg(card.id));
            // A long name is cut to its cell, on a second line in the room down
            // to the next row.
            tile->setFixedSize(std::min(tile->width(), static_cast<int>(cellWidth)),
                               std::max(tile->height(), static_cast<int>(cellHeight + spacing)));
            centreIn(tile, position++);
        }
        // The add tile takes the cell after the last card, or the first cell of an empty section.
        if (section.showAdd) {
            auto* add = new ColorCardAddTile(
                ui, tileSize, [this] { m_state.tapAddColorCard(); }, list);
            centreIn(add, position++);
        }
        // Rounds up: 6 tiles give 11 / 6 = 1 row and 7 give 12 / 6 = 2. An empty section gives 0
        // and is skipped below, as it would otherwise subtract a gap and pull the next title
        // upwards.
        const int rows = (position + kColumns - 1) / kColumns;
        if (rows > 0) {
            y += rows * cellHeight + (rows - 1) * spacing;
        }
        y += scaleHeight(kAfterGrid);
    }
    // The children are placed without a layout, so the list must be given its size explicitly for
    // the scroll area to know how far it can scroll.
    list->setFixedSize(px(width), px(y));
    return list;
}

void ColorCardSelectView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Only the header and the scroll area follow the new size; the tiles keep the positions they
    // were built with.
    place();
}

void ColorCardSelectView::place() {
    const int headerHeight = px(scaleHeight(kHeaderHeight));
    m_header->setGeometry(0, 0, width(), headerHeight);
    // Delete sits at the right edge and has to be moved first, because the edit icon is placed
    // from its position. Both are placed even while hidden, so they are right when shown again.
    m_delete->move(width() - m_delete->width(), (headerHeight - m_delete->height()) / 2);
    m_edit->move(m_delete->x() - px(scaleWidth(kIconGap)) - m_edit->width(), m_delete->y());
    const int listTop = headerHeight + px(scaleHeight(kHeaderGap));
    // A view lower than the header and its gap would give a negative height, so it is held at 0.
    m_scroll->setGeometry(0, listTop, width(), std::max(0, height() - listTop));
}

}  // namespace kelto
