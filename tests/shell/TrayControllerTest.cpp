/*
 * Checks the notification area icon against a fake native host: its delayed setup, its menu, its
 * clicks and the answer to whether the window may hide to it. Each test sets the tray up through
 * the controller of the fixture's context, advances the scheduler past the 50 ms delay where it
 * needs the menu, and then plays the user by calling the listener that the controller registered
 * with the fake icon. Results are read from the calls the fake recorded and from the exit
 * controller.
 */
#include "shell/TrayController.h"

#include "core/i18n/AppLocalizations.h"
#include "platform/plugins/FakeNativeHost.h"
#include "shell/AppExitController.h"
#include "shell/AppHost.h"
#include "support/TestContext.h"

#include <gtest/gtest.h>

namespace kelto {
namespace {

class TrayControllerTest : public ::testing::Test {
protected:
    void SetUp() override { env.context().service<AppHost>().host = &host; }
    TrayController& tray() { return trayController(env.context()); }

    FakeNativeHost host;  // outlives the controller, as the runner's host does
    test::TestContext env;
};

TEST_F(TrayControllerTest, TheIconComesFirstThenTheMenuAndTooltip50msLater) {
    AppLocalizationsDelegate::install(env.context(), AppLocale{QStringLiteral("en"), {}, {}});
    tray().setupTray(true, nullptr);
    EXPECT_EQ(host.trayIcon.calls, std::vector<QString>{"setIcon"});
    EXPECT_TRUE(
        host.trayIcon.iconPath.endsWith(QStringLiteral("/data/app_assets/assets/images/icon.ico")));
    env.scheduler().advance(49);
    // At 49 ms the icon still stands alone; the menu and the tooltip both arrive with the next
    // millisecond.
    EXPECT_EQ(host.trayIcon.calls.size(), 1u);
    env.scheduler().advance(1);
    EXPECT_EQ(host.trayIcon.calls,
              (std::vector<QString>{"setIcon", "setContextMenu", "setToolTip"}));
    EXPECT_EQ(host.trayIcon.toolTip, QStringLiteral("Kelto"));
    ASSERT_EQ(host.trayIcon.menu.size(), 3u);
    // Key, type and label of each entry. The separator takes a place in the menu, which is why the
    // exit entry is at index 2.
    const std::vector<std::tuple<QString, QString, QString>> expected = {
        {"SHOW_WINDOW", "normal", "Show App"},
        {"", "separator", ""},
        {"EXIT_APP", "normal", "Exit App"}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const TrayMenuItem& item = host.trayIcon.menu[i];
        EXPECT_EQ(std::tie(item.key, item.type, item.label), expected[i]);
        EXPECT_FALSE(item.disabled);
    }
    EXPECT_TRUE(tray().canHideToTray());

    tray().setupTray(false, nullptr);
    EXPECT_EQ(host.trayIcon.calls.back(), QStringLiteral("destroy"));
    EXPECT_FALSE(tray().canHideToTray());
}

TEST_F(TrayControllerTest, WithoutTranslationsTheEntriesHaveNoLabels) {
    // No localisation is installed here. The menu is still built with its three entries, only
    // their labels are empty, so a missing language does not take the exit entry away.
    tray().initTray();
    env.scheduler().advance(50);
    ASSERT_EQ(host.trayIcon.menu.size(), 3u);
    EXPECT_TRUE(host.trayIcon.menu[0].label.isEmpty());
    EXPECT_TRUE(host.trayIcon.menu[2].label.isEmpty());
}

TEST_F(TrayControllerTest, ClicksShowTheWindowPopTheMenuOrExit) {
    tray().initTray();
    env.scheduler().advance(50);
    // The controller registers itself, and just once; a second registration would handle each
    // click twice.
    ASSERT_EQ(host.trayIcon.listeners, std::vector<TrayListener*>{&tray()});

    host.trayIcon.listeners[0]->onTrayIconRightMouseDown();
    EXPECT_EQ(host.trayIcon.calls.back(), QStringLiteral("popUpContextMenu"));

    // A minimised window has to be restored before it is shown, so the order of the two calls
    // matters.
    host.window.minimized = true;
    host.trayIcon.listeners[0]->onTrayMenuItemClick(host.trayIcon.menu[0].id);
    EXPECT_EQ(host.window.calls, (std::vector<QString>{"restore", "show"}));
    host.trayIcon.listeners[0]->onTrayIconMouseDown();
    EXPECT_EQ(host.window.calls.back(), QStringLiteral("show"));

    // An id that is not in the menu and the separator's id must both do nothing. They are tried
    // before the exit entry, while isExiting() is still false and can show a wrong exit.
    host.trayIcon.listeners[0]->onTrayMenuItemClick(12345);
    host.trayIcon.listeners[0]->onTrayMenuItemClick(host.trayIcon.menu[1].id);
    EXPECT_FALSE(appExitController(env.context()).isExiting());
    host.trayIcon.listeners[0]->onTrayMenuItemClick(host.trayIcon.menu[2].id);
    EXPECT_TRUE(appExitController(env.context()).isExiting());
}

// Without a notification area there is no icon to come back from, so the
// window must never be hidden to it.
TEST_F(TrayControllerTest, NoNotificationAreaNoIconAndNoHiding) {
    host.trayIcon.available = false;
    tray().setupTray(true, nullptr);
    // Well past the 50 ms step, so the empty call list also rules out a menu or tooltip sent late
    // to an icon that does not exist.
    env.scheduler().advance(100);
    EXPECT_TRUE(host.trayIcon.calls.empty());
    EXPECT_FALSE(tray().canHideToTray());
}

}  // namespace
}  // namespace kelto
