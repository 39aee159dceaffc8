#pragma once

#include "model/AreaColorModel.h"
#include "model/ColorRgbModel.h"

namespace kelto {

// Colour lists for wireless sub-devices placed in the light areas. A
// sub-device's area index: 0 rightBottom, 1 right, 2..4 the thirds of the top,
// 5 left, 6 leftBottom, 7 exeCenterBottom; 255 is not placed.
inline constexpr int kUnplacedAreaIndex = 255;

// One representative colour per area (three for the top thirds), for the
// sub-devices that show a single colour.
struct DominantAreaColors {
    ColorRgbList rightBottom;
    ColorRgbList right;
    ColorRgbList top;
    ColorRgbList left;
    ColorRgbList leftBottom;
    ColorRgbList exeCenterBottom;
};

// list repeated to count entries: each colour count / n times, the remainder
// split between extra first colours (the smaller half) and extra last ones.
ColorRgbList stretchColorList(const ColorRgbList& list, int count);

// The entry of group that stands for it: the best of saturation + 1.2 x value,
// with a 1.5 bonus for the centre entry; the centre wins ties. Black for an
// empty group.
ColorRgbModel pickDominantColor(const ColorRgbList& group);

// The dominant colour of each of groups equal runs of list (a remainder is
// not looked at); a list shorter than groups is stretched instead.
ColorRgbList groupDominantColors(const ColorRgbList& list, int groups);

// groupDominantColors of each area: the top in three, the others in one.
DominantAreaColors dominantAreaColors(const AreaColorModel& model);

// Part k of parts equal runs of list (the remainder belongs to no part); a
// list shorter than parts gives the whole list.
ColorRgbList takeAreaPart(int k, const ColorRgbList& list, int parts);

// The single colour of an area index, black when there is none.
ColorRgbModel pickAreaColor(int areaIndex, const DominantAreaColors& colors);

// The colours of an area index taken from the model's own lists; the left
// area reversed on request. Empty for an empty area, a missing top part, or an
// index outside 0..7.
ColorRgbList areaIndexColors(int areaIndex, const AreaColorModel& model, bool isLeftAreaReversed);

// The colours of an area index resampled to count LEDs: stretched when there
// are no more colours than LEDs, otherwise sampled at accumulated positions.
ColorRgbList resampleAreaColors(int areaIndex, const AreaColorModel& model, bool isLeftAreaReversed,
                                int count);
// The same, appended to out (a multi-segment device joins its segments).
void appendResampledAreaColors(ColorRgbList& out, int areaIndex, const AreaColorModel& model,
                               bool isLeftAreaReversed, int count);

}  // namespace kelto
