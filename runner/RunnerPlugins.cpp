/*
 * Carries out the application's window, tray, screen and method-call requests with Qt, and reports
 * back what the user or desktop does. Requests go straight to the runner's window or tray icon; in
 * return, an event filter on the window and the tray's signals are turned into listener calls.
 * Listeners are kept as plain pointers that are never deleted here, so each must be removed before
 * it is destroyed. Method calls are routed by channel name to handlers registered beforehand.
 */
#include "RunnerPlugins.h"

#include "RunnerWindow.h"

#include <QEvent>
#include <QGuiApplication>
#include <QImageReader>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace kelto::runner {

namespace {

// Rounds each side to the nearest pixel, halves away from zero: 800.5 x 600.4 becomes 801 x 600.
QSize wholePixels(const QSizeF& size) {
    return {static_cast<int>(std::lround(size.width())),
            static_cast<int>(std::lround(size.height()))};
}

// Picture files are named by what the application expects, not by format.
QIcon iconFromFile(const QString& path) {
    QImageReader reader(path);
    // Without this the reader would go by the file's suffix first, which need not match its
    // content.
    reader.setDecideFormatFromContent(true);
    // Scales to exactly 256 x 256 whatever the picture's proportions; a file that cannot be read
    // ends as an empty icon.
    reader.setScaledSize(QSize(256, 256));
    const QImage image = reader.read();
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

}  // namespace

// Wayland leaves the placing of top-level windows to the compositor. The prefix test also matches
// variants such as "wayland-egl".
bool canPlaceWindows() {
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

RunnerWindowManager::RunnerWindowManager(RunnerWindow& window) : m_window(window) {
    m_window.installEventFilter(this);
}

// The options are copied into the timer's lambda because the caller's may be gone when it runs.
// With this object as context, the call is dropped if the manager is destroyed first.
void RunnerWindowManager::waitUntilReadyToShow(const WindowOptions& options,
                                               std::function<void()> then) {
    // Ready once the event loop runs: the window and the view exist by then.
    QTimer::singleShot(0, this, [this, options, then = std::move(then)]() {
        apply(options);
        if (then) {
            then();
        }
    });
}

void RunnerWindowManager::apply(const WindowOptions& options) {
    if (options.titleBarHidden) {
        // Changing a window flag hides a window that is already visible, so the caller has to show
        // it afterwards.
        m_window.setWindowFlag(Qt::FramelessWindowHint, true);
    }
    m_window.setWindowState(Qt::WindowNoState);
    const QSize size = wholePixels(options.size);
    m_window.resize(size);
    if (options.center && canPlaceWindows()) {
        // Centres within the area left free by panels and docks. An 800 x 600 window in a free
        // area of 1920 x 1040 at the origin lands at (560, 220).
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame(QPoint(), size);
            frame.moveCenter(screen->availableGeometry().center());
            m_window.move(frame.topLeft());
        }
    }
    // A size with a zero or negative side counts as no limit. Set after the resize, a limit also
    // corrects a window that lies outside it.
    if (!options.minimumSize.isEmpty()) {
        m_window.setMinimumSize(wholePixels(options.minimumSize));
    }
    if (!options.maximumSize.isEmpty()) {
        m_window.setMaximumSize(wholePixels(options.maximumSize));
    }
    // The colour, not its transparency: the application's frame paints the
    // whole window, and an ARGB window would cost a fifth of a second at
    // start on X11 (and shows black without a compositor in any case).
    QPalette palette = m_window.palette();
    palette.setColor(QPalette::Window, QColor::fromRgb(options.backgroundColor & 0x00FFFFFFu));
    m_window.setPalette(palette);
    m_window.setWindowTitle(options.title);
}

// Restores a minimized window first, as show() alone would leave it minimized. The hide below
// passes through the event filter too, so listeners hear "hide" and then "show" when a window is
// mapped again.
void RunnerWindowManager::show() {
    if (m_window.isMinimized()) {
        m_window.showNormal();
    }
    // A window that something else unmapped still counts as shown here;
    // showing it again maps it.
    const QWindow* native = m_window.windowHandle();
    if (m_window.isVisible() && native != nullptr && !native->isExposed()) {
        m_window.hide();
    }
    m_window.show();
    m_window.raise();
}

void RunnerWindowManager::focus() {
    m_window.raise();
    m_window.activateWindow();
}

void RunnerWindowManager::hide() {
    m_window.hide();
}

void RunnerWindowManager::minimize() {
    m_window.showMinimized();
}

void RunnerWindowManager::restore() {
    m_window.showNormal();
}

void RunnerWindowManager::close() {
    m_window.closeForApplication();
}

bool RunnerWindowManager::isMinimized() const {
    return m_window.isMinimized();
}

bool RunnerWindowManager::isVisible() const {
    return m_window.isVisible();
}

// Measured with the window frame, as move() expects, so a position read here can be handed back to
// setPosition().
QPointF RunnerWindowManager::position() const {
    return m_window.frameGeometry().topLeft();
}

void RunnerWindowManager::setPosition(const QPointF& topLeft) {
    m_window.move(topLeft.toPoint());
}

// Hands the drag to the window system, which also works where the program may not place its own
// windows. False means that no native window exists yet or the platform refused.
bool RunnerWindowManager::startSystemMove() {
    QWindow* native = m_window.windowHandle();
    return native != nullptr && native->startSystemMove();
}

// Adding the same listener twice keeps one entry, so it hears each event once.
void RunnerWindowManager::addListener(WindowListener* listener) {
    if (std::ranges::find(m_listeners, listener) == m_listeners.end()) {
        m_listeners.push_back(listener);
    }
}

void RunnerWindowManager::removeListener(WindowListener* listener) {
    std::erase(m_listeners, listener);
}

void RunnerWindowManager::notify(const QString& eventName) {
    // A listener may remove itself while it is told.
    const std::vector<WindowListener*> listeners = m_listeners;
    for (WindowListener* listener : listeners) {
        // Iterating over the copy keeps the loop valid while the real list changes; this lookup
        // skips a listener that an earlier one removed. One added meanwhile waits for the next
        // event.
        if (std::ranges::find(m_listeners, listener) != m_listeners.end()) {
            listener->onWindowEvent(eventName);
        }
    }
}

// Only observes: the base class returns false, so the window still handles the event, after the
// listeners have been told. "close" therefore reports a request that the window may yet turn down.
bool RunnerWindowManager::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_window) {
        switch (event->type()) {
            case QEvent::WindowActivate:
                notify(QStringLiteral("focus"));
                break;
            case QEvent::WindowDeactivate:
                notify(QStringLiteral("blur"));
                break;
            case QEvent::Show:
                notify(QStringLiteral("show"));
                break;
            case QEvent::Hide:
                notify(QStringLiteral("hide"));
                break;
            case QEvent::Move:
                notify(QStringLiteral("move"));
                break;
            case QEvent::Close:
                notify(QStringLiteral("close"));
                break;
            case QEvent::WindowStateChange:
                // Every change that does not end minimized is reported as "restore", including
                // maximizing.
                notify(m_window.isMinimized() ? QStringLiteral("minimize")
                                              : QStringLiteral("restore"));
                break;
            default:
                break;
        }
    }
    return QObject::eventFilter(watched, event);
}

RunnerTray::RunnerTray() {
    // The tray icon does not take ownership of the menu, so both are members here.
    m_icon.setContextMenu(&m_menu);
    connect(&m_icon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                const std::vector<TrayListener*> listeners = m_listeners;
                for (TrayListener* listener : listeners) {
                    // Other reasons, such as a double or middle click, reach no listener.
                    if (reason == QSystemTrayIcon::Context) {
                        listener->onTrayIconRightMouseDown();
                    } else if (reason == QSystemTrayIcon::Trigger) {
                        listener->onTrayIconMouseDown();
                    }
                }
            });
}

bool RunnerTray::isAvailable() const {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void RunnerTray::setIcon(const QString& iconPath) {
    m_icon.setIcon(iconFromFile(iconPath));
    // Shown only once an icon is set, as a tray entry without one has nothing to display.
    m_icon.show();
}

void RunnerTray::setContextMenu(const std::vector<TrayMenuItem>& items) {
    // Clearing deletes the previous actions and their connections with them, so each call replaces
    // the whole menu.
    m_menu.clear();
    for (const TrayMenuItem& item : items) {
        if (item.type == QLatin1String("separator")) {
            m_menu.addSeparator();
            continue;
        }
        QAction* action = m_menu.addAction(item.label);
        action->setEnabled(!item.disabled);
        // Copied for the lambda, which runs long after the caller's items may be gone.
        const int id = item.id;
        connect(action, &QAction::triggered, this, [this, id]() {
            const std::vector<TrayListener*> listeners = m_listeners;
            for (TrayListener* listener : listeners) {
                listener->onTrayMenuItemClick(id);
            }
        });
    }
}

void RunnerTray::addListener(TrayListener* listener) {
    if (std::ranges::find(m_listeners, listener) == m_listeners.end()) {
        m_listeners.push_back(listener);
    }
}

void RunnerTray::removeListener(TrayListener* listener) {
    std::erase(m_listeners, listener);
}

// Qt's geometry is in logical pixels, so it is scaled to physical ones: 1280 x 720 at a ratio of
// 1.5 gives 1920 x 1080. Without a screen the size is invalid.
QSize RunnerScreenInfo::screenSize() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->geometry().size() * screen->devicePixelRatio() : QSize();
}

double RunnerScreenInfo::devicePixelRatio() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->devicePixelRatio() : 1.0;
}

RunnerHost::RunnerHost(RunnerWindow& window, QStringList arguments)
    : m_window(window), m_windowManager(window), m_arguments(std::move(arguments)) {}

void RunnerHost::setRootView(QWidget* view) {
    m_window.setRootView(view);
}

// Each channel has one handler; a later registration replaces the earlier.
void RunnerHost::setMethodCallHandler(const QString& channel, MethodCallHandler handler) {
    m_handlers[channel] = std::move(handler);
}

void RunnerHost::invokeMethod(const QString& channel, const QString& method,
                              const QVariant& arguments) {
    // Looked up with find() so that an unknown channel adds no entry. A call without a handler is
    // dropped silently.
    const auto it = m_handlers.find(channel);
    if (it != m_handlers.end() && it->second) {
        it->second(method, arguments);
    }
}

}  // namespace kelto::runner
