#include "ui/NumberedNames.h"

#include "core/i18n/AppLocalizations.h"
#include "support/TestContext.h"
#include "ui/AppText.h"

#include <gtest/gtest.h>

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
    const AppLocale languages[] = {{QStringLiteral("en"), {}, {}},
                                   {QStringLiteral("fr"), {}, {}},
                                   {QStringLiteral("pl"), {}, {}},
                                   {QStringLiteral("zh"), QStringLiteral("Hans"), {}},
                                   {QStringLiteral("zh"), QStringLiteral("Hant"), {}}};
    for (const AppLocale& language : languages) {
        AppLocalizationsDelegate::install(env.context(), language);
        const std::string tag = localeTag(language).toStdString();
        EXPECT_TRUE(appText(QStringLiteral("numberedName")).contains(QStringLiteral("%2"))) << tag;
        for (const auto& c : cases) {
            SCOPED_TRACE(tag + ": " + c.name);
            EXPECT_EQ(numberedNames(c.names), c.shown);
        }
    }
}

}  // namespace
}  // namespace kelto
