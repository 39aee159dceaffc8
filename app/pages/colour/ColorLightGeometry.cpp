/*
 * Works out where the cells of an LED outline lie, as plain rectangles without any painting.
 * colorLightGroups turns the counts per side into six group inputs, layOutColorLightItemGroup
 * builds a group in its own coordinates from single cells, and layOutColorLightView shifts the
 * groups into one view sized by colorLightViewSize. Nothing is kept between calls: the sizes come
 * in as a ColorLightMetrics made beforehand. A cell's global index counts along the strip, while
 * its place in the items list follows display order, so the two must not be mixed up.
 */
#include "pages/colour/ColorLightGeometry.h"

#include "ui/base/LayoutScale.h"

#include <algorithm>

namespace kelto {

namespace {

// Design sizes of the outline (1920 x 1080 layout).
constexpr double kItemLength = 82;       // w
constexpr double kLongItemLength = 100;  // h
constexpr double kThickness = 35;        // h
constexpr double kMarkSize = 20;         // w
constexpr double kMarkGap = 12;          // w
constexpr double kSpacer = 15;           // h
constexpr double kLightCircle = 60;      // w
constexpr double kSideOnlyWidth = 190;   // w

// Both factories share this list and differ only in the two functions passed in. Width and height
// scale apart: with scales 0.5 and 1 a bar is 41 long and still 35 thick.
ColorLightMetrics metricsFrom(double (*width)(double, double), double (*height)(double, double),
                              double widthScale, double heightScale) {
    ColorLightMetrics m;
    m.itemLength = width(kItemLength, widthScale);
    m.longItemLength = height(kLongItemLength, heightScale);
    m.thickness = height(kThickness, heightScale);
    m.markSize = width(kMarkSize, widthScale);
    m.markGap = width(kMarkGap, widthScale);
    m.spacer = height(kSpacer, heightScale);
    m.circle = width(kLightCircle, widthScale);
    // Needs the two scaled values above it; at scale 1 it is 20 + 12 = 32.
    m.sideInset = m.markSize + m.markGap;
    m.sideOnlyWidth = width(kSideOnlyWidth, widthScale);
    return m;
}

double times(double design, double scale) {
    return design * scale;
}

// The second parameter is ignored and only matches the signature metricsFrom takes, which is why
// forWindow can pass 1.
double windowWidth(double design, double) {
    return scaleWidth(design);
}

double windowHeight(double design, double) {
    return scaleHeight(design);
}

QRectF placed(const QRectF& rect, const QPointF& offset) {
    return rect.translated(offset);
}

// Moves a group's items to where the group lies in the view.
void appendAt(LedOutline& view, const LedOutline& group, const QPointF& topLeft) {
    // Works on copies, so the group keeps its own coordinates. The view's size is left alone, and
    // the order of the calls becomes the order in which itemAt searches.
    for (LedSegmentItem item : group.items) {
        item.box = placed(item.box, topLeft);
        item.bar = placed(item.bar, topLeft);
        item.mark = placed(item.mark, topLeft);
        view.items.push_back(item);
    }
}

}  // namespace

ColorLightMetrics ColorLightMetrics::scaled(double widthScale, double heightScale) {
    return metricsFrom(times, times, widthScale, heightScale);
}

ColorLightMetrics ColorLightMetrics::forWindow() {
    return metricsFrom(windowWidth, windowHeight, 1, 1);
}

// The length runs along the side and the thickness across it; a circle ignores both and uses its
// diameter twice. The side and indexInSide stay at their defaults for the group layout to fill in.
LedSegmentItem layOutLedSegmentItem(int globalIndex, bool isVertical, bool reverseChildren,
                                    double length, double thickness, bool isCircle,
                                    const ColorLightMetrics& m) {
    LedSegmentItem item;
    item.globalIndex = globalIndex;
    item.isCircle = isCircle;
    const double mark = m.markSize;
    if (!isVertical) {
        const double barWidth = isCircle ? m.circle : length;
        const double barHeight = isCircle ? m.circle : thickness;
        item.box = QRectF(0, 0, barWidth, mark + m.markGap + barHeight);
        // Centres the mark on the bar: (82 - 20) / 2 = 31 at scale 1.
        const double markX = (barWidth - mark) / 2;
        if (reverseChildren) {
            item.bar = QRectF(0, 0, barWidth, barHeight);
            item.mark = QRectF(markX, barHeight + m.markGap, mark, mark);
        } else {
            item.mark = QRectF(markX, 0, mark, mark);
            item.bar = QRectF(0, mark + m.markGap, barWidth, barHeight);
        }
    } else {
        const double barWidth = isCircle ? m.circle : thickness;
        const double barHeight = isCircle ? m.circle : length;
        // Across a column the box takes 35 + 12 + 20 = 67 at scale 1, the same sum a row has as
        // its height.
        item.box = QRectF(0, 0, barWidth + m.markGap + mark, barHeight);
        const double markY = (barHeight - mark) / 2;
        if (reverseChildren) {
            item.bar = QRectF(0, 0, barWidth, barHeight);
            item.mark = QRectF(barWidth + m.markGap, markY, mark, mark);
        } else {
            item.mark = QRectF(0, markY, mark, mark);
            item.bar = QRectF(mark + m.markGap, 0, barWidth, barHeight);
        }
    }
    return item;
}

LedOutline layOutColorLightItemGroup(const ColorLightItemGroupInput& group,
                                     const ColorLightMetrics& m) {
    LedOutline out;
    // A negative count is treated as zero, and the early return keeps the (n - 1) spacers below
    // from going negative.
    const int n = std::max(0, group.count);
    if (n == 0) {
        return out;
    }
    const double length = group.isNeedLongItem2 ? m.longItemLength : m.itemLength;
    const double markBand = m.markSize + m.markGap;
    if (group.isCircle) {
        // Sized for a single round cell, whatever the count. In a row the cell still starts at x 0
        // and not after the first spacer, which the view's centring relies on.
        out.size = group.isVertical ? QSizeF(m.circle + markBand, m.circle)
                                    : QSizeF(m.circle + 2 * m.spacer, m.circle + markBand);
    } else if (group.isVertical) {
        // Spacers stand only between cells: three plain ones take 3 * 82 + 2 * 15 = 276.
        out.size = QSizeF(m.thickness + markBand, n * length + (n - 1) * m.spacer);
    } else {
        // A row is as long as its bars at the plain length, whatever it is given.
        out.size = QSizeF(n * m.itemLength + (n - 1) * m.spacer, m.thickness + markBand);
    }
    double along = 0;
    for (int position = 0; position < n; ++position) {
        // Turns the place on screen into the place along the strip. Three reversed cells starting
        // at global index 5 are laid out as cells 2, 1, 0 with global indices 7, 6, 5.
        const int cell = group.reversed ? n - 1 - position : position;
        LedSegmentItem item =
            layOutLedSegmentItem(group.startIndex + cell, group.isVertical, group.reverseChildren,
                                 length, m.thickness, group.isCircle, m);
        item.side = group.side;
        item.indexInSide = cell;
        // Centred across the group's box, one after another along it.
        const QPointF at = group.isVertical
                               ? QPointF((out.size.width() - item.box.width()) / 2, along)
                               : QPointF(along, (out.size.height() - item.box.height()) / 2);
        // Wraps the one cell as an outline so that box, bar and mark move together; appendAt does
        // not read the empty size.
        appendAt(out, LedOutline{{}, {item}}, at);
        along += (group.isVertical ? item.box.height() : item.box.width()) + m.spacer;
    }
    return out;
}

// Each start index is the sum of the sides before it on the strip: right bottom, right, top, left,
// left bottom, centre. With 3, 4 and 8 cells on the first three, the top starts at 7 and the left
// at 15. This order must agree with kStripOrder, by which getAllList cuts the flat lists.
std::vector<ColorLightItemGroupInput> colorLightGroups(const AreaCounts& c, bool isNeedLongItem2,
                                                       bool reverseBottoms) {
    const int rb = c.rightBottom;
    const int r = c.right;
    const int t = c.top;
    const int l = c.left;
    const int lb = c.leftBottom;
    // Right and top are reversed so that the strip climbs the right side, runs leftwards along the
    // top and comes down the left. The list's own order is the drawing order, with the centre cell
    // last.
    return {
        {LightArea::top, false, t, rb + r, true, false, false, false},
        {LightArea::left, true, l, rb + r + t, false, false, isNeedLongItem2, false},
        {LightArea::right, true, r, rb, true, true, isNeedLongItem2, false},
        {LightArea::leftBottom, false, lb, rb + r + t + l, reverseBottoms, true, false, false},
        {LightArea::rightBottom, false, rb, 0, reverseBottoms, true, false, false},
        {LightArea::exeCenterBottom, false, c.exeCenterBottom, rb + r + t + l + lb, false, true,
         false, true},
    };
}

QSizeF colorLightViewSize(const AreaCounts& c, bool isNeedLongItem2, const ColorLightMetrics& m) {
    // The two bottom rows share one line, so their counts add up before they are compared with the
    // top's.
    const int n = std::max(c.top, c.leftBottom + c.rightBottom);
    double width = 0;
    if (n > 0) {
        // Ten cells at scale 1 give 64 + 820 + 135 = 1019.
        width = 2 * m.sideInset + n * m.itemLength + (n - 1) * m.spacer;
    } else if (c.left > 0 && c.right > 0) {
        width = 2 * m.sideInset + 2 * m.thickness + m.sideOnlyWidth;
    } else {
        width = 2 * m.sideInset + m.thickness;
    }
    const double length = isNeedLongItem2 ? m.longItemLength : m.itemLength;
    // Three plain side cells at scale 1 give 134 + 291 + 30 = 455. The stacked rows take 440 of
    // it, as the sides count one spacer per cell here.
    const double height = 2 * (m.sideInset + m.thickness) +
                          std::max(c.left, c.right) * (m.spacer + length) + 2 * m.spacer;
    return {width, height};
}

LedOutline layOutColorLightView(const AreaCounts& counts, bool isNeedLongItem2, bool reverseBottoms,
                                const ColorLightMetrics& m) {
    LedOutline view;
    view.size = colorLightViewSize(counts, isNeedLongItem2, m);
    const double width = view.size.width();
    std::map<LightArea, LedOutline> groups;
    for (const ColorLightItemGroupInput& group :
         colorLightGroups(counts, isNeedLongItem2, reverseBottoms)) {
        groups[group.side] = layOutColorLightItemGroup(group, m);
    }
    // References into a std::map stay valid while other keys are looked up, so these can be held
    // together.
    const LedOutline& top = groups[LightArea::top];
    const LedOutline& left = groups[LightArea::left];
    const LedOutline& right = groups[LightArea::right];
    const LedOutline& leftBottom = groups[LightArea::leftBottom];
    const LedOutline& rightBottom = groups[LightArea::rightBottom];
    const LedOutline& centre = groups[LightArea::exeCenterBottom];

    // A column, top-aligned and centred across; each row centres its groups
    // across its own height.
    double y = 0;
    appendAt(view, top, {(width - top.size.width()) / 2, y});
    y += top.size.height() + m.spacer;
    // The taller column sets the row's height and the shorter one is centred in it: 276 against
    // 179 moves the shorter down by 48.5.
    const double sides = std::max(left.size.height(), right.size.height());
    appendAt(view, left, {0, y + (sides - left.size.height()) / 2});
    appendAt(view, right, {width - right.size.width(), y + (sides - right.size.height()) / 2});
    y += sides + m.spacer;
    const double bottoms = std::max(leftBottom.size.height(), rightBottom.size.height());
    // The inset lines the bottom rows up with the ends of a top row that fills the width.
    appendAt(view, leftBottom, {m.sideInset, y + (bottoms - leftBottom.size.height()) / 2});
    appendAt(view, rightBottom,
             {width - m.sideInset - rightBottom.size.width(),
              y + (bottoms - rightBottom.size.height()) / 2});
    // Over the rest, its bottom on the view's bottom edge.
    appendAt(view, centre, {(width - m.circle) / 2, view.size.height() - centre.size.height()});
    return view;
}

// Boxes are tested in list order and the first hit wins; the spacers between cells belong to none.
// The pointer leads into outline.items, so it holds only until that list changes, and callers can
// subtract the list's start to get the item's position.
const LedSegmentItem* itemAt(const LedOutline& outline, const QPointF& point) {
    for (const LedSegmentItem& item : outline.items) {
        if (item.box.contains(point)) {
            return &item;
        }
    }
    return nullptr;
}

}  // namespace kelto
