/*
 * Replaces the runner in tests with a window, a tray icon and a screen that exist only in memory.
 * The window and the tray each log the names of the actions asked of them and keep the resulting
 * state in public fields, which a test sets beforehand or reads afterwards. The runner's side is
 * played by hand: becomeReady runs the stored start-up callback and invoke passes a message to a
 * channel's handler. State changes don't notify the listeners; a test calls them through the
 * listeners field. Nothing is locked, so everything belongs on one thread.
 */
#pragma once

#include "platform/plugins/NativeHost.h"

#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

namespace kelto {

// For tests: a window that only records what is asked of it, in order.
class FakeWindowManager final : public WindowManagerPlugin {
public:
    void ensureInitialized() override { calls.push_back(QStringLiteral("ensureInitialized")); }
    void waitUntilReadyToShow(const WindowOptions& given, std::function<void()> then) override {
        calls.push_back(QStringLiteral("waitUntilReadyToShow"));
        options = given;
        // Stored before readyAtOnce is looked at, because becomeReady takes the callback from
        // here. A second call made before the window is ready replaces the first callback.
        pendingReady = std::move(then);
        // By default the callback runs before this call returns; set readyAtOnce to false to test
        // what happens while the window is not ready yet.
        if (readyAtOnce) {
            becomeReady();
        }
    }
    // Plays the moment the window can be shown.
    void becomeReady() {
        // The field is emptied before the callback runs, so each callback runs once, and one that
        // calls waitUntilReadyToShow again doesn't have its new callback wiped. With nothing
        // pending, the call does nothing.
        if (auto then = std::exchange(pendingReady, nullptr)) {
            then();
        }
    }
    void show() override {
        calls.push_back(QStringLiteral("show"));
        visible = true;
    }
    void focus() override { calls.push_back(QStringLiteral("focus")); }
    void hide() override {
        calls.push_back(QStringLiteral("hide"));
        visible = false;
    }
    // Visible and minimized are independent here: a minimised window still counts as visible.
    void minimize() override {
        calls.push_back(QStringLiteral("minimize"));
        minimized = true;
    }
    void restore() override {
        calls.push_back(QStringLiteral("restore"));
        minimized = false;
    }
    // Only logged: the window stays as visible as it was.
    void close() override { calls.push_back(QStringLiteral("close")); }
    bool isMinimized() const override { return minimized; }
    bool isVisible() const override { return visible; }
    QPointF position() const override { return topLeft; }
    void setPosition(const QPointF& point) override {
        calls.push_back(QStringLiteral("setPosition"));
        topLeft = point;
    }
    bool startSystemMove() override {
        calls.push_back(QStringLiteral("startSystemMove"));
        return systemMoves;
    }
    // The pointer is not owned. A listener added twice is listed twice, and one removal takes out
    // both entries.
    void addListener(WindowListener* listener) override { listeners.push_back(listener); }
    void removeListener(WindowListener* listener) override { std::erase(listeners, listener); }

    std::vector<QString> calls;
    std::optional<WindowOptions> options;
    bool systemMoves = false;  // whether the window system takes a drag
    std::function<void()> pendingReady;
    bool readyAtOnce = true;
    bool visible = false;
    bool minimized = false;
    QPointF topLeft;
    std::vector<WindowListener*> listeners;
};

class FakeTray final : public TrayPlugin {
public:
    bool isAvailable() const override { return available; }
    // There is no separate flag: an icon counts as shown while its path is not empty, so setIcon
    // with an empty path hides it too.
    bool isIconShown() const override { return !iconPath.isEmpty(); }
    void setIcon(const QString& path) override {
        calls.push_back(QStringLiteral("setIcon"));
        iconPath = path;
    }
    void setToolTip(const QString& text) override {
        calls.push_back(QStringLiteral("setToolTip"));
        toolTip = text;
    }
    void setContextMenu(const std::vector<TrayMenuItem>& items) override {
        calls.push_back(QStringLiteral("setContextMenu"));
        menu = items;
    }
    void popUpContextMenu() override { calls.push_back(QStringLiteral("popUpContextMenu")); }
    // Tool tip, menu and listeners are kept, so they can still be checked after the icon is gone.
    void destroy() override {
        calls.push_back(QStringLiteral("destroy"));
        iconPath.clear();
    }
    void addListener(TrayListener* listener) override { listeners.push_back(listener); }
    void removeListener(TrayListener* listener) override { std::erase(listeners, listener); }

    bool available = true;
    QString iconPath;
    QString toolTip;
    std::vector<TrayMenuItem> menu;
    std::vector<QString> calls;
    std::vector<TrayListener*> listeners;
};

class FakeScreenInfo final : public ScreenInfoPlugin {
public:
    QSize screenSize() const override { return size; }
    double devicePixelRatio() const override { return ratio; }

    // Physical pixels: with ratio set to 2.0 this size stands for 960 by 540 logical pixels.
    QSize size{1920, 1080};
    double ratio = 1.0;
};

class FakeNativeHost final : public NativeHost {
public:
    WindowManagerPlugin& windowManager() override { return window; }
    TrayPlugin& tray() override { return trayIcon; }
    ScreenInfoPlugin& screenInfo() override { return screen; }
    void setRootView(QWidget* view) override { rootView = view; }
    void setMethodCallHandler(const QString& channel, MethodCallHandler handler) override {
        handlers[channel] = std::move(handler);
    }
    QStringList arguments() const override { return {}; }

    // Plays a message from the runner on a channel.
    void invoke(const QString& channel, const QString& method, const QVariant& arguments = {}) {
        // Searched with find, since operator[] would add an entry for an unknown channel. An empty
        // handler counts as none.
        const auto it = handlers.find(channel);
        if (it != handlers.end() && it->second) {
            it->second(method, arguments);
        }
    }

    FakeWindowManager window;
    FakeTray trayIcon;
    FakeScreenInfo screen;
    // Does not own the view and turns null when the view is deleted, so whoever created the view
    // must delete it.
    QPointer<QWidget> rootView;
    std::map<QString, MethodCallHandler> handlers;
};

}  // namespace kelto
