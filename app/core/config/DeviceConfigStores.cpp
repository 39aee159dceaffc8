/*
 * Converts the records of the per-device list files between JSON and their models, and builds the
 * name lookups and the reversal save on top of those lists. ListConfigFileProxy drives the codecs:
 * it calls fromJson for the object entries of a list, and toJson for each record when a save
 * rewrites the list. Name lookups run from findSubdevice through getSubdeviceNickName to
 * getSubdeviceShownName, with the product's name as the last resort.
 */
#include "core/config/DeviceConfigStores.h"

#include "core/ErrorLogHandler.h"
#include "core/ProductCatalogue.h"
#include "core/RecordFields.h"
#include "core/RecordLimits.h"
#include "model/SubDeviceModel.h"

namespace kelto {

namespace {

Json text(const QString& value) {
    return json::key(value);
}

}  // namespace

// The "is not a list" error of getList already carries the path and is logged unchanged; a message
// without it gets the path appended in brackets, so the log line names its file once.
void reportDeviceListError(const QString& path, const Error& error) {
    reportError(error.message.contains(path) ? error.message
                                             : error.message + QStringLiteral(" (") + path + u')');
}

Expected<SubdeviceConfigFileModel> ConfigRecordCodec<SubdeviceConfigFileModel>::fromJson(
    const Json& object, RecordNotes& notes) {
    SubdeviceConfigFileModel record;
    RecordFields read(object, "a subdevice record", &notes);
    read.optionalText("subdeviceId", record.subdeviceId);
    // A name cut to kNameLength is recorded in notes, which getList logs with the record's index.
    read.optionalText("nikeName", record.nikeName, record_limits::kNameLength);
    // "colorRgbList" is not read: the record's list stays empty.
    read.optionalBoolean("isSpotSwitch", record.isSpotSwitch);
    read.optionalBoolean("isAmbientSwitch", record.isAmbientSwitch);
    return read.result(std::move(record));
}

// The keys written here also decide what a save preserves: keepUnknownFields carries over stored
// fields that toJson does not produce. "colorRgbList" is produced, so a stored list of colours is
// replaced by [] and not carried over.
Json ConfigRecordCodec<SubdeviceConfigFileModel>::toJson(const SubdeviceConfigFileModel& record) {
    return Json{{"subdeviceId", text(record.subdeviceId)},
                {"nikeName", text(record.nikeName)},
                {"colorRgbList", Json::array()},
                {"isSpotSwitch", record.isSpotSwitch},
                {"isAmbientSwitch", record.isAmbientSwitch}};
}

Expected<TreeLampConfigModel> ConfigRecordCodec<TreeLampConfigModel>::fromJson(const Json& object) {
    TreeLampConfigModel record;
    RecordFields read(object, "a TreeLamp record");
    // Records without an "id" share the same default identity, so getList keeps the first of them
    // and leaves out the rest.
    read.optionalText("id", record.id);
    read.optionalInteger("index", record.index);
    return read.result(std::move(record));
}

Json ConfigRecordCodec<TreeLampConfigModel>::toJson(const TreeLampConfigModel& record) {
    return Json{{"id", text(record.id)}, {"index", record.index}};
}

Expected<ReversalConfigModel> ConfigRecordCodec<ReversalConfigModel>::fromJson(const Json& object) {
    ReversalConfigModel record;
    RecordFields read(object, "a reversal record");
    read.optionalText("id", record.id);
    read.optionalBoolean("isReversal", record.isReversal);
    read.optionalBoolean("isLeftRightReversal", record.isLeftRightReversal);
    return read.result(std::move(record));
}

Json ConfigRecordCodec<ReversalConfigModel>::toJson(const ReversalConfigModel& record) {
    return Json{{"id", text(record.id)},
                {"isReversal", record.isReversal},
                {"isLeftRightReversal", record.isLeftRightReversal}};
}

Expected<Win11DlConfigModel> ConfigRecordCodec<Win11DlConfigModel>::fromJson(const Json& object) {
    Win11DlConfigModel record;
    RecordFields read(object, "a Win11DL record");
    read.optionalText("id", record.id);
    read.optionalBoolean("isWin11DL", record.isWin11DL);
    return read.result(std::move(record));
}

Json ConfigRecordCodec<Win11DlConfigModel>::toJson(const Win11DlConfigModel& record) {
    return Json{{"id", text(record.id)}, {"isWin11DL", record.isWin11DL}};
}

// A list that fails to parse comes back as an error, while an absent record is an empty optional.
// getSubdeviceNickName relies on the difference: just the error sends it to the cached records.
Expected<std::optional<SubdeviceConfigFileModel>> SubdeviceConfigFileProxy::findSubdevice(
    const QString& macKey) {
    Expected<std::vector<SubdeviceConfigFileModel>> list = getSubdeviceList();
    if (!list) {
        return list.error();
    }
    for (const SubdeviceConfigFileModel& record : list.value()) {
        if (record.subdeviceId == macKey) {
            return std::optional<SubdeviceConfigFileModel>(record);
        }
    }
    return std::optional<SubdeviceConfigFileModel>();
}

QString SubdeviceConfigFileProxy::getSubdeviceNickName(const SubDeviceModel& subDevice) {
    const QString macKey = subDevice.getMacKey();
    Expected<std::optional<SubdeviceConfigFileModel>> found = findSubdevice(macKey);
    std::optional<SubdeviceConfigFileModel> record;
    if (found) {
        record = std::move(found).value();
    } else {
        reportDeviceListError(path(), found.error());
        // A failed getList leaves the cached records untouched, so the name from the last good
        // parse is still found here.
        record = getConfigDevice(macKey);
    }
    return record ? record->nikeName : getProductName(subDevice.pid);
}

QString SubdeviceConfigFileProxy::getSubdeviceShownName(const SubDeviceModel& subDevice) {
    QString name = getSubdeviceNickName(subDevice);
    // Trimming is for the test alone: "   " gives the product's name, while " Desk " is returned
    // with its spaces.
    return name.trimmed().isEmpty() ? getProductName(subDevice.pid) : name;
}

Expected<void> ReversalConfigFileProxy::saveReversalOf(const QString& identity, bool isReversal,
                                                       bool isLeftRightReversal) {
    // Starts from the record in memory, without reading the file again, so other fields of the
    // model survive the save.
    ReversalConfigModel record = getConfigDevice(identity).value_or(ReversalConfigModel{});
    // A new record has no identity yet, and saveRecord matches by it: without this line the save
    // would miss the device's record.
    record.id = identity;
    record.isReversal = isReversal;
    record.isLeftRightReversal = isLeftRightReversal;
    return saveReversal(record);
}

}  // namespace kelto
