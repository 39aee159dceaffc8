/*
 * Turns an area model into the colour list of one sub-device. The public entry works out the
 * dominant colours when they are needed and hands over to buildWirelessProductColorList, which
 * picks one of three paths: a whole strip, a single area, or segments joined in order. The last
 * two share appendSegmentColors, which chooses between resampled and repeated colours.
 */
#include "core/WirelessProductColors.h"

#include "core/ProductCatalogue.h"
#include "model/ColorResampling.h"

#include <algorithm>

namespace kelto {

namespace {

// The frames a tree lamp shows as one whole strip: those of the effect and
// colour modes, and the lights-off frame.
bool isWholeStripFrame(const AreaColorModel& model) {
    return model.isTurnOff || model.modeKey == ModeKey::scene || model.modeKey == ModeKey::music ||
           model.modeKey == ModeKey::color;
}

void appendSegmentColors(ColorRgbList& out, const SubDeviceModel& subDevice,
                         const AreaColorModel& model, const DominantAreaColors& dominant,
                         int areaIndex, int count) {
    // A count from the device may be zero or negative; cast to size_t below, -1 would become a
    // huge length.
    if (count <= 0) {
        return;
    }
    if (subDevice.isPerLedColor) {
        appendResampledAreaColors(out, areaIndex, model, subDevice.isLeftAreaReversed, count);
    } else {
        out.insert(out.end(), static_cast<std::size_t>(count), pickAreaColor(areaIndex, dominant));
    }
}

}  // namespace

bool isTreeLampProduct(const SubDeviceModel& subDevice) {
    return isTreeLampModel(subDevice);
}

ColorRgbList getWirelessProductColorRgbList(const SubDeviceModel& subDevice,
                                            const AreaColorModel& model) {
    // The per-LED path never reads the dominant colours, so an empty set is passed and the work of
    // making them is saved.
    if (subDevice.isPerLedColor) {
        return buildWirelessProductColorList(subDevice, model, DominantAreaColors());
    }
    return buildWirelessProductColorList(subDevice, model, dominantAreaColors(model));
}

ColorRgbList buildWirelessProductColorList(const SubDeviceModel& subDevice,
                                           const AreaColorModel& model,
                                           const DominantAreaColors& dominant) {
    // Tested before the segments and the per-LED flag, so a tree lamp in these modes ignores both;
    // in other modes it takes the paths below.
    if (isWholeStripFrame(model) && isTreeLampProduct(subDevice)) {
        return areaColorToPixelColorList(model.getProductColorRgbList(), getAllLightNum(subDevice));
    }
    ColorRgbList colors;
    if (!subDevice.isMultiSegment) {
        appendSegmentColors(colors, subDevice, model, dominant, subDevice.areaIndex,
                            getAllLightNum(subDevice));
        return colors;
    }
    // The lists come from the device: take the segments that all three describe.
    const std::size_t segments =
        std::min({subDevice.areaIndexList.size(), subDevice.segmentLedCounts.size(),
                  static_cast<std::size_t>(std::max(0, subDevice.segmentCount))});
    int total = 0;
    for (std::size_t i = 0; i < segments; ++i) {
        // Negative counts add 0, matching the segments appendSegmentColors skips: 10, -1 and 5
        // reserve 15.
        total += std::max(0, subDevice.segmentLedCounts[i]);
    }
    colors.reserve(static_cast<std::size_t>(total));
    for (std::size_t i = 0; i < segments; ++i) {
        appendSegmentColors(colors, subDevice, model, dominant, subDevice.areaIndexList[i],
                            subDevice.segmentLedCounts[i]);
    }
    return colors;
}

ColorRgbList getWirelessProductAreaColorRgbList(const SubDeviceModel& subDevice, int areaIndex,
                                                const AreaColorModel& model) {
    return areaIndexColors(areaIndex, model, subDevice.isLeftAreaReversed);
}

ColorRgbList resampleSubDeviceColors(const SubDeviceModel& subDevice, const AreaColorModel& model,
                                     int areaIndex, int count) {
    return resampleAreaColors(areaIndex, model, subDevice.isLeftAreaReversed, count);
}

}  // namespace kelto
