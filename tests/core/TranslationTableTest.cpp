/*
 * Checks the built-in translation table reached through instance(), and the loading of a table
 * from a folder of JSON files. English is the yardstick: the helpers cut the expected key lists of
 * other locales out of the English keys, so comparing whole lists checks the order of the keys as
 * well as their presence. The later tests then compare the texts themselves, looking up the same
 * key in English and in the locale.
 */
#include "core/i18n/TranslationTable.h"

#include "support/TestContext.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>

namespace kelto {
namespace {

// The English keys, minus the given ones, in English order.
std::vector<QString> englishKeysWithout(const std::vector<QString>& left) {
    std::vector<QString> keys = TranslationTable::instance().subTable(QStringLiteral("en"))->keys();
    // Works on a copy of the key list, and erase_if keeps the order of what remains, so the result
    // can be compared directly with a locale's keys().
    std::erase_if(keys, [&](const QString& key) {
        return std::find(left.begin(), left.end(), key) != left.end();
    });
    return keys;
}

// The English keys from first to last, both included.
std::vector<QString> englishRange(const char* first, const char* last) {
    const auto& keys = TranslationTable::instance().subTable(QStringLiteral("en"))->keys();
    const auto from = std::find(keys.begin(), keys.end(), QString::fromLatin1(first));
    const auto to = std::find(keys.begin(), keys.end(), QString::fromLatin1(last));
    // A reversed pair has to be caught here as well as a missing key, since from and to + 1 would
    // not form a valid range. The failure is not fatal: the caller goes on with an empty list.
    if (from == keys.end() || to == keys.end() || to < from) {
        ADD_FAILURE() << "no range " << first << ".." << last;
        return {};
    }
    // to points at the last key itself, hence the + 1 to include it.
    return std::vector<QString>(from, to + 1);
}

std::vector<QString> concat(std::vector<QString> a, const std::vector<QString>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(TranslationTableTest, TheCompiledTableHoldsTheNineTagsInOrder) {
    const TranslationTable& table = TranslationTable::instance();
    EXPECT_EQ(table.tags(), (std::vector<QString>{"zh_Hans", "en", "es", "fr", "pl", "pt", "de",
                                                  "ru", "zh_Hant"}));
    // es, pt, de and ru have no texts of their own: the pointer comparisons show that they share
    // one empty sub-table, while an unknown tag such as "it" gives null.
    const TranslationSubTable* shared = table.subTable(QStringLiteral("es"));
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->size(), 0u);
    for (const char* tag : {"pt", "de", "ru"}) {
        EXPECT_EQ(table.subTable(QString::fromLatin1(tag)), shared) << tag;
    }
    EXPECT_EQ(table.subTable(QStringLiteral("it")), nullptr);
}

TEST(TranslationTableTest, EachLocaleHoldsItsKeysInEnglishOrder) {
    const TranslationTable& table = TranslationTable::instance();
    const TranslationSubTable* en = table.subTable(QStringLiteral("en"));
    ASSERT_NE(en, nullptr);
    EXPECT_EQ(en->size(), 321u);

    // Both pl and zh_Hant lack this range of keys, each together with a second range of its own.
    const auto scenesToBirthday = englishRange("sunrise", "birthday");
    const struct {
        const char* tag;
        std::vector<QString> keys;
    } expected[] = {
        {"zh_Hans", en->keys()},
        {"fr", en->keys()},
        {"pl", englishKeysWithout(concat(englishRange("areaSetting", "game_model_error_reset"),
                                         scenesToBirthday))},
        {"zh_Hant", englishKeysWithout(
                        concat(englishRange("switch_on", "color_no_select"), scenesToBirthday))},
    };
    // Matched to expected by position, so both lists need the same order. The literal counts catch
    // a key that vanishes from English and a locale alike, which the derived lists would not show.
    // pl lacks 321 - 263 = 58 keys, zh_Hant 321 - 284 = 37.
    const std::pair<const char*, std::size_t> sizes[] = {
        {"zh_Hans", 321}, {"fr", 321}, {"pl", 263}, {"zh_Hant", 284}};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].tag);
        const TranslationSubTable* sub = table.subTable(QString::fromLatin1(expected[i].tag));
        ASSERT_NE(sub, nullptr);
        EXPECT_EQ(sub->keys(), expected[i].keys);
        EXPECT_EQ(sub->size(), sizes[i].second);
    }
}

TEST(TranslationTableTest, TranslationsKeepTheShapeOfTheEnglishText) {
    const TranslationTable& table = TranslationTable::instance();
    const TranslationSubTable& en = *table.subTable(QStringLiteral("en"));
    for (const QString& key : en.keys()) {
        EXPECT_FALSE(en.find(key)->isEmpty()) << key.toStdString();
    }
    for (const char* tag : {"zh_Hans", "fr", "pl", "zh_Hant"}) {
        const TranslationSubTable& sub = *table.subTable(QString::fromLatin1(tag));
        for (const QString& key : sub.keys()) {
            SCOPED_TRACE(std::string(tag) + " " + key.toStdString());
            // Relies on each locale key being an English key too, because the result of find is
            // dereferenced unchecked.
            const QString& english = *en.find(key);
            const QString& text = *sub.find(key);
            EXPECT_FALSE(text.isEmpty());
            // The two-part settings texts are joined with the blank the second
            // part begins with; multi-line labels keep their lines.
            EXPECT_EQ(text.startsWith(u' '), english.startsWith(u' '));
            EXPECT_EQ(text.endsWith(u' '), english.endsWith(u' '));
            EXPECT_EQ(text.count(u'\n'), english.count(u'\n'));
        }
    }
}

TEST(TranslationTableTest, LanguageNamesPairTheLocalAndTheOwnName) {
    const TranslationTable& table = TranslationTable::instance();
    const QStringList languageKeys{"en", "zh_Hans", "zh_Hant", "es", "fr", "pl", "pt", "de", "ru"};
    for (const char* tag : {"en", "zh_Hans", "fr", "pl", "zh_Hant"}) {
        const TranslationSubTable& sub = *table.subTable(QString::fromLatin1(tag));
        // French joins the two names with one blank, the others with two.
        const bool french = QString::fromLatin1(tag) == QLatin1String("fr");
        for (const QString& key : languageKeys) {
            SCOPED_TRACE(std::string(tag) + " " + key.toStdString());
            const QString& text = *sub.find(key);
            // Greater than 0 rejects both a missing bracket (-1) and a text with no name before it
            // (0).
            EXPECT_GT(text.indexOf(QStringLiteral(" (")), 0);
            EXPECT_EQ(text.contains(QStringLiteral("  (")), !french);
            EXPECT_TRUE(text.endsWith(u')'));
        }
    }
}

TEST(TranslationTableTest, ABrokenTableFolderIsAnError) {
    test::TestContext env;
    EXPECT_FALSE(TranslationTable::load(env.root() + QStringLiteral("/nowhere")));
    test::writeFile(env.root() + QStringLiteral("/t/locales.json"), R"({"en":"en.json"})");
    // A number where a text belongs makes the whole load fail. Rewriting the same file with a
    // string then succeeds, so the value was the sole reason.
    test::writeFile(env.root() + QStringLiteral("/t/en.json"), R"({"power":1})");
    EXPECT_FALSE(TranslationTable::load(env.root() + QStringLiteral("/t")));
    test::writeFile(env.root() + QStringLiteral("/t/en.json"), R"({"power":"Power"})");
    const Expected<TranslationTable> loaded =
        TranslationTable::load(env.root() + QStringLiteral("/t"));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*loaded->subTable(QStringLiteral("en"))->find(QStringLiteral("power")),
              QStringLiteral("Power"));
}

}  // namespace
}  // namespace kelto
