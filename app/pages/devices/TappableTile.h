#pragma once

#include <QMouseEvent>
#include <QWidget>

#include <functional>

namespace kelto {

// A painted tile of the settings dialogs that a click inside it taps.
class TappableTile : public QWidget {
public:
    explicit TappableTile(std::function<void()> onTap, QWidget* parent = nullptr)
        : QWidget(parent), m_onTap(std::move(onTap)) {
        setCursor(Qt::PointingHandCursor);
    }

    void setSelected(bool selected) {
        m_selected = selected;
        update();
    }
    bool isSelected() const { return m_selected; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
            m_onTap) {
            m_onTap();
        }
    }

private:
    std::function<void()> m_onTap;
    bool m_selected = false;
};

}  // namespace kelto
