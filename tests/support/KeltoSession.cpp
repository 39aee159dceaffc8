#include "support/KeltoSession.h"

#include "support/X11Painter.h"
#include "support/X11Windows.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>

namespace kelto::test {

namespace {

constexpr double kDesignWidth = 1920;
constexpr double kDesignHeight = 1080;

devsim::SubDeviceProfile subDevice(int typeId, int index, int area, int leds,
                                   devsim::MacBytes mac, bool bound) {
    devsim::SubDeviceProfile device;
    device.typeId = typeId;
    device.deviceIndex = index;
    device.areaIndex = area;
    device.ledCount = leds;
    device.mac = mac;
    device.bound = bound;
    return device;
}

}  // namespace

KeltoSession::KeltoSession(QString testName) : KeltoSession(std::move(testName), Options{}) {}

KeltoSession::KeltoSession(QString testName, Options options)
    : m_testName(std::move(testName)), m_options(options), m_xvfb(1920, 1080) {
    m_screenshots = QCoreApplication::applicationDirPath() +
                    QStringLiteral("/../tests/screenshots/") + m_testName;
    QDir(m_screenshots).removeRecursively();
    QDir().mkpath(m_screenshots);
}

KeltoSession::~KeltoSession() {
    m_kelto.reset();  // before the products and the display it uses
    m_manager.reset();
    m_lightBar.reset();
}

void KeltoSession::fail(const QString& text) {
    m_errorText = text;
    if (m_kelto) {
        m_errorText += QStringLiteral("\nKelto said:\n") + m_kelto->errors();
    }
}

bool KeltoSession::startProducts() {
    m_lightBar = std::make_unique<devsim::DeviceSimulator>();
    devsim::LedProductProfile bar;
    bar.typeId = m_options.lightBarType;
    m_lightBar->setLedProduct(bar);
    m_lightBar->setLinkPath(m_world.path() + QStringLiteral("/ttyKeltoBar"));
    m_manager = std::make_unique<devsim::DeviceSimulator>();
    devsim::WirelessManagerProfile manager;
    manager.subDevices = {subDevice(14, 0, 2, 30, {0x12, 0x34, 0x00, 0xff, 0x07, 0x09}, true),
                          subDevice(15, 1, 5, 20, {0x12, 0x34, 0x00, 0xff, 0x07, 0x0a}, true),
                          subDevice(17, 2, 255, 16, {0x12, 0x34, 0x00, 0xff, 0x07, 0x0b}, false)};
    m_manager->setWirelessManager(manager);
    m_manager->setLinkPath(m_world.path() + QStringLiteral("/ttyKeltoManager"));
    if (!m_lightBar->plug()) {
        fail(QStringLiteral("light bar: ") + m_lightBar->errorText());
        return false;
    }
    if (!m_manager->plug()) {
        fail(QStringLiteral("wireless manager: ") + m_manager->errorText());
        return false;
    }
    return true;
}

bool KeltoSession::start(int timeoutMs) {
    if (!m_xvfb.isRunning()) {
        fail(QStringLiteral("no Xvfb"));
        return false;
    }
    QString ports;
    if (m_options.withProducts) {
        if (!startProducts()) {
            return false;
        }
        ports = m_lightBar->portPath() + u':' + m_manager->portPath();
    }
    m_kelto = std::make_unique<KeltoProcess>(m_world.path());
    QDir().mkpath(userFolder());
    if (m_options.languageKey >= 0) {
        QFile config(userFolder() + QStringLiteral("/config.json"));
        if (config.open(QIODevice::WriteOnly)) {
            config.write(QStringLiteral("{\"languageKey\": %1}").arg(m_options.languageKey).toUtf8());
        }
    }
    for (const auto& [name, bytes] : m_options.userFiles) {
        QFile file(userFolder() + u'/' + name);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            fail(QStringLiteral("cannot write ") + name);
            return false;
        }
    }
    m_kelto->setEnvironment(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    m_kelto->setEnvironment(QStringLiteral("DISPLAY"), QString::fromLatin1(display()));
    m_kelto->setEnvironment(QStringLiteral("KELTO_SERIAL_PORTS"), ports);
    m_kelto->setEnvironment(QStringLiteral("KELTO_WIDGET_MAP"),
                            m_world.path() + QStringLiteral("/widget-map.txt"));
    m_kelto->start();
    if (!m_kelto->process().waitForStarted(5000)) {
        fail(QStringLiteral("Kelto did not start"));
        return false;
    }
    m_window = visibleWindowOf(m_kelto->pid(), timeoutMs, display());
    if (m_window.isEmpty()) {
        fail(QStringLiteral("no window"));
        return false;
    }
    // The window is centred once it has its fixed size.
    if (!waitFor(
            [this] {
                m_geometry = geometryOf(m_window, display());
                return m_geometry.isValid() && m_geometry.width() > 1000;
            },
            timeoutMs)) {
        fail(QStringLiteral("the window has no size"));
        return false;
    }
    return true;
}

QString KeltoSession::userFolder() const {
    return m_world.path() + QStringLiteral("/data/Kelto/user");
}

QString KeltoSession::readUserFile(const QString& name) const {
    QFile file(userFolder() + u'/' + name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QImage KeltoSession::grabWindow() const {
    const X11Painter painter(display().constData());
    const QImage screen = painter.grabScreen();
    return screen.isNull() ? QImage() : screen.copy(m_geometry);
}

QString KeltoSession::screenshot(const QString& step) {
    const QString path = m_screenshots + u'/' + step + QStringLiteral(".png");
    const QImage shot = grabWindow();
    return !shot.isNull() && shot.save(path) ? path : QString();
}

QPoint KeltoSession::windowPoint(double designX, double designY) const {
    return {qRound(designX * m_geometry.width() / kDesignWidth),
            qRound(designY * m_geometry.height() / kDesignHeight)};
}

bool KeltoSession::clickWindowPoint(const QPoint& point) {
    if (m_window.isEmpty()) {
        return false;
    }
    runCommand(
        QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QStringLiteral("--window"), m_window,
         QString::number(point.x()), QString::number(point.y()), QStringLiteral("click"),
         QStringLiteral("1")},
        10000, display());
    QTest::qWait(50);  // the pointer's enter and press reach the window in order
    return true;
}

bool KeltoSession::clickAt(double designX, double designY) {
    return clickWindowPoint(windowPoint(designX, designY));
}

namespace {

struct MappedWidget {
    QString name;
    QRect rect;
};

// The program's last map: a name (it may hold spaces) and four numbers a line.
std::vector<MappedWidget> readWidgetMap(const QString& path) {
    std::vector<MappedWidget> widgets;
    QFile map(path);
    if (!map.open(QIODevice::ReadOnly)) {
        return widgets;
    }
    for (const QByteArray& line : map.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() == 5) {
            widgets.push_back({QString::fromUtf8(fields[0]),
                               QRect(fields[1].toInt(), fields[2].toInt(), fields[3].toInt(),
                                     fields[4].toInt())});
        }
    }
    return widgets;
}

}  // namespace

std::optional<QRect> KeltoSession::widgetRect(const QString& objectName) const {
    for (const MappedWidget& widget : readWidgetMap(m_world.path() + QStringLiteral("/widget-map.txt"))) {
        if (widget.name == objectName) {
            return widget.rect;
        }
    }
    return std::nullopt;
}

std::vector<QRect> KeltoSession::widgetRects(const QString& objectName) const {
    std::vector<QRect> rects;
    for (const MappedWidget& widget : readWidgetMap(m_world.path() + QStringLiteral("/widget-map.txt"))) {
        if (widget.name == objectName) {
            rects.push_back(widget.rect);
        }
    }
    return rects;
}

QStringList KeltoSession::widgetNames() const {
    QStringList names;
    for (const MappedWidget& widget : readWidgetMap(m_world.path() + QStringLiteral("/widget-map.txt"))) {
        names.push_back(widget.name);
    }
    return names;
}

bool KeltoSession::waitForWidget(const QString& objectName, int timeoutMs) const {
    return waitFor([&] { return widgetRect(objectName).has_value(); }, timeoutMs);
}

bool KeltoSession::click(const QString& objectName, int timeoutMs) {
    if (!waitForWidget(objectName, timeoutMs)) {
        return false;
    }
    return clickWindowPoint(widgetRect(objectName)->center());
}

bool KeltoSession::key(const QString& keys) {
    runCommand(QStringLiteral("xdotool"),
               {QStringLiteral("key"), QStringLiteral("--window"), m_window, keys}, 10000,
               display());
    return true;
}

bool KeltoSession::waitFor(const std::function<bool()>& condition, int timeoutMs) {
    return QTest::qWaitFor(condition, timeoutMs);
}

}  // namespace kelto::test
