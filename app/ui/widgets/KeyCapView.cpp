/*
 * Draws a key cap and turns taps into selection changes. The rules sit in KeyCapState, which
 * decides whether a tap flips the selection and which fill and label apply; KeyCapView passes
 * hover and taps to it, repaints and tells the owner. A tap changes the stored options before the
 * callback runs. Since setOptions replaces all of them, the owner has to include the current
 * selection in what it passes, or the tap's result is lost.
 */
#include "ui/widgets/KeyCapView.h"

#include "ui/AppText.h"
#include "ui/base/ToastView.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace kelto {

void KeyCapState::setOptions(KeyCapOptions options) {
    m_options = std::move(options);
    if (!m_options.enabled) {
        // Without this, a cap disabled under the pointer and enabled again later would come back
        // in its hover colour.
        m_hovered = false;
    }
}

void KeyCapState::setHovered(bool hovered) {
    m_hovered = m_options.enabled && hovered;
}

KeyCapTap KeyCapState::tap() {
    if (!m_options.enabled) {
        return KeyCapTap::ignored;
    }
    if (m_options.selectOnly) {
        if (m_options.selected) {
            return KeyCapTap::ignored;
        }
        m_options.selected = true;
        return KeyCapTap::changed;
    }
    // A full selection blocks only new choices, so a selected cap can still be switched off.
    // limitReached changes only through setOptions: after a selected cap is tapped off, a second
    // tap is refused until the owner passes options with the limit lifted.
    if (!m_options.limitReached || m_options.selected) {
        m_options.selected = !m_options.selected;
        return KeyCapTap::changed;
    }
    return m_options.showLimitToast ? KeyCapTap::refusedToast : KeyCapTap::refused;
}

// Disabled wins over selected, and selected over hover, so a selected cap looks the same with the
// pointer on it.
QRgb KeyCapState::background() const {
    if (!m_options.enabled) {
        return style::kPageBlocker;
    }
    if (m_options.selected) {
        return m_options.selectedColour;
    }
    return m_hovered ? m_options.hoverColour : m_options.normalColour;
}

QString KeyCapState::shownLabel() const {
    return m_options.enabled ? m_options.label : QString();
}

KeyCapView::KeyCapView(const UiContext& ui, KeyCapOptions options,
                       std::function<void(bool)> onChanged, QWidget* parent)
    : ControlWidget(parent),
      m_ui(ui),
      m_state(std::move(options)),
      m_onChanged(std::move(onChanged)) {
    setInteractive(m_state.options().enabled);
}

void KeyCapView::setOptions(KeyCapOptions options) {
    m_state.setOptions(std::move(options));
    setInteractive(m_state.options().enabled);
    // Label, font size, padding and border all enter sizeHint, so the layout has to ask for it
    // again.
    updateGeometry();
    update();
}

void KeyCapView::hoverChanged(bool hovered) {
    m_state.setHovered(hovered);
}

void KeyCapView::activate(const QPointF&) {
    switch (m_state.tap()) {
        case KeyCapTap::changed:
            update();
            if (m_onChanged) {
                m_onChanged(m_state.options().selected);
            }
            break;
        case KeyCapTap::refusedToast:
            showToast(m_ui, initToastOptions(m_state.options().limitText), this);
            break;
        case KeyCapTap::refused:
        case KeyCapTap::ignored:
            break;
    }
}

QSize KeyCapView::sizeHint() const {
    const KeyCapOptions& o = m_state.options();
    const QFontMetricsF metrics(appFont(o.fontSize));
    const double border = o.showBorder ? style::kKeyCapBorder : 0;
    // Measures the label itself rather than shownLabel, so a cap keeps its width when disabling it
    // hides the text. A label 40 wide with 10 of padding on each side and a border of 2 gives 64.
    const double w =
        metrics.horizontalAdvance(o.label) + o.padding.left() + o.padding.right() + 2 * border;
    // The margin counts in the height alone, matching paintEvent, which insets the box only at top
    // and bottom.
    const double h = metrics.height() + o.padding.top() + o.padding.bottom() + 2 * border +
                     2 * style::kKeyCapMargin;
    return QSize(static_cast<int>(std::ceil(w)), static_cast<int>(std::ceil(h)));
}

namespace {

QPainterPath roundedBox(const QRectF& r, double tl, double tr, double br, double bl) {
    // Each radius is held to half the shorter side so that neighbouring arcs cannot overlap: in a
    // box of 100 by 40, a radius of 30 becomes 20. The path then runs clockwise from the top left,
    // and a radius of 0 leaves a square corner.
    const double limit = std::min(r.width(), r.height()) / 2;
    tl = std::min(tl, limit);
    tr = std::min(tr, limit);
    br = std::min(br, limit);
    bl = std::min(bl, limit);
    QPainterPath path;
    path.moveTo(r.left() + tl, r.top());
    path.lineTo(r.right() - tr, r.top());
    path.arcTo(QRectF(r.right() - 2 * tr, r.top(), 2 * tr, 2 * tr), 90, -90);
    path.lineTo(r.right(), r.bottom() - br);
    path.arcTo(QRectF(r.right() - 2 * br, r.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
    path.lineTo(r.left() + bl, r.bottom());
    path.arcTo(QRectF(r.left(), r.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
    path.lineTo(r.left(), r.top() + tl);
    path.arcTo(QRectF(r.left(), r.top(), 2 * tl, 2 * tl), 180, -90);
    path.closeSubpath();
    return path;
}

}  // namespace

void KeyCapView::paintEvent(QPaintEvent*) {
    const KeyCapOptions& o = m_state.options();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QRectF box = QRectF(rect()).adjusted(0, style::kKeyCapMargin, 0, -style::kKeyCapMargin);
    if (o.showBorder) {
        const double half = style::kKeyCapBorder / 2;
        // The pen is centred on the path, so moving the path in by half the border keeps the outer
        // half of the stroke inside the box.
        box.adjust(half, half, -half, -half);
    }
    const QPainterPath path = roundedBox(box, o.topLeft, o.topRight, o.bottomRight, o.bottomLeft);
    painter.setPen(o.showBorder ? QPen(style::color(style::kWhite), style::kKeyCapBorder)
                                : QPen(Qt::NoPen));
    painter.setBrush(style::color(m_state.background()));
    painter.drawPath(path);

    const QString label = m_state.shownLabel();
    if (!label.isEmpty()) {
        painter.setPen(style::color(style::kWhite));
        painter.setFont(appFont(o.fontSize));
        const QRectF textBox = box.marginsRemoved(o.padding);
        // The extra pixel makes up for the cut to a whole number: a width of 50.6 allows 51 rather
        // than 50, so a label that just fits is not elided.
        painter.drawText(textBox, Qt::AlignCenter,
                         painter.fontMetrics().elidedText(label, Qt::ElideRight,
                                                          static_cast<int>(textBox.width() + 1)));
    }
    if (showsFocusRing()) {
        // Inside the border, which would hide it.
        const double inset = style::kKeyCapBorder + 1;
        // The ring has one radius for all corners, taken from the top left one and reduced by the
        // inset to stay parallel to the edge: 8 with an inset of 3 gives 5.
        paintFocusRing(painter, box.adjusted(inset, inset, -inset, -inset),
                       std::max(0.0, std::min(o.topLeft, box.height() / 2) - inset));
    }
}

}  // namespace kelto
