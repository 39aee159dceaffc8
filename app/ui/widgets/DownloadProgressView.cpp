/*
 * Draws progress and levels as arcs that start at the top and run clockwise. DownloadProgressView
 * pulls its value from a callback on a timer and repaints when it has changed, while LevelRing is
 * handed its level by its owner. Both bring the value into 0 to 1 through clampedLevel() before an
 * arc is drawn.
 */
#include "ui/widgets/DownloadProgressView.h"

#include "runtime/ThreadContext.h"
#include "ui/AppText.h"
#include "ui/Style.h"
#include "ui/base/LayoutScale.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace kelto {
namespace {

double clampedLevel(double level) {
    // std::clamp would let NaN through, so a source that divides 0 by 0 reads as 0 here. Infinity
    // gives 0 as well, while 1.3 gives 1.
    return std::isfinite(level) ? std::clamp(level, 0.0, 1.0) : 0.0;
}

// Qt angles are 1/16 degree, counter-clockwise from three o'clock.
void drawArcFromTop(QPainter& painter, const QRectF& ring, double fraction) {
    // A negative span runs clockwise: 0.25 gives -1440, a quarter turn that ends at three o'clock.
    painter.drawArc(ring, 90 * 16, -qRound(fraction * 360 * 16));
}

}  // namespace

DownloadProgressView::DownloadProgressView(const UiContext& ui,
                                           std::function<double()> progressSource, QWidget* parent)
    : QWidget(parent), m_ui(ui), m_source(std::move(progressSource)) {
    setObjectName(QStringLiteral("downloadProgress"));
    setAttribute(Qt::WA_TranslucentBackground);
    const int side = qRound(scaleWidth(style::kProgressSize));
    setFixedSize(side, side);
    // The first reading is taken at once, so that the first paint does not wait for the timer.
    poll();
    // Bound to the view: a disposed view stops polling.
    m_ui.scheduler().every(style::kProgressPollMs, this, [this] { poll(); });
}

void DownloadProgressView::poll() {
    const double next = m_source ? clampedLevel(m_source()) : 0.0;
    if (next != m_progress) {
        m_progress = next;
        update();
    }
}

QString DownloadProgressView::percentText() const {
    // Rounding can show 100% before the end: 0.996 gives 99.6, so 100.
    return QString::number(std::lround(m_progress * 100)) + u'%';
}

void DownloadProgressView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double stroke = scaleWidth(style::kProgressStroke);
    // The pen is centred on the ring, so half a stroke inwards keeps it within the widget.
    const QRectF ring = QRectF(rect()).adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
    QPen pen(style::color(style::kAccent), stroke);
    // QPen's default square cap would carry the arc half a stroke past each end and show too much
    // progress.
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    drawArcFromTop(painter, ring, m_progress);
    painter.setFont(appFont(m_ui.textSizes().size21()));
    painter.drawText(rect(), Qt::AlignCenter, percentText());
}

void paintLevelRing(QPainter& painter, const QRectF& box, double level) {
    const double stroke = scaleWidth(style::kLevelRingStroke);
    const double radius = box.width() / 2;
    // A square about the box's centre, whatever the height: a box of 60 x 40 gets a ring of 60 x
    // 60, which passes it by 10 above and below.
    const QRectF ring(box.center().x() - radius, box.center().y() - radius, 2 * radius, 2 * radius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(style::color(style::kLevelRingTrack), stroke));
    painter.drawEllipse(ring);
    QPen arc(style::color(style::kAccent), stroke);
    arc.setCapStyle(Qt::FlatCap);
    painter.setPen(arc);
    drawArcFromTop(painter, ring, clampedLevel(level));
    painter.restore();
}

LevelRing::LevelRing(double level, QWidget* parent) : QWidget(parent), m_level(level) {
    setObjectName(QStringLiteral("levelRing"));
    setAttribute(Qt::WA_TranslucentBackground);
}

void LevelRing::setLevel(double level) {
    // Kept as given and clamped only for painting: after setLevel(1.4) the ring is full and
    // level() still returns 1.4.
    m_level = level;
    update();
}

// Inset by half the stroke, so that the ring is not cut at the widget's edge.
void LevelRing::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const double half = scaleWidth(style::kLevelRingStroke) / 2;
    paintLevelRing(painter, QRectF(rect()).adjusted(half, half, -half, -half), m_level);
}

}  // namespace kelto
