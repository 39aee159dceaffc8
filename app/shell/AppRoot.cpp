#include "shell/AppRoot.h"

#include "core/config/ConfigReadWrite.h"
#include "core/config/TrayIconControl.h"
#include "core/i18n/AppLocalizations.h"
#include "shell/AppState.h"
#include "shell/InstallFolderPermissionDialog.h"
#include "shell/MainFrame.h"
#include "shell/ShellStyle.h"
#include "shell/ShellText.h"
#include "shell/base/LayoutScale.h"


namespace kelto {

namespace {
// The install-folder check follows the first build that shows the pages.
constexpr int kPermissionCheckDelayMs = 100;
}  // namespace

const QStringList& AppRoot::entryNames() {
    static const QStringList names = {QStringLiteral("SelectProductHelper"),
                                      QStringLiteral("HomePage"),
                                      QStringLiteral("SettingHomePage")};
    return names;
}

AppRoot::AppRoot(ThreadContext& context, NativeHost& host, QWidget* parent)
    : QWidget(parent), m_context(context), m_state(context, host) {
    setObjectName(QStringLiteral("AppRoot"));
    installAppFonts();
    setFont(appFont(textSizes(context).size23()));
    // The theme's scroll bar thumbs.
    setStyleSheet(QStringLiteral("QScrollBar::handle { background: %1; }")
                      .arg(style::color(style::kScrollThumb).name(QColor::HexArgb)));
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("MainPageContent"));
    m_mainFrame = new MainFrame(page, this);
    connect(&appState(context), &AppState::changed, this, &AppRoot::rebuild);
    rebuild();
}

void AppRoot::rebuild() {
    AppLocalizationsDelegate::install(
        m_context, appLocaleFor(appState(m_context).languageKey(), systemPreferredLanguages()));
    m_mainFrame->setTitles(entryNames(), static_cast<int>(entryNames().size()), m_selectedIndex,
                           [this](int position, const QString&) {
                               m_selectedIndex = position;
                               rebuild();
                           });
    if (auto* tray = m_context.findService<TrayIconControl>()) {
        tray->setupTray(m_context.service<ConfigReadWrite>().getIsSysTray(), this);
    }
    if (!m_built) {
        m_built = true;
        m_context.scheduler().after(kPermissionCheckDelayMs, this,
                                    [this]() { checkInstallFolderPermission(m_context, this); });
    }
}

void AppRoot::resizeEvent(QResizeEvent*) {
    m_mainFrame->setGeometry(rect());
}

}  // namespace kelto
