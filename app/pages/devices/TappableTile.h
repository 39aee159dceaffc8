#pragma once

#include "ui/widgets/ControlPainting.h"

#include <functional>

namespace kelto {

// A painted tile of the settings dialogs that a click inside it, or Space or
// Enter, taps. Its painting draws the focus ring (showsFocusRing()).
class TappableTile : public ControlWidget {
public:
    explicit TappableTile(std::function<void()> onTap, QWidget* parent = nullptr)
        : ControlWidget(parent), m_onTap(std::move(onTap)) {}

    void setSelected(bool selected) {
        m_selected = selected;
        update();
    }
    bool isSelected() const { return m_selected; }

protected:
    void activate(const QPointF&) override {
        if (m_onTap) {
            m_onTap();
        }
    }

private:
    std::function<void()> m_onTap;
    bool m_selected = false;
};

}  // namespace kelto
