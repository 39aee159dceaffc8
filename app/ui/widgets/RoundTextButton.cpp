/*
 * Sizes itself around its label and paints a capsule with that label in the middle. The scaled
 * font size drives both the text and the padding, and font() serves sizeHint and paintEvent alike,
 * so what is measured is what is drawn. A new label changes the size, a new colour only queues a
 * paint. Taps run the stored callback, if there is one.
 */
#include "ui/widgets/RoundTextButton.h"

#include "ui/AppText.h"
#include "ui/Style.h"
#include "ui/base/LayoutScale.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace kelto {

RoundTextButton::RoundTextButton(double fontSize, const QString& label, QRgb color,
                                 std::function<void()> onTap, QWidget* parent)
    : ControlWidget(parent),
      m_fontSize(fontSize),
      m_label(label),
      m_color(color),
      m_onTap(std::move(onTap)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Gives the button its size even without a layout; the label and font size must be set by now,
    // as sizeHint reads both.
    resize(sizeHint());
}

QFont RoundTextButton::font() const {
    return appFont(scaleHeight(m_fontSize));
}

void RoundTextButton::setColor(QRgb color) {
    if (color != m_color) {
        m_color = color;
        update();
    }
}

void RoundTextButton::setLabelColor(QRgb color) {
    if (color != m_labelColor) {
        m_labelColor = color;
        update();
    }
}

void RoundTextButton::setLabel(const QString& label) {
    if (label != m_label) {
        m_label = label;
        updateGeometry();
        // updateGeometry only tells a parent layout; the resize serves a button that stands
        // outside one.
        resize(sizeHint());
        update();
    }
}

QSize RoundTextButton::sizeHint() const {
    const QFontMetricsF metrics(font());
    const double size = scaleHeight(m_fontSize);
    const double width =
        metrics.horizontalAdvance(m_label) + 2 * style::kRoundButtonPaddingX * size;
    const double height = metrics.height() + 2 * style::kRoundButtonPaddingY * size;
    return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height))};
}

void RoundTextButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    // Capped at half the height: a box 30 high gets at most 15.
    const double radius = std::min(style::kRoundButtonRadius, box.height() / 2);
    QPainterPath capsule;
    capsule.addRoundedRect(box, radius, radius);
    painter.fillPath(capsule, style::color(m_color));
    painter.setPen(style::color(m_labelColor));
    painter.setFont(font());
    painter.drawText(box, Qt::AlignCenter, m_label);
    if (showsFocusRing()) {
        paintFocusRing(painter, box, radius);
    }
}

void RoundTextButton::activate(const QPointF&) {
    if (m_onTap) {
        m_onTap();
    }
}

RoundTextButton* buildRoundTextButton(double fontSize, const QString& label, const QString& keyText,
                                      QRgb color, std::function<void()> onTap) {
    // Created without a parent, so the caller has to place it in a layout or widget, or delete it.
    auto* button = new RoundTextButton(fontSize, label, color, std::move(onTap));
    button->setObjectName(keyText);
    return button;
}

}  // namespace kelto
