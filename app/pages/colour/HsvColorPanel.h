#pragma once

#include "ui/Style.h"
#include "ui/base/UiContext.h"
#include "ui/widgets/ControlPainting.h"

#include <QRgb>

#include <array>
#include <functional>

namespace kelto {

class HsvColorComponent;
class MySlider;

// One hue button: a circle of the hue at full saturation and value, ringed
// in white while it is the picker's hue.
class HueButton : public ControlWidget {
    Q_OBJECT

public:
    HueButton(double hue, std::function<void()> onTap, QWidget* parent = nullptr);
    double hue() const { return m_hue; }
    void setRinged(bool ringed);
    QRgb ringColor() const { return m_ringed ? style::kSelectedRing : style::kNoRing; }
    QSize sizeHint() const override;

protected:
    void activate(const QPointF& position) override;
    void paintEvent(QPaintEvent* event) override;

private:
    double m_hue;
    bool m_ringed = false;
    std::function<void()> m_onTap;
};

// The colour picker of a colour page: the row of seven hue buttons and the
// saturation and brightness sliders, in a column or with the sliders beside
// the buttons. Reads and forwards to the page's HsvColorComponent.
class HsvColorPanel : public QWidget {
    Q_OBJECT

public:
    static inline const QString kKey = QStringLiteral("ColorPage-_buildColorSlider");

    HsvColorPanel(const UiContext& ui, HsvColorComponent& component, QWidget* parent = nullptr);

    // The owner's rebuild: the rings and the sliders from the component.
    void updatePanel(bool sideBySide);
    const std::array<HueButton*, 7>& hueButtons() const { return m_hues; }
    MySlider* satSlider() const { return m_sat; }
    MySlider* brightnessSlider() const { return m_brightness; }
    QSize sizeHint() const override { return m_size; }

private:
    void place(bool sideBySide);

    HsvColorComponent& m_component;
    std::array<HueButton*, 7> m_hues{};
    MySlider* m_sat;
    MySlider* m_brightness;
    QSize m_size;
};

}  // namespace kelto
