/*
 * Decodes received frames into typed replies by fixed byte offsets. Single-record readers ask for
 * the last offset they need and return nothing when the payload is shorter, while the list readers
 * return the whole records that fit. Reply code, header and trailer are not looked at here, so the
 * caller must choose the reader that suits the frame's code.
 */
#include "device/DeviceReplies.h"

#include <algorithm>

namespace kelto {

namespace {

// One past the last payload byte present: the announced payload, cut to the
// bytes the frame really holds (before a trailer that is there).
std::size_t payloadEnd(FrameView data) {
    // The length bytes at 3 and 4 must exist before they are read; a result of 0 makes holds fail
    // for every offset.
    if (data.size() < static_cast<std::size_t>(frame::kHeaderBytes)) {
        return 0;
    }
    // Length bytes 00 02 give 7: offsets 5 and 6 are payload, and a trailer at 7 is outside.
    const std::size_t announced =
        frame::kHeaderBytes + static_cast<std::size_t>(data[3]) * 256 + data[4];
    return std::min(announced, data.size());
}

// Offset last, and so every field before it, lies inside the payload.
bool holds(FrameView data, std::size_t last) {
    return last < payloadEnd(data);
}

// Does no bounds check: the caller must first have holds confirm offset + 5.
MacAddress macAt(FrameView data, std::size_t offset) {
    MacAddress mac{};
    for (std::size_t i = 0; i < mac.size(); ++i) {
        mac[i] = data[offset + i];
    }
    return mac;
}

}  // namespace

std::optional<int> readIdentifiedTypeId(FrameView readData) {
    if (!holds(readData, 5)) {
        return std::nullopt;
    }
    return readData[5];
}

std::optional<CompanyEnum> readManagerCompany(FrameView readData) {
    if (!holds(readData, 6)) {
        return std::nullopt;
    }
    return companyFromIndex(readData[6]);
}

std::optional<LedIdentification> readLedIdentification(FrameView readData) {
    // The fields fill offsets 5 to 17, so at least 13 payload bytes are needed.
    if (!holds(readData, 17)) {
        return std::nullopt;
    }
    LedIdentification id;
    id.pid = readData[5];
    id.linkageDirectionEnum = lightEffectDirectionFromIndex(readData[6]);
    id.company = companyFromIndex(readData[7]);
    id.ledKind = rgbwMultiLightFromIndex(readData[8]);
    // The rates arrive in hundredths, 80 becoming 0.8, and are not clamped: 255 gives 2.55.
    id.redRate = readData[9] / 100.0;
    id.greenRate = readData[10] / 100.0;
    id.blueRate = readData[11] / 100.0;
    id.isReversal = readData[12] == 1;
    id.leftBottomLightNum = readData[13];
    id.rightBottomLightNum = readData[14];
    id.rightLightNum = readData[15];
    id.topLightNum = readData[16];
    id.leftLightNum = readData[17];
    return id;
}

std::vector<ScanRecord> readScanResult(FrameView readData) {
    std::vector<ScanRecord> records;
    if (!holds(readData, 6)) {
        return records;
    }
    const int count = readData[6];
    for (int k = 0; k < count; ++k) {
        // Records of 8 bytes follow the count: record 2 spans offsets 23 to 30.
        const std::size_t at = 7 + 8 * static_cast<std::size_t>(k);
        // The count may promise more than the payload holds. With a count of 3 and 18 payload
        // bytes, two records are returned.
        if (!holds(readData, at + 7)) {
            break;
        }
        records.push_back(ScanRecord{readData[at], readData[at + 1], macAt(readData, at + 2)});
    }
    return records;
}

std::vector<DeviceListRecord> readDeviceList(FrameView readData) {
    std::vector<DeviceListRecord> records;
    if (!holds(readData, 5)) {
        return records;
    }
    const int count = readData[5];
    for (int k = 0; k < count; ++k) {
        // Records here have 6 bytes and start at offset 6, so record 1 spans 12 to 17.
        const std::size_t at = 6 + 6 * static_cast<std::size_t>(k);
        if (!holds(readData, at + 5)) {
            break;
        }
        // Bytes 3 and 5 of a record are not read, yet the check above still requires all six.
        records.push_back(
            DeviceListRecord{readData[at], readData[at + 1], readData[at + 2], readData[at + 4]});
    }
    return records;
}

std::optional<MacReply> readMacReply(FrameView readData) {
    // One index byte at 5, then the MAC at 6 to 11.
    if (!holds(readData, 11)) {
        return std::nullopt;
    }
    return MacReply{readData[5], macAt(readData, 6)};
}

std::optional<int> readResultCode(FrameView readData) {
    if (!holds(readData, 5)) {
        return std::nullopt;
    }
    return readData[5];
}

}  // namespace kelto
