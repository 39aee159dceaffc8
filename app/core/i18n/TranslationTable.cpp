/*
 * Builds the translation table from JSON: a manifest maps locale tags to file names, and each
 * named file becomes a sub-table of keys and texts. Loading is all or nothing, since the first
 * unreadable file or non-text value ends load with an Error instead of a partial table. instance
 * turns such an error into a log entry and an empty table, while direct callers of load receive
 * it.
 */
#include "core/i18n/TranslationTable.h"

#include "core/ErrorLogHandler.h"
#include "core/Json.h"

#include <QFile>

#include <map>

namespace kelto {

namespace {

const QString kCompiledTableFolder = QStringLiteral(":/i18n");

Expected<Json> readObjectFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return Error{
            QStringLiteral("cannot read translation file %1: %2").arg(path, file.errorString())};
    }
    Expected<Json> decoded = json::parseObject(file.readAll());
    if (!decoded) {
        // The parser sees only the bytes, so the path is added here to tell which file failed.
        return Error{decoded.error().message + QStringLiteral(" (") + path + u')'};
    }
    return decoded;
}

Expected<std::shared_ptr<const TranslationSubTable>> readSubTable(const QString& path) {
    Expected<Json> object = readObjectFile(path);
    if (!object) {
        return object.error();
    }
    std::vector<std::pair<QString, QString>> entries;
    entries.reserve(object->size());
    for (const auto& [key, text] : object->items()) {
        if (!text.is_string()) {
            return Error{QStringLiteral("translation of \"%1\" in %2 is not a text")
                             .arg(json::toQString(key), path)};
        }
        entries.emplace_back(json::toQString(key),
                             json::toQString(text.get_ref<const std::string&>()));
    }
    return std::make_shared<const TranslationSubTable>(std::move(entries));
}

}  // namespace

TranslationSubTable::TranslationSubTable(std::vector<std::pair<QString, QString>> entries) {
    m_keys.reserve(entries.size());
    m_texts.reserve(static_cast<qsizetype>(entries.size()));
    for (auto& [key, text] : entries) {
        // Has to run before the insert below, which would make every key look known. A repeated
        // key keeps its first position but takes its last text: (a, 1), (b, 2), (a, 3) gives the
        // keys a, b and the text 3 for a.
        if (!m_texts.contains(key)) {
            m_keys.push_back(key);
        }
        m_texts.insert(key, std::move(text));
    }
}

const QString* TranslationSubTable::find(const QString& key) const {
    const auto it = m_texts.constFind(key);
    return it == m_texts.constEnd() ? nullptr : &it.value();
}

const TranslationTable& TranslationTable::instance() {
    // Initialised once even when several threads arrive together; the others wait. A failed load
    // is final too: the empty table stays and no later call tries again.
    static const TranslationTable table = [] {
        Expected<TranslationTable> loaded = load(kCompiledTableFolder);
        if (!loaded) {
            reportError(loaded.error().message);
            return TranslationTable();
        }
        return std::move(loaded).value();
    }();
    return table;
}

Expected<TranslationTable> TranslationTable::load(const QString& folder) {
    Expected<Json> manifest = readObjectFile(folder + QStringLiteral("/locales.json"));
    if (!manifest) {
        return manifest.error();
    }
    TranslationTable table;
    // Tags that name the same file share one sub-table.
    std::map<std::string, std::shared_ptr<const TranslationSubTable>> byFile;
    for (const auto& [tag, file] : manifest->items()) {
        if (!file.is_string()) {
            return Error{QStringLiteral("locales.json: the file of \"%1\" is not a text")
                             .arg(json::toQString(tag))};
        }
        const std::string& fileName = file.get_ref<const std::string&>();
        // Two tags naming x.json read it once: the second finds the entry of the first. Names are
        // compared as written, so a different spelling of the same path is loaded separately.
        auto found = byFile.find(fileName);
        if (found == byFile.end()) {
            auto sub = readSubTable(folder + u'/' + json::toQString(fileName));
            if (!sub) {
                return sub.error();
            }
            found = byFile.emplace(fileName, std::move(sub).value()).first;
        }
        const QString tagText = json::toQString(tag);
        // The hash keeps no order, so the tags are also listed here as the manifest yields them.
        table.m_tags.push_back(tagText);
        table.m_subTables.insert(tagText, found->second);
    }
    return table;
}

// The pointer is borrowed: the table keeps ownership, so it must outlive whoever holds the result,
// as AppLocalizations does.
const TranslationSubTable* TranslationTable::subTable(const QString& tag) const {
    const auto it = m_subTables.constFind(tag);
    return it == m_subTables.constEnd() ? nullptr : it.value().get();
}

}  // namespace kelto
