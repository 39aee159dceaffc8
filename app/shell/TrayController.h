#pragma once

#include "core/config/TrayIconControl.h"
#include "platform/plugins/NativeHost.h"
#include "runtime/Lifetime.h"
#include "runtime/Scheduler.h"
#include "runtime/ThreadContext.h"

#include <QObject>

#include <vector>

namespace kelto {

// The menu follows the icon this long later.
inline constexpr int kTrayMenuDelayMs = 50;
inline constexpr auto kTrayIconPath = "assets/images/icon.ico";
inline constexpr auto kTrayShowKey = "SHOW_WINDOW";
inline constexpr auto kTrayExitKey = "EXIT_APP";

// The icon in the notification area (a main-thread singleton): shown while
// isSysTray is on, with a menu to show the window or end the program; a
// left click brings the window back.
class TrayController final : public TrayIconControl, public TrayListener {
public:
    explicit TrayController(ThreadContext& context);
    ~TrayController() override;
    TrayController(const TrayController&) = delete;
    TrayController& operator=(const TrayController&) = delete;

    void setupTray(bool show, QObject* context) override;
    // Safe to call again: the icon, menu and tooltip are set anew.
    void initTray();
    void destroyTray();
    void showMainWindow();
    // Whether closing the window may hide it: a notification area exists
    // and the icon is in it.
    bool canHideToTray() const;

    void onTrayIconMouseDown() override { showMainWindow(); }
    void onTrayIconRightMouseDown() override;
    void onTrayMenuItemClick(int itemId) override;

    const std::vector<TrayMenuItem>& menu() const { return m_menu; }
    // The icon file as the tray gets it: inside the installed assets.
    QString iconFilePath() const;

private:
    TrayPlugin* tray() const;
    void setMenuAndToolTip();

    ThreadContext& m_context;
    TrayPlugin* m_listenedTray = nullptr;
    std::vector<TrayMenuItem> m_menu;
    ScopedTimer m_menuTimer;
    Lifetime m_lifetime;
};

inline TrayController& trayController(ThreadContext& context) {
    return context.service<TrayController>();
}

// Makes the thread's TrayController (created at first use) the tray of the
// preferences.
void installTrayIconControl(ThreadContext& context);

}  // namespace kelto
