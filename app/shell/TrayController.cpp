/*
 * Puts an icon with a menu in the notification area through the host's tray plugin, and brings the
 * window back or ends the program on clicks. The preferences reach it through a small adapter
 * service that forwards to the thread's controller. Showing the tray sets the icon at once and the
 * menu and tooltip after a short delay. A menu click comes back as an item id, which is looked up
 * in the menu stored here. Without a host the tray calls do nothing.
 */
#include "shell/TrayController.h"

#include "core/AppConfig.h"
#include "core/i18n/AppLocalizations.h"
#include "shell/AppExitController.h"
#include "shell/AppHost.h"

namespace kelto {

namespace {
// Holds only the context and looks the controller up at each call, so installing this service does
// not create the controller yet.
class TrayIconControlOf final : public TrayIconControl {
public:
    explicit TrayIconControlOf(ThreadContext& context) : m_context(context) {}
    void setupTray(bool show, QObject* context) override {
        trayController(m_context).setupTray(show, context);
    }

private:
    ThreadContext& m_context;
};

constexpr int kShowItemId = 1;
constexpr int kSeparatorId = 2;
constexpr int kExitItemId = 3;
}  // namespace

void installTrayIconControl(ThreadContext& context) {
    context.setService<TrayIconControl>(std::make_unique<TrayIconControlOf>(context));
}

TrayController::TrayController(ThreadContext& context) : m_context(context) {
    if (TrayPlugin* plugin = tray()) {
        plugin->addListener(this);
        m_listenedTray = plugin;
    }
}

TrayController::~TrayController() {
    // Uses the pointer kept by the constructor, so the listener leaves the same plugin it joined
    // without asking for the host again.
    if (m_listenedTray != nullptr) {
        m_listenedTray->removeListener(this);
    }
}

TrayPlugin* TrayController::tray() const {
    NativeHost* host = nativeHost(m_context);
    return host != nullptr ? &host->tray() : nullptr;
}

// Drops the last part of the assets folder, as kTrayIconPath begins with "assets" itself:
// "/opt/app/assets" gives "/opt/app/assets/images/icon.ico". The folder must not end in a slash,
// or only the empty part after it would be dropped and "assets" would appear twice.
QString TrayController::iconFilePath() const {
    // The path is given relative to the assets' parent folder.
    return m_context.service<AppConfig>().paths().installedAssetsFolder().section(u'/', 0, -2) +
           u'/' + QLatin1String(kTrayIconPath);
}

void TrayController::setupTray(bool show, QObject*) {
    if (show) {
        initTray();
    } else {
        destroyTray();
    }
}

void TrayController::initTray() {
    TrayPlugin* plugin = tray();
    if (plugin == nullptr || !plugin->isAvailable()) {
        return;
    }
    plugin->setIcon(iconFilePath());
    m_menuTimer.after(m_context.scheduler(), kTrayMenuDelayMs, m_lifetime.context(),
                      [this]() { setMenuAndToolTip(); });
}

void TrayController::setMenuAndToolTip() {
    // This runs from the timer, so the plugin is looked up and checked anew.
    TrayPlugin* plugin = tray();
    if (plugin == nullptr) {
        return;
    }
    // Without translations the entries have no labels.
    const AppLocalizations* texts = AppLocalizations::of(m_context);
    const auto label = [texts](const char* key) {
        return texts != nullptr ? texts->tr(QLatin1String(key)) : QString();
    };
    m_menu = {
        {kShowItemId, QLatin1String(kTrayShowKey), QStringLiteral("normal"),
         label("showApplication"), false},
        {kSeparatorId, QString(), QStringLiteral("separator"), QString(), false},
        {kExitItemId, QLatin1String(kTrayExitKey), QStringLiteral("normal"),
         label("exitApplication"), false},
    };
    plugin->setContextMenu(m_menu);
    plugin->setToolTip(QStringLiteral("Kelto"));
}

void TrayController::destroyTray() {
    // A menu still waiting for its delay must not be set on a tray that has been destroyed.
    m_menuTimer.cancel();
    if (TrayPlugin* plugin = tray()) {
        plugin->destroy();
    }
}

bool TrayController::canHideToTray() const {
    const TrayPlugin* plugin = tray();
    return plugin != nullptr && plugin->isAvailable() && plugin->isIconShown();
}

void TrayController::showMainWindow() {
    NativeHost* host = nativeHost(m_context);
    if (host == nullptr) {
        return;
    }
    WindowManagerPlugin& window = host->windowManager();
    if (window.isMinimized()) {
        window.restore();
    }
    window.show();
}

void TrayController::onTrayIconRightMouseDown() {
    if (TrayPlugin* plugin = tray()) {
        plugin->popUpContextMenu();
    }
}

// Finds the item by id and acts by its key. An unknown id, or a click before the menu is filled,
// does nothing; the separator has an empty key and matches neither action.
void TrayController::onTrayMenuItemClick(int itemId) {
    for (const TrayMenuItem& item : m_menu) {
        if (item.id != itemId) {
            continue;
        }
        if (item.key == QLatin1String(kTrayShowKey)) {
            showMainWindow();
        } else if (item.key == QLatin1String(kTrayExitKey)) {
            appExitController(m_context).exitApp();
        }
        return;
    }
}

}  // namespace kelto
