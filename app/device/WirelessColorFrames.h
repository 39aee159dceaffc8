#pragma once

#include "model/AreaColorModel.h"
#include "model/ColorRgbModel.h"
#include "model/DeviceLightModel.h"
#include "model/SubDeviceModel.h"

#include <QByteArray>
#include <QString>

#include <span>
#include <utility>
#include <vector>

namespace kelto {

class SubdeviceConfigFileProxy;

// A wireless manager relays one colour frame to several sub-devices. Each
// sub-device takes a block of 2 + 3 x LEDs bytes, and the blocks of one frame
// may together hold at most this many bytes (so a sub-device has at most 63 LEDs).
inline constexpr int kWirelessBlockLimit = 192;

// The sub-devices of one frame, in the order they were added, and their bytes.
struct SubDeviceGroup {
    SubDeviceModelList members;
    int size = 0;
};

// The frames of one manager. Kept by the caller and refilled for every colour
// update, so the lists are not allocated again each time.
class SubDeviceGrouping {
public:
    std::span<const SubDeviceGroup> groups() const { return {m_groups.data(), m_used}; }
    // Sub-devices whose block alone is over the limit, with that block size.
    const std::vector<std::pair<std::shared_ptr<SubDeviceModel>, int>>& tooLarge() const {
        return m_tooLarge;
    }

private:
    friend void groupSubDevices(const SubDeviceModelList& list, SubDeviceGrouping& out);
    std::vector<SubDeviceGroup> m_groups;
    std::size_t m_used = 0;
    SubDeviceModelList m_order;
    std::vector<std::pair<std::shared_ptr<SubDeviceModel>, int>> m_tooLarge;
};

// Packs the sub-devices best-fit, largest first, into as few frames as the
// block limit allows. Every sub-device's allLightNum is set to its frame LED
// count first. A sub-device too large for any frame is left out (see tooLarge);
// the others are still packed.
void groupSubDevices(const SubDeviceModelList& list, SubDeviceGrouping& out);

// "产品 <name> 的计算大小 <size> 超过最大限制 192".
QString oversizeErrorText(const SubDeviceModel& subDevice, int size);

// Writes the oversize error of each sub-device once to the error log, not on
// every colour update while it stays listed.
class OversizeErrorLog {
public:
    void report(const SubDeviceGrouping& grouping);

private:
    std::vector<QString> m_reported;
};

// The colours of the group's sub-devices cut from colours, which is laid out
// in the order of the manager's whole list all (the manager's section of a
// message, WirelessColorLayout.h); appended to out. A slice that came out
// short is stretched to the sub-device's LED count.
void sliceGroupColors(const SubDeviceModelList& group, const SubDeviceModelList& all,
                      std::span<const ColorRgbModel> colours, ColorRgbList& out);

// The same from an area model: each sub-device's colours in group order. The
// representative colours of the areas are worked out once per group, when the
// first sub-device that shows single colours needs them.
void groupAreaColors(const AreaColorModel& area, const SubDeviceModelList& group,
                     ColorRgbList& out);

// The colour with its saturation scaled by 0.8; hue and value kept.
ColorRgbModel scaleSaturation(const ColorRgbModel& colour);

// Per-LED colour correction of one product's LED; null leaves colours as they are.
using LedColorCorrector = ColorRgbModel (*)(const ColorRgbModel& colour,
                                            const DeviceLightModel& model,
                                            const ProductModel& product);
// The product's own correction (rates or tables, and the saturation lift the
// message asks for).
ColorRgbModel correctProductColor(const ColorRgbModel& colour, const DeviceLightModel& model,
                                  const ProductModel& product);

// The manager's colour frame for one group of groupSubDevices: per sub-device
// its index, its LED count (allLightNum, as the grouping set it) and R, G, B
// per LED while colours last. A sub-device with a record in subdeviceConfig
// (as last read) takes its switches from it; on spot types (4, 8, 29) the
// spot LEDs follow the spot switch and the rest the ambient switch,
// switched-off LEDs are black, and LED 0 is slightly desaturated.
QByteArray buildWirelessColorFrame(const SubDeviceModelList& group, const ColorRgbList& colours,
                                   const DeviceLightModel& model,
                                   const SubdeviceConfigFileProxy* subdeviceConfig = nullptr,
                                   LedColorCorrector correct = nullptr);

}  // namespace kelto
