#pragma once

#include "model/AreaColorModel.h"
#include "model/SubDeviceModel.h"
#include "model/WirelessColorLists.h"

namespace kelto {

// The per-LED colours of one wireless sub-device, made from an area model.
// A sub-device shows either one representative colour per area
// (isPerLedColor false) or the area's colours LED by LED; a multi-segment
// device takes each segment from its own area. An empty answer means the
// sub-device gets no colours from this model.

// Type 32, 33 or 34 and a tree-lamp model.
bool isTreeLampProduct(const SubDeviceModel& subDevice);

// From a colour configuration (the colour pages): the representative colours
// are worked out here.
ColorRgbList getWirelessProductColorRgbList(const SubDeviceModel& subDevice,
                                            const AreaColorModel& model);

// dominant holds the representative colours of the model's areas
// (dominantAreaColors); the device worker makes them once for a whole group
// of sub-devices. Per-LED sub-devices read the model's own lists.
ColorRgbList buildWirelessProductColorList(const SubDeviceModel& subDevice,
                                           const AreaColorModel& model,
                                           const DominantAreaColors& dominant);

// Copies of the colours of one area index (the left area reversed when the
// sub-device says so).
ColorRgbList getWirelessProductAreaColorRgbList(const SubDeviceModel& subDevice, int areaIndex,
                                                const AreaColorModel& model);

// The colours of one area index resampled to count LEDs.
ColorRgbList resampleSubDeviceColors(const SubDeviceModel& subDevice, const AreaColorModel& model,
                                     int areaIndex, int count);

}  // namespace kelto
