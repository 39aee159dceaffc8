#pragma once

#include "pages/colour/ColorConfigComponent.h"
#include "ui/base/UiContext.h"
#include "ui/widgets/ControlPainting.h"

#include <QConicalGradient>
#include <QWidget>

#include <functional>
#include <vector>

namespace kelto {

class AnimatedListView;
class QvImageView;

// The sweep through a configuration's colours, clockwise from the bottom of
// the circle. Qt's conical gradient runs counter-clockwise, so the stops are
// mirrored: colour i of n stands at 1 - i / (n - 1).
QConicalGradient configSweepGradient(const QPointF& centre, const ColorRgbList& colours);

// One saved configuration: its colours as a swept circle in a ring of the
// item's border colour, its name below.
class ColorConfigItemView : public ControlWidget {
    Q_OBJECT

public:
    ColorConfigItemView(const UiContext& ui, ColorConfigItem item, std::function<void()> onTap,
                        std::function<void(bool entered)> onHover, QWidget* parent = nullptr);

    const ColorConfigItem& item() const { return m_item; }
    void setBorderColor(QRgb color);
    QRectF circleRect() const;

protected:
    void activate(const QPointF&) override;
    void hoverChanged(bool hovered) override;
    void paintEvent(QPaintEvent* event) override;

private:
    UiContext m_ui;
    ColorConfigItem m_item;
    std::function<void()> m_onTap;
    std::function<void(bool)> m_onHover;
};

// The column of saved configurations (at most four visible, the rest
// scrolled) with the add tile below it.
class ColorConfigListView : public QWidget {
    Q_OBJECT

public:
    ColorConfigListView(const UiContext& ui, ColorConfigComponent& component,
                        QWidget* parent = nullptr);

    // Follows the component's items: new item widgets only when what they
    // show changed, the borders in place.
    void updateList();
    // The next updateList shows every item anew (their entry fade).
    void requestReload() { m_reloadPending = true; }
    AnimatedListView* list() const { return m_list; }
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    UiContext m_ui;
    ColorConfigComponent& m_component;
    AnimatedListView* m_list;
    QvImageView* m_add;
    std::vector<ColorConfigItem> m_shown;
    std::vector<ColorConfigItemView*> m_views;
    bool m_reloadPending = false;
};

// The save and delete buttons of the saved configurations, in a row.
class ColorConfigButtons : public QWidget {
    Q_OBJECT

public:
    ColorConfigButtons(const UiContext& ui, ColorConfigComponent& component,
                       QWidget* parent = nullptr);
    QSize sizeHint() const override;
};

}  // namespace kelto
