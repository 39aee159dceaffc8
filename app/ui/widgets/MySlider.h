#pragma once

#include "runtime/Clock.h"
#include "ui/Style.h"
#include "ui/base/UiContext.h"
#include "ui/widgets/ControlPainting.h"

#include <QRectF>
#include <QString>
#include <QVector>

#include <cstdint>
#include <functional>
#include <optional>

namespace kelto {

// (value - min) / (max - min) within 0..1; 0 for an empty range.
double sliderFraction(double value, double min, double max);
// The label of a slider: the fraction, raised to minShownFraction, in whole
// percent (halves away from zero).
QString percentageLabel(double value, double min, double max, double minShownFraction);

// Where the thumb's centre may go in a slider box of thumbRadius, and the
// value under a pointer (clamped to the range).
class SliderTrack {
public:
    SliderTrack(const QRectF& box, double trackHeight, double sideInset);

    const QRectF& box() const { return m_box; }
    QRectF trackRect() const;
    double valueAt(double x, double min, double max) const;
    double thumbX(double value, double min, double max) const;

private:
    QRectF m_box;
    double m_trackHeight;
    double m_sideInset;
};

// Drops a drag event that follows the previous one (passed or not) within
// minGapMs whole milliseconds; the first gap is counted from creation.
class SliderDragFilter {
public:
    explicit SliderDragFilter(const MonotonicClock& clock,
                              int minGapMs = style::kSliderDragMinGapMs);
    bool accept();

private:
    const MonotonicClock& m_clock;
    int m_minGapMs;
    std::int64_t m_lastMs;
};

// A slider's shown value and what its drags report, without painting.
class SliderValue {
public:
    // filterDrags false: every drag event passes (the hue slider).
    SliderValue(double value, const MonotonicClock& clock, bool filterDrags);

    double value() const { return m_value; }
    void setValue(double value) { m_value = value; }  // the owner's rebuild
    // The value to report for a drag event, none when it is dropped.
    std::optional<double> drag(double value);
    // The end of a drag is never dropped.
    double end(double value);

private:
    double m_value;
    SliderDragFilter m_filter;
    bool m_filterDrags;
};

// The input of a horizontal slider: pointer drags through its value, arrow
// keys as a step with its end. Subclasses say where the slider is and paint.
class SliderControl : public ControlWidget {
    Q_OBJECT

public:
    using Callback = std::function<void(double)>;

    SliderControl(const UiContext& ui, double value, double min, double max, Callback onChanged,
                  Callback onChangeEnd, bool filterDrags, QWidget* parent);

    double value() const { return m_value.value(); }
    void setValue(double value);
    double minimum() const { return m_min; }
    double maximum() const { return m_max; }
    bool isDragging() const { return m_dragging; }

protected:
    virtual SliderTrack track() const = 0;

    void activate(const QPointF&) override {}
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    double thumbX() const { return track().thumbX(value(), m_min, m_max); }
    const UiContext& ui() const { return m_ui; }

private:
    void dragTo(double x);
    void step(double fraction);

    UiContext m_ui;
    SliderValue m_value;
    double m_min;
    double m_max;
    Callback m_onChanged;
    Callback m_onChangeEnd;
    bool m_dragging = false;
};

struct MySliderOptions {
    double width = 0;   // window pixels, the slider itself
    double height = 0;  // window pixels
    double value = 0;
    double min = 0;
    double max = 1;
    QString iconPath;  // asset picture left of the slider
    QRgb thumbColor = style::kDefaultThumb;
    bool showValue = true;
    double minShownFraction = 0;
    bool isGradient = false;  // gradient track and ringed thumb
    QVector<QRgb> gradientColors{style::kDefaultThumb};
};

// An icon, a slider and its percentage in one row.
class MySlider : public SliderControl {
    Q_OBJECT

public:
    MySlider(const UiContext& ui, MySliderOptions options, Callback onChanged, Callback onChangeEnd,
             QWidget* parent = nullptr);

    const MySliderOptions& options() const { return m_options; }
    // The owner's rebuild: a thumb that follows the value (the temperature).
    void setThumbColor(QRgb color);
    QString shownLabel() const;
    QSize sizeHint() const override;

protected:
    SliderTrack track() const override;
    void paintEvent(QPaintEvent* event) override;

private:
    MySliderOptions m_options;
};

// A 0..360 hue slider over a rainbow; its drags are not filtered.
class HueSlider : public SliderControl {
    Q_OBJECT

public:
    HueSlider(const UiContext& ui, double width, double height, double value, Callback onChanged,
              Callback onChangeEnd, QWidget* parent = nullptr);

    static constexpr double kMaxHue = 360;
    QSize sizeHint() const override;

protected:
    SliderTrack track() const override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRectF sliderBox() const;
    double m_width;
    double m_height;
};

// The saturation and brightness pair of the editors, both 0..1.
QWidget* buildSatBrightnessSliders(const UiContext& ui, double saturation, double brightness,
                                   SliderControl::Callback onSaturationChanged,
                                   SliderControl::Callback onSaturationChangeEnd,
                                   SliderControl::Callback onBrightnessChanged,
                                   SliderControl::Callback onBrightnessChangeEnd,
                                   QWidget* parent = nullptr);

}  // namespace kelto
