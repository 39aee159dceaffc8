/*
 * Paints a laid-out LED outline and turns mouse and keys into taps on its cells. setOutline and
 * setGroup pair the geometry with colours and selections and hand both to setLayout, which must
 * keep m_cells parallel to m_outline.items because painting and lookup use one index for both.
 * Hover and focus are stored as positions in that list, not as global indices. A tap changes
 * nothing here: it only calls the owner's callback, and a new selection shows after the owner sets
 * the lists again.
 */
#include "pages/colour/ColorLightView.h"

#include "ui/Style.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace kelto {

namespace {

constexpr double kBarRadius = 3;    // logical
constexpr double kHoverRing = 1.5;  // logical

QColor qColour(const ColorRgbModel& c) {
    return QColor(c.r, c.g, c.b);
}

}  // namespace

ColorLightView::ColorLightView(const UiContext& ui, QWidget* parent)
    : ControlWidget(parent), m_ui(ui) {
    // Without tracking, Qt sends move events only while a button is held, and the hover ring would
    // not follow the pointer.
    setMouseTracking(true);
}

// The window's scale is read during this call, so a changed window size takes effect only when the
// lists are set again.
void ColorLightView::setOutline(const AreaCounts& counts, const ColorRgbList& colours,
                                const std::vector<bool>& selections, bool isNeedLongItem2,
                                bool reverseBottoms) {
    LedOutline outline = layOutColorLightView(counts, isNeedLongItem2, reverseBottoms,
                                              ColorLightMetrics::forWindow());
    const auto colourSides = getAllList(colours, kDefaultColor, counts);
    const auto selectionSides = getAllList(selections, false, counts);
    std::vector<Cell> cells;
    cells.reserve(outline.items.size());
    for (const LedSegmentItem& item : outline.items) {
        const auto index = static_cast<std::size_t>(item.indexInSide);
        // Relies on getAllList cutting by the same counts as the layout and padding short lists;
        // at() would throw for a side or index it did not fill.
        cells.push_back(
            {colourSides.at(item.side).at(index), selectionSides.at(item.side).at(index)});
    }
    setLayout(std::move(outline), std::move(cells));
}

void ColorLightView::setGroup(const ColorLightItemGroupInput& group, const ColorRgbList& colours,
                              const std::vector<bool>& selections) {
    LedOutline outline = layOutColorLightItemGroup(group, ColorLightMetrics::forWindow());
    std::vector<Cell> cells;
    cells.reserve(outline.items.size());
    for (const LedSegmentItem& item : outline.items) {
        const auto index = static_cast<std::size_t>(item.indexInSide);
        // The lists are read by the cell's place along the strip, not by its place on screen, so a
        // reversed group still matches its colours.
        cells.push_back({index < colours.size() ? colours[index] : kDefaultColor,
                         index < selections.size() && selections[index]});
    }
    setLayout(std::move(outline), std::move(cells));
}

void ColorLightView::setLayout(LedOutline outline, std::vector<Cell> cells) {
    m_outline = std::move(outline);
    m_cells = std::move(cells);
    // Keeps the focus on an existing item: position 10 becomes 7 when only eight cells remain, and
    // 0 when there are none.
    m_focusedItem = std::clamp(m_focusedItem, 0, std::max(0, static_cast<int>(m_cells.size()) - 1));
    if (m_hoveredItem >= static_cast<int>(m_cells.size())) {
        m_hoveredItem = -1;
    }
    // Rounds up so that a fractional size such as 436.5 gets 437 pixels and the last cell is not
    // cut.
    const QSize size(static_cast<int>(std::ceil(m_outline.size.width())),
                     static_cast<int>(std::ceil(m_outline.size.height())));
    setFixedSize(size);
    update();
}

// Searches because global indices follow the strip while the items follow display order. The
// pointer holds until the next setLayout.
const ColorLightView::Cell* ColorLightView::cellOf(int globalIndex) const {
    for (std::size_t i = 0; i < m_outline.items.size(); ++i) {
        if (m_outline.items[i].globalIndex == globalIndex) {
            return &m_cells[i];
        }
    }
    return nullptr;
}

ColorRgbModel ColorLightView::shownColour(int globalIndex) const {
    const Cell* cell = cellOf(globalIndex);
    return cell ? cell->colour : kDefaultColor;
}

bool ColorLightView::isShownSelected(int globalIndex) const {
    const Cell* cell = cellOf(globalIndex);
    return cell && cell->isSelected;
}

QSize ColorLightView::sizeHint() const {
    return size();
}

void ColorLightView::tap(const LedSegmentItem& item) {
    const Cell* cell = cellOf(item.globalIndex);
    if (m_onClick && cell) {
        // The callback may set new lists at once, which replaces the items and cells that item and
        // cell refer to, so nothing may use them after this call.
        m_onClick(item.globalIndex, !cell->isSelected);
    }
}

void ColorLightView::activate(const QPointF& position) {
    if (const LedSegmentItem* item = itemAt(m_outline, position)) {
        // Stored before the tap, while the item still belongs to the current outline; the keys
        // then carry on from the cell last clicked.
        m_focusedItem = static_cast<int>(item - m_outline.items.data());
        tap(*item);
    }
}

// Keys walk the cells in strip order; Space and Enter tap the focused one.
void ColorLightView::moveFocus(int step) {
    if (m_outline.items.empty()) {
        return;
    }
    std::vector<int> order(m_outline.items.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = static_cast<int>(i);
    }
    // Sorts positions, not items, so m_cells stays parallel. A reversed row of three has global
    // indices 2, 1, 0 and gives the order 2, 1, 0.
    std::sort(order.begin(), order.end(), [this](int a, int b) {
        return m_outline.items[static_cast<std::size_t>(a)].globalIndex <
               m_outline.items[static_cast<std::size_t>(b)].globalIndex;
    });
    const auto at = std::find(order.begin(), order.end(), m_focusedItem) - order.begin();
    const auto count = static_cast<long>(order.size());
    // Adding count before the second remainder wraps backwards too: from 0 with step -1 and three
    // cells, (-1 + 3) % 3 = 2.
    m_focusedItem = order[static_cast<std::size_t>(((at + step) % count + count) % count)];
    update();
}

void ColorLightView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Right:
        case Qt::Key_Down:
            moveFocus(1);
            return;
        case Qt::Key_Left:
        case Qt::Key_Up:
            moveFocus(-1);
            return;
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Holding the key must not toggle the cell over and over, while held arrows do keep
            // moving. The range check covers an empty outline, where the focus is still 0.
            if (!event->isAutoRepeat() &&
                m_focusedItem < static_cast<int>(m_outline.items.size())) {
                tap(m_outline.items[static_cast<std::size_t>(m_focusedItem)]);
            }
            return;
        default:
            ControlWidget::keyPressEvent(event);
    }
}

void ColorLightView::mouseMoveEvent(QMouseEvent* event) {
    const LedSegmentItem* item = itemAt(m_outline, event->position());
    // The item's distance from the start of the list is its position, the form in which painting
    // compares it.
    const int hovered = item ? static_cast<int>(item - m_outline.items.data()) : -1;
    setCursor(item ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (hovered != m_hoveredItem) {
        m_hoveredItem = hovered;
        update();
    }
    ControlWidget::mouseMoveEvent(event);
}

// No move event arrives once the pointer has left, so the last hovered cell is cleared here.
void ColorLightView::hoverChanged(bool hovered) {
    if (!hovered && m_hoveredItem >= 0) {
        m_hoveredItem = -1;
        update();
    }
}

void ColorLightView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(rect());
    for (std::size_t i = 0; i < m_outline.items.size(); ++i) {
        const LedSegmentItem& item = m_outline.items[i];
        const Cell& cell = m_cells[i];
        // Set again for each cell, because drawing a ring leaves a pen and no brush behind.
        painter.setPen(Qt::NoPen);
        painter.setBrush(qColour(cell.colour));
        if (item.isCircle) {
            painter.drawEllipse(item.bar);
        } else {
            painter.drawRoundedRect(item.bar, kBarRadius, kBarRadius);
        }
        paintAssetPicture(painter, m_ui.pictures(), item.mark,
                          cell.isSelected ? kSelectedMark : kUnselectedMark);
        const bool focused = showsFocusRing() && static_cast<int>(i) == m_focusedItem;
        // A cell both hovered and focused gets one ring, dashed for the focus.
        if (static_cast<int>(i) == m_hoveredItem || focused) {
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(style::color(style::kFocusRing), kHoverRing,
                                focused ? Qt::DashLine : Qt::SolidLine));
            const double grow = kHoverRing;
            // The 1.5 wide pen is centred on this outline, so the ring covers 0.75 to 2.25 outside
            // the bar and leaves a thin gap. The radius below grows by the same amount to keep the
            // corners parallel.
            const QRectF ring = item.bar.adjusted(-grow, -grow, grow, grow);
            if (item.isCircle) {
                painter.drawEllipse(ring);
            } else {
                painter.drawRoundedRect(ring, kBarRadius + grow, kBarRadius + grow);
            }
        }
    }
}

}  // namespace kelto
