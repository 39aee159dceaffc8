/*
 * Turns pointer and key input on a horizontal slider into values and paints the result.
 * SliderControl takes the input and maps x to a value through the subclass's track(); SliderValue
 * stores it and, where filtering is on, drops drag events that come too close together. Painting
 * reads the same track() back through thumbX(), so thumb and pointer agree. onChanged reports the
 * drags that pass, onChangeEnd the release, and a key step calls both.
 */
#include "ui/widgets/MySlider.h"

#include "runtime/ThreadContext.h"
#include "ui/AppText.h"
#include "ui/base/LayoutScale.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace kelto {

double sliderFraction(double value, double min, double max) {
    // Written as a negation so that a NaN bound also ends here; an empty or reversed range would
    // otherwise divide by zero or flip the sign.
    if (!(max > min)) {
        return 0;
    }
    return std::clamp((value - min) / (max - min), 0.0, 1.0);
}

// Does not use sliderFraction(), because the lower bound here is minShownFraction instead of 0.
// For 0..1, a value of 0.125 reads 13%, and 0.002 with a minimum of 0.01 reads 1%.
QString percentageLabel(double value, double min, double max, double minShownFraction) {
    double f = max > min ? (value - min) / (max - min) : 0.0;
    if (!(f >= minShownFraction)) {  // also a NaN
        f = minShownFraction;
    }
    // Capped after the raise, so the label stops at 100% even for a minShownFraction above 1.
    f = std::min(f, 1.0);
    return QString::number(static_cast<long long>(std::round(f * 100))) + QLatin1Char('%');
}

SliderTrack::SliderTrack(const QRectF& box, double trackHeight, double sideInset)
    : m_box(box), m_trackHeight(trackHeight), m_sideInset(sideInset) {}

QRectF SliderTrack::trackRect() const {
    // At most half the width, so the track never gets a negative width: a box 10 wide with an
    // inset of 8 gives an empty track at its centre.
    const double inset = std::min(m_sideInset, m_box.width() / 2);
    return QRectF(m_box.left() + inset, m_box.center().y() - m_trackHeight / 2,
                  m_box.width() - 2 * inset, m_trackHeight);
}

double SliderTrack::valueAt(double x, double min, double max) const {
    const QRectF track = trackRect();
    // An empty track has no position to measure, and the division below would fail; the low end is
    // reported instead.
    if (track.width() <= 0) {
        return min;
    }
    // A pointer beyond either end counts as that end. On a track from 10 to 110, x = 60 gives 0.5,
    // which is 180 in a range of 0..360.
    const double f = std::clamp((x - track.left()) / track.width(), 0.0, 1.0);
    return min + f * (max - min);
}

// The inverse of valueAt() on the track. A value outside the range puts the thumb at the nearer
// end.
double SliderTrack::thumbX(double value, double min, double max) const {
    const QRectF track = trackRect();
    return track.left() + sliderFraction(value, min, max) * track.width();
}

SliderDragFilter::SliderDragFilter(const MonotonicClock& clock, int minGapMs)
    : m_clock(clock), m_minGapMs(minGapMs), m_lastMs(clock.nowMs()) {}

bool SliderDragFilter::accept() {
    const std::int64_t now = m_clock.nowMs();
    const std::int64_t elapsed = now - m_lastMs;
    // Moved on for dropped events too, so the gap is measured between neighbouring events, not
    // from the last one that passed. With a gap of 10, events 8 ms apart are all dropped, and so
    // is one exactly 10 ms after its predecessor; 11 ms passes.
    m_lastMs = now;
    return elapsed > m_minGapMs;
}

SliderValue::SliderValue(double value, const MonotonicClock& clock, bool filterDrags)
    : m_value(value), m_filter(clock), m_filterDrags(filterDrags) {}

std::optional<double> SliderValue::drag(double value) {
    // A dropped event leaves m_value as it was, so the thumb stays in step with what was reported.
    // Without filtering, accept() is not called at all.
    if (m_filterDrags && !m_filter.accept()) {
        return std::nullopt;
    }
    m_value = value;
    return value;
}

double SliderValue::end(double value) {
    m_value = value;
    return value;
}

// The drag filter inside m_value keeps a reference to the clock, so what ui.clock() refers to must
// outlive the control.
SliderControl::SliderControl(const UiContext& ui, double value, double min, double max,
                             Callback onChanged, Callback onChangeEnd, bool filterDrags,
                             QWidget* parent)
    : ControlWidget(parent),
      m_ui(ui),
      m_value(value, ui.clock(), filterDrags),
      m_min(min),
      m_max(max),
      m_onChanged(std::move(onChanged)),
      m_onChangeEnd(std::move(onChangeEnd)) {}

// Runs no callback, so an owner may call it from onChanged without a loop. The value is stored
// unclamped; thumbX() limits only where it is drawn.
void SliderControl::setValue(double value) {
    m_value.setValue(value);
    update();
}

// x is in widget coordinates. The value is stored before the callback runs, so value() already
// returns the new one there; a dropped event causes neither a repaint nor a report.
void SliderControl::dragTo(double x) {
    if (const std::optional<double> v = m_value.drag(track().valueAt(x, m_min, m_max))) {
        update();
        if (m_onChanged) {
            m_onChanged(*v);
        }
    }
}

void SliderControl::mousePressEvent(QMouseEvent* event) {
    // The box is stretched by the widget's height both ways, so a press counts at any height, but
    // sideways it must hit the slider box: the icon and the percentage do not start a drag. An
    // ignored press goes on to the parent.
    if (!isInteractive() || event->button() != Qt::LeftButton ||
        !track().box().adjusted(0, -height(), 0, height()).contains(event->position())) {
        event->ignore();
        return;
    }
    // Set before dragTo(), so a callback that asks isDragging() during the press gets true.
    m_dragging = true;
    dragTo(event->position().x());
}

void SliderControl::mouseMoveEvent(QMouseEvent* event) {
    // Once a drag has begun the pointer may leave the box; valueAt() holds the value at the nearer
    // end.
    if (m_dragging) {
        dragTo(event->position().x());
    }
}

void SliderControl::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_dragging || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // Cleared before onChangeEnd runs, so the owner sees the drag as finished and the repaint uses
    // the resting shadow.
    m_dragging = false;
    // Takes the release position past the filter, so the final value is right even when the last
    // moves were dropped. It goes to onChangeEnd only, not to onChanged.
    const double v = m_value.end(track().valueAt(event->position().x(), m_min, m_max));
    update();
    if (m_onChangeEnd) {
        m_onChangeEnd(v);
    }
}

// Moves by a share of the range, not by an absolute amount: 0.1 of 0..360 is 36. The filter is
// bypassed, and both callbacks run even when the value already stood at the end.
void SliderControl::step(double fraction) {
    const double v = std::clamp(value() + fraction * (m_max - m_min), m_min, m_max);
    m_value.end(v);
    update();
    if (m_onChanged) {
        m_onChanged(v);
    }
    if (m_onChangeEnd) {
        m_onChangeEnd(v);
    }
}

void SliderControl::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Down:
            step(-style::kSliderKeyStep);
            return;
        case Qt::Key_Right:
        case Qt::Key_Up:
            step(style::kSliderKeyStep);
            return;
        case Qt::Key_PageDown:
            step(-style::kSliderPageStep);
            return;
        case Qt::Key_PageUp:
            step(style::kSliderPageStep);
            return;
        case Qt::Key_Home:
            // A whole range down, clamped, reaches the minimum from anywhere within it: 200 in
            // 0..360 becomes -160 and then 0. End works the same way upwards.
            step(-1);
            return;
        case Qt::Key_End:
            step(1);
            return;
        default:
            // Goes straight to QWidget, past ControlWidget; a key left unaccepted there can still
            // reach the parent.
            QWidget::keyPressEvent(event);
    }
}

namespace {

void paintThumbShadow(QPainter& painter, const QPointF& centre, double radius, double elevation) {
    // A soft shadow below the disc, deeper while pressed.
    for (int i = 3; i >= 1; --i) {
        // Drawn from the widest and faintest disc to the narrowest and strongest, so the overlap
        // darkens towards the middle. An elevation of 6 gives radii 3, 2 and 1 larger than the
        // thumb, at 1/4, 1/3 and 1/2 of the shadow's alpha, all shifted down by 3.
        const double spread = elevation * i / 3.0;
        QColor shade = style::color(style::kThumbShadow);
        shade.setAlphaF(shade.alphaF() / (i + 1));
        painter.setBrush(shade);
        painter.drawEllipse(centre + QPointF(0, elevation / 2), radius + spread / 2,
                            radius + spread / 2);
    }
}

// Must be painted before the thumb, which covers the middle and leaves a ring of 0.45 radius
// showing.
void paintHoverHalo(QPainter& painter, const QPointF& centre, double radius) {
    painter.setBrush(style::color(style::kHoverTint));
    painter.drawEllipse(centre, radius * 1.45, radius * 1.45);
}

QLinearGradient trackGradient(const QRectF& track, const QVector<QRgb>& colours) {
    QLinearGradient gradient(track.topLeft(), track.topRight());
    gradient.setSpread(QGradient::PadSpread);
    if (colours.size() == 1) {
        gradient.setColorAt(0, style::color(colours.front()));
        gradient.setColorAt(1, style::color(colours.front()));
    }
    // Spreads the colours evenly: three land at 0, 0.5 and 1. A single colour is handled above, as
    // the division here would be by zero.
    for (int i = 0; i < colours.size() && colours.size() > 1; ++i) {
        gradient.setColorAt(static_cast<double>(i) / (colours.size() - 1),
                            style::color(colours[i]));
    }
    return gradient;
}

}  // namespace

// The base is built before m_options, so it reads value, min and max before the options are moved
// away.
MySlider::MySlider(const UiContext& ui, MySliderOptions options, Callback onChanged,
                   Callback onChangeEnd, QWidget* parent)
    : SliderControl(ui, options.value, options.min, options.max, std::move(onChanged),
                    std::move(onChangeEnd), true, parent),
      m_options(std::move(options)) {
    // Needs m_options filled in. The size is taken once; later option changes such as
    // setThumbColor() do not alter it.
    setFixedSize(sizeHint());
}

void MySlider::setThumbColor(QRgb color) {
    if (m_options.thumbColor != color) {
        m_options.thumbColor = color;
        update();
    }
}

QString MySlider::shownLabel() const {
    return percentageLabel(value(), m_options.min, m_options.max, m_options.minShownFraction);
}

QSize MySlider::sizeHint() const {
    double w =
        scaleWidth(style::kSliderIconSize) + scaleWidth(style::kSliderIconGap) + m_options.width;
    if (m_options.showValue) {
        w += scaleWidth(style::kSliderValueGap) + scaleWidth(style::kSliderValueWidth);
    }
    // The 8 leaves 4 pixels above and below the thumb, enough for the focus ring drawn 3 pixels
    // outside it.
    const double thumb = 2 * scaleHeight(style::kSliderThumbRadius) + 8;
    const double h = std::max({scaleHeight(style::kSliderIconSize), m_options.height, thumb});
    return QSize(static_cast<int>(std::ceil(w)), static_cast<int>(std::ceil(h)));
}

SliderTrack MySlider::track() const {
    // Must match the icon and gap widths in sizeHint(), or the slider would run into the icon or
    // the label.
    const double left = scaleWidth(style::kSliderIconSize) + scaleWidth(style::kSliderIconGap);
    const QRectF box(left, (height() - m_options.height) / 2, m_options.width, m_options.height);
    // The thumb radius as side inset keeps the whole disc inside the box at both ends of the
    // range.
    return SliderTrack(box, scaleHeight(style::kSliderTrackHeight),
                       scaleHeight(style::kSliderThumbRadius));
}

void MySlider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double iconSize = scaleWidth(style::kSliderIconSize);
    const double iconHeight = scaleHeight(style::kSliderIconSize);
    paintAssetPicture(painter, ui().pictures(),
                      QRectF(0, (height() - iconHeight) / 2, iconSize, iconHeight),
                      m_options.iconPath, ImageFit::cover);

    const SliderTrack slider = track();
    const QRectF bar = slider.trackRect();
    const double barRadius = bar.height() / 2;
    const double x = thumbX();
    const QRectF active(bar.left(), bar.top(), x - bar.left(), bar.height());
    const double radius = scaleHeight(style::kSliderThumbRadius);
    const QPointF centre(x, bar.center().y());
    // Stays in force for the shadow and halo helpers, which set only a brush.
    painter.setPen(Qt::NoPen);
    if (m_options.isGradient) {
        const QLinearGradient gradient = trackGradient(bar, m_options.gradientColors);
        painter.setBrush(gradient);
        painter.drawRoundedRect(bar, barRadius, barRadius);
        painter.drawRoundedRect(active, barRadius, barRadius);
        paintThumbShadow(painter, centre, radius, isDragging() ? 6 : 1);
        if (isHovered() && !isDragging()) {
            paintHoverHalo(painter, centre, radius);
        }
        painter.setBrush(style::color(style::kWhite));
        painter.drawEllipse(centre, radius, radius);
        // A ring wider than the thumb would make the radius negative; at 0 the disc is plain
        // white.
        const double inner = std::max(0.0, radius - style::kGradientThumbRing);
        painter.setBrush(style::color(m_options.thumbColor));
        painter.drawEllipse(centre, inner, inner);
    } else {
        painter.setBrush(style::color(style::kInactive));
        painter.drawRoundedRect(bar, barRadius, barRadius);
        painter.setBrush(style::color(style::kAccent));
        // Reaches barRadius past the thumb's centre, so the bar keeps its full height up to that
        // centre and rounds off only beyond it, where the disc is painted on top.
        painter.drawRoundedRect(active.adjusted(0, 0, barRadius, 0), barRadius, barRadius);
        paintThumbShadow(painter, centre, radius, isDragging() ? 6 : 1);
        if (isHovered() && !isDragging()) {
            paintHoverHalo(painter, centre, radius);
        }
        painter.setBrush(style::color(style::kWhite));
        painter.drawEllipse(centre, radius, radius);
    }
    if (showsFocusRing()) {
        paintFocusRing(painter,
                       QRectF(centre.x() - radius - 3, centre.y() - radius - 3, 2 * radius + 6,
                              2 * radius + 6),
                       radius + 3);
    }

    if (m_options.showValue) {
        // Measured from the box, not from the shorter track, so the gap starts where the slider's
        // reserved width ends.
        const double left = slider.box().right() + scaleWidth(style::kSliderValueGap);
        painter.setPen(style::color(style::kWhite));
        painter.setFont(appFont(ui().textSizes().size21()));
        painter.drawText(QRectF(left, 0, scaleWidth(style::kSliderValueWidth), height()),
                         Qt::AlignLeft | Qt::AlignVCenter, shownLabel());
    }
}

HueSlider::HueSlider(const UiContext& ui, double width, double height, double value,
                     Callback onChanged, Callback onChangeEnd, QWidget* parent)
    : SliderControl(ui, value, 0, kMaxHue, std::move(onChanged), std::move(onChangeEnd), false,
                    parent),
      m_width(width),
      m_height(height) {
    setFixedSize(sizeHint());
}

QSize HueSlider::sizeHint() const {
    const double thumb = 2 * scaleHeight(style::kSliderThumbRadius) + 8;
    return QSize(static_cast<int>(std::ceil(m_width)),
                 static_cast<int>(std::ceil(std::max(m_height, thumb))));
}

QRectF HueSlider::sliderBox() const {
    return QRectF(0, (height() - m_height) / 2, m_width, m_height);
}

SliderTrack HueSlider::track() const {
    // The thumb runs over the painted bar, which is inset by a sixteenth.
    return SliderTrack(sliderBox(), m_height, m_width / 16);
}

void HueSlider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = sliderBox();
    // Must be the same inset as in track(), or the thumb would point at another colour than its
    // value. A width of 320 gives a bar from 20 to 300 in both.
    const QRectF bar = box.adjusted(m_width / 16, 0, -m_width / 16, 0);
    QLinearGradient gradient(bar.topLeft(), bar.topRight());
    const int stops = static_cast<int>(std::size(style::kHueStops));
    for (int i = 0; i < stops; ++i) {
        // Even spacing, so the stops must divide the hue circle evenly; at least two are needed
        // for the division.
        gradient.setColorAt(static_cast<double>(i) / (stops - 1),
                            style::color(style::kHueStops[i]));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawRoundedRect(bar, bar.height() / 2, bar.height() / 2);

    const double radius = scaleHeight(style::kSliderThumbRadius);
    const QPointF centre(thumbX(), box.center().y());
    paintThumbShadow(painter, centre, radius, isDragging() ? 6 : 1);
    if (isHovered() && !isDragging()) {
        paintHoverHalo(painter, centre, radius);
    }
    // A white ring keeps the thumb visible over its own colour on the bar.
    painter.setBrush(style::color(style::kWhite));
    painter.drawEllipse(centre, radius, radius);
    // setValue() does not clamp, while the colour below needs a hue within 0..1.
    const double hue = std::clamp(value(), 0.0, kMaxHue);
    // 360 is the same red as 0 and is drawn as 0; 90 becomes 0.25.
    painter.setBrush(
        QColor::fromHsvF(static_cast<float>(hue >= kMaxHue ? 0 : hue / kMaxHue), 1, 1));
    painter.drawEllipse(centre, radius - style::kGradientThumbRing,
                        radius - style::kGradientThumbRing);
    if (showsFocusRing()) {
        paintFocusRing(painter,
                       QRectF(centre.x() - radius - 3, centre.y() - radius - 3, 2 * radius + 6,
                              2 * radius + 6),
                       radius + 3);
    }
}

// The column owns both sliders and belongs to parent; without a parent the caller must delete it.
QWidget* buildSatBrightnessSliders(const UiContext& ui, double saturation, double brightness,
                                   SliderControl::Callback onSaturationChanged,
                                   SliderControl::Callback onSaturationChangeEnd,
                                   SliderControl::Callback onBrightnessChanged,
                                   SliderControl::Callback onBrightnessChangeEnd, QWidget* parent) {
    auto* column = new QWidget(parent);
    column->setObjectName(QStringLiteral("satBrightnessSliders"));
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(static_cast<int>(std::lround(scaleHeight(style::kSatBrightnessGap))));
    // Fields not set here keep their defaults, so both sliders show a percentage and use the plain
    // track. Width and height are scaled here because MySlider takes them as window pixels.
    const auto options = [](double value, const char* icon) {
        MySliderOptions o;
        o.width = scaleWidth(style::kSatBrightnessWidth);
        o.height = scaleHeight(style::kSatBrightnessHeight);
        o.value = value;
        o.min = 0;
        o.max = 1;
        o.iconPath = QString::fromLatin1(icon);
        return o;
    };
    auto* sat =
        new MySlider(ui, options(saturation, "assets/images/sat.png"),
                     std::move(onSaturationChanged), std::move(onSaturationChangeEnd), column);
    sat->setObjectName(QStringLiteral("saturationSlider"));
    auto* bright =
        new MySlider(ui, options(brightness, "assets/images/brightness.png"),
                     std::move(onBrightnessChanged), std::move(onBrightnessChangeEnd), column);
    bright->setObjectName(QStringLiteral("brightnessSlider"));
    layout->addWidget(sat);
    layout->addWidget(bright);
    return column;
}

}  // namespace kelto
