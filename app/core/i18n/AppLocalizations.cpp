/*
 * Picks one of the supported locales from a language preference or the system's language list, and
 * turns a locale into a text lookup. The tag built by localeTag selects a sub-table once, when the
 * lookup is constructed; tr then only searches that sub-table. install puts the finished lookup
 * into a context, where of finds it, so a context without an install gives nullptr.
 */
#include "core/i18n/AppLocalizations.h"

#include <QLocale>

#include <algorithm>
#include <utility>

namespace kelto {

namespace {

bool isPresent(const QString& code) {
    return !code.isEmpty() && code != QLatin1String("null");
}

// The lookup a thread's root holds.
class LocalizationsOfThread {
public:
    // Stays empty until install assigns it, which is why of checks this value as well as the
    // holder.
    std::optional<AppLocalizations> current;
};

// "zh-Hant-TW", "de_DE.UTF-8", "C" -> "zh", "de", "c".
QString languagePart(const QString& preferred) {
    qsizetype end = 0;
    while (end < preferred.size() && preferred.at(end).isLetter()) {
        ++end;
    }
    // Text that starts with a non-letter gives an empty part, which equals no supported language
    // code.
    return preferred.left(end).toLower();
}

}  // namespace

QString localeTag(const AppLocale& locale) {
    QString tag = locale.languageCode;
    if (isPresent(locale.countryCode)) {
        tag += u'_' + locale.countryCode;
    }
    if (isPresent(locale.scriptCode)) {
        tag += u'_' + locale.scriptCode;
    }
    return tag;
}

// m_locale is declared before m_texts, so it is filled when the tag is built from it; the
// parameter has been moved from by then.
AppLocalizations::AppLocalizations(AppLocale locale, const TranslationTable& table)
    : m_locale(std::move(locale)), m_texts(table.subTable(localeTag(m_locale))) {}

QString AppLocalizations::tr(const QString& key) const {
    if (m_texts != nullptr) {
        if (const QString* text = m_texts->find(key)) {
            return *text;
        }
    }
    return key;
}

const std::vector<AppLocale>& AppLocalizations::supportedLocales() {
    // The fields are language, script, country. The order carries meaning twice: languageKey
    // indexes this list, and the first entry is the fallback of resolveSystemLocale.
    static const std::vector<AppLocale> locales{
        {QStringLiteral("fr"), {}, {}},
        {QStringLiteral("en"), {}, {}},
        {QStringLiteral("zh"), QStringLiteral("Hans"), {}},
    };
    return locales;
}

const AppLocalizations* AppLocalizations::of(ThreadContext& context) {
    const auto* held = context.findService<LocalizationsOfThread>();
    return held != nullptr && held->current ? &*held->current : nullptr;
}

AppLocalizationsDelegate::AppLocalizationsDelegate() {
    for (const AppLocale& locale : AppLocalizations::supportedLocales()) {
        m_supportedTags.push_back(localeTag(locale));
    }
}

// Compares whole tags: zh with Hans is supported, but plain zh or zh with CN and Hans is not.
bool AppLocalizationsDelegate::isSupported(const AppLocale& locale) const {
    const QString tag = localeTag(locale);
    return std::find(m_supportedTags.begin(), m_supportedTags.end(), tag) != m_supportedTags.end();
}

AppLocalizations AppLocalizationsDelegate::load(const AppLocale& locale) const {
    return AppLocalizations(locale);
}

void AppLocalizationsDelegate::install(ThreadContext& context, const AppLocale& locale) {
    context.service<LocalizationsOfThread>().current = AppLocalizationsDelegate().load(locale);
}

std::optional<AppLocale> localeOfLanguageKey(int languageKey) {
    const auto& locales = AppLocalizations::supportedLocales();
    if (languageKey < 0 || languageKey >= static_cast<int>(locales.size())) {
        return std::nullopt;
    }
    return locales[static_cast<std::size_t>(languageKey)];
}

AppLocale resolveSystemLocale(const QStringList& preferredLanguages) {
    const auto& locales = AppLocalizations::supportedLocales();
    // The user's order decides, not the list's: de-DE, en-US, fr-FR skips de and returns en,
    // although fr stands first in the supported locales.
    for (const QString& preferred : preferredLanguages) {
        const QString language = languagePart(preferred);
        for (const AppLocale& locale : locales) {
            // Chinese of any script or region reads the Simplified texts.
            if (locale.languageCode == language) {
                return locale;
            }
        }
    }
    return locales.front();
}

AppLocale appLocaleFor(int languageKey, const QStringList& preferredLanguages) {
    if (std::optional<AppLocale> fixed = localeOfLanguageKey(languageKey)) {
        return *fixed;
    }
    return resolveSystemLocale(preferredLanguages);
}

QStringList systemPreferredLanguages() {
    return QLocale::system().uiLanguages();
}

}  // namespace kelto
