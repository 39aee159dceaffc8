/*
 * Fixes where each sub-device's colours lie in the combined list for wireless managers, for the
 * side that writes the list and the side that cuts it. Both sides count LEDs with the same
 * function and skip null sub-devices, so the offsets agree as long as the managers come in the
 * same order.
 */
#include "device/WirelessColorLayout.h"

#include "core/ProductCatalogue.h"

#include <algorithm>

namespace kelto {

int wirelessSectionLength(const ProductWirelessManagerModel& manager) {
    int length = 0;
    for (const auto& subDevice : manager.wirelessDeviceList) {
        if (subDevice) {
            length += std::max(0, getAllLightNum(*subDevice));
        }
    }
    return length;
}

ColorRgbList layOutWirelessColors(
    const std::vector<std::shared_ptr<ProductWirelessManagerModel>>& managers,
    const SubDeviceColorLookup& colorsOf) {
    ColorRgbList out;
    for (const auto& manager : managers) {
        if (!manager) {
            continue;
        }
        for (const auto& subDevice : manager->wirelessDeviceList) {
            if (!subDevice) {
                continue;
            }
            const auto count = static_cast<std::size_t>(std::max(0, getAllLightNum(*subDevice)));
            const ColorRgbList* colours = colorsOf ? colorsOf(*subDevice) : nullptr;
            if (colours == nullptr || colours->empty()) {
                // Dark sub-devices still take up their LEDs; otherwise the sections after them
                // would shift forward.
                out.resize(out.size() + count);  // black
                continue;
            }
            const std::size_t taken = std::min(count, colours->size());
            out.insert(out.end(), colours->begin(),
                       colours->begin() + static_cast<std::ptrdiff_t>(taken));
            // With 5 LEDs and 3 colours, the third colour is repeated twice more. With more
            // colours than LEDs nothing is added here.
            out.resize(out.size() + (count - taken), colours->back());
        }
    }
    return out;
}

std::span<const ColorRgbModel> wirelessSection(const ColorRgbList& colours, std::size_t offset,
                                               const ProductWirelessManagerModel& manager) {
    // Checked before the subtraction below, which is unsigned and would wrap around for an offset
    // past the end.
    if (offset >= colours.size()) {
        return {};
    }
    const std::size_t length =
        std::min(colours.size() - offset, static_cast<std::size_t>(wirelessSectionLength(manager)));
    return std::span<const ColorRgbModel>(colours).subspan(offset, length);
}

}  // namespace kelto
