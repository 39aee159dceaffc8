#pragma once

#include "model/AreaColorModel.h"
#include "model/ColorRgbModel.h"

#include <vector>

namespace kelto::test {

// Colour i of the list is (i, 0, 0), so a result reads back as the indices it
// took.
ColorRgbList numberedColors(int count, int first = 0);
std::vector<int> indicesOf(const ColorRgbList& colors);
// Areas whose colours name their place: rightBottom 100..111, right 120..121,
// top 0 .. topSize - 1, left 140..143, leftBottom 160..161, centre 180.
AreaColorModel numberedAreas(int topSize = 12);
// first, first + 1, ... (count values).
std::vector<int> indexRange(int first, int count);

}  // namespace kelto::test
