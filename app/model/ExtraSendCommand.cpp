/*
 * Turns commands into their names through a table indexed by enum value.
 */
#include "model/ExtraSendCommand.h"

#include <array>

namespace kelto {

namespace {

// Must stay in enum order; a missing entry would leave an empty name at the end, not a compile
// error.
constexpr std::array<std::string_view, kExtraSendCommandCount> kCommandNames = {
    "wirelessManagerScan",
    "wirelessManagerUnBindAll",
    "wirelessManagerUnBindOne",
    "wirelessManagerChangeAreaIndex",
    "wirelessManagerQueryDeviceMac",
    "wirelessManagerQueryDeviceList",
    "wirelessManagerSendLedNumber",
    "lightDirectionAndReversalColor",
    "spotLampSwitch",
    "ambientLampSwitch",
    "unused10",
    "win11DlSend",
};
// These pin the last value and the count together, so adding or removing a command stops the build
// until both are revisited.
static_assert(toIndex(ExtraSendCommandEnum::win11DlSend) == 11);
static_assert(toIndex(ExtraSendCommandEnum::win11DlSend) + 1 == kExtraSendCommandCount);

}  // namespace

std::string_view valueName(ExtraSendCommandEnum value) {
    return kCommandNames[static_cast<std::size_t>(toIndex(value))];
}

QString enumText(ExtraSendCommandEnum value) {
    const std::string_view name = valueName(value);
    return QStringLiteral("ExtraSendCommandEnum.") +
           QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

}  // namespace kelto
