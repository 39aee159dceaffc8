/*
 * Loads the qtbase translation that fits a locale and installs it in the application, holding one
 * translator at a time. show() drops the old translator, walks the names from fileNamesFor() best
 * first and keeps the first that loads. showLanguage() serves a change of language: it installs
 * Kelto's own texts, then has the context's ToolkitTranslation service follow with Qt's.
 */
#include "ui/ToolkitTranslation.h"

#include "core/ErrorLogHandler.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <utility>

namespace kelto {

ToolkitTranslation::ToolkitTranslation(ThreadContext& context)
    : ToolkitTranslation(context, QLibraryInfo::path(QLibraryInfo::TranslationsPath)) {}

ToolkitTranslation::ToolkitTranslation(ThreadContext&, QString folder)
    : m_folder(std::move(folder)) {}

ToolkitTranslation::~ToolkitTranslation() {
    if (m_translator) {
        QCoreApplication::removeTranslator(m_translator.get());
    }
}

QStringList ToolkitTranslation::fileNamesFor(const AppLocale& locale) {
    const QString base = QStringLiteral("qtbase_");
    const QString& language = locale.languageCode;
    // An empty language code counts as English: no names, so show() installs nothing and logs
    // nothing.
    if (language.isEmpty() || language == QStringLiteral("en")) {
        return {};
    }
    QStringList names;
    if (language == QStringLiteral("zh")) {
        // Qt names its Chinese by region: simplified for China, traditional
        // for Taiwan.
        const bool traditional = locale.scriptCode == QStringLiteral("Hant") ||
                                 locale.countryCode == QStringLiteral("TW") ||
                                 locale.countryCode == QStringLiteral("HK");
        names.append(base + (traditional ? QStringLiteral("zh_TW") : QStringLiteral("zh_CN")));
        return names;
    }
    // Austrian German (de, AT) gives qtbase_de_AT, then qtbase_de; without a country there is just
    // qtbase_de.
    if (!locale.countryCode.isEmpty()) {
        names.append(base + language + u'_' + locale.countryCode);
    }
    names.append(base + language);
    return names;
}

bool ToolkitTranslation::show(const AppLocale& locale) {
    // Taken out before the search, so a switch to English does not leave the former language
    // installed.
    if (m_translator) {
        QCoreApplication::removeTranslator(m_translator.get());
        m_translator.reset();
    }
    for (const QString& name : fileNamesFor(locale)) {
        auto translator = std::make_unique<QTranslator>();
        if (translator->load(name, m_folder)) {
            QCoreApplication::installTranslator(translator.get());
            // Moving the unique_ptr leaves the QTranslator at the address the application was
            // given.
            m_translator = std::move(translator);
            return true;
        }
    }
    if (!fileNamesFor(locale).isEmpty()) {
        logInfo(QStringLiteral("Qt's own texts stay in English: no %1.qm in %2")
                    .arg(fileNamesFor(locale).constFirst(), m_folder));
    }
    return false;
}

void showLanguage(ThreadContext& context, const AppLocale& locale) {
    AppLocalizationsDelegate::install(context, locale);
    context.service<ToolkitTranslation>().show(locale);
}

}  // namespace kelto
