#pragma once

#include "model/SubDeviceModel.h"
#include "runtime/ThreadContext.h"

#include <QString>

namespace kelto {

class SubdeviceConfigFileProxy;

// The settings entry of a sub-device's menu: the single-colour lamps (4, 8,
// 29) switch their spot and ambient lamps, the tree lamps (32, 33, 34) pick
// their shape.
bool hasSettings(int typeId);
// Every type but the strips (14, 15, 16) and the tree lamps shows its charge.
bool hasBattery(int typeId);

// What the lamp switch dialog shows: the selected lamp and its state. The
// area page makes one and gives it the store when it is shown.
struct LampSwitchDialogModel {
    SubdeviceConfigFileProxy* subdeviceConfig = nullptr;  // none before the page was shown
    bool isSpotSelected = true;                           // false: the ambient lamp
    bool isOn = true;
};

// The stored switch of the selected lamp; true without a store, a record or a
// readable list.
bool getStoredLampSwitch(const LampSwitchDialogModel& model, const SubDeviceModel& subDevice);
// Stores the switch in the lamp's record when the model has a store (a new
// record has both switches on), then sends it to the device worker through
// the bind product, which finds the lamp by its identity.
void sendLampSwitch(ThreadContext& context, const LampSwitchDialogModel& model,
                    const SubDeviceModel& subDevice, bool isSpot, bool on);
// Stores the name as typed (an empty one too) in the lamp's record.
void saveSubDeviceNickName(SubdeviceConfigFileProxy& store, const SubDeviceModel& subDevice,
                           const QString& text);

}  // namespace kelto
