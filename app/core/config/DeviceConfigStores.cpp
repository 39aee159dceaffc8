#include "core/config/DeviceConfigStores.h"

#include "core/ErrorLogHandler.h"
#include "core/ProductCatalogue.h"
#include "model/SubDeviceModel.h"

#include <limits>
#include <string_view>

namespace kelto {

namespace {

// A present key of another JSON type fails the record; a missing one keeps the default.
Error wrongType(std::string_view record, std::string_view key, std::string_view expected) {
    return Error{
        QStringLiteral("FormatException: \"%1\" of a %2 record is not %3")
            .arg(QLatin1StringView(key.data(), static_cast<qsizetype>(key.size())),
                 QLatin1StringView(record.data(), static_cast<qsizetype>(record.size())),
                 QLatin1StringView(expected.data(), static_cast<qsizetype>(expected.size())))};
}

class FieldReader {
public:
    FieldReader(const Json& object, std::string_view record) : m_object(object), m_record(record) {}

    void text(std::string_view key, QString& target) {
        if (present(key)) {
            set(json::stringValue(m_object, key), target, key, "a text");
        }
    }
    void flag(std::string_view key, bool& target) {
        if (present(key)) {
            set(json::boolValue(m_object, key), target, key, "a boolean");
        }
    }
    void integer(std::string_view key, int& target) {
        if (!present(key)) {
            return;
        }
        const std::optional<std::int64_t> value = json::intValue(m_object, key);
        if (value && *value >= std::numeric_limits<int>::min() &&
            *value <= std::numeric_limits<int>::max()) {
            target = static_cast<int>(*value);
        } else if (!m_error) {
            m_error = wrongType(m_record, key, "an integer");
        }
    }

    template <class Record>
    Expected<Record> result(Record record) const {
        if (m_error) {
            return *m_error;
        }
        return record;
    }

private:
    bool present(std::string_view key) const {
        return !m_error && m_object.find(key) != m_object.end();
    }
    template <class T>
    void set(const std::optional<T>& value, T& target, std::string_view key,
             std::string_view expected) {
        if (value) {
            target = *value;
        } else {
            m_error = wrongType(m_record, key, expected);
        }
    }

    const Json& m_object;
    std::string_view m_record;
    std::optional<Error> m_error;
};

Json text(const QString& value) {
    return json::key(value);
}

}  // namespace

void reportDeviceListError(const QString& path, const Error& error) {
    reportError(error.message + QStringLiteral(" (") + path + u')');
}

Expected<SubdeviceConfigFileModel> ConfigRecordCodec<SubdeviceConfigFileModel>::fromJson(
    const Json& object) {
    SubdeviceConfigFileModel record;
    FieldReader read(object, "subdevice");
    read.text("subdeviceId", record.subdeviceId);
    read.text("nikeName", record.nikeName);
    // "colorRgbList" is not read: the record's list stays empty.
    read.flag("isSpotSwitch", record.isSpotSwitch);
    read.flag("isAmbientSwitch", record.isAmbientSwitch);
    return read.result(std::move(record));
}

Json ConfigRecordCodec<SubdeviceConfigFileModel>::toJson(const SubdeviceConfigFileModel& record) {
    return Json{{"subdeviceId", text(record.subdeviceId)},
                {"nikeName", text(record.nikeName)},
                {"colorRgbList", Json::array()},
                {"isSpotSwitch", record.isSpotSwitch},
                {"isAmbientSwitch", record.isAmbientSwitch}};
}

Expected<TreeLampConfigModel> ConfigRecordCodec<TreeLampConfigModel>::fromJson(const Json& object) {
    TreeLampConfigModel record;
    FieldReader read(object, "TreeLamp");
    read.text("id", record.id);
    read.integer("index", record.index);
    return read.result(std::move(record));
}

Json ConfigRecordCodec<TreeLampConfigModel>::toJson(const TreeLampConfigModel& record) {
    return Json{{"id", text(record.id)}, {"index", record.index}};
}

Expected<ReversalConfigModel> ConfigRecordCodec<ReversalConfigModel>::fromJson(const Json& object) {
    ReversalConfigModel record;
    FieldReader read(object, "reversal");
    read.text("id", record.id);
    read.flag("isReversal", record.isReversal);
    read.flag("isLeftRightReversal", record.isLeftRightReversal);
    return read.result(std::move(record));
}

Json ConfigRecordCodec<ReversalConfigModel>::toJson(const ReversalConfigModel& record) {
    return Json{{"id", text(record.id)},
                {"isReversal", record.isReversal},
                {"isLeftRightReversal", record.isLeftRightReversal}};
}

Expected<Win11DlConfigModel> ConfigRecordCodec<Win11DlConfigModel>::fromJson(const Json& object) {
    Win11DlConfigModel record;
    FieldReader read(object, "Win11DL");
    read.text("id", record.id);
    read.flag("isWin11DL", record.isWin11DL);
    return read.result(std::move(record));
}

Json ConfigRecordCodec<Win11DlConfigModel>::toJson(const Win11DlConfigModel& record) {
    return Json{{"id", text(record.id)}, {"isWin11DL", record.isWin11DL}};
}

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
        record = getConfigDevice(macKey);
    }
    return record ? record->nikeName : getProductName(subDevice.pid);
}

Expected<void> ReversalConfigFileProxy::saveReversalOf(const QString& identity, bool isReversal,
                                                       bool isLeftRightReversal) {
    ReversalConfigModel record = getConfigDevice(identity).value_or(ReversalConfigModel{});
    record.id = identity;
    record.isReversal = isReversal;
    record.isLeftRightReversal = isLeftRightReversal;
    return saveReversal(record);
}

}  // namespace kelto
