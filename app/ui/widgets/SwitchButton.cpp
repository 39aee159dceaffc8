/*
 * Draws a switch whose value and knob can be apart for a while: m_value decides the track colour,
 * m_position the place of the knob. A tap leaves m_value alone and passes the opposite value to
 * the callback; after construction only setValue changes it and slides the knob. runTowards starts
 * or keeps the animation, whose ticks write m_position.
 */
#include "ui/widgets/SwitchButton.h"

#include "ui/Style.h"

#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace kelto {

SwitchButton::SwitchButton(bool value, std::function<void(bool)> onChanged, double width,
                           double height, double knobDiameter, QWidget* parent)
    : ControlWidget(parent),
      m_value(value),
      m_onChanged(std::move(onChanged)),
      m_knobDiameter(knobDiameter),
      m_position(value ? 1.0 : 0.0),
      m_animation(new QVariantAnimation(this)) {
    setFixedSize(static_cast<int>(std::lround(width)), static_cast<int>(std::lround(height)));
    m_animation->setDuration(style::kSwitchAnimationMs);
    m_animation->setEasingCurve(QEasingCurve::Linear);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_position = v.toDouble();
        update();
    });
}

// A slide already heading for the same end is left running. Otherwise the duration follows the
// distance: with 200 ms for the full travel, 0.25 to 1 takes 150 ms.
void SwitchButton::runTowards(bool on) {
    const double target = on ? 1.0 : 0.0;
    if (m_animation->state() == QAbstractAnimation::Running &&
        m_animation->endValue().toDouble() == target) {
        return;
    }
    m_animation->stop();
    if (m_position == target) {
        return;
    }
    // The full travel takes the whole duration; a part of it, its share.
    m_animation->setDuration(
        static_cast<int>(std::lround(style::kSwitchAnimationMs * std::abs(target - m_position))));
    m_animation->setStartValue(m_position);
    m_animation->setEndValue(target);
    m_animation->start();
}

void SwitchButton::setValue(bool value) {
    if (value == m_value) {
        return;
    }
    m_value = value;
    runTowards(value);
    // The track changes colour at once, even if the knob has no way to go.
    update();
}

void SwitchButton::activate(const QPointF&) {
    // The knob heads for the value still in force; should the owner refuse the change, it is
    // already right.
    runTowards(m_value);
    if (m_onChanged) {
        m_onChanged(!m_value);
    }
}

QSize SwitchButton::sizeHint() const {
    return size();
}

void SwitchButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track(rect());
    const double radius = track.height() / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(style::color(m_value ? style::kAccent : style::kInactive));
    painter.drawRoundedRect(track, radius, radius);
    if (isHovered()) {
        painter.setBrush(style::color(style::kHoverTint));
        painter.drawRoundedRect(track, radius, radius);
    }
    const double d = std::min(m_knobDiameter, track.height());
    // At width 60 and a knob of 24 the left edge runs from 0 to 36, so 0.5 puts it at 18.
    const double x = track.left() + (track.width() - d) * m_position;
    painter.setBrush(style::color(style::kWhite));
    painter.drawEllipse(QRectF(x, track.center().y() - d / 2, d, d));
    if (showsFocusRing()) {
        paintFocusRing(painter, track, radius);
    }
}

}  // namespace kelto
