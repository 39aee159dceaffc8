/*
 * Decides by type id which settings a sub-device has, and keeps its nickname and lamp switches in
 * a record under its MAC key. Both writers take one path: refuse a lamp whose MAC is not known,
 * load its record or a default one, set the key and the changed fields, and write the record back.
 * A switch is also sent to the device worker after the write. What goes wrong on that path is
 * logged and, for a refusal or a failed write, comes back as a text for the user.
 */
#include "pages/devices/SubDeviceSettings.h"

#include "core/ErrorLogHandler.h"
#include "core/ProductCatalogue.h"
#include "core/RunTimeProductVariable.h"
#include "core/config/DeviceConfigStores.h"
#include "device/DeviceThreadSender.h"
#include "model/ExtraSendCommand.h"
#include "ui/AppText.h"

#include <algorithm>
#include <array>

namespace kelto {

namespace {

constexpr std::array kSingleColorTypes{4, 8, 29};
constexpr std::array kNoBatteryTypes{14, 15, 16, 33, 34, 32};

// The lamp's record, or a new one with the store's defaults; a list that
// fails to parse is logged and answers with the records last parsed.
SubdeviceConfigFileModel recordOf(SubdeviceConfigFileProxy& store, const QString& macKey) {
    Expected<std::optional<SubdeviceConfigFileModel>> found = store.findSubdevice(macKey);
    std::optional<SubdeviceConfigFileModel> record;
    if (found) {
        record = std::move(found).value();
    } else {
        reportDeviceListError(store.path(), found.error());
        record = store.getConfigDevice(macKey);
    }
    // A default record does not carry macKey, so both callers set subdeviceId before they save it.
    return record ? *record : SubdeviceConfigFileModel{};
}

// What the user hears when the record was not written; empty when it was.
QString save(SubdeviceConfigFileProxy& store, const SubdeviceConfigFileModel& record) {
    if (Expected<void> saved = store.saveSubdevice(record); !saved) {
        reportError(
            QStringLiteral("saveSubdevice--%1--%2").arg(record.subdeviceId, saved.error().message));
        return saveFailedText(store.path());
    }
    return {};
}

}  // namespace

QString macNotKnownYet(const char* action, const SubDeviceModel& subDevice) {
    reportError(QStringLiteral("%1--%2--MAC not known yet")
                    .arg(QLatin1String(action), subDevice.getIdentityID()));
    return appText(QStringLiteral("lampNotKnownYet"));
}

bool hasSettings(int typeId) {
    return std::ranges::find(kSingleColorTypes, typeId) != kSingleColorTypes.end() ||
           isTreeLampType(typeId);
}

bool hasBattery(int typeId) {
    // A type that is not in the list counts as having a battery, so a new type without one must be
    // added there.
    return std::ranges::find(kNoBatteryTypes, typeId) == kNoBatteryTypes.end();
}

bool getStoredLampSwitch(const LampSwitchDialogModel& model, const SubDeviceModel& subDevice) {
    if (model.subdeviceConfig == nullptr) {
        return true;
    }
    Expected<std::optional<SubdeviceConfigFileModel>> found =
        model.subdeviceConfig->findSubdevice(subDevice.getMacKey());
    // Two separate cases: the list could not be read, or it was read and holds no record for this
    // key.
    if (!found || !found.value()) {
        return true;
    }
    return model.isSpotSelected ? found.value()->isSpotSwitch : found.value()->isAmbientSwitch;
}

QString sendLampSwitch(ThreadContext& context, LampSwitchDialogModel& model,
                       const SubDeviceModel& subDevice, bool isSpot, bool on) {
    QString failure;
    // Stored before it is sent: the device worker reads the switches from the
    // file again when the command comes.
    if (model.subdeviceConfig != nullptr) {
        if (!subDevice.hasKnownMac()) {
            // Returns before model.isOn is set, so the dialog goes on showing the old state.
            return macNotKnownYet("sendLampSwitch", subDevice);
        }
        SubdeviceConfigFileProxy& store = *model.subdeviceConfig;
        const QString key = subDevice.getMacKey();
        SubdeviceConfigFileModel record = recordOf(store, key);
        record.subdeviceId = key;
        // A new record has no name yet, so the store's name for the lamp is written along with the
        // switch.
        record.nikeName = store.getSubdeviceNickName(subDevice);
        (isSpot ? record.isSpotSwitch : record.isAmbientSwitch) = on;
        // A failed write does not end the call: the model still changes and the command still goes
        // out, and the text is returned last.
        failure = save(store, record);
    }
    model.isOn = on;
    deviceThreadSender(context).sendExtraCommand(ExtraSendCommand{
        runTimeProductVariable(context).getBindProductId(), runTimeSelectionState(context),
        isSpot ? ExtraSendCommandEnum::spotLampSwitch : ExtraSendCommandEnum::ambientLampSwitch,
        LampSwitchData{subDevice.getIdentityIDMac(), on}});
    return failure;
}

QString saveSubDeviceNickName(SubdeviceConfigFileProxy& store, const SubDeviceModel& subDevice,
                              const QString& text) {
    if (!subDevice.hasKnownMac()) {
        return macNotKnownYet("saveSubDeviceNickName", subDevice);
    }
    const QString key = subDevice.getMacKey();
    SubdeviceConfigFileModel record = recordOf(store, key);
    record.subdeviceId = key;
    // Only the key and the name are replaced, so the switches of an existing record survive a
    // rename.
    record.nikeName = text;
    return save(store, record);
}

}  // namespace kelto
