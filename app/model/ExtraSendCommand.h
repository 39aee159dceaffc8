#pragma once

#include "model/ProductEnums.h"
#include "model/ProductIdentity.h"
#include "model/RunTimeSelectionState.h"

#include <QString>

#include <string_view>
#include <variant>
#include <vector>

namespace kelto {

// Non-colour commands for the device worker. Only the names matter outside
// the process (nothing stores or transmits the index), but index 10 is kept
// free so the values keep their declared positions.
enum class ExtraSendCommandEnum {
    wirelessManagerScan,
    wirelessManagerUnBindAll,
    wirelessManagerUnBindOne,
    wirelessManagerChangeAreaIndex,
    wirelessManagerQueryDeviceMac,
    wirelessManagerQueryDeviceList,
    wirelessManagerSendLedNumber,
    lightDirectionAndReversalColor,
    spotLampSwitch,
    ambientLampSwitch,
    unused10,  // nothing sends or handles it
    win11DlSend,
};

inline constexpr int kExtraSendCommandCount = 12;

constexpr int toIndex(ExtraSendCommandEnum value) {
    return static_cast<int>(value);
}
std::string_view valueName(ExtraSendCommandEnum value);
// "ExtraSendCommandEnum.win11DlSend".
QString enumText(ExtraSendCommandEnum value);

// Payload of spotLampSwitch and ambientLampSwitch.
struct LampSwitchData {
    QString subDeviceIdentityID = QString(kNoProductIdentityId);
    bool isOpen = false;

    friend bool operator==(const LampSwitchData&, const LampSwitchData&) = default;
};

// Payload of lightDirectionAndReversalColor: [direction, isReversal] with the
// optional third element leftRightLightNumberSwap.
struct LightDirectionReversalData {
    LightEffectDirectionEnum direction = LightEffectDirectionEnum::all;
    bool isReversal = false;
    // The left and right LED counts were exchanged: the worker exchanges its own too.
    bool leftRightLightNumberSwap = false;

    friend bool operator==(const LightDirectionReversalData&,
                           const LightDirectionReversalData&) = default;
};

// What a command carries; which alternative a command expects is listed with
// the commands (none, a flag, a device index, an integer list, or a record).
// A payload of another alternative makes the worker ignore the command.
using ExtraSendData = std::variant<std::monostate, bool, int, std::vector<int>,
                                   LightDirectionReversalData, LampSwitchData>;

// One non-colour command. The selection state is a copy taken when the
// command is made; its isLinkage decides whether the command goes to every
// product.
struct ExtraSendCommand {
    QString productIdentityID;  // a product identity or "999999-linkName"
    RunTimeSelectionState runTimeSelectionState;
    ExtraSendCommandEnum extraSendCommandEnum = ExtraSendCommandEnum::wirelessManagerScan;
    ExtraSendData otherData;
};

}  // namespace kelto
