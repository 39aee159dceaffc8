/*
 * Makes lists of colours that carry a running number in their red channel and reads the numbers
 * back, so tests can compare plain ints.
 */
#include "model/support/NumberedColors.h"

namespace kelto::test {

ColorRgbList numberedColors(int count, int first) {
    ColorRgbList list;
    for (int i = 0; i < count; ++i) {
        list.emplace_back(first + i, 0, 0);
    }
    return list;
}

std::vector<int> indicesOf(const ColorRgbList& colors) {
    std::vector<int> indices;
    for (const ColorRgbModel& color : colors) {
        indices.push_back(color.r);
    }
    return indices;
}

// A count of 0 or less gives an empty list, as in numberedColors().
std::vector<int> indexRange(int first, int count) {
    std::vector<int> indices;
    for (int i = 0; i < count; ++i) {
        indices.push_back(first + i);
    }
    return indices;
}

}  // namespace kelto::test
