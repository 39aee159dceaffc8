#pragma once

#include "core/i18n/TranslationTable.h"
#include "runtime/ThreadContext.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace kelto {

// A locale as the translation lookup sees it. An empty code is an absent one.
struct AppLocale {
    QString languageCode;
    QString scriptCode;
    QString countryCode;

    bool operator==(const AppLocale&) const = default;
};

// language, then "_" country, then "_" script, each only when present and not
// "null": zh + Hans gives "zh_Hans", zh + CN + Hans gives "zh_CN_Hans".
QString localeTag(const AppLocale& locale);

// The texts of one locale. A key the locale's sub-table lacks is shown as the
// key itself, so stored names that are no keys (user-given names) pass through.
class AppLocalizations {
public:
    // table must outlive the lookup (the compiled-in one lives for the run).
    explicit AppLocalizations(AppLocale locale,
                              const TranslationTable& table = TranslationTable::instance());

    const AppLocale& locale() const { return m_locale; }
    QString tr(const QString& key) const;

    // The locales the user can choose, in the order of the languageKey
    // preference: 0 fr, 1 en, 2 zh_Hans.
    static const std::vector<AppLocale>& supportedLocales();

    // The lookup the application's root holds on this thread; nullptr before
    // the root has loaded one.
    static const AppLocalizations* of(ThreadContext& context);

private:
    AppLocale m_locale;
    const TranslationSubTable* m_texts;  // nullptr: no sub-table for the tag
};

// Hands the root's lookups out: the root answers isSupported, loads the lookup
// of the locale it resolved and installs it for its thread with install().
class AppLocalizationsDelegate {
public:
    AppLocalizationsDelegate();

    const std::vector<QString>& supportedTags() const { return m_supportedTags; }
    bool isSupported(const AppLocale& locale) const;
    AppLocalizations load(const AppLocale& locale) const;
    bool shouldReload() const { return false; }

    // load(locale), made the lookup of AppLocalizations::of for the thread.
    static void install(ThreadContext& context, const AppLocale& locale);

private:
    std::vector<QString> m_supportedTags;
};

// The fixed locale chosen by the languageKey preference: 0..2 pick that entry
// of supportedLocales; any other value gives none (follow the system).
std::optional<AppLocale> localeOfLanguageKey(int languageKey);

// The supported locale that best matches the system's preferred languages
// ("fr-FR", "zh_TW", "en", ...), first match first: any French, English or
// Chinese language picks fr, en or zh_Hans. When none matches, fr (the first
// supported locale).
AppLocale resolveSystemLocale(const QStringList& preferredLanguages);

// The locale the application shows for a languageKey.
AppLocale appLocaleFor(int languageKey, const QStringList& preferredLanguages);

// The system's preferred UI languages, most preferred first.
QStringList systemPreferredLanguages();

}  // namespace kelto
