#pragma once

#include "model/AreaColorModel.h"
#include "model/ColorRgbModel.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <map>
#include <vector>

namespace kelto {

// The sizes of the LED outline in window pixels: the design's, each scaled by
// the window's width or height as marked.
struct ColorLightMetrics {
    double itemLength = 0;      // a bar's length (w)
    double longItemLength = 0;  // a side bar's length with long side items (h)
    double thickness = 0;       // a bar's thickness (h)
    double markSize = 0;        // the selection mark's edge (w)
    double markGap = 0;         // between mark and bar (w)
    double spacer = 0;          // between cells and between the outline's rows (h)
    double circle = 0;          // the centre-bottom cell's diameter (w)
    double sideInset = 0;       // mark size plus mark gap: the bottom rows' inset (w)
    double sideOnlyWidth = 0;   // between the two side columns when there is no row (w)

    // The design sizes times the window's share of the 1920 x 1080 design.
    static ColorLightMetrics scaled(double widthScale, double heightScale);
    // For the current window (scaleWidth, scaleHeight).
    static ColorLightMetrics forWindow();
};

// What one side group draws.
struct ColorLightItemGroupInput {
    LightArea side = LightArea::top;
    bool isVertical = false;  // a column of cells, else a row
    int count = 0;
    int startIndex = 0;            // the global index of the side's first cell
    bool reversed = false;         // the last cell comes first
    bool reverseChildren = false;  // the mark after the bar instead of before it
    bool isNeedLongItem2 = false;  // long bars (columns only)
    bool isCircle = false;         // a round cell
};

// One cell as drawn, in the coordinates of its group or view.
struct LedSegmentItem {
    LightArea side = LightArea::top;
    int indexInSide = 0;
    int globalIndex = 0;
    bool isCircle = false;
    QRectF box;   // mark, gap and bar: where a tap lands
    QRectF bar;   // the coloured bar, or the circle's square
    QRectF mark;  // the selection mark's square
};

// Cells laid out in a box whose top left is (0, 0).
struct LedOutline {
    QSizeF size;
    std::vector<LedSegmentItem> items;
};

// One cell at (0, 0): in a row the mark sits above the bar (below when
// reverseChildren), in a column left of it (right when reverseChildren).
LedSegmentItem layOutLedSegmentItem(int globalIndex, bool isVertical, bool reverseChildren,
                                    double length, double thickness, bool isCircle,
                                    const ColorLightMetrics& metrics);

// The cells of one side in display order, with the group's box.
LedOutline layOutColorLightItemGroup(const ColorLightItemGroupInput& group,
                                     const ColorLightMetrics& metrics);

// The six groups of a product with these cell counts along a monitor's
// outline: the top row, the two side columns, the two bottom rows and the
// round centre-bottom cell over the middle of the bottom edge.
std::vector<ColorLightItemGroupInput> colorLightGroups(const AreaCounts& counts,
                                                       bool isNeedLongItem2, bool reverseBottoms);
QSizeF colorLightViewSize(const AreaCounts& counts, bool isNeedLongItem2,
                          const ColorLightMetrics& metrics);
LedOutline layOutColorLightView(const AreaCounts& counts, bool isNeedLongItem2, bool reverseBottoms,
                                const ColorLightMetrics& metrics);

// The item under a point, or none.
const LedSegmentItem* itemAt(const LedOutline& outline, const QPointF& point);

// A flat strip-ordered list cut into its sides by the cell counts; a side
// entry past the list's end takes the fallback; entries past the counts'
// total are left out.
template <class T>
std::map<LightArea, std::vector<T>> getAllList(const std::vector<T>& flat, const T& fallback,
                                               const AreaCounts& counts) {
    std::map<LightArea, std::vector<T>> sides;
    std::size_t index = 0;
    for (const LightArea area : kStripOrder) {
        std::vector<T>& side = sides[area];
        for (int i = 0; i < counts.of(area); ++i, ++index) {
            side.push_back(index < flat.size() ? T(flat[index]) : fallback);
        }
    }
    return sides;
}

}  // namespace kelto
