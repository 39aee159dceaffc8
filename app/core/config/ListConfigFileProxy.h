#pragma once

#include "core/ErrorLogHandler.h"
#include "core/RecordFields.h"
#include "core/RecordLimits.h"
#include "core/config/BaseConfigFileProxy.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cstdint>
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
//   static Expected<Record> fromJson(const Json&);  // a bad record is left out
//   (or fromJson(const Json&, RecordNotes&), noting what it cut)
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

    // Parses the list record by record; no entry under the key gives an
    // empty list and leaves the cached list alone, a value that is no list
    // fails (and a save starts a new list). A record that does not
    // decode, or repeats an earlier record's identity, is left out and logged
    // once with the file, its index and why; what a codec cut from a record,
    // and records past record_limits::kListRecords, are logged the same way.
    // Either way the file as read is kept aside before the store first
    // writes over it.
    Expected<std::vector<Record>> getList() {
        const Json& map = std::as_const(*this).configMap();
        const auto it = map.find(m_listKey);
        if (it == map.end()) {
            return std::vector<Record>{};
        }
        // The pages ask on every build: a map parsed before answers from
        // the records it gave.
        if (m_parsedGeneration == mapGeneration()) {
            return m_configDeviceList;
        }
        if (!it->is_array()) {
            // The caller logs the error.
            keepReadFileAsideBeforeWriting();
            return Error{QStringLiteral("FormatException: %1: \"%2\" is not a list")
                             .arg(path(), listName())};
        }
        const std::size_t total = it->size();
        const std::size_t kept = std::min(total, record_limits::kListRecords);
        std::vector<Record> parsed;
        parsed.reserve(kept);
        QHash<QString, EntryIndex> identities;
        identities.reserve(static_cast<qsizetype>(kept));
        int index = 0;
        for (const Json& entry : *it) {
            if (static_cast<std::size_t>(index) == kept) {
                noteLeftOut(index, QStringLiteral("only the first %1 of %2 records are read")
                                       .arg(kept)
                                       .arg(total));
                break;
            }
            Expected<Record> record = decode(entry, index);
            if (!record) {
                noteLeftOut(index, record.error().message);
            } else if (const QString identity = Codec::identityText(*record);
                       identities.contains(identity)) {
                noteLeftOut(index,
                            QStringLiteral("an earlier record has its identity %1").arg(identity));
            } else {
                identities.insert(identity, {index, static_cast<int>(parsed.size())});
                parsed.push_back(std::move(record).value());
            }
            ++index;
        }
        m_configDeviceList = std::move(parsed);
        m_entryIndexes = std::move(identities);
        m_parsedGeneration = mapGeneration();
        return m_configDeviceList;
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

    // Replaces the first matching record or appends it. A write that fails
    // is an error and leaves the store as it was before the call, as the
    // file is: the page keeps the user's work and says so.
    Expected<void> saveRecord(const Record& record) {
        loadIfEmpty();
        std::vector<Record> changed = m_configDeviceList;
        const ConfigIndexResult found = findIndex(record);
        if (found.isExist) {
            changed[static_cast<std::size_t>(found.index)] = record;
        } else {
            changed.push_back(record);
        }
        return writeList(std::move(changed));
    }

    // Removes the first matching record; true when one was removed. Nothing
    // is written when none matches; a failed write is as for saveRecord.
    Expected<bool> deleteRecord(const Record& record) {
        loadIfEmpty();
        const ConfigIndexResult found = findIndex(record);
        if (!found.isExist) {
            return false;
        }
        std::vector<Record> changed = m_configDeviceList;
        changed.erase(changed.begin() + found.index);
        if (Expected<void> written = writeList(std::move(changed)); !written) {
            return written.error();
        }
        return true;
    }

protected:
    void setConfigDeviceList(std::vector<Record> list) {
        m_configDeviceList = std::move(list);
        m_parsedGeneration = ~std::uint64_t{0};
    }

private:
    // A value that is no list leaves the list empty: the file as it was
    // goes aside at the write.
    void loadIfEmpty() {
        if (!m_configDeviceList.empty()) {
            return;
        }
        if (Expected<std::vector<Record>> loaded = getList(); loaded) {
            m_configDeviceList = std::move(loaded).value();
        }
    }

    Expected<void> writeList(std::vector<Record> changed) {
        const bool isParsedMap = m_parsedGeneration == mapGeneration();
        const Json& map = std::as_const(*this).configMap();
        const auto stored = map.find(m_listKey);
        const bool hasStored = stored != map.end() && stored->is_array();
        if (hasStored && !isParsedMap) {
            indexStoredEntries(*stored);
        }
        Json list = Json::array();
        QHash<QString, EntryIndex> written;
        written.reserve(static_cast<qsizetype>(changed.size()));
        for (const Record& record : changed) {
            Json encoded = Codec::toJson(record);
            const QString identity = Codec::identityText(record);
            if (hasStored) {
                keepUnknownFields(encoded, identity, *stored);
            }
            const int at = static_cast<int>(list.size());
            written.insert(identity, {at, at});
            list.push_back(std::move(encoded));
        }
        const auto it = configMap().find(m_listKey);
        std::optional<Json> before;
        if (it != configMap().end()) {
            before = std::exchange(*it, std::move(list));
        } else {
            configMap()[m_listKey] = std::move(list);
        }
        saveConfig();
        if (lastSaveFailed()) {
            if (before) {
                configMap()[m_listKey] = std::move(*before);
            } else {
                configMap().erase(m_listKey);
            }
            return Error{QStringLiteral("FileSystemException: %1 was not written").arg(path())};
        }
        m_configDeviceList = std::move(changed);
        m_entryIndexes = std::move(written);
        m_parsedGeneration = mapGeneration();
        return {};
    }

    // A field of the stored record that this version does not know (from a
    // newer one, or added by hand) goes back into the record as it was.
    // Known: what the record as it was read encodes to.
    void keepUnknownFields(Json& encoded, const QString& identity, const Json& stored) const {
        const auto index = m_entryIndexes.constFind(identity);
        if (index == m_entryIndexes.cend() ||
            static_cast<std::size_t>(index->stored) >= stored.size()) {
            return;
        }
        const Record* before = index->listed >= 0 && static_cast<std::size_t>(index->listed) <
                                                         m_configDeviceList.size()
                                   ? &m_configDeviceList[static_cast<std::size_t>(index->listed)]
                                   : findConfigDevice(identity);
        if (before == nullptr || Codec::identityText(*before) != identity) {
            return;
        }
        const Json& entry = stored[static_cast<std::size_t>(index->stored)];
        if (!entry.is_object() || entry.size() == 0) {
            return;
        }
        std::optional<Json> known;
        for (auto field = entry.begin(); field != entry.end(); ++field) {
            if (encoded.contains(field.key())) {
                continue;
            }
            if (!known) {
                known = Codec::toJson(*before);
            }
            if (!known->contains(field.key())) {
                encoded[field.key()] = field.value();
            }
        }
    }

    // Where each record of the list stands in the stored entries, when the
    // list was not parsed from them (a store that set its list itself).
    void indexStoredEntries(const Json& stored) {
        m_entryIndexes.clear();
        int index = 0;
        for (const Json& entry : stored) {
            if (entry.is_object()) {
                RecordNotes notes;
                if (Expected<Record> record = decodeQuietly(entry, notes); record) {
                    m_entryIndexes.insert(Codec::identityText(*record), {index, -1});
                }
            }
            ++index;
        }
    }

    QString listName() const { return QString::fromStdString(m_listKey); }

    Expected<Record> decode(const Json& entry, int index) {
        if (!entry.is_object()) {
            return Error{QStringLiteral("FormatException: the record is not an object")};
        }
        RecordNotes notes;
        Expected<Record> record = decodeQuietly(entry, notes);
        for (const QString& note : notes) {
            noteLeftOut(index, note);
        }
        return record;
    }

    static Expected<Record> decodeQuietly(const Json& entry, RecordNotes& notes) {
        if constexpr (requires(const Json& json, RecordNotes& cut) {
                          Codec::fromJson(json, cut);
                      }) {
            return Codec::fromJson(entry, notes);
        } else {
            return Codec::fromJson(entry);
        }
    }

    // The getter runs on every page build: each finding is logged once per
    // read of the file.
    void noteLeftOut(int index, const QString& why) {
        keepReadFileAsideBeforeWriting();
        if (m_loggedRead != readCount()) {
            m_loggedRead = readCount();
            m_logged.clear();
        }
        QString line = QStringLiteral("%1: record %2 of \"%3\": %4")
                           .arg(path())
                           .arg(index)
                           .arg(listName(), why);
        if (!m_logged.contains(line)) {
            reportError(line);
            m_logged.insert(std::move(line));
        }
    }

    std::string m_listKey;
    std::vector<Record> m_configDeviceList;
    QSet<QString> m_logged;
    // Where a record of m_configDeviceList stands among the stored entries
    // and in the list (-1: look it up), by identity.
    struct EntryIndex {
        int stored = 0;
        int listed = -1;
    };
    QHash<QString, EntryIndex> m_entryIndexes;
    std::uint64_t m_loggedRead = 0;
    // The map's generation m_configDeviceList was parsed from; none yet.
    std::uint64_t m_parsedGeneration = ~std::uint64_t{0};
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
