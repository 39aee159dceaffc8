/*
 * Builds the white page's widgets and keeps them in step with WhitePageState. Taps and slider
 * moves go to the state's methods, and updatePage copies the state back into the widgets. The
 * preset row and the temperature row both exist from the start, and updatePage shows one of them
 * at a time. The controls hang from the page's bottom edge, so they are placed again after each
 * update and each resize.
 */
#include "pages/modes/WhitePage.h"

#include "pages/modes/ProductPictureView.h"
#include "pages/modes/ScreenSyncPageOps.h"
#include "ui/AppText.h"
#include "ui/Style.h"
#include "ui/base/LayoutScale.h"
#include "ui/widgets/ControlPainting.h"
#include "ui/widgets/MySlider.h"

#include <QBoxLayout>
#include <QPainter>

#include <algorithm>
#include <functional>
#include <utility>

namespace kelto {

namespace {

// Design units of the page.
constexpr double kPictureWidth = 1600;
constexpr double kPictureHeight = 1080;
constexpr double kControlsLeft = 510;
constexpr double kControlsLeftMixed = 520;
constexpr double kControlsBottom = 65;
constexpr double kControlsBottomTreeLamp = 40;
constexpr double kControlsWidth = 650;
constexpr double kRowGap = 50;
constexpr double kWhiteSliderWidth = 320;
constexpr double kWhiteSliderHeight = 20;
constexpr double kPresetsLeft = 40;
constexpr double kPresetGap = 140;
constexpr double kPresetPicture = 55;
constexpr double kPresetLabelGap = 8;
constexpr double kPresetLabelHeight = 28;
constexpr double kSliderMinShownFraction = 0.01;

// The settings both sliders share; the temperature slider adds its gradient and thumb colour
// afterwards. The size is scaled once, when the slider is built.
MySliderOptions sliderOptions(double value, double min, double max, const char* icon) {
    MySliderOptions options;
    options.width = scaleWidth(kWhiteSliderWidth);
    options.height = scaleHeight(kWhiteSliderHeight);
    options.value = value;
    options.min = min;
    options.max = max;
    options.iconPath = QString::fromLatin1(icon);
    options.minShownFraction = kSliderMinShownFraction;
    return options;
}

}  // namespace

// A preset: its picture on a round background (the accent when chosen) and
// its name under it.
class WhitePresetButton : public ControlWidget {
public:
    // The index selects the entry of kPresets that paintEvent reads without a range check, so it
    // must lie in 0..kPresetCount - 1.
    WhitePresetButton(const UiContext& ui, int index, std::function<void()> onTap, QWidget* parent)
        : ControlWidget(parent), m_ui(ui), m_index(index), m_onTap(std::move(onTap)) {
        setObjectName(QStringLiteral("whitePreset_") + QString::number(index));
        setCursor(Qt::PointingHandCursor);
        // Side by side, the buttons stand kPresetGap apart.
        setFixedSize(qRound(scaleWidth(kPresetGap)),
                     qRound(scaleHeight(kPresetPicture + kPresetLabelGap + kPresetLabelHeight)));
    }

    void setSelected(bool selected) {
        // updatePage calls this for every button on every update, so only a real change repaints.
        if (m_selected != selected) {
            m_selected = selected;
            update();
        }
    }
    bool isSelected() const { return m_selected; }

protected:
    void activate(const QPointF&) override {
        if (m_onTap) {
            m_onTap();
        }
    }
    void hoverChanged(bool) override { update(); }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const WhitePreset& preset = WhitePageState::kPresets[static_cast<std::size_t>(m_index)];
        // The picture fills its round background, as the speed tiles do.
        const double side = scaleHeight(kPresetPicture);
        // Centres the picture in the button: at a scale of 1 the left edge is (140 - 55) / 2 =
        // 42.5.
        const QRectF disc((width() - side) / 2, 0, side, side);
        painter.setPen(Qt::NoPen);
        painter.setBrush(style::color(m_selected ? style::kAccent : style::kInactive));
        painter.drawEllipse(disc);
        // A chosen disc is already filled with the accent, so a ring of the same colour would not
        // show on it.
        if (isHovered() && !m_selected) {
            painter.setPen(QPen(style::color(style::kAccent), scaleHeight(3)));
            painter.setBrush(Qt::NoBrush);
            // The pen is drawn centred on the outline. At a scale of 1 its width is 3, so an inset
            // of 1.5 keeps the whole stroke inside the disc.
            painter.drawEllipse(disc.adjusted(1.5, 1.5, -1.5, -1.5));
        }
        paintAssetPicture(painter, m_ui.pictures(), disc, QString::fromLatin1(preset.picture));
        if (showsFocusRing()) {
            paintFocusRing(painter, disc, side / 2);
        }
        painter.setPen(style::color(style::kWhite));
        painter.setFont(appFont(m_ui.textSizes().size18()));
        // The label starts at 55 + 8 = 63 design units and is 28 high, which ends at 91, the fixed
        // height of the button.
        painter.drawText(QRectF(0, disc.bottom() + scaleHeight(kPresetLabelGap), width(),
                                scaleHeight(kPresetLabelHeight)),
                         Qt::AlignHCenter | Qt::AlignTop,
                         appText(QString::fromLatin1(preset.nameKey)));
    }

private:
    UiContext m_ui;
    int m_index;
    std::function<void()> m_onTap;
    bool m_selected = false;
};

// The base class receives the state first, because the sliders below take their starting values
// from it. The widgets belong to their Qt parents, so the raw pointers are not deleted here.
WhitePage::WhitePage(QWidget* parent)
    : StatefulPage(std::make_unique<WhitePageState>(ThreadContext::current()), parent),
      m_picture(new ProductPictureView(ui(), content())),
      m_controls(new QWidget(content())) {
    setObjectName(WhitePageState::kKey);
    m_picture->setObjectName(QStringLiteral("whiteProductPicture"));
    m_controls->setObjectName(QStringLiteral("whiteControls"));

    auto* column = new QVBoxLayout(m_controls);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_presetRow = new QWidget(m_controls);
    auto* presets = new QHBoxLayout(m_presetRow);
    presets->setContentsMargins(qRound(scaleWidth(kPresetsLeft)), 0, 0, 0);
    presets->setSpacing(0);
    for (int i = 0; i < WhitePageState::kPresetCount; ++i) {
        // The index is captured by value, since the loop variable is gone by the time of a tap. A
        // tap passes true, so the frame is sent again after the output has been updated.
        m_presets[static_cast<std::size_t>(i)] = new WhitePresetButton(
            ui(), i, [this, i] { state().selectPreset(i, true); }, m_presetRow);
        presets->addWidget(m_presets[static_cast<std::size_t>(i)]);
    }
    // Takes up the width the buttons leave, so they stay together at the left: 650 - 40 - 3 * 140
    // = 190 design units.
    presets->addStretch(1);
    column->addWidget(m_presetRow);

    m_temperatureRow = new QWidget(m_controls);
    auto* temperatureColumn = new QVBoxLayout(m_temperatureRow);
    temperatureColumn->setContentsMargins(0, 0, 0, 0);
    temperatureColumn->setSpacing(0);
    // The gap belongs to the row itself, so it disappears together with the slider when the
    // presets are shown.
    temperatureColumn->addSpacing(qRound(scaleHeight(kRowGap)));
    MySliderOptions temperature =
        sliderOptions(state().output().whiteTemperature, WhitePageState::kMinKelvin,
                      WhitePageState::kMaxKelvin, "assets/images/sat_2.png");
    temperature.showValue = false;
    temperature.isGradient = true;
    temperature.gradientColors = {toColor(WhitePageState::kWarmEndColor),
                                  toColor(WhitePageState::kCoolEndColor)};
    temperature.thumbColor = toColor(state().sliderColor());
    // The first callback runs while the value moves, the second at the end of a drag, where the
    // state also stores the value.
    m_temperature = new MySlider(
        ui(), temperature, [this](double v) { state().temperatureChanged(v); },
        [this](double v) { state().temperatureChangeEnd(v); }, m_temperatureRow);
    m_temperature->setObjectName(QStringLiteral("whiteTemperatureSlider"));
    temperatureColumn->addWidget(m_temperature, 0, Qt::AlignLeft);
    column->addWidget(m_temperatureRow);

    // This gap is in the outer column because the brightness slider needs it under either row.
    column->addSpacing(qRound(scaleHeight(kRowGap)));
    m_brightness = new MySlider(
        ui(),
        sliderOptions(state().output().whiteBrightness, WhitePageState::kMinWhitePercent,
                      WhitePageState::kMaxWhitePercent, "assets/images/brightness.png"),
        [this](double v) { state().brightnessChanged(v); },
        [this](double v) { state().brightnessChangeEnd(v); }, m_controls);
    m_brightness->setObjectName(QStringLiteral("whiteBrightnessSlider"));
    column->addWidget(m_brightness, 0, Qt::AlignLeft);
}

void WhitePage::updatePage() {
    const WhitePageState& s = state();
    const bool slider = s.showsTemperatureSlider();
    // The rows are switched before placeControls runs, because the height it measures depends on
    // which one is visible.
    m_presetRow->setVisible(!slider);
    m_temperatureRow->setVisible(slider);
    for (int i = 0; i < WhitePageState::kPresetCount; ++i) {
        // An index outside the presets leaves every button unselected.
        m_presets[static_cast<std::size_t>(i)]->setSelected(i == s.coolWarmIndex());
    }
    // During a drag the slider keeps its own value. The state holds a rounded one, such as 3200
    // for 3200.4, and writing it back would shift the thumb under the pointer.
    if (!m_temperature->isDragging()) {
        m_temperature->setValue(s.output().whiteTemperature);
    }
    // Set even during a drag, so the thumb's colour follows the temperature while it moves.
    m_temperature->setThumbColor(toColor(s.sliderColor()));
    // The same guard as for the temperature: the state rounds moves to thousandths, so 0.73456
    // would come back as 0.735.
    if (!m_brightness->isDragging()) {
        m_brightness->setValue(s.output().whiteBrightness);
    }
    updatePictures();
    placeControls();
}

void WhitePage::updatePictures() {
    const QSizeF area(scaleWidth(kPictureWidth), scaleHeight(kPictureHeight));
    m_picture->setGeometry(QRect(QPoint(0, 0), area.toSize()));
    // The overlays share the base's frame.
    m_picture->setOverlayBand(0, area.height());
    m_picture->setPictures(state().productPictures());
}

void WhitePage::placeControls() {
    const WhitePageState& s = state();
    // The width is fixed first, so that adjustSize can change only the height.
    m_controls->setFixedWidth(qRound(scaleWidth(kControlsWidth)));
    m_controls->adjustSize();
    const double left = scaleWidth(s.isMixedPicture() ? kControlsLeftMixed : kControlsLeft);
    const double bottom = scaleHeight(
        currentManagerHasTreeLamp(state().context()) ? kControlsBottomTreeLamp : kControlsBottom);
    // Measured up from the bottom edge: with a page height of 1080, controls 200 high and a margin
    // of 65, the top is at 815.
    m_controls->move(qRound(left), qRound(height() - bottom - m_controls->height()));
    // The picture is a sibling in the same content widget, and the controls must stay above it to
    // be seen and clicked.
    m_controls->raise();
}

void WhitePage::resizeEvent(QResizeEvent* event) {
    StatefulPage::resizeEvent(event);
    placeControls();
}

}  // namespace kelto
