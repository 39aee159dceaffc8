#pragma once

#include "DeviceSimulator.h"
#include "support/KeltoProcess.h"
#include "support/XvfbServer.h"

#include <QImage>
#include <QJsonObject>
#include <QPointF>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace kelto::test {

// One line of the widget map that Kelto writes where KELTO_WIDGET_MAP says:
// a visible widget's objectName, its rectangle in window pixels and its
// accessible name (what a painted widget says).
struct MappedWidget {
    QString name;
    QRect rect;
    QString accessibleName;
};
// The program's last map; empty while there is none.
std::vector<MappedWidget> readWidgetMap(const QString& path);
// The widgets of a map's text (lines of another kind are passed over).
std::vector<MappedWidget> readWidgetMapLines(const QByteArray& text);

// The whole program as a user meets it: a private 1920 x 1080 Xvfb, the demo's
// two simulated products (a monitor light bar of type 0 and a wireless
// manager with three sub-devices, two placed and one waiting) and Kelto
// pointed at them with its own user folder. The test clicks at design
// coordinates or at a widget by objectName, types keys and drags through
// XTEST (as a keyboard and a mouse would, so the key listener hears them),
// waits for what the window or the products' frames show, restarts the
// program on the same world, and keeps screenshots under
// build/tests/screenshots/<test>/<step>.png (the folder is emptied first).
class KeltoSession {
public:
    static constexpr int kUnplaced = 255;

    // One sub-device of a wireless manager; its device index is its place
    // in the list.
    struct SubDevice {
        int typeId = 14;  // e.g. spot lamps 4, 8, 29; tree lamps 32 to 34
        int ledCount = 30;
        int area = kUnplaced;    // its light area; kUnplaced: bound nowhere yet, found by a scan
        int batteryLevel = 100;  // percent, as the device list reports it
    };

    struct Options {
        int languageKey = 1;       // written to the first config.json; -1: none
        QJsonObject preferences;   // more entries of the first config.json
        bool withProducts = true;  // the light bar and the wireless manager(s)
        int lightBarType = 0;      // the light bar's type id (31: the RGBW strip)
        std::vector<SubDevice> subDevices = {{14, 30, 2}, {15, 20, 5}, {17, 16, kUnplaced}};
        // A second wireless manager (its port after the first's) with these.
        std::optional<std::vector<SubDevice>> secondManager;
        // Files put in the user folder before the start (after the first
        // config.json, so one given here replaces it).
        std::vector<std::pair<QString, QByteArray>> userFiles;
        // Another program of bin/ (or at an absolute path: an installed
        // Kelto) run in Kelto's place with these arguments (tools/pagewindow
        // shows one page in a window of its own).
        QString program;
        QStringList programArguments;
        // Environment of Kelto's own, set last (a Wayland session's
        // variables, a bus of the test's).
        std::vector<std::pair<QString, QString>> environment;
        // Kelto runs as this user ("nobody"; needs root) instead of the test's.
        QString user;
        // The products' ptys belong to this group (mode 0660) before Kelto
        // starts, as a system's serial devices belong to dialout or uucp.
        QString portGroup;
    };

    explicit KeltoSession(QString testName);
    KeltoSession(QString testName, Options options);
    ~KeltoSession();
    KeltoSession(const KeltoSession&) = delete;
    KeltoSession& operator=(const KeltoSession&) = delete;

    // Starts everything and waits for the window; false (see errorText) when
    // a part did not come up in time.
    bool start(int timeoutMs = 20000);
    // Ends Kelto with SIGTERM, waits for its exit and starts it again on the
    // same display, products and user folder, which keep what Kelto left
    // there; false (see errorText) when it did not end cleanly (exit code 0)
    // or come back in time.
    bool restartKelto(int timeoutMs = 20000);
    const QString& errorText() const { return m_errorText; }

    // Every product's pty (the device itself, not its link).
    QStringList productDevices() const;
    devsim::DeviceSimulator& lightBar() { return *m_lightBar; }
    devsim::DeviceSimulator& wirelessManager() { return *m_manager; }
    // Only with Options::secondManager.
    devsim::DeviceSimulator& secondWirelessManager() { return *m_secondManager; }
    // The LEDs of the light bar's newest colour frame; none before one came.
    std::vector<devsim::Rgb> lightBarLeds() const;
    KeltoProcess& kelto() { return *m_kelto; }
    const QByteArray& display() const { return m_xvfb.display(); }
    XvfbServer& displayServer() { return m_xvfb; }
    // Kelto's user folder (config.json, error_log.txt, ...).
    QString userFolder() const;
    QString readUserFile(const QString& name) const;

    QRect windowGeometry() const { return m_geometry; }
    // What the window shows now (a null image when the screen cannot be read).
    QImage grabWindow() const;
    // Writes the window as <screenshots>/<step>.png; the path, "" on failure.
    QString screenshot(const QString& step);
    QString screenshotFolder() const { return m_screenshots; }

    // A point of the 1920 x 1080 design, scaled into the window.
    QPoint windowPoint(double designX, double designY) const;
    bool clickAt(double designX, double designY);
    bool clickWindowPoint(const QPoint& point);
    // The visible widget of that objectName (the program's widget map), in
    // window pixels; none while there is no such widget.
    std::optional<QRect> widgetRect(const QString& objectName) const;
    // Every visible widget of that name (pages and their tabs may share one).
    std::vector<QRect> widgetRects(const QString& objectName) const;
    // The objectNames of the visible widgets, in the map's order.
    QStringList widgetNames() const;
    // The accessible name of the first visible widget of that objectName.
    std::optional<QString> widgetAccessibleName(const QString& objectName) const;
    // The first of them that starts with prefix ("0-": the light bar's row); "" when none does.
    QString widgetStartingWith(const QString& prefix) const;
    // The widget that has the keyboard focus (an unnamed one is named
    // "<nearest named widget>/<class>"); none when no widget has it.
    std::optional<MappedWidget> focusedWidget() const;
    // Waits until the widget is visible and clicks its centre.
    bool click(const QString& objectName, int timeoutMs = 5000);
    // Waits for the product list's row that starts with rowPrefix ("0-": the
    // light bar) to stand still (the list's entry animation has ended) and
    // clicks the row.
    bool chooseProduct(const QString& rowPrefix, int timeoutMs = 20000);
    // Types xdotool key names ("Escape", "space", "ctrl+a") into the window
    // (it takes the input focus first when it has not got it).
    bool key(const QString& keys);
    // Types them with Kelto in the background, as into a game in front: no
    // window has the input focus, so only the key listener hears them.
    bool keyInBackground(const QString& keys);
    // Presses the left button at from, moves to to in steps and releases it
    // there: in design points, or in window pixels.
    bool drag(QPointF from, QPointF to);
    bool dragWindowPoints(QPoint from, QPoint to);
    // Turns the mouse wheel at a window point: steps notches down (up when
    // negative), as over a scrolling list.
    bool wheel(const QPoint& windowPoint, int steps);

    // Polls the condition (events keep running) until it holds or time is up.
    static bool waitFor(const std::function<bool()>& condition, int timeoutMs);
    bool waitForWidget(const QString& objectName, int timeoutMs = 5000) const;
    // Waits until the widget is visible in one place in two writes of the map
    // in a row (it is written five times a second): what slides in has
    // arrived.
    bool waitForSteadyWidget(const QString& objectName, int timeoutMs = 5000) const;
    // Waits until the window shows one picture in two grabs a tenth of a
    // second apart: its fades and slides have ended (a page with a moving
    // preview never gets there; wait for its widget instead).
    bool waitForStillWindow(int timeoutMs = 5000) const;
    // Waits until the user file holds what the test looks for (the store has
    // written it): holds gets the file's content, "" while there is none.
    bool waitForUserFile(const QString& name, const std::function<bool(const QString&)>& holds,
                         int timeoutMs = 5000) const;

private:
    bool startProducts();
    bool startKelto(int timeoutMs);
    bool runXdotool(const QStringList& arguments);
    QString widgetMapPath() const;
    // Waits until the program writes its widget map again (five times a
    // second from its event loop): it has handled what came before.
    bool waitForMapWrite(int timeoutMs = 1000) const;
    void fail(const QString& text);
    // A run on a check machine keeps no screenshots: a failed test's output
    // says what the window showed and what Kelto logged last.
    void reportAtFailure();

    QString m_testName;
    Options m_options;
    QTemporaryDir m_world;
    XvfbServer m_xvfb;
    std::unique_ptr<devsim::DeviceSimulator> m_lightBar;
    std::unique_ptr<devsim::DeviceSimulator> m_manager;
    std::unique_ptr<devsim::DeviceSimulator> m_secondManager;
    std::unique_ptr<KeltoProcess> m_kelto;
    QString m_ports;  // KELTO_SERIAL_PORTS
    QString m_window;
    QRect m_geometry;
    QString m_screenshots;
    QString m_errorText;
};

}  // namespace kelto::test
