#pragma once

#include "ui/widgets/ControlPainting.h"

#include <functional>

class QVariantAnimation;

namespace kelto {

// The two-position switch. The value belongs to the page: a tap only asks
// for the other value, and the knob slides when the page sets it.
class SwitchButton : public ControlWidget {
    Q_OBJECT

public:
    // Sizes in window pixels.
    SwitchButton(bool value, std::function<void(bool)> onChanged, double width, double height,
                 double knobDiameter, QWidget* parent = nullptr);

    bool value() const { return m_value; }
    // The page's rebuild: a new value slides the knob to its end (200 ms).
    void setValue(bool value);
    // 0 at the left end, 1 at the right.
    double knobPosition() const { return m_position; }

    QSize sizeHint() const override;

protected:
    void activate(const QPointF& position) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void runTowards(bool on);

    bool m_value;
    std::function<void(bool)> m_onChanged;
    double m_knobDiameter;
    double m_position;
    QVariantAnimation* m_animation;
};

}  // namespace kelto
