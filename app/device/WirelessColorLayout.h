#pragma once

#include "model/ColorRgbModel.h"
#include "model/ProductWirelessManagerModel.h"
#include "model/SubDeviceModel.h"

#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace kelto {

// The colour list of a message for wireless managers, as the colour page
// lays it out and the device worker cuts it: manager after manager in the
// worker's product order, each manager's whole sub-device list in order, each
// sub-device as many LEDs as its frames carry (getAllLightNum; a tree lamp
// its chosen shape's).

// The LEDs of a manager's section of that list.
int wirelessSectionLength(const ProductWirelessManagerModel& manager);

// The colours a sub-device shows; null for one that is not shown.
using SubDeviceColorLookup = std::function<const ColorRgbList*(const SubDeviceModel&)>;

// The whole list: each sub-device's colours cut to its LED count or padded
// with their last colour, black for a sub-device without colours.
ColorRgbList layOutWirelessColors(
    const std::vector<std::shared_ptr<ProductWirelessManagerModel>>& managers,
    const SubDeviceColorLookup& colorsOf);

// The section of the manager whose section starts offset LEDs into colours
// (empty past the end).
std::span<const ColorRgbModel> wirelessSection(const ColorRgbList& colours, std::size_t offset,
                                               const ProductWirelessManagerModel& manager);

}  // namespace kelto
