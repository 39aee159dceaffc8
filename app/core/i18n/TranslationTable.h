#pragma once

#include "runtime/Expected.h"

#include <QHash>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

namespace kelto {

// The texts of one locale: key -> text, with the keys in table order.
class TranslationSubTable {
public:
    TranslationSubTable() = default;
    explicit TranslationSubTable(std::vector<std::pair<QString, QString>> entries);

    // nullptr when the sub-table has no text for the key.
    const QString* find(const QString& key) const;
    bool contains(const QString& key) const { return m_texts.contains(key); }
    const std::vector<QString>& keys() const { return m_keys; }
    std::size_t size() const { return m_keys.size(); }

private:
    QHash<QString, QString> m_texts;
    std::vector<QString> m_keys;
};

// Locale tag -> sub-table, constant for the run. Several tags may share one
// sub-table (the languages we offer no texts for share an empty one).
class TranslationTable {
public:
    // The table compiled into the library, loaded on first use and shared
    // read-only by every thread. A table that cannot be loaded is logged and
    // stands empty, so every lookup shows its key.
    static const TranslationTable& instance();

    // Reads locales.json (tag -> file name, in table order) and the files it
    // names from folder, e.g. ":/i18n".
    static Expected<TranslationTable> load(const QString& folder);

    // nullptr for a tag the table does not hold.
    const TranslationSubTable* subTable(const QString& tag) const;
    // The tags in table order.
    const std::vector<QString>& tags() const { return m_tags; }

private:
    std::vector<QString> m_tags;
    QHash<QString, std::shared_ptr<const TranslationSubTable>> m_subTables;
};

}  // namespace kelto
