/*
 * Checks the labels that numberedNames gives to a list of names in which some are equal. It takes
 * the service that remembers numbers, the names and one key for each name, and returns the labels
 * in the order of the names. The first test puts in a new service for every case, while the second
 * keeps one service, so each of its steps builds on those before it.
 */
#include "ui/NumberedNames.h"

#include "core/i18n/AppLocalizations.h"
#include "support/TestContext.h"
#include "ui/AppText.h"

#include <gtest/gtest.h>

#include <memory>

namespace kelto {
namespace {

TEST(NumberedNamesTest, TheSecondAndLaterOfANameCarryTheirNumber) {
    test::TestContext env;
    const struct {
        const char* name;
        QStringList names;
        QStringList shown;
    } cases[] = {
        {"none", {}, {}},
        {"all different", {"USB-BLE", "Bar"}, {"USB-BLE", "Bar"}},
        {"three of one, apart",
         {"USB-BLE", "Bar", "USB-BLE", "USB-BLE"},
         {"USB-BLE", "Bar", "USB-BLE (2)", "USB-BLE (3)"}},
        {"two pairs, one ending in a digit",
         {"Kelto 3", "Bar", "Bar", "Kelto 3"},
         {"Kelto 3", "Bar", "Bar (2)", "Kelto 3 (2)"}},
        // A name that already reads like a number keeps it; the copy skips it.
        {"a name taken", {"Lamp", "Lamp", "Lamp (2)"}, {"Lamp", "Lamp (3)", "Lamp (2)"}},
    };
    // One table of expected labels serves all five, so the number has to look the same in each
    // language.
    const AppLocale languages[] = {{QStringLiteral("en"), {}, {}},
                                   {QStringLiteral("fr"), {}, {}},
                                   {QStringLiteral("pl"), {}, {}},
                                   {QStringLiteral("zh"), QStringLiteral("Hans"), {}},
                                   {QStringLiteral("zh"), QStringLiteral("Hant"), {}}};
    for (const AppLocale& language : languages) {
        AppLocalizationsDelegate::install(env.context(), language);
        const std::string tag = localeTag(language).toStdString();
        // A text without the %2 place would have nowhere to put the number, and two equal names
        // would read alike.
        EXPECT_TRUE(appText(QStringLiteral("numberedName")).contains(QStringLiteral("%2"))) << tag;
        for (const auto& c : cases) {
            SCOPED_TRACE(tag + ": " + c.name);
            // With the old service, "Bar" of the second case would still hold the plain label, and
            // "Bar" of the third would become "Bar (2)".
            env.context().setService(std::make_unique<NameNumbers>());  // a new run
            QStringList keys;
            for (qsizetype i = 0; i < c.names.size(); ++i) {
                // The position makes the keys differ where the names are equal, as "three of one,
                // apart-0" and "three of one, apart-2".
                keys.push_back(QStringLiteral("%1-%2").arg(QLatin1String(c.name)).arg(i));
            }
            EXPECT_EQ(numberedNames(env.context().service<NameNumbers>(), c.names, keys), c.shown);
        }
    }
}

// Two dongles of one model plugged again one after the other: each keeps the
// label it had, whatever the list's order, also while it is the only one.
TEST(NumberedNamesTest, AnEntryKeepsItsNumberForTheRun) {
    test::TestContext env;
    AppLocalizationsDelegate::install(env.context(), AppLocale{QStringLiteral("en"), {}, {}});
    const QString ble = QStringLiteral("USB-BLE");
    const QString a = QStringLiteral("10-ttyA-USB-BLE");
    const QString b = QStringLiteral("10-ttyB-USB-BLE");
    const QString c = QStringLiteral("10-ttyC-USB-BLE");
    // The rows run in order. By the last one A, B and C hold the first three labels; A can use its
    // own only once, and those of B and C stay taken while they are away, so the second A gets 4.
    const struct {
        const char* step;
        QStringList keys;
        QStringList shown;
    } steps[] = {
        {"both", {a, b}, {"USB-BLE", "USB-BLE (2)"}},
        {"B away", {a}, {"USB-BLE"}},
        {"B back", {a, b}, {"USB-BLE", "USB-BLE (2)"}},
        {"A away", {b}, {"USB-BLE (2)"}},
        {"A back, listed last", {b, a}, {"USB-BLE (2)", "USB-BLE"}},
        {"a third", {c, b, a}, {"USB-BLE (3)", "USB-BLE (2)", "USB-BLE"}},
        {"one listed twice", {a, a}, {"USB-BLE", "USB-BLE (4)"}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.step);
        // Repeats the one name as often as there are keys, since both lists must have the same
        // length.
        EXPECT_EQ(numberedNames(env.context().service<NameNumbers>(),
                                QStringList(step.keys.size(), ble), step.keys),
                  step.shown);
    }
}

}  // namespace
}  // namespace kelto
