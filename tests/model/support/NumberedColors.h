#pragma once

#include "model/ColorRgbModel.h"

#include <vector>

namespace kelto::test {

// Colour i of the list is (i, 0, 0), so a result reads back as the indices it
// took.
ColorRgbList numberedColors(int count, int first = 0);
std::vector<int> indicesOf(const ColorRgbList& colors);
// first, first + 1, ... (count values).
std::vector<int> indexRange(int first, int count);

}  // namespace kelto::test
