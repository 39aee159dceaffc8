#include "core/ProductColorAreas.h"

#include "core/ProductCatalogue.h"

namespace kelto {

AreaCounts productLightCounts(const QString& target) {
    return getLightNums(target);
}

AreaCounts productAreaCounts(const QString& target) {
    AreaCounts counts;
    counts.top = getTopAreaCount(target);
    counts.leftBottom = getLeftBottomAreaCount(target);
    counts.rightBottom = getRightBottomAreaCount(target);
    counts.left = getLeftAreaCount(target);
    counts.right = getRightAreaCount(target);
    counts.exeCenterBottom = getExeCenterBottomAreaCount(target);
    return counts;
}

OutPutColorAreaModel splitStripToProductAreaModel(const QString& bindProductId,
                                                  const ColorRgbList& strip,
                                                  const AreaCounts& spans) {
    return splitStripToProductAreaModel(bindProductId, strip, spans,
                                        productLightCounts(bindProductId));
}

ColorRgbList areaModelToStripColorList(const QString& bindProductId, AreaColorModel& model) {
    return areaModelToStripColorList(model, productAreaCounts(bindProductId));
}

}  // namespace kelto
