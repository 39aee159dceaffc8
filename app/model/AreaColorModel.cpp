/*
 * Maps a LightArea to its count or colour list and joins the six lists into one strip. The joining
 * goes through lightList in kStripOrder, so the order of the fields in the structs has no effect
 * on the strip.
 */
#include "model/AreaColorModel.h"

namespace kelto {

int AreaCounts::of(LightArea area) const {
    switch (area) {
        case LightArea::rightBottom:
            return rightBottom;
        case LightArea::right:
            return right;
        case LightArea::top:
            return top;
        case LightArea::left:
            return left;
        case LightArea::leftBottom:
            return leftBottom;
        case LightArea::exeCenterBottom:
            return exeCenterBottom;
    }
    // Reached only by a value outside the enum, which counts as an area with no LEDs.
    return 0;
}

ColorRgbList& AreaColorModel::lightList(LightArea area) {
    // Casting const away is sound because this overload runs only on a non-const object; it keeps
    // the area mapping in one place.
    return const_cast<ColorRgbList&>(std::as_const(*this).lightList(area));
}

const ColorRgbList& AreaColorModel::lightList(LightArea area) const {
    switch (area) {
        case LightArea::rightBottom:
            return rightBottomLightList;
        case LightArea::right:
            return rightLightList;
        case LightArea::top:
            return topLightList;
        case LightArea::left:
            return leftLightList;
        case LightArea::leftBottom:
            return leftBottomLightList;
        case LightArea::exeCenterBottom:
            break;
    }
    // The centre spot shares this return with values outside the enum, so a reference to a real
    // list comes back in every case.
    return exeCenterBottomLightList;
}

// Sizes are summed first so that the strip is allocated once. Empty areas add nothing, so
// positions in the result depend on the actual list lengths.
ColorRgbList AreaColorModel::getProductColorRgbList() const {
    std::size_t total = 0;
    for (const LightArea area : kStripOrder) {
        total += lightList(area).size();
    }
    ColorRgbList strip;
    strip.reserve(total);
    for (const LightArea area : kStripOrder) {
        const ColorRgbList& list = lightList(area);
        strip.insert(strip.end(), list.begin(), list.end());
    }
    return strip;
}

}  // namespace kelto
