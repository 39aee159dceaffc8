/*
 * Builds the root widget in a fixed order: fonts and style first, then the language, then the main
 * page, which is resized with the root. installLanguage runs once during construction and again on
 * each AppState change; it remembers the locale and tells the open windows only when it differs
 * from the last one.
 */
#include "shell/AppRoot.h"

#include "core/i18n/AppLocalizations.h"
#include "shell/MainPage.h"
#include "ui/AppState.h"
#include "ui/AppText.h"
#include "ui/KeyboardFocus.h"
#include "ui/Style.h"
#include "ui/ToolkitTranslation.h"
#include "ui/base/LayoutScale.h"

#include <QApplication>

namespace kelto {

AppRoot::AppRoot(ThreadContext& context, NativeHost& host, QWidget* parent)
    : QWidget(parent), m_context(context), m_state(context, host) {
    setObjectName(QStringLiteral("AppRoot"));
    installAppFonts();
    setFont(appFont(textSizes(context).size23()));
    // The theme's scroll bar thumbs.
    setStyleSheet(QStringLiteral("QScrollBar::handle { background: %1; }")
                      .arg(style::color(style::kScrollThumb).name(QColor::HexArgb)));
    installLanguage();
    // Before the pages, so that their rebuilds read the new language.
    connect(&appState(context), &AppState::changed, this, &AppRoot::installLanguage);
    MainPageParts parts;
    parts.pagesAfterFirstFrame = true;
    m_mainPage = BasePage::create<MainPage>(std::move(parts), this);
    m_mainPage->setFocus();
}

bool AppRoot::focusNextPrevChild(bool next) {
    // Qt's own focus order is used only when the main page's walk does not move the focus.
    return (m_mainPage != nullptr && moveKeyboardFocus(m_mainPage, next)) ||
           QWidget::focusNextPrevChild(next);
}

void AppRoot::installLanguage() {
    const AppLocale locale =
        appLocaleFor(appState(m_context).languageKey(), systemPreferredLanguages());
    // False on the first call, when m_locale is still empty: the pages do not exist yet and will
    // measure their texts in this language anyway.
    const bool changed = m_locale.has_value() && *m_locale != locale;
    m_locale = locale;
    showLanguage(m_context, locale);
    if (changed) {
        // The controls that measured their texts measure them again.
        QEvent event(QEvent::LanguageChange);
        // Sending to the top-level widgets is enough, as QWidget passes this event on to its
        // children.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            QCoreApplication::sendEvent(window, &event);
        }
    }
}

void AppRoot::resizeEvent(QResizeEvent*) {
    m_mainPage->setGeometry(rect());
}

}  // namespace kelto
