/*
 * Pins down how texts are looked up and how the locale is chosen. The first tests read texts
 * straight from AppLocalizations and check tags made by localeTag(), which also label failures in
 * several loops. The later ones go through the delegate and appLocaleFor(), which turns a stored
 * language key and the system's preferences into a locale. The last installs a lookup in a test
 * context and reads it back through the current thread's context.
 */
#include "core/i18n/AppLocalizations.h"

#include "support/TestContext.h"

#include <gtest/gtest.h>

namespace kelto {
namespace {

// The fields are language, script and country, in that order; an empty one is absent.
const AppLocale kFr{QStringLiteral("fr"), {}, {}};
const AppLocale kPl{QStringLiteral("pl"), {}, {}};
const AppLocale kEn{QStringLiteral("en"), {}, {}};
const AppLocale kZhHans{QStringLiteral("zh"), QStringLiteral("Hans"), {}};

TEST(AppLocalizationsTest, LookupsGiveTheLocalesTextOrTheKeyItself) {
    struct Case {
        AppLocale locale;
        const char* key;
        QString expected;
    };
    // Simplified Chinese has a text for "power", yet the same locale with country CN gets the key
    // back: the whole locale must match, and the lookup does not retry without the country.
    const Case cases[] = {
        {kEn, "ShuttleColorTemplate", QStringLiteral("Shuttle")},
        {kPl, "areaSetting", QStringLiteral("areaSetting")},
        {kZhHans, "power", QStringLiteral("开关")},
        {kFr, "power", QStringLiteral("Mise en route")},
        // Keys are exact: spaces belong to them and case tells them apart.
        {kEn, "Slowly Flash", QStringLiteral("Slowly Flash")},
        {kEn, "Keyboard", QStringLiteral("Normal")},
        {kEn, "keyboard", QStringLiteral("keyboard")},
        {kEn, "syncBtnText2", QStringLiteral("If enable, brightness and\nstrobe sync with rhythm")},
        {kEn, "lightOnAppWhiteText",
         QStringLiteral(" Once enabled, the Light will be on automatically when the Kelto App "
                        "starts up.")},
        {kEn, "version", QStringLiteral("Version ")},
        // A user-given name is no key and passes through in every language.
        {kEn, "Evening by the lake", QStringLiteral("Evening by the lake")},
        {kFr, "Evening by the lake", QStringLiteral("Evening by the lake")},
        {kZhHans, "我的场景", QStringLiteral("我的场景")},
        {kEn, "", QString()},
        // A locale outside the table shows keys rather than failing.
        {AppLocale{QStringLiteral("zh"), QStringLiteral("Hans"), QStringLiteral("CN")}, "power",
         QStringLiteral("power")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " in " + localeTag(c.locale).toStdString());
        // Keys are decoded as UTF-8 because one of them is Chinese.
        EXPECT_EQ(AppLocalizations(c.locale).tr(QString::fromUtf8(c.key)), c.expected);
    }
}

// The game, music and scene pickers name the breathing template alike.
TEST(AppLocalizationsTest, TheBreathingTemplatesReadAlikeInEveryLanguage) {
    // Only equality within a language is checked, so the wording may change if all three texts
    // change together. A missing entry gives back its own key, and since the three keys differ,
    // the comparison then fails.
    for (const AppLocale& locale : {kEn, kFr, kPl, kZhHans}) {
        SCOPED_TRACE(localeTag(locale).toStdString());
        const AppLocalizations texts(locale);
        const QString key = texts.tr(QStringLiteral("BreatheLightKeyTemplate"));
        EXPECT_EQ(key, texts.tr(QStringLiteral("BreatheMusicTemplate")));
        EXPECT_EQ(key, texts.tr(QStringLiteral("BreatheLightSceneTemplate")));
    }
}

// A number follows these texts directly: in French the colon has its space
// on both sides.
// The number follows the colon after a no-break space, as French writes it,
// and never wraps to a line of its own.
TEST(AppLocalizationsTest, FrenchLimitTextsEndInASpaceBeforeTheirNumber) {
    for (const char* key : {"key_max_text", "limitNumTip"}) {
        SCOPED_TRACE(key);
        // Looks at the last three characters only, leaving the wording before them free. A missing
        // entry would return the key, which has no such ending, and fail too.
        EXPECT_TRUE(AppLocalizations(kFr).tr(QString::fromLatin1(key)).endsWith(u" :\u00a0"));
    }
}

TEST(AppLocalizationsTest, LocaleTagsJoinThePresentParts) {
    // The tag puts the country before the script, unlike the struct: zh, Hans, CN becomes
    // zh_CN_Hans. The literal word "null" counts as an absent part, so fr, null, null is plain fr.
    const std::pair<AppLocale, QString> cases[] = {
        {kZhHans, QStringLiteral("zh_Hans")},
        {kEn, QStringLiteral("en")},
        {{QStringLiteral("zh"), QStringLiteral("Hans"), QStringLiteral("CN")},
         QStringLiteral("zh_CN_Hans")},
        {{QStringLiteral("fr"), QStringLiteral("null"), QStringLiteral("null")},
         QStringLiteral("fr")},
        {{QStringLiteral("pt"), {}, QStringLiteral("BR")}, QStringLiteral("pt_BR")},
    };
    for (const auto& [locale, tag] : cases) {
        EXPECT_EQ(localeTag(locale), tag);
    }
}

TEST(AppLocalizationsTest, TheDelegateSupportsExactlyTheThreeChoosableTags) {
    const AppLocalizationsDelegate delegate;
    // Comparing vectors fixes the order as well. French comes first, which makes it the fallback,
    // and the positions 0, 1 and 2 agree with the language keys in the next test.
    EXPECT_EQ(delegate.supportedTags(),
              (std::vector<QString>{QStringLiteral("fr"), QStringLiteral("en"),
                                    QStringLiteral("zh_Hans")}));
    EXPECT_TRUE(delegate.isSupported(kZhHans));
    EXPECT_TRUE(delegate.isSupported(kFr));
    EXPECT_FALSE(
        delegate.isSupported({QStringLiteral("zh"), QStringLiteral("Hans"), QStringLiteral("CN")}));
    EXPECT_FALSE(delegate.isSupported({QStringLiteral("de"), {}, {}}));
    EXPECT_FALSE(delegate.shouldReload());
    EXPECT_EQ(delegate.load(kEn).tr(QStringLiteral("sure")), QStringLiteral("Confirm"));
}

TEST(AppLocalizationsTest, TheLanguageKeyFixesTheLocaleOrFollowsTheSystem) {
    struct Case {
        int languageKey;
        QStringList system;
        QString tag;
    };
    // Keys 0 to 2 name a language outright; each of their rows has a system language that
    // disagrees, to show it is ignored. Other keys, here -1, 3 and -7, follow the system. With
    // de-DE, en-GB, fr the result is en: German is not offered, and the user's order outranks the
    // supported list, where French leads. Entries may use hyphens or the POSIX form with an
    // encoding, such as zh_CN.UTF-8.
    const Case cases[] = {
        {0, {QStringLiteral("en-US")}, QStringLiteral("fr")},
        {1, {QStringLiteral("zh-CN")}, QStringLiteral("en")},
        {2, {QStringLiteral("fr-FR")}, QStringLiteral("zh_Hans")},
        // Following the system: the first preferred language we offer wins.
        {-1,
         {QStringLiteral("de-DE"), QStringLiteral("en-GB"), QStringLiteral("fr")},
         QStringLiteral("en")},
        {3, {QStringLiteral("fr-CA")}, QStringLiteral("fr")},
        {-7, {QStringLiteral("en")}, QStringLiteral("en")},
        // None of French, English or Chinese: French, the first supported.
        {-1,
         {QStringLiteral("de-DE"), QStringLiteral("es"), QStringLiteral("pt_BR.UTF-8")},
         QStringLiteral("fr")},
        {-1, {QStringLiteral("C")}, QStringLiteral("fr")},
        {-1, {}, QStringLiteral("fr")},
        // Every Chinese reads the Simplified texts.
        {-1, {QStringLiteral("zh")}, QStringLiteral("zh_Hans")},
        {-1, {QStringLiteral("zh-TW")}, QStringLiteral("zh_Hans")},
        {-1, {QStringLiteral("zh-Hant-HK")}, QStringLiteral("zh_Hans")},
        {-1, {QStringLiteral("de"), QStringLiteral("zh_CN.UTF-8")}, QStringLiteral("zh_Hans")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            QStringLiteral("%1 on %2").arg(c.languageKey).arg(c.system.join(u',')).toStdString());
        EXPECT_EQ(localeTag(appLocaleFor(c.languageKey, c.system)), c.tag);
    }
    // The values just outside 0 to 2 give no locale.
    EXPECT_FALSE(localeOfLanguageKey(-1).has_value());
    EXPECT_FALSE(localeOfLanguageKey(3).has_value());
}

TEST(AppLocalizationsTest, TheRootsLookupIsPerThread) {
    test::TestContext env;
    EXPECT_EQ(AppLocalizations::of(ThreadContext::current()), nullptr);
    AppLocalizationsDelegate::install(env.context(), kZhHans);
    const AppLocalizations* installed = AppLocalizations::of(ThreadContext::current());
    // ASSERT rather than EXPECT, because the next lines dereference the pointer.
    ASSERT_NE(installed, nullptr);
    EXPECT_EQ(installed->locale(), kZhHans);
    EXPECT_EQ(installed->tr(QStringLiteral("cancel")), QStringLiteral("取消"));
    {
        // A newer context starts without a lookup and must not see the outer one's. The braces end
        // it before the next install.
        test::TestContext other;
        EXPECT_EQ(AppLocalizations::of(ThreadContext::current()), nullptr);
    }
    // Installing again in the same context replaces the Chinese lookup. Reading it through
    // current() also shows that the outer context is current again once the inner one has gone.
    AppLocalizationsDelegate::install(env.context(), kEn);
    EXPECT_EQ(AppLocalizations::of(ThreadContext::current())->tr(QStringLiteral("cancel")),
              QStringLiteral("Cancel"));
}

}  // namespace
}  // namespace kelto
