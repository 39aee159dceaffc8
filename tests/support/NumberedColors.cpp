/*
 * Builds colour lists whose red channel carries a running number and reads those numbers back, so
 * a test can compare which source colours a result took, and in what order, with a plain list of
 * integers.
 */
#include "support/NumberedColors.h"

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

AreaColorModel numberedAreas(int topSize) {
    AreaColorModel model;
    // The starting numbers keep the areas apart as long as topSize is at most 100, where the top
    // list ends at 99.
    model.rightBottomLightList = numberedColors(12, 100);
    model.rightLightList = numberedColors(2, 120);
    model.topLightList = numberedColors(topSize);
    model.leftLightList = numberedColors(4, 140);
    model.leftBottomLightList = numberedColors(2, 160);
    model.exeCenterBottomLightList = numberedColors(1, 180);
    return model;
}

std::vector<int> indexRange(int first, int count) {
    std::vector<int> indices;
    for (int i = 0; i < count; ++i) {
        indices.push_back(first + i);
    }
    return indices;
}

}  // namespace kelto::test
