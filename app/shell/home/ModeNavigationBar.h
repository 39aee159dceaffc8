#pragma once

#include "ui/base/UiContext.h"
#include "ui/widgets/ControlPainting.h"

#include <QWidget>

#include <functional>
#include <vector>

namespace kelto {

class QvImageView;

// One item of the mode bar: the tab's picture and label; the selected item
// has the accent strip and the dark band, a hovered one the hover band. Tab
// and the arrows reach it, Space or Enter choose it.
class ModeBarItem final : public ControlWidget {
    Q_OBJECT
public:
    ModeBarItem(const UiContext& ui, int tabIndex, const QString& name, QWidget* parent = nullptr);

    int tabIndex() const { return m_tabIndex; }
    void setMarks(bool selected, bool hovered);
    bool isSelected() const { return m_selected; }
    bool isHovered() const { return m_hovered; }

    std::function<void(int tabIndex)> onTap;
    std::function<void(int tabIndex, bool entered)> onHover;

protected:
    void paintEvent(QPaintEvent* event) override;
    void activate(const QPointF& position) override;
    void hoverChanged(bool hovered) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    UiContext m_ui;
    int m_tabIndex;
    QString m_name;
    QvImageView* m_icon;
    bool m_selected = false;
    bool m_hovered = false;
};

// The home page's left column while "Home" is open: the mode items under
// the title bar and the power button at the foot.
class ModeNavigationBar final : public QWidget {
    Q_OBJECT
public:
    struct Item {
        int tabIndex;
        QString name;
    };

    explicit ModeNavigationBar(const UiContext& ui, QWidget* parent = nullptr);

    // Rebuilds the items when the list changed; marks and power follow.
    void setItems(const std::vector<Item>& items, int selectedIndex, int hoveredIndex);
    void setPowerOn(bool on);
    // The Dynamic Lighting switch above the items, or none.
    void setTopWidget(QWidget* widget);

    const std::vector<ModeBarItem*>& items() const { return m_items; }
    QvImageView* powerButton() const { return m_power; }

    std::function<void(int tabIndex)> onTap;
    std::function<void(int tabIndex, bool entered)> onHover;
    std::function<void()> onPowerTap;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layOut();
    // The item whose hover the bar took from the pointer's place (-1: none):
    // watched until the pointer moves off it.
    void setTakenHover(int tabIndex);
    // The tab of the item under the pointer, or -1.
    int itemUnderPointer() const;

    UiContext m_ui;
    std::vector<ModeBarItem*> m_items;
    QWidget* m_topWidget = nullptr;
    QvImageView* m_power;
    bool m_powerOn = true;
    int m_takenHover = -1;
};

}  // namespace kelto
