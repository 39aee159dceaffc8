#pragma once

#include "model/AreaColorModel.h"
#include "model/ColorResampling.h"

#include <QString>

namespace kelto {

class RunTimeProductVariable;

// The area operations for a send target (a product identity, or
// "999999-linkName"), with its counts taken from the catalogue for the
// products and linkage flag of registry.

// LEDs per area; with linkage on always the linked group's.
AreaCounts productLightCounts(const RunTimeProductVariable& registry, const QString& target);
// Colour cells per area on the colour pages.
AreaCounts productAreaCounts(const RunTimeProductVariable& registry, const QString& target);

// Slices of the given spans, each reduced to the target's LED count of its
// area. A target that is not registered (linkage off) gets six empty lists.
OutPutColorAreaModel splitStripToProductAreaModel(const RunTimeProductVariable& registry,
                                                  const QString& bindProductId,
                                                  const ColorRgbList& strip,
                                                  const AreaCounts& spans);

// The colour pages' static strip for a wired product; pads model in place.
ColorRgbList areaModelToStripColorList(const RunTimeProductVariable& registry,
                                       const QString& bindProductId, AreaColorModel& model);

}  // namespace kelto
