#pragma once

#include "model/ColorRgbModel.h"
#include "pages/colour/ColorLightGeometry.h"
#include "ui/base/UiContext.h"
#include "ui/widgets/ControlPainting.h"

#include <functional>
#include <vector>

namespace kelto {

// The LED outline selector: the colour cells of one wired product along a
// monitor's outline (or one side group on its own, a column of a device's
// LEDs), each bar in its cell's colour with its selection mark on the outer
// side. A tap on a cell reports its global index and the state it asks for;
// the owner keeps the selection and sets the lists anew. One painted widget:
// the geometry and the index mapping are ColorLightGeometry's.
class ColorLightView : public ControlWidget {
    Q_OBJECT

public:
    using OnClick = std::function<void(int globalIndex, bool isSelect)>;

    static inline const QString kSelectedMark = QStringLiteral("assets/images/selected_icon.png");
    static inline const QString kUnselectedMark =
        QStringLiteral("assets/images/unselected_icon.png");

    explicit ColorLightView(const UiContext& ui, QWidget* parent = nullptr);

    // The outline of a product with these cell counts; colours and
    // selections are flat, in strip order (missing ones: blue, unselected).
    void setOutline(const AreaCounts& counts, const ColorRgbList& colours,
                    const std::vector<bool>& selections, bool isNeedLongItem2, bool reverseBottoms);
    // One group alone; its lists are the group's own, cell by cell.
    void setGroup(const ColorLightItemGroupInput& group, const ColorRgbList& colours,
                  const std::vector<bool>& selections);
    void setOnClick(OnClick onClick) { m_onClick = std::move(onClick); }

    const LedOutline& outline() const { return m_outline; }
    // What the cell of a global index shows (blue and unselected when there is none).
    ColorRgbModel shownColour(int globalIndex) const;
    bool isShownSelected(int globalIndex) const;

    QSize sizeHint() const override;

protected:
    void activate(const QPointF& position) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void hoverChanged(bool hovered) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Cell {
        ColorRgbModel colour;
        bool isSelected = false;
    };
    void setLayout(LedOutline outline, std::vector<Cell> cells);
    const Cell* cellOf(int globalIndex) const;
    void tap(const LedSegmentItem& item);
    void moveFocus(int step);

    UiContext m_ui;
    LedOutline m_outline;
    std::vector<Cell> m_cells;  // by item, in m_outline's order
    OnClick m_onClick;
    int m_hoveredItem = -1;
    int m_focusedItem = 0;  // the item Space and Enter tap
};

}  // namespace kelto
