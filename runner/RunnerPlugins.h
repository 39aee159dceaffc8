#pragma once

#include "platform/plugins/NativeHost.h"

#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>

#include <map>
#include <memory>
#include <vector>

namespace kelto::runner {

class RunnerWindow;

// Whether the window system lets a program place its own window: X11 does,
// a Wayland compositor places every window itself.
bool canPlaceWindows();

// The window-manager plug-in over the runner's main window.
class RunnerWindowManager final : public QObject, public WindowManagerPlugin {
    Q_OBJECT
public:
    explicit RunnerWindowManager(RunnerWindow& window);

    void ensureInitialized() override {}
    void waitUntilReadyToShow(const WindowOptions& options, std::function<void()> then) override;
    void show() override;
    void focus() override;
    void hide() override;
    void minimize() override;
    void restore() override;
    void close() override;
    bool isMinimized() const override;
    bool isVisible() const override;
    QPointF position() const override;
    void setPosition(const QPointF& topLeft) override;
    bool startSystemMove() override;
    void addListener(WindowListener* listener) override;
    void removeListener(WindowListener* listener) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply(const WindowOptions& options);
    void notify(const QString& eventName);

    RunnerWindow& m_window;
    std::vector<WindowListener*> m_listeners;
};

// The tray plug-in over QSystemTrayIcon.
class RunnerTray final : public QObject, public TrayPlugin {
    Q_OBJECT
public:
    RunnerTray();

    bool isAvailable() const override;
    bool isIconShown() const override { return m_icon.isVisible(); }
    void setIcon(const QString& iconPath) override;
    void setToolTip(const QString& text) override { m_icon.setToolTip(text); }
    void setContextMenu(const std::vector<TrayMenuItem>& items) override;
    // The icon carries the menu: the tray host shows it by the icon itself
    // (a D-Bus menu of a status notifier, the click's place in an X11 tray),
    // so nothing here guesses a place on the screen.
    void popUpContextMenu() override {}
    void destroy() override { m_icon.hide(); }
    void addListener(TrayListener* listener) override;
    void removeListener(TrayListener* listener) override;

private:
    QSystemTrayIcon m_icon;
    QMenu m_menu;
    std::vector<TrayListener*> m_listeners;
};

// The screen-information plug-in over the primary QScreen.
class RunnerScreenInfo final : public ScreenInfoPlugin {
public:
    QSize screenSize() const override;
    double devicePixelRatio() const override;
};

// Everything the runner hands the library.
class RunnerHost final : public NativeHost {
public:
    RunnerHost(RunnerWindow& window, QStringList arguments);

    WindowManagerPlugin& windowManager() override { return m_windowManager; }
    TrayPlugin& tray() override { return m_tray; }
    ScreenInfoPlugin& screenInfo() override { return m_screenInfo; }
    void setRootView(QWidget* view) override;
    void setMethodCallHandler(const QString& channel, MethodCallHandler handler) override;
    QStringList arguments() const override { return m_arguments; }

    // The runner's side of a channel: sends without waiting for an answer.
    void invokeMethod(const QString& channel, const QString& method,
                      const QVariant& arguments = {});

private:
    RunnerWindow& m_window;
    // Made in this order: screen information, tray, window manager.
    RunnerScreenInfo m_screenInfo;
    RunnerTray m_tray;
    RunnerWindowManager m_windowManager;
    QStringList m_arguments;
    std::map<QString, MethodCallHandler> m_handlers;
};

}  // namespace kelto::runner
