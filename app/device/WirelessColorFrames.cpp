/*
 * Turns the colours meant for a wireless manager's sub-devices into the byte frames it relays.
 * Grouping comes first: it sets each sub-device's allLightNum and packs the blocks into frames,
 * and the later steps rely on that count. Colours for a group are then collected in group order,
 * either cut from a message's colour list or worked out from an area model. The frame builder
 * walks the same group with one running colour index, so both must see the members in the same
 * order.
 */
#include "device/WirelessColorFrames.h"

#include "core/ErrorLogHandler.h"
#include "core/ProductCatalogue.h"
#include "core/WirelessProductColors.h"
#include "core/config/DeviceConfigStores.h"
#include "device/DeviceFrameProtocol.h"
#include "device/LedColorFrames.h"
#include "device/LedProductColorSender.h"
#include "model/WirelessColorLists.h"

#include <algorithm>
#include <stdexcept>

namespace kelto {

namespace {

// Two bytes for index and LED count, then three per LED. 63 LEDs give 191 bytes and fit the limit
// of 192; 64 give 194 and do not.
int blockSize(int ledCount) {
    return ledCount * 3 + 2;
}

bool isSameSubDevice(const SubDeviceModel& a, const SubDeviceModel& b) {
    return a.pid == b.pid && a.deviceIndex == b.deviceIndex && a.mac == b.mac;
}

}  // namespace

void groupSubDevices(const SubDeviceModelList& list, SubDeviceGrouping& out) {
    // Groups are emptied but kept, so their member lists can be refilled without new allocations.
    // Only the first m_used groups count as present.
    for (std::size_t k = 0; k < out.m_used; ++k) {
        out.m_groups[k].members.clear();
        out.m_groups[k].size = 0;
    }
    out.m_used = 0;
    out.m_tooLarge.clear();

    // The sort and the block sizes below read this count, so it must be set for the whole list
    // first.
    for (const auto& subDevice : list) {
        subDevice->allLightNum = getAllLightNum(*subDevice);
    }
    out.m_order.assign(list.begin(), list.end());
    // Stable, so sub-devices with equal counts keep their list order and an unchanged list gives
    // the same frames again.
    std::stable_sort(out.m_order.begin(), out.m_order.end(),
                     [](const auto& a, const auto& b) { return a->allLightNum > b->allLightNum; });

    for (const auto& subDevice : out.m_order) {
        const int size = blockSize(subDevice->allLightNum);
        if (size > kWirelessBlockLimit) {
            out.m_tooLarge.emplace_back(subDevice, size);
            continue;
        }
        SubDeviceGroup* best = nullptr;
        // One more than the limit, so that any group with room beats it. Example: 40, 30 and 20
        // LEDs make blocks of 122, 92 and 62 bytes. The first opens a frame, the second does not
        // fit beside it and opens another, and the third would leave 8 bytes in the first or 38 in
        // the second, so it joins the first.
        int bestRoom = kWirelessBlockLimit + 1;
        for (std::size_t k = 0; k < out.m_used; ++k) {
            const int room = kWirelessBlockLimit - out.m_groups[k].size - size;
            if (room >= 0 && room < bestRoom) {
                best = &out.m_groups[k];
                bestRoom = room;
            }
        }
        if (best == nullptr) {
            if (out.m_used == out.m_groups.size()) {
                out.m_groups.emplace_back();
            }
            // The pointer is taken after a possible emplace_back, which may move the groups in
            // memory.
            best = &out.m_groups[out.m_used++];
        }
        best->members.push_back(subDevice);
        best->size += size;
    }
}

QString oversizeErrorText(const SubDeviceModel& subDevice, int size) {
    return QStringLiteral("产品 ") + subDevice.productName + QStringLiteral(" 的计算大小 ") +
           QString::number(size) + QStringLiteral(" 超过最大限制 ") +
           QString::number(kWirelessBlockLimit);
}

void OversizeErrorLog::report(const SubDeviceGrouping& grouping) {
    for (const auto& [subDevice, size] : grouping.tooLarge()) {
        // The size is part of the key, so a sub-device whose LED count changes to another
        // oversized value is reported again.
        const QString key =
            subDevice->getIdentityIDMac() + QLatin1Char('/') + QString::number(size);
        if (std::find(m_reported.begin(), m_reported.end(), key) != m_reported.end()) {
            continue;
        }
        m_reported.push_back(key);
        reportError(std::length_error(oversizeErrorText(*subDevice, size).toStdString()));
    }
}

void sliceGroupColors(const SubDeviceModelList& group, const SubDeviceModelList& all,
                      std::span<const ColorRgbModel> colours, ColorRgbList& out) {
    const int length = static_cast<int>(colours.size());
    for (const auto& subDevice : group) {
        // Sum is the offset of the sub-device in the whole list. With counts 10, 20 and 30 the
        // third starts at 30 and ends at 60. If there are just 50 colours, its slice is 30 to 50,
        // and those 20 are stretched to 30.
        int sum = 0;
        for (const auto& entry : all) {
            if (!isSameSubDevice(*entry, *subDevice)) {
                sum += entry->allLightNum;
                continue;
            }
            const int from = std::min(length, sum);
            const int to = std::min(length, sum + subDevice->allLightNum);
            // A full slice is copied as it is. An empty one, past the end of the colours, also
            // takes this branch and adds nothing, which keeps an empty list away from the
            // stretching.
            if (to - from >= subDevice->allLightNum || from == to) {
                out.insert(out.end(), colours.begin() + from, colours.begin() + to);
            } else {
                const ColorRgbList shortSlice(colours.begin() + from, colours.begin() + to);
                const ColorRgbList stretched = stretchColorList(shortSlice, subDevice->allLightNum);
                out.insert(out.end(), stretched.begin(), stretched.end());
            }
            break;
        }
    }
}

void groupAreaColors(const AreaColorModel& area, const SubDeviceModelList& group,
                     ColorRgbList& out) {
    DominantAreaColors dominant;
    bool reduced = false;
    for (const auto& subDevice : group) {
        // Sub-devices with per-LED colours do not trigger the reduction, so a group made up of
        // them skips that work and passes the empty default.
        if (!subDevice->isPerLedColor && !reduced) {
            dominant = dominantAreaColors(area);
            reduced = true;
        }
        const ColorRgbList colours = buildWirelessProductColorList(*subDevice, area, dominant);
        out.insert(out.end(), colours.begin(), colours.end());
    }
}

ColorRgbModel correctProductColor(const ColorRgbModel& colour, const DeviceLightModel& model,
                                  const ProductModel& product) {
    return correctLedColor(colour, liftsSaturation(model), LedCorrection::of(product));
}

ColorRgbModel scaleSaturation(const ColorRgbModel& colour) {
    ColorRgbModel scaled = colour;
    return withSaturation(scaled, colorRgbToHsv(colour).saturation * 0.8);
}

QByteArray buildWirelessColorFrame(const SubDeviceModelList& group, const ColorRgbList& colours,
                                   const DeviceLightModel& model,
                                   const SubdeviceConfigFileProxy* subdeviceConfig,
                                   LedColorCorrector correct) {
    QByteArray bytes;
    // The extra byte holds the number of sub-devices; the blocks themselves stay within the limit.
    bytes.reserve(frame::kEnvelopeBytes + kWirelessBlockLimit + 1);
    bytes.append(static_cast<char>(frame::kHeader0));
    bytes.append(static_cast<char>(frame::kHeader1));
    bytes.append(static_cast<char>(frame::kColour));
    // Room for the length, which is known only after the blocks are written and is filled in at
    // the end.
    bytes.append(2, '\0');
    bytes.append(static_cast<char>(group.size()));
    // Starts at 1 for the sub-device count byte. One sub-device with 10 LEDs gives 1 + 2 + 30 =
    // 33.
    int length = 1;
    std::size_t j = 0;
    // Correction needs the message to ask for it and not to bypass processing, as well as a
    // corrector from the caller.
    const bool mayCorrect = model.isColorCorrection && !model.isBypassProcessing;

    for (const auto& subDevice : group) {
        SubDeviceModel& d = *subDevice;
        const int count = d.allLightNum;  // as groupSubDevices set it for this update
        bytes.append(static_cast<char>(d.deviceIndex));
        bytes.append(static_cast<char>(count));
        length += 2;
        if (subdeviceConfig != nullptr && count > 0 && j < colours.size()) {
            if (const SubdeviceConfigFileModel* state =
                    subdeviceConfig->findConfigDevice(d.getMacKey())) {
                // The switches are written into the model itself, so they stay in force there
                // after the frame is built. Without a record the model's current values are used.
                d.isSpotSwitch = state->isSpotSwitch;
                d.isAmbientSwitch = state->isAmbientSwitch;
            }
        }
        const bool spot = isSpotType(d.pid);
        // The colour index j carries on from one sub-device to the next, while l restarts at 0 for
        // each.
        for (int l = 0; l < count && j < colours.size(); ++l, ++j) {
            ColorRgbModel c = colours[j];
            bool lit = true;
            if (spot) {
                // With a spotLedCount of 3, LEDs 0 to 2 follow the spot switch and those from 3 on
                // the ambient switch.
                lit = l < d.spotLedCount ? d.isSpotSwitch : d.isAmbientSwitch;
            }
            if (!lit) {
                // A switched-off LED skips correction, so no correction can lift it from black.
                c = ColorRgbModel{};
            } else if (mayCorrect && correct != nullptr) {
                c = correct(c, model, d);
            }
            if (l == 0 && spot) {
                c = scaleSaturation(c);
            }
            bytes.append(static_cast<char>(c.r));
            bytes.append(static_cast<char>(c.g));
            bytes.append(static_cast<char>(c.b));
            length += 3;
        }
    }
    bytes.append(static_cast<char>(frame::kTrailer0));
    bytes.append(static_cast<char>(frame::kTrailer1));
    // High byte first: a length of 33 is stored as 0, 33. Header, command, the length bytes and
    // the trailer are not counted.
    bytes[3] = static_cast<char>((length >> 8) & 0xFF);
    bytes[4] = static_cast<char>(length & 0xFF);
    return bytes;
}

}  // namespace kelto
