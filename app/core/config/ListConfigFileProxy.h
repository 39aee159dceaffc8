#pragma once

#include "core/config/BaseConfigFileProxy.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kelto {

struct ConfigIndexResult {
    bool isExist = false;
    int index = -1;
};

// How a record type of a list file is read, written and matched. Specialise
// for each record:
//   static Expected<Record> fromJson(const Json&);  // a bad record fails the list
//   static Json toJson(const Record&);              // keys in the file's order
//   static QString identityText(const Record&);     // the record's first field
//   static constexpr bool kMatchById;               // upserts match by id, else by identityText
template <class Record>
struct ConfigRecordCodec;

template <class Record, class Codec = ConfigRecordCodec<Record>>
ConfigIndexResult findIndexById(const std::vector<Record>& list, const Record& record) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].id == record.id) {
            return {true, static_cast<int>(i)};
        }
    }
    return {};
}

template <class Record, class Codec = ConfigRecordCodec<Record>>
ConfigIndexResult findIndexByKey(const std::vector<Record>& list, const Record& record) {
    const QString key = Codec::identityText(record);
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (Codec::identityText(list[i]) == key) {
            return {true, static_cast<int>(i)};
        }
    }
    return {};
}

// A list file: records under one top-level key, every other key of the file
// kept as read. The getter parses on every call; upsert and delete work on
// the last parsed list and rewrite the whole file.
template <class Record, class Codec = ConfigRecordCodec<Record>>
class ListConfigFileProxy : public BaseConfigFileProxy {
public:
    ListConfigFileProxy(ThreadContext& context, const QString& fileName, ConfigFolder folder,
                        std::string listKey)
        : BaseConfigFileProxy(context, fileName, folder), m_listKey(std::move(listKey)) {}

    const std::string& listKey() const { return m_listKey; }

    // Parses the list; no entry under the key gives an empty list and leaves
    // the cached list alone. A malformed entry fails and changes nothing.
    Expected<std::vector<Record>> getList() {
        const auto it = configMap().find(m_listKey);
        if (it == configMap().end()) {
            return std::vector<Record>{};
        }
        if (!it->is_array()) {
            return Error{QStringLiteral("FormatException: \"%1\" is not a list")
                             .arg(QString::fromStdString(m_listKey))};
        }
        std::vector<Record> parsed;
        parsed.reserve(it->size());
        for (const Json& entry : *it) {
            if (!entry.is_object()) {
                return Error{QStringLiteral("FormatException: an entry of \"%1\" is not an object")
                                 .arg(QString::fromStdString(m_listKey))};
            }
            Expected<Record> record = Codec::fromJson(entry);
            if (!record) {
                return record.error();
            }
            parsed.push_back(std::move(record).value());
        }
        m_configDeviceList = parsed;
        return parsed;
    }

    // The list as the last getter, upsert or delete left it.
    const std::vector<Record>& configDeviceList() const { return m_configDeviceList; }

    std::optional<Record> getConfigDevice(const QString& identity) const {
        const Record* found = findConfigDevice(identity);
        return found != nullptr ? std::optional<Record>(*found) : std::nullopt;
    }
    // The same without a copy, for lookups on every frame; null when absent.
    const Record* findConfigDevice(const QString& identity) const {
        for (const Record& record : m_configDeviceList) {
            if (Codec::identityText(record) == identity) {
                return &record;
            }
        }
        return nullptr;
    }

    ConfigIndexResult findIndex(const Record& record) const {
        if constexpr (Codec::kMatchById) {
            return findIndexById<Record, Codec>(m_configDeviceList, record);
        } else {
            return findIndexByKey<Record, Codec>(m_configDeviceList, record);
        }
    }

    // Replaces the first matching record or appends it.
    Expected<void> saveRecord(const Record& record) {
        if (Expected<void> loaded = loadIfEmpty(); !loaded) {
            return loaded;
        }
        const ConfigIndexResult found = findIndex(record);
        if (found.isExist) {
            m_configDeviceList[static_cast<std::size_t>(found.index)] = record;
        } else {
            m_configDeviceList.push_back(record);
        }
        return writeList();
    }

    // Removes the first matching record; true when one was removed. Nothing
    // is written when none matches.
    Expected<bool> deleteRecord(const Record& record) {
        if (Expected<void> loaded = loadIfEmpty(); !loaded) {
            return loaded.error();
        }
        const ConfigIndexResult found = findIndex(record);
        if (!found.isExist) {
            return false;
        }
        m_configDeviceList.erase(m_configDeviceList.begin() + found.index);
        if (Expected<void> written = writeList(); !written) {
            return written.error();
        }
        return true;
    }

protected:
    void setConfigDeviceList(std::vector<Record> list) { m_configDeviceList = std::move(list); }

private:
    Expected<void> loadIfEmpty() {
        if (!m_configDeviceList.empty()) {
            return {};
        }
        Expected<std::vector<Record>> loaded = getList();
        if (!loaded) {
            return loaded.error();
        }
        m_configDeviceList = std::move(loaded).value();
        return {};
    }

    // The list stays changed in memory when the write fails: the caller
    // tells the user, and the next save writes it all.
    Expected<void> writeList() {
        Json list = Json::array();
        for (const Record& record : m_configDeviceList) {
            list.push_back(Codec::toJson(record));
        }
        configMap()[m_listKey] = std::move(list);
        saveConfig();
        if (lastSaveFailed()) {
            return Error{QStringLiteral("FileSystemException: %1 was not written").arg(path())};
        }
        return {};
    }

    std::string m_listKey;
    std::vector<Record> m_configDeviceList;
};

// An installed list file: its records are built in and only read.
template <class Record, class Codec = ConfigRecordCodec<Record>>
class ReadOnlyListConfigFileProxy : private ListConfigFileProxy<Record, Codec> {
    using List = ListConfigFileProxy<Record, Codec>;

public:
    ReadOnlyListConfigFileProxy(ThreadContext& context, const QString& fileName, std::string key)
        : List(context, fileName, ConfigFolder::Installed, std::move(key)) {}

    using BaseConfigFileProxy::configMap;
    using BaseConfigFileProxy::path;
    using BaseConfigFileProxy::readConfig;
    using List::configDeviceList;
    using List::findConfigDevice;
    using List::getConfigDevice;
    using List::getList;
    using List::listKey;
};

}  // namespace kelto
