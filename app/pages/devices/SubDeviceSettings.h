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

// Until the manager has told a lamp's MAC, every such lamp has the key of
// six zeros: a record under it would name them all, so nothing is kept.
// Logs the action that was refused; returns what to tell the user.
QString macNotKnownYet(const char* action, const SubDeviceModel& subDevice);

// The stored switch of the selected lamp; true without a store, a record or a
// readable list.
bool getStoredLampSwitch(const LampSwitchDialogModel& model, const SubDeviceModel& subDevice);
// Stores the switch in the lamp's record when the model has a store (a new
// record has both switches on), then sends it to the device worker through
// the bind product, which finds the lamp by its identity; the model shows
// the new state. Returns what to tell the user when it was not stored,
// empty otherwise. A lamp whose MAC is not known yet gets nothing stored or
// sent, and the model keeps its state.
[[nodiscard]] QString sendLampSwitch(ThreadContext& context, LampSwitchDialogModel& model,
                                     const SubDeviceModel& subDevice, bool isSpot, bool on);
// Stores the name as typed (an empty one too) in the lamp's record. Returns
// what to tell the user when it was not stored (the file not written, or
// the lamp's MAC not known yet); empty when it was.
[[nodiscard]] QString saveSubDeviceNickName(SubdeviceConfigFileProxy& store,
                                            const SubDeviceModel& subDevice, const QString& text);

}  // namespace kelto
