#pragma once

#include "model/AreaColorModel.h"
#include "model/ColorResampling.h"

#include <QString>

namespace kelto {

// The area operations for a send target (a product identity, or
// "999999-linkName"), with its counts taken from the catalogue.

// LEDs per area; with linkage on always the linked group's.
AreaCounts productLightCounts(const QString& target);
// Colour cells per area on the colour pages.
AreaCounts productAreaCounts(const QString& target);

// Slices of the given spans, each reduced to the target's LED count of its
// area. A target that is not registered (linkage off) gets six empty lists.
OutPutColorAreaModel splitStripToProductAreaModel(const QString& bindProductId,
                                                  const ColorRgbList& strip,
                                                  const AreaCounts& spans);

// The colour pages' static strip for a wired product; pads model in place.
ColorRgbList areaModelToStripColorList(const QString& bindProductId, AreaColorModel& model);

}  // namespace kelto
