/*
 * Joins the catalogue's counts for a send target to the colour resampling functions, using LED
 * counts when a strip is split for output and colour-cell counts when a page's area model becomes
 * a strip.
 */
#include "core/ProductColorAreas.h"

#include "core/ProductCatalogue.h"

namespace kelto {

AreaCounts productLightCounts(const RunTimeProductVariable& registry, const QString& target) {
    return getLightNums(registry, target);
}

AreaCounts productAreaCounts(const RunTimeProductVariable& registry, const QString& target) {
    AreaCounts counts;
    counts.top = getTopAreaCount(registry, target);
    counts.leftBottom = getLeftBottomAreaCount(registry, target);
    counts.rightBottom = getRightBottomAreaCount(registry, target);
    counts.left = getLeftAreaCount(registry, target);
    counts.right = getRightAreaCount(registry, target);
    counts.exeCenterBottom = getExeCenterBottomAreaCount(registry, target);
    return counts;
}

OutPutColorAreaModel splitStripToProductAreaModel(const RunTimeProductVariable& registry,
                                                  const QString& bindProductId,
                                                  const ColorRgbList& strip,
                                                  const AreaCounts& spans) {
    // Calls the overload that takes ready-made LED counts, chosen by argument types, so this is no
    // recursion.
    return splitStripToProductAreaModel(bindProductId, strip, spans,
                                        productLightCounts(registry, bindProductId));
}

ColorRgbList areaModelToStripColorList(const RunTimeProductVariable& registry,
                                       const QString& bindProductId, AreaColorModel& model) {
    // Cell counts are needed here, not LED counts, because the model holds one colour per page
    // cell: a top of 60 LEDs has at most 6.
    return areaModelToStripColorList(model, productAreaCounts(registry, bindProductId));
}

}  // namespace kelto
