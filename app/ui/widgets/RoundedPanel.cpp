/*
 * Paints a plain widget as one antialiased rounded rectangle without an outline, its fill colour
 * and radius taken at construction and kept for later paints.
 */
#include "ui/widgets/RoundedPanel.h"

#include "ui/Style.h"

#include <QPainter>

namespace kelto {

RoundedPanel::RoundedPanel(QRgb fill, double radius, QWidget* parent)
    : QWidget(parent), m_fill(fill), m_radius(radius) {}

void RoundedPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(style::color(m_fill));
    painter.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
}

}  // namespace kelto
