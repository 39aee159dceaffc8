#pragma once

#include "core/RecordFields.h"
#include "core/TreeLampSelectionReader.h"
#include "core/config/ListConfigFileProxy.h"
#include "model/DeviceConfigModels.h"

#include <optional>
#include <string>
#include <vector>

namespace kelto {

class SubDeviceModel;

// Every key may be missing (it takes its default); a present value of another
// JSON type fails the whole list. Records match by their first field.
template <>
struct ConfigRecordCodec<SubdeviceConfigFileModel> {
    static constexpr bool kMatchById = false;
    // notes gets what was cut from the record (core/RecordLimits.h).
    static Expected<SubdeviceConfigFileModel> fromJson(const Json& object, RecordNotes& notes);
    static Expected<SubdeviceConfigFileModel> fromJson(const Json& object) {
        RecordNotes notes;
        return fromJson(object, notes);
    }
    static Json toJson(const SubdeviceConfigFileModel& record);
    static QString identityText(const SubdeviceConfigFileModel& record) {
        return record.subdeviceId;
    }
};

template <>
struct ConfigRecordCodec<TreeLampConfigModel> {
    static constexpr bool kMatchById = false;
    static Expected<TreeLampConfigModel> fromJson(const Json& object);
    static Json toJson(const TreeLampConfigModel& record);
    static QString identityText(const TreeLampConfigModel& record) { return record.id; }
};

template <>
struct ConfigRecordCodec<ReversalConfigModel> {
    static constexpr bool kMatchById = false;
    static Expected<ReversalConfigModel> fromJson(const Json& object);
    static Json toJson(const ReversalConfigModel& record);
    static QString identityText(const ReversalConfigModel& record) { return record.id; }
};

template <>
struct ConfigRecordCodec<Win11DlConfigModel> {
    static constexpr bool kMatchById = false;
    static Expected<Win11DlConfigModel> fromJson(const Json& object);
    static Json toJson(const Win11DlConfigModel& record);
    static QString identityText(const Win11DlConfigModel& record) { return record.id; }
};

// Logs a list of a per-device file that failed to parse.
void reportDeviceListError(const QString& path, const Error& error);

// A per-device list file in the user folder. The device worker looks at some
// of them on every tick, so refreshIfChanged costs one stat of the file unless
// the file changed.
template <class Record>
class DeviceListConfigFileProxy : public ListConfigFileProxy<Record> {
public:
    DeviceListConfigFileProxy(ThreadContext& context, const QString& fileName, std::string listKey)
        : ListConfigFileProxy<Record>(context, fileName, ConfigFolder::User, std::move(listKey)) {}

    // Re-reads the file and parses its list again only when the file changed
    // since this store last read or wrote it, or the list was never parsed.
    // A file or list that fails to decode is logged and the previous records
    // kept. True when the list was parsed.
    bool refreshIfChanged() {
        const bool reread = this->readConfigIfChanged();
        if (!reread && m_listParsed) {
            return false;
        }
        reloadList();
        return true;
    }

    // Reads the file and parses its list again whatever the change check says.
    void reload() {
        this->readConfig();
        reloadList();
    }

protected:
    // The records := the list as the map stands (none when the key is
    // missing); a list that fails is logged and the previous records kept.
    void reloadList() {
        m_listParsed = true;
        Expected<std::vector<Record>> parsed = this->getList();
        if (!parsed) {
            // A file that fails to decode leaves the map, and so this error, as
            // it was: log each failure once.
            if (parsed.error().message != m_lastListError) {
                m_lastListError = parsed.error().message;
                reportDeviceListError(this->path(), parsed.error());
            }
            return;
        }
        m_lastListError.clear();
        this->setConfigDeviceList(std::move(parsed).value());
    }

private:
    bool m_listParsed = false;
    QString m_lastListError;
};

// subdeviceConfig.json: names and lamp switches of wireless sub-devices.
class SubdeviceConfigFileProxy : public DeviceListConfigFileProxy<SubdeviceConfigFileModel> {
public:
    static constexpr const char* kListKey = "subdevice";
    explicit SubdeviceConfigFileProxy(ThreadContext& context)
        : DeviceListConfigFileProxy(context, QStringLiteral("subdeviceConfig.json"), kListKey) {}

    Expected<std::vector<SubdeviceConfigFileModel>> getSubdeviceList() { return getList(); }
    // Upsert by subdeviceId; every record's "colorRgbList" is written as [].
    Expected<void> saveSubdevice(const SubdeviceConfigFileModel& record) {
        return saveRecord(record);
    }
    // Parses the list again: the first record of the MAC key, or none.
    Expected<std::optional<SubdeviceConfigFileModel>> findSubdevice(const QString& macKey);
    // The stored name of the sub-device, even an empty one; without a record
    // the name of its product type. A list that fails to parse is logged and
    // the last parsed records answer.
    QString getSubdeviceNickName(const SubDeviceModel& subDevice);
    // The name to show: the stored one, or its product type's name where
    // that is empty (the record keeps what was typed).
    QString getSubdeviceShownName(const SubDeviceModel& subDevice);
};

// TreeLampUserConfig.json: the shape picture of each tree lamp. The
// catalogue's LED count of a lamp asks it on every sub-device frame.
class TreeLampUserConfigFileProxy : public DeviceListConfigFileProxy<TreeLampConfigModel>,
                                    public TreeLampSelectionReader {
public:
    static constexpr const char* kListKey = "TreeLamp";
    explicit TreeLampUserConfigFileProxy(ThreadContext& context)
        : DeviceListConfigFileProxy(context, QStringLiteral("TreeLampUserConfig.json"), kListKey) {
        reloadList();
    }

    Expected<std::vector<TreeLampConfigModel>> getTreeLampList() { return getList(); }
    Expected<void> saveTreeLamp(const TreeLampConfigModel& record) { return saveRecord(record); }

    // Looks at the file first (refreshIfChanged), then answers from memory.
    std::optional<int> selectedPictureIndex(const QString& macKey) override {
        refreshIfChanged();
        const std::optional<TreeLampConfigModel> record = getConfigDevice(macKey);
        return record ? std::optional<int>(record->index) : std::nullopt;
    }
};

// The two reversal files share their record and operations.
class ReversalConfigFileProxy : public DeviceListConfigFileProxy<ReversalConfigModel> {
public:
    ReversalConfigFileProxy(ThreadContext& context, const QString& fileName, std::string listKey)
        : DeviceListConfigFileProxy(context, fileName, std::move(listKey)) {
        reloadList();
    }

    Expected<std::vector<ReversalConfigModel>> getReversalList() { return getList(); }
    Expected<void> saveReversal(const ReversalConfigModel& record) { return saveRecord(record); }
    // The record of the identity (or a new one) with both flags set, saved.
    Expected<void> saveReversalOf(const QString& identity, bool isReversal,
                                  bool isLeftRightReversal);
};

// nolvaVantuUserConfig.json: the bar lights.
class NolvaVantuUserConfigFileProxy : public ReversalConfigFileProxy {
public:
    static constexpr const char* kListKey = "NolvaVantu";
    explicit NolvaVantuUserConfigFileProxy(ThreadContext& context)
        : ReversalConfigFileProxy(context, QStringLiteral("nolvaVantuUserConfig.json"), kListKey) {}
};

// plimLampUserConfig.json: the Plim lamp.
class PlimLampUserConfigFileProxy : public ReversalConfigFileProxy {
public:
    static constexpr const char* kListKey = "PlimLamp";
    explicit PlimLampUserConfigFileProxy(ThreadContext& context)
        : ReversalConfigFileProxy(context, QStringLiteral("plimLampUserConfig.json"), kListKey) {}
};

// win11DlUserConfig.json: products handed to Windows Dynamic Lighting.
class Win11DlUserConfigFileProxy : public DeviceListConfigFileProxy<Win11DlConfigModel> {
public:
    static constexpr const char* kListKey = "Win11DL";
    explicit Win11DlUserConfigFileProxy(ThreadContext& context)
        : DeviceListConfigFileProxy(context, QStringLiteral("win11DlUserConfig.json"), kListKey) {
        reloadList();
    }

    Expected<std::vector<Win11DlConfigModel>> getWin11DlList() { return getList(); }
    Expected<void> saveWin11Dl(const Win11DlConfigModel& record) { return saveRecord(record); }
};

}  // namespace kelto
