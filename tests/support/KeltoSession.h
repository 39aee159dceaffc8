#pragma once

#include "DeviceSimulator.h"
#include "support/KeltoProcess.h"
#include "support/XvfbServer.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace kelto::test {

// The whole program as a user meets it: a private 1920 x 1080 Xvfb, the demo's
// two simulated products (a monitor light bar of type 0 and a wireless
// manager with three sub-devices, two placed and one waiting) and Kelto
// pointed at them with its own user folder. The test clicks at design
// coordinates or at a widget by objectName, types keys, waits for what the
// window or the products' frames show, and keeps screenshots under
// build/tests/screenshots/<test>/<step>.png (the folder is emptied first).
class KeltoSession {
public:
    struct Options {
        int languageKey = 1;        // written to config.json before the start; -1: none
        bool withProducts = true;   // the demo's two products
        int lightBarType = 0;       // the light bar's type id (31: the RGBW strip)
        // Files put in the user folder before the start (after languageKey's
        // config.json, so one given here replaces it).
        std::vector<std::pair<QString, QByteArray>> userFiles;
    };

    explicit KeltoSession(QString testName);
    KeltoSession(QString testName, Options options);
    ~KeltoSession();
    KeltoSession(const KeltoSession&) = delete;
    KeltoSession& operator=(const KeltoSession&) = delete;

    // Starts everything and waits for the window; false (see errorText) when
    // a part did not come up in time.
    bool start(int timeoutMs = 20000);
    const QString& errorText() const { return m_errorText; }

    devsim::DeviceSimulator& lightBar() { return *m_lightBar; }
    devsim::DeviceSimulator& wirelessManager() { return *m_manager; }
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
    // Waits until the widget is visible and clicks its centre.
    bool click(const QString& objectName, int timeoutMs = 5000);
    // xdotool key names ("Escape", "space").
    bool key(const QString& keys);

    // Polls the condition (events keep running) until it holds or time is up.
    static bool waitFor(const std::function<bool()>& condition, int timeoutMs);
    bool waitForWidget(const QString& objectName, int timeoutMs = 5000) const;

private:
    bool startProducts();
    void fail(const QString& text);

    QString m_testName;
    Options m_options;
    QTemporaryDir m_world;
    XvfbServer m_xvfb;
    std::unique_ptr<devsim::DeviceSimulator> m_lightBar;
    std::unique_ptr<devsim::DeviceSimulator> m_manager;
    std::unique_ptr<KeltoProcess> m_kelto;
    QString m_window;
    QRect m_geometry;
    QString m_screenshots;
    QString m_errorText;
};

}  // namespace kelto::test
