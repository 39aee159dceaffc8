#pragma once

#include <QPointF>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <functional>

namespace kelto {

// What the application asks of its main window once, at start-up.
struct WindowOptions {
    QSizeF size;
    bool center = true;
    QSizeF minimumSize;
    QSizeF maximumSize;
    std::uint32_t backgroundColor = 0x00000000;  // ARGB
    QString title;
    bool titleBarHidden = true;
    bool windowButtonVisible = false;
};

// Events of the main window as the window manager reports them.
class WindowListener {
public:
    virtual ~WindowListener() = default;
    // "focus", "blur", "minimize", "restore", "show", "hide", "move", "close".
    virtual void onWindowEvent(const QString& eventName) = 0;
};

// The runner's main window as the application drives it. Sizes and
// positions are logical pixels; every call returns at once.
class WindowManagerPlugin {
public:
    virtual ~WindowManagerPlugin() = default;

    virtual void ensureInitialized() = 0;
    // Once the window can be shown: hides the system title bar, leaves full
    // screen, maximised or minimised state, sets the size, centres, fixes the
    // minimum and maximum size, sets the background and the title, then
    // runs then.
    virtual void waitUntilReadyToShow(const WindowOptions& options, std::function<void()> then) = 0;

    virtual void show() = 0;
    virtual void focus() = 0;
    virtual void hide() = 0;
    virtual void minimize() = 0;
    virtual void restore() = 0;
    virtual void close() = 0;
    virtual bool isMinimized() const = 0;
    virtual bool isVisible() const = 0;
    // Where the window system lets a program place its window (X11); a
    // Wayland compositor places windows itself and ignores both.
    virtual QPointF position() const = 0;
    virtual void setPosition(const QPointF& topLeft) = 0;
    // Hands the window to the window system to move with the pointer, as
    // from a title bar of its own, while a button is held; false where it
    // refuses (no window manager on X11), and the caller moves it itself.
    virtual bool startSystemMove() = 0;

    virtual void addListener(WindowListener* listener) = 0;
    virtual void removeListener(WindowListener* listener) = 0;
};

}  // namespace kelto
