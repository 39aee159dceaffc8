/*
 * Shows a tappable pill with another widget centred in it and reports a fixed number when tapped.
 * The strip is taller than the pill: pillRect leaves room free at the bottom, and layout, painting
 * and click testing all go by that rectangle. Clicks and keys meet in tap, which only ever
 * selects; deselecting is left to callers of setSelected.
 */
#include "ui/widgets/KeyComboStrip.h"

#include "ui/Style.h"
#include "ui/base/LayoutScale.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace kelto {

KeyComboStrip::KeyComboStrip(QWidget* content, KeyComboStripOptions options,
                             std::function<void(double)> onTap, QWidget* parent)
    : ControlWidget(parent),
      m_text(std::move(options.text)),
      m_onTap(std::move(onTap)),
      m_value(options.value),
      m_isSelected(options.isSelected),
      m_content(content ? content : new QWidget) {
    setObjectName(QStringLiteral("keyComboStrip"));
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::PointingHandCursor);
    // The strip becomes the content's parent and so deletes it. A null content was replaced by an
    // empty widget above, which spares the other methods a null check.
    m_content->setParent(this);
    // Lets presses over the content through to the strip, which would otherwise not receive them.
    m_content->setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize KeyComboStrip::minimumSizeHint() const {
    return sizeHint();
}

void KeyComboStrip::setSelected(bool selected) {
    m_isSelected = selected;
    update();
}

QSize KeyComboStrip::sizeHint() const {
    // A plain widget without a layout reports a size hint of -1 by -1, which is raised to zero
    // here.
    const QSize inner = m_content->sizeHint().expandedTo(QSize(0, 0));
    const double padding = scaleWidth(style::kStripPadding);
    const int pillHeight =
        std::max(static_cast<int>(std::lround(scaleHeight(style::kDialogButtonHeight))),
                 inner.height() + static_cast<int>(std::lround(2 * padding)));
    // Two paddings on each side, but one above and one below. Content of 100 by 30 with a padding
    // of 5 and a button height of 36 gives a width of 120 and a pill height of 40.
    return {inner.width() + static_cast<int>(std::lround(4 * padding)),
            pillHeight + static_cast<int>(style::kStripBottomSpace)};
}

QRect KeyComboStrip::pillRect() const {
    // The height stops at zero when the widget is lower than the space kept free below the pill.
    return {0, 0, width(), std::max(0, height() - static_cast<int>(style::kStripBottomSpace))};
}

void KeyComboStrip::resizeEvent(QResizeEvent*) {
    const QRect pill = pillRect();
    // Content larger than the pill is shrunk to it, which also keeps the centring offsets from
    // going negative.
    const QSize inner = m_content->sizeHint().boundedTo(pill.size());
    m_content->setGeometry(QRect(QPoint(pill.x() + (pill.width() - inner.width()) / 2,
                                        pill.y() + (pill.height() - inner.height()) / 2),
                                 inner));
}

void KeyComboStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF pill(pillRect());
    const double radius = std::min(style::kStripRadius, pill.height() / 2);
    QPainterPath shape;
    shape.addRoundedRect(pill, radius, radius);
    painter.fillPath(shape, style::color(m_isSelected ? style::kAccent : style::kInactive));
    // The border lies inside the edge.
    const double border = scaleWidth(style::kStripBorderWidth);
    // The stroke is centred on its outline, hence the shift by half its width and the equally
    // smaller radius.
    const QRectF inner = pill.adjusted(border / 2, border / 2, -border / 2, -border / 2);
    const double innerRadius = std::max(0.0, radius - border / 2);
    painter.setPen(QPen(style::color(style::kStripBorderColor), border));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(inner, innerRadius, innerRadius);
    if (showsFocusRing()) {
        const QRectF ring = inner.adjusted(border, border, -border, -border);
        paintFocusRing(painter, ring, std::max(0.0, innerRadius - border));
    }
}

void KeyComboStrip::activate(const QPointF& position) {
    // The space below the pill is no part of it.
    if (pillRect().contains(position.toPoint())) {
        tap();
    }
}

// A key press has no position, so the test against the pill is skipped.
void KeyComboStrip::activateByKey() {
    tap();
}

void KeyComboStrip::tap() {
    // Selecting comes before the callback, so an owner that calls setSelected(false) from it has
    // the last word.
    setSelected(true);
    if (m_onTap) {
        m_onTap(m_value);
    }
}

}  // namespace kelto
