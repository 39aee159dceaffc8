#pragma once

#include "core/i18n/AppLocalizations.h"
#include "runtime/ThreadContext.h"

#include <QString>
#include <QStringList>

#include <memory>

class QTranslator;

namespace kelto {

// Qt's own texts (the file dialog's "Look in", "File name", "Open", the
// context menu of a text field) in the language Kelto shows: Qt's
// translation of that locale from its translations folder (Debian:
// qt6-translations-l10n). English, or a locale Qt has no translation for,
// shows Qt's own English. One per main thread, its translator installed in
// the application while it lives.
class ToolkitTranslation {
public:
    explicit ToolkitTranslation(ThreadContext& context);
    // Another translations folder (tests).
    ToolkitTranslation(ThreadContext& context, QString folder);
    ~ToolkitTranslation();
    ToolkitTranslation(const ToolkitTranslation&) = delete;
    ToolkitTranslation& operator=(const ToolkitTranslation&) = delete;

    // Replaces the installed translation by the locale's; false when Qt
    // has none for it (English included), and Qt then speaks English.
    bool show(const AppLocale& locale);

    // The file names (without ".qm") tried for a locale, best first.
    static QStringList fileNamesFor(const AppLocale& locale);

private:
    QString m_folder;
    std::unique_ptr<QTranslator> m_translator;
};

// Kelto's texts and Qt's in the locale's language, on the calling thread.
void showLanguage(ThreadContext& context, const AppLocale& locale);

}  // namespace kelto
