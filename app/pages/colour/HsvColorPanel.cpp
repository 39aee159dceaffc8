/*
 * Draws the hue circles and places them together with the two level sliders. Input leaves through
 * callbacks bound in the constructor: a hue tap, a slider move or a slider release goes to the
 * component, and a tap does not change the rings by itself. The new state comes back when the
 * owner calls updatePanel(), which reads the component again, sets rings and slider values and
 * then lays the parts out. No Qt layout is involved: place() works out pixel positions and records
 * the total as the size hint.
 */
#include "pages/colour/HsvColorPanel.h"

#include "model/ColorRgbModel.h"
#include "pages/colour/HsvColorComponent.h"
#include "ui/base/LayoutScale.h"
#include "ui/widgets/MySlider.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace kelto {

namespace {

// Design sizes of the picker.
constexpr double kHueSize = 53;        // w
constexpr double kHueRing = 4;         // w
constexpr double kHueGap = 29;         // w
constexpr double kHueToSliders = 80;   // h
constexpr double kSliderGap = 25;      // h
constexpr double kSideSliderGap = 30;  // h
constexpr double kLabelGap = 50;       // w
constexpr double kSliderWidth = 305;   // w
constexpr double kSliderHeight = 60;   // h
constexpr double kMinShownFraction = 0.01;

// Both sliders get their ends from HsvColorComponent, 0.1 and 1, so the widgets and the component
// agree on the range. The key becomes the object name, and the parent owns the slider.
MySlider* levelSlider(const UiContext& ui, const QString& icon, double value, const QString& key,
                      std::function<void(double)> onChanged, std::function<void(double)> onEnd,
                      QWidget* parent) {
    MySliderOptions options;
    options.width = scaleWidth(kSliderWidth);
    options.height = scaleHeight(kSliderHeight);
    options.value = value;
    options.min = HsvColorComponent::kMinLevel;
    options.max = HsvColorComponent::kMaxLevel;
    options.iconPath = icon;
    options.minShownFraction = kMinShownFraction;
    auto* slider = new MySlider(ui, options, std::move(onChanged), std::move(onEnd), parent);
    slider->setObjectName(key);
    return slider;
}

}  // namespace

HueButton::HueButton(double hue, std::function<void()> onTap, QWidget* parent)
    : ControlWidget(parent), m_hue(hue), m_onTap(std::move(onTap)) {
    setCursor(Qt::PointingHandCursor);
    // Rounded up to whole pixels, so a scaled side of 26.5 gives 27 and the circle is not cut.
    const int side = static_cast<int>(std::ceil(scaleWidth(kHueSize)));
    setFixedSize(side, side);
}

void HueButton::setRinged(bool ringed) {
    // Repaints only on a change, because updatePanel() calls this for each button at every
    // rebuild.
    if (ringed != m_ringed) {
        m_ringed = ringed;
        update();
    }
}

QSize HueButton::sizeHint() const {
    return size();
}

void HueButton::activate(const QPointF&) {
    if (m_onTap) {
        m_onTap();
    }
}

void HueButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorRgbModel fill = colorRgbFromHsv(m_hue, 1, 1);
    const double ring = scaleWidth(kHueRing);
    // A pen is centred on its outline, so the circle is drawn half a ring inside the widget: a
    // ring of 4 pixels moves each edge in by 2 and its outer half is not clipped.
    const QRectF box = QRectF(rect()).adjusted(ring / 2, ring / 2, -ring / 2, -ring / 2);
    painter.setBrush(QColor(fill.r, fill.g, fill.b));
    // The pen has the same width with and without the ring; only its colour differs, so the circle
    // keeps its size.
    painter.setPen(QPen(QColor::fromRgba(ringColor()), ring));
    painter.drawEllipse(box);
    if (showsFocusRing()) {
        paintFocusRing(painter, QRectF(rect()), rect().width() / 2.0);
    }
}

HsvColorPanel::HsvColorPanel(const UiContext& ui, HsvColorComponent& component, QWidget* parent)
    : QWidget(parent), m_component(component) {
    setObjectName(kKey);
    for (std::size_t i = 0; i < m_hues.size(); ++i) {
        const double hue = HsvColorComponent::kHueButtons[i];
        // The hue is captured by value because the callback outlives the loop; the component is
        // reached by reference and must outlive the panel.
        m_hues[i] = new HueButton(
            hue, [this, hue] { m_component.onHueTap(hue); }, this);
        m_hues[i]->setObjectName(QStringLiteral("ColorPage-_buildColorRect-%1").arg(hue));
    }
    m_sat = levelSlider(
        ui, QStringLiteral("assets/images/sat.png"), component.sat,
        QStringLiteral("ColorPage-satSlider"), [this](double v) { m_component.onSatChanged(v); },
        [this](double v) { m_component.onSatChangeEnd(v); }, this);
    m_brightness = levelSlider(
        ui, QStringLiteral("assets/images/brightness.png"), component.brightness,
        QStringLiteral("ColorPage-brightnessSlider"),
        [this](double v) { m_component.onBrightnessChanged(v); },
        [this](double v) { m_component.onBrightnessChangeEnd(v); }, this);
    // Gives the panel a size hint before the first updatePanel(). The rings stay off until that
    // call.
    place(false);
}

void HsvColorPanel::updatePanel(bool sideBySide) {
    for (HueButton* button : m_hues) {
        // The comparison is exact: a hue of 45 rings no button.
        button->setRinged(m_component.isHueSelected(button->hue()));
    }
    // A drag in progress keeps its own unrounded value.
    if (!m_sat->isDragging()) {
        m_sat->setValue(m_component.sat);
    }
    if (!m_brightness->isDragging()) {
        m_brightness->setValue(m_component.brightness);
    }
    place(sideBySide);
}

void HsvColorPanel::place(bool sideBySide) {
    const int gap = static_cast<int>(std::round(scaleWidth(kHueGap)));
    int x = gap;
    for (HueButton* button : m_hues) {
        button->move(x, 0);
        // A gap stands before the first button and after each one. With 53 pixel buttons and gaps
        // of 29, the row width ends as 29 + 7 * 82 = 603.
        x += button->width() + gap;
    }
    const int rowWidth = x;
    const int rowHeight = m_hues.front()->height();
    const QSize sliderSize = m_sat->sizeHint();
    m_sat->resize(sliderSize);
    m_brightness->resize(m_brightness->sizeHint());
    const int labelGap = static_cast<int>(std::round(scaleWidth(kLabelGap)));
    if (sideBySide) {
        const int left = rowWidth + labelGap;
        const int between = static_cast<int>(std::round(scaleHeight(kSideSliderGap)));
        const int sliders = sliderSize.height() * 2 + between;
        // Centres the hue row against the sliders. Sliders of 60 with 30 between make 150, so a
        // row of 53 starts at 48; a row taller than the sliders stays at 0.
        const int top = std::max(0, (sliders - rowHeight) / 2);
        for (HueButton* button : m_hues) {
            button->move(button->x(), top);
        }
        m_sat->move(left, 0);
        m_brightness->move(left, sliderSize.height() + between);
        m_size = QSize(left + sliderSize.width(), std::max(sliders, rowHeight));
    } else {
        // The tops build on each other: a row of 53 and a gap of 80 put saturation at 133, and a
        // slider of 60 with a gap of 25 puts brightness at 218.
        const int satTop = rowHeight + static_cast<int>(std::round(scaleHeight(kHueToSliders)));
        const int brightnessTop =
            satTop + sliderSize.height() + static_cast<int>(std::round(scaleHeight(kSliderGap)));
        m_sat->move(labelGap, satTop);
        m_brightness->move(labelGap, brightnessTop);
        m_size = QSize(std::max(rowWidth, labelGap + sliderSize.width()),
                       brightnessTop + sliderSize.height());
    }
    resize(m_size);
}

}  // namespace kelto
