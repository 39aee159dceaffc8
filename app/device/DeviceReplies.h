#pragma once

#include "device/DeviceFrameProtocol.h"
#include "model/ProductEnums.h"

#include <optional>
#include <vector>

namespace kelto {

// Readers of the replies the host reads, by their fixed offsets in the whole
// frame. A field is read only when it lies inside the frame's payload, so a
// short or malformed frame gives nothing rather than trailer bytes.

// What an LED product's identification reply says (bytes 5 to 17).
struct LedIdentification {
    int pid = -1;
    LightEffectDirectionEnum linkageDirectionEnum = LightEffectDirectionEnum::all;
    CompanyEnum company = CompanyEnum::common;
    RgbwMultiLight ledKind = RgbwMultiLight::rgb;  // decoded, not kept by the models
    double redRate = 0;
    double greenRate = 0;
    double blueRate = 0;
    bool isReversal = false;
    int leftBottomLightNum = 0;
    int rightBottomLightNum = 0;
    int rightLightNum = 0;
    int topLightNum = 0;
    int leftLightNum = 0;
};

// Byte 5 of an identification reply: the product type id.
std::optional<int> readIdentifiedTypeId(FrameView readData);
// A wireless manager's brand variant (byte 6).
std::optional<CompanyEnum> readManagerCompany(FrameView readData);
// Needs a payload of at least 13 bytes.
std::optional<LedIdentification> readLedIdentification(FrameView readData);

struct ScanRecord {
    int pid = -1;
    int deviceIndex = -1;
    MacAddress mac{};
};
// The records of a scan result (0x03) that lie inside the payload.
std::vector<ScanRecord> readScanResult(FrameView readData);

struct DeviceListRecord {
    int pid = -1;
    int deviceIndex = -1;
    int areaIndex = 255;   // 255 = not placed
    int batteryLevel = 0;  // percent
};
// The records of a device list (0x04) that lie inside the payload.
std::vector<DeviceListRecord> readDeviceList(FrameView readData);

struct MacReply {
    int deviceIndex = -1;
    MacAddress mac{};
};
// A MAC reply (0x07): device index and six MAC bytes.
std::optional<MacReply> readMacReply(FrameView readData);

// The result code of a device result report (0x02, byte 5).
std::optional<int> readResultCode(FrameView readData);

}  // namespace kelto
