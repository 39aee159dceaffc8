/*
 * Draws a push button by hand: paintEvent picks the accent shade from the live button state, then
 * lays the centred text over the capsule.
 */
#include "ui/widgets/PillButton.h"

#include "ui/Style.h"

#include <QPainter>

namespace kelto {

PillButton::PillButton(QWidget* parent) : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
}

void PillButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QColor fill = style::color(style::kAccent);
    // Pressed is tested first, since a pressed button is usually also under the mouse.
    if (isDown()) {
        fill = fill.darker(115);
    } else if (underMouse()) {
        fill = fill.lighter(110);
    }
    painter.setBrush(fill);
    const double radius = height() / 2.0;
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
    painter.setPen(style::color(style::kWhite));
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, text());
}

}  // namespace kelto
