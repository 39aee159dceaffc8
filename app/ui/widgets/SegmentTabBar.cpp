/*
 * Runs a two-option bar in which the selection changes at once and the highlight catches up. A
 * click or key ends in tapHalf, which updates m_selection, starts the slide and reports to the
 * owner; setFirstSelected takes the owner's value with the same slide but without a report. The
 * animation writes m_position step by step, and paintEvent draws the highlight from it, while
 * hover is judged by m_selection.
 */
#include "ui/widgets/SegmentTabBar.h"

#include "ui/AppText.h"
#include "ui/Style.h"
#include "ui/base/LayoutScale.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace kelto {

bool SegmentSelection::follow(bool isFirstSelected) {
    const bool changed = isFirstSelected != m_firstSelected;
    m_firstSelected = isFirstSelected;
    return changed;
}

// The choice is stored before it is reported, so an owner that answers by setting the same value
// finds nothing changed and the slide goes on undisturbed.
std::optional<bool> SegmentSelection::tap(bool firstHalf) {
    if (firstHalf == m_firstSelected) {
        return std::nullopt;
    }
    m_firstSelected = firstHalf;
    return firstHalf;
}

namespace {

// Fast at first, settling slowly.
QEasingCurve settlingCurve() {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // The spline starts at (0, 0) and has to end at (1, 1); with both control points at height 1
    // it rises without overshooting.
    curve.addCubicBezierSegment(QPointF(0.18, 1.0), QPointF(0.04, 1.0), QPointF(1.0, 1.0));
    return curve;
}

}  // namespace

SegmentTabBar::SegmentTabBar(const UiContext& ui, double width, double height, QString firstLabel,
                             QString secondLabel, std::function<void(bool)> onChanged,
                             bool isFirstSelected, QWidget* parent)
    : ControlWidget(parent),
      m_ui(ui),
      m_firstLabel(std::move(firstLabel)),
      m_secondLabel(std::move(secondLabel)),
      m_onChanged(std::move(onChanged)),
      m_selection(isFirstSelected),
      m_position(isFirstSelected ? 0.0 : 1.0),
      m_slide(new QVariantAnimation(this)) {
    setFixedSize(static_cast<int>(std::lround(width)), static_cast<int>(std::lround(height)));
    // Without tracking, moves arrive only while a button is held, and the hovered half would go
    // unnoticed.
    setMouseTracking(true);
    m_slide->setDuration(style::kSegmentSlideMs);
    m_slide->setEasingCurve(settlingCurve());
    connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_position = v.toDouble();
        update();
    });
}

void SegmentTabBar::slideTo(bool first) {
    // start() does nothing on a running animation, so it is stopped first. The new slide sets out
    // from the current place: a tap back at 0.4 runs from 0.4 to 0.
    m_slide->stop();
    m_slide->setStartValue(m_position);
    m_slide->setEndValue(first ? 0.0 : 1.0);
    m_slide->start();
}

void SegmentTabBar::setFirstSelected(bool isFirstSelected) {
    if (m_selection.follow(isFirstSelected)) {
        slideTo(isFirstSelected);
    }
}

void SegmentTabBar::tapHalf(bool firstHalf) {
    const std::optional<bool> report = m_selection.tap(firstHalf);
    if (!report) {
        return;
    }
    slideTo(*report);
    if (m_onChanged) {
        m_onChanged(*report);
    }
}

void SegmentTabBar::activate(const QPointF& position) {
    // The exact middle counts as the second half.
    tapHalf(position.x() < width() / 2.0);
}

void SegmentTabBar::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Left:
            tapHalf(true);
            return;
        case Qt::Key_Right:
            tapHalf(false);
            return;
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // These keys carry no position, so they swap the halves; the arrows name one and do
            // nothing when it is already selected.
            tapHalf(!m_selection.isFirstSelected());
            return;
        default:
            ControlWidget::keyPressEvent(event);
    }
}

void SegmentTabBar::mouseMoveEvent(QMouseEvent* event) {
    const int half = event->position().x() < width() / 2.0 ? 0 : 1;
    if (half != m_hoveredHalf) {
        m_hoveredHalf = half;
        update();
    }
    ControlWidget::mouseMoveEvent(event);
}

void SegmentTabBar::hoverChanged(bool hovered) {
    if (!hovered) {
        m_hoveredHalf = -1;
    }
}

QSize SegmentTabBar::sizeHint() const {
    return size();
}

void SegmentTabBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    const double radius = box.height() / 2;
    const double halfWidth = box.width() / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(style::color(style::kPanel));
    painter.drawRoundedRect(box, radius, radius);

    const int selectedHalf = m_selection.isFirstSelected() ? 0 : 1;
    if (m_hoveredHalf >= 0 && m_hoveredHalf != selectedHalf) {
        painter.setBrush(style::color(style::kInactive));
        painter.drawRoundedRect(
            QRectF(box.left() + m_hoveredHalf * halfWidth, box.top(), halfWidth, box.height()),
            radius, radius);
    }
    painter.setBrush(style::color(style::kAccent));
    // At position 0.5 in a bar 200 wide the highlight covers 50 to 150. It is painted after the
    // hover fill, which it covers in passing, and before the labels.
    const QRectF highlight(box.left() + m_position * halfWidth, box.top(), halfWidth, box.height());
    painter.drawRoundedRect(highlight, radius, radius);

    painter.setPen(style::color(style::kWhite));
    painter.setFont(appFont(m_ui.textSizes().size27()));
    const QString labels[2] = {appText(m_firstLabel), appText(m_secondLabel)};
    for (int i = 0; i < 2; ++i) {
        const QRectF half(box.left() + i * halfWidth, box.top(), halfWidth, box.height());
        // The text gives up one radius of width: a half 100 wide in a bar 40 high leaves 80, so
        // about 10 stays free at each end.
        painter.drawText(half, Qt::AlignCenter,
                         painter.fontMetrics().elidedText(labels[i], Qt::ElideRight,
                                                          static_cast<int>(half.width() - radius)));
    }
    if (showsFocusRing()) {
        paintFocusRing(painter, highlight, radius);
    }
}

}  // namespace kelto
