#pragma once

#include "ui/base/UiContext.h"
#include "ui/widgets/ControlPainting.h"

#include <QImage>
#include <QWidget>

#include <functional>

namespace kelto {

// One of the three speed choices of the sync and game pages: its picture on
// a round background that shows the selection and the hover, and its label
// under it. The page's state decides both and takes the hover and the tap
// (a click, or Space or Enter once Tab or an arrow brought the focus).
class SpeedChoiceTile final : public ControlWidget {
    Q_OBJECT

public:
    // Design units.
    static constexpr double kPictureSize = 65;
    static constexpr double kLabelGap = 8;
    static constexpr double kLabelHeight = 26;
    static constexpr double kHeight = kPictureSize + kLabelGap + kLabelHeight;

    struct Hooks {
        std::function<bool()> isSelected;
        std::function<bool()> isHovered;
        std::function<void()> onEnter;
        std::function<void()> onLeave;
        std::function<void()> onTap;
    };

    // index: the choice of speedOptions(); objectName: the tile's element key.
    SpeedChoiceTile(const UiContext& ui, int index, const QString& objectName, Hooks hooks,
                    QWidget* parent = nullptr);

    void setBoxSize(QSize size) { setFixedSize(size); }

protected:
    void activate(const QPointF& position) override;
    void hoverChanged(bool hovered) override;
    void paintEvent(QPaintEvent* event) override;

private:
    UiContext m_ui;
    int m_index;
    Hooks m_hooks;
    QImage m_rendered;
};

// The hooks of tile index on a page state that keeps the speed choice and
// the hover (isSpeedSelected, hoverSpeedIndex, setHoverSpeedIndex,
// clearHoverSpeedIndex, onSpeedSelected).
template <class State>
SpeedChoiceTile::Hooks speedChoiceHooks(State& state, int index) {
    SpeedChoiceTile::Hooks hooks;
    hooks.isSelected = [&state, index] { return state.isSpeedSelected(index); };
    hooks.isHovered = [&state, index] { return state.hoverSpeedIndex() == index; };
    hooks.onEnter = [&state, index] { state.setHoverSpeedIndex(index); };
    hooks.onLeave = [&state, index] { state.clearHoverSpeedIndex(index); };
    hooks.onTap = [&state, index] { state.onSpeedSelected(index); };
    return hooks;
}

}  // namespace kelto
