/*
 * Runs a test's program on a private X display against simulated serial products and drives it
 * with xdotool. start() plugs the products in, writes the user folder and launches the process;
 * startKelto() then finds the window and stores its id and rectangle, which the clicks, drags and
 * grabs depend on. Input goes out as X events, and what the program made of it comes back through
 * the widget map file, screen grabs, user files and the process's error output. Since the map is
 * rewritten all the time, each lookup reads it afresh and the waits compare its modification time.
 * A step that fails on the way up leaves its reason in m_errorText.
 */
#include "support/KeltoSession.h"

#include "support/WiredFrames.h"
#include "support/X11Painter.h"
#include "support/X11Windows.h"
#include "support/XInputTyping.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTest>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <iostream>

namespace kelto::test {

namespace {

// Points given in design units are scaled from this size by windowPoint(), so a test keeps its
// coordinates whatever size the window gets.
constexpr double kDesignWidth = 1920;
constexpr double kDesignHeight = 1080;

// How long restartKelto() lets the program take to exit after SIGTERM.
constexpr int kEndTimeoutMs = 10000;
// A drag is cut into this many equal moves between the press and the release.
constexpr int kDragSteps = 12;
constexpr int kReportedLogLines = 40;

// Each manager's MACs differ in their fifth byte, each sub-device's in the last.
devsim::WirelessManagerProfile managerProfile(const std::vector<KeltoSession::SubDevice>& devices,
                                              int managerIndex) {
    devsim::WirelessManagerProfile manager;
    for (std::size_t index = 0; index < devices.size(); ++index) {
        const KeltoSession::SubDevice& from = devices[index];
        devsim::SubDeviceProfile device;
        device.typeId = from.typeId;
        // The position in the list is the device index, so reordering a test's sub-devices changes
        // their indexes and their MACs.
        device.deviceIndex = static_cast<int>(index);
        device.areaIndex = from.area;
        device.ledCount = from.ledCount;
        device.batteryLevel = from.batteryLevel;
        // The third device (index 2) of the second manager (managerIndex 1) gets
        // 12:34:00:ff:08:0b: 0x07 + 1 and 0x09 + 2. Two devices with equal addresses could not be
        // told apart by them.
        device.mac = {0x12,
                      0x34,
                      0x00,
                      0xff,
                      static_cast<std::uint8_t>(0x07 + managerIndex),
                      static_cast<std::uint8_t>(0x09 + index)};
        // Bound follows from the area alone: a device given a light area counts as bound, one left
        // at kUnplaced does not.
        device.bound = from.area != KeltoSession::kUnplaced;
        manager.subDevices.push_back(device);
    }
    return manager;
}

}  // namespace

KeltoSession::KeltoSession(QString testName) : KeltoSession(std::move(testName), Options{}) {}

// The application object must exist already, since the screenshot folder is found from the
// executable's folder. Nothing is launched here except the display; a test can still look at the
// session before it calls start().
KeltoSession::KeltoSession(QString testName, Options options)
    : m_testName(std::move(testName)), m_options(options), m_xvfb(1920, 1080) {
    m_screenshots = QCoreApplication::applicationDirPath() +
                    QStringLiteral("/../tests/screenshots/") + m_testName;
    // Emptied before it is made again, so that pictures of an earlier run are not taken for this
    // one's.
    QDir(m_screenshots).removeRecursively();
    QDir().mkpath(m_screenshots);
}

// The report comes first because it needs the running program, its window and its display; after
// the resets below there is nothing left to show.
KeltoSession::~KeltoSession() {
    if (::testing::Test::HasFailure()) {
        reportAtFailure();
    }
    m_kelto.reset();  // before the products and the display it uses
    m_secondManager.reset();
    m_manager.reset();
    m_lightBar.reset();
}

// Does nothing when no Kelto process was made, as when a product failed to plug in: errorText()
// has the reason then.
void KeltoSession::reportAtFailure() {
    if (!m_kelto) {
        return;
    }
    // The prefix puts this picture after the test's own steps in a folder sorted by name.
    screenshot(QStringLiteral("zz-at-failure"));
    QStringList log = m_kelto->errors().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Keeps the end of the log: of 100 lines, mid(60) leaves the last 40. A shorter log is printed
    // whole.
    if (log.size() > kReportedLogLines) {
        log = log.mid(log.size() - kReportedLogLines);
    }
    std::cerr << "--- session " << m_testName.toStdString() << " when the test failed\n"
              << "visible widgets: " << widgetNames().join(QStringLiteral(", ")).toStdString()
              << "\nKelto's last " << log.size() << " lines of error output:\n"
              << log.join(QLatin1Char('\n')).toStdString() << "\n---" << std::endl;
}

// Adds the program's error output while m_kelto still exists, so callers have to report a failure
// before they reset it. A later failure replaces the text of an earlier one.
void KeltoSession::fail(const QString& text) {
    m_errorText = text;
    if (m_kelto) {
        m_errorText += QStringLiteral("\nKelto said:\n") + m_kelto->errors();
    }
}

// Plugs the products in and builds the port list for KELTO_SERIAL_PORTS. The links lie in the
// session's temporary folder, so sessions running side by side do not collide.
bool KeltoSession::startProducts() {
    m_lightBar = std::make_unique<devsim::DeviceSimulator>();
    devsim::LedProductProfile bar;
    bar.typeId = m_options.lightBarType;
    m_lightBar->setLedProduct(bar);
    m_lightBar->setLinkPath(m_world.path() + QStringLiteral("/ttyKeltoBar"));
    m_manager = std::make_unique<devsim::DeviceSimulator>();
    m_manager->setWirelessManager(managerProfile(m_options.subDevices, 0));
    m_manager->setLinkPath(m_world.path() + QStringLiteral("/ttyKeltoManager"));
    if (!m_lightBar->plug()) {
        fail(QStringLiteral("light bar: ") + m_lightBar->errorText());
        return false;
    }
    if (!m_manager->plug()) {
        fail(QStringLiteral("wireless manager: ") + m_manager->errorText());
        return false;
    }
    // The paths are read only after both plugs succeeded. The order is fixed: light bar, manager,
    // then the second manager if there is one, with colons between them.
    m_ports = m_lightBar->portPath() + u':' + m_manager->portPath();
    if (m_options.secondManager) {
        m_secondManager = std::make_unique<devsim::DeviceSimulator>();
        m_secondManager->setWirelessManager(managerProfile(*m_options.secondManager, 1));
        m_secondManager->setLinkPath(m_world.path() + QStringLiteral("/ttyKeltoManager2"));
        if (!m_secondManager->plug()) {
            fail(QStringLiteral("second wireless manager: ") + m_secondManager->errorText());
            return false;
        }
        m_ports += u':' + m_secondManager->portPath();
    }
    return true;
}

// The order matters: the ports must exist and have their group, and the user folder its files,
// before the program starts and looks at them. The first step that fails ends the start with its
// text in errorText().
bool KeltoSession::start(int timeoutMs) {
    if (!m_xvfb.isRunning()) {
        fail(QStringLiteral("no Xvfb"));
        return false;
    }
    if (m_options.withProducts && !startProducts()) {
        return false;
    }
    if (!m_options.portGroup.isEmpty()) {
        // An unknown group gives a null pointer, which the loop reports as a failure at the first
        // device. Without products the loop has nothing to do and the group is not checked.
        const group* owner = ::getgrnam(m_options.portGroup.toLocal8Bit().constData());
        for (const QString& device : productDevices()) {
            const QByteArray path = QFile::encodeName(device);
            // The owner becomes root and the mode 0660, so a program run as another user gets in
            // through the group alone. Changing the owner like this needs root.
            if (owner == nullptr || ::chown(path.constData(), 0, owner->gr_gid) != 0 ||
                ::chmod(path.constData(), 0660) != 0) {
                fail(QStringLiteral("cannot give ") + device + QStringLiteral(" to group ") +
                     m_options.portGroup);
                return false;
            }
        }
    }
    QDir().mkpath(userFolder());
    QJsonObject config = m_options.preferences;
    // Inserted after the preferences, so it replaces a languageKey given there. A test that sets
    // its own in preferences must pass -1 here.
    if (m_options.languageKey >= 0) {
        config.insert(QStringLiteral("languageKey"), m_options.languageKey);
    }
    // With languageKey -1 and no preferences no file is written, and the program starts as on a
    // first run without a configuration.
    if (!config.isEmpty()) {
        QFile file(userFolder() + QStringLiteral("/config.json"));
        if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(config).toJson()) < 0) {
            fail(QStringLiteral("cannot write config.json"));
            return false;
        }
    }
    for (const auto& [name, bytes] : m_options.userFiles) {
        QFile file(userFolder() + u'/' + name);
        // A short write counts as a failure too, so the program never starts on half a file.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            fail(QStringLiteral("cannot write ") + name);
            return false;
        }
    }
    return startKelto(timeoutMs);
}

// The products stay plugged in and m_ports stays as it was, so the new process finds the same
// devices at the same paths.
bool KeltoSession::restartKelto(int timeoutMs) {
    if (!m_kelto) {
        fail(QStringLiteral("Kelto was not started"));
        return false;
    }
    // pid 0 (it already ended) would signal the whole process group.
    if (const qint64 pid = m_kelto->pid(); pid > 0) {
        ::kill(static_cast<pid_t>(pid), SIGTERM);
    }
    if (!m_kelto->waitForExit(kEndTimeoutMs)) {
        fail(QStringLiteral("Kelto did not end on SIGTERM"));
        return false;
    }
    // A process killed by the signal itself is reported as a crash, not a normal exit. So this
    // passes only if the program catches SIGTERM, shuts down by itself and returns 0.
    if (m_kelto->process().exitStatus() != QProcess::NormalExit ||
        m_kelto->process().exitCode() != 0) {
        fail(QStringLiteral("Kelto did not end cleanly on SIGTERM (exit code %1)")
                 .arg(m_kelto->process().exitCode()));
        return false;
    }
    m_kelto.reset();
    return startKelto(timeoutMs);
}

// Shared by the first start and the restart: each makes a new process object on the same world
// folder.
bool KeltoSession::startKelto(int timeoutMs) {
    // Forgotten first, so that after a failed start the input methods return false instead of
    // aiming at the window of the last run.
    m_window.clear();
    m_geometry = QRect();
    // The last run's map would name widgets that are not there yet.
    QFile::remove(widgetMapPath());
    m_kelto = std::make_unique<KeltoProcess>(m_world.path());
    if (!m_options.program.isEmpty()) {
        // A relative program name is looked up beside the test's executable; filePath() returns an
        // absolute one unchanged.
        m_kelto->setProgram(
            QDir(QCoreApplication::applicationDirPath()).filePath(m_options.program),
            m_options.programArguments);
    }
    m_kelto->setEnvironment(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    m_kelto->setEnvironment(QStringLiteral("DISPLAY"), QString::fromLatin1(display()));
    m_kelto->setEnvironment(QStringLiteral("KELTO_SERIAL_PORTS"), m_ports);
    // These come after the platform, display and port variables, so a test can replace those
    // three. The map path is set after them and cannot be replaced, because the widget lookups
    // read that very file.
    for (const auto& [name, value] : m_options.environment) {
        m_kelto->setEnvironment(name, value);
    }
    m_kelto->setEnvironment(QStringLiteral("KELTO_WIDGET_MAP"), widgetMapPath());
    if (!m_options.user.isEmpty()) {
        m_kelto->setUser(m_options.user);
    }
    if (!m_kelto->start() || !m_kelto->process().waitForStarted(5000)) {
        fail(QStringLiteral("Kelto did not start"));
        return false;
    }
    // This wait and the one for the size below each get the full timeout, so a slow start may take
    // about twice timeoutMs before it fails.
    m_window = visibleWindowOf(m_kelto->pid(), timeoutMs, display());
    if (m_window.isEmpty()) {
        fail(QStringLiteral("no window"));
        return false;
    }
    // The window is centred once it has its fixed size.
    if (!waitFor(
            [this] {
                // Each poll overwrites the member, so the last rectangle read is the one that
                // stays. It is not read again later: grabs and design points rely on the window
                // keeping its place and size.
                m_geometry = geometryOf(m_window, display());
                return m_geometry.isValid() && m_geometry.width() > 1000;
            },
            timeoutMs)) {
        fail(QStringLiteral("the window has no size"));
        return false;
    }
    return true;
}

// Needs a session started with products, as there is no light bar to read otherwise.
std::vector<devsim::Rgb> KeltoSession::lightBarLeds() const {
    return newestWiredLeds(*m_lightBar);
}

QStringList KeltoSession::productDevices() const {
    QStringList devices;
    for (const auto* product : {m_lightBar.get(), m_manager.get(), m_secondManager.get()}) {
        if (product != nullptr) {
            // Resolves the link to the device behind it, so that a change of owner or mode, or a
            // comparison of paths, concerns the pty itself.
            devices << QFileInfo(product->portPath()).canonicalFilePath();
        }
    }
    return devices;
}

QString KeltoSession::userFolder() const {
    return m_world.path() + QStringLiteral("/data/Kelto/user");
}

// A missing file and an empty one both give an empty string.
QString KeltoSession::readUserFile(const QString& name) const {
    QFile file(userFolder() + u'/' + name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Cuts the window out of a grab of the whole screen, so anything lying over the window is in the
// picture too. While m_geometry is still a null rectangle, copy() returns the whole screen, which
// is what a failure report shows if no window came up.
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

// In a window of 1280 x 720 the design point (960, 540) becomes (640, 360). Each axis is scaled by
// itself and rounded to the nearest pixel.
QPoint KeltoSession::windowPoint(double designX, double designY) const {
    return {qRound(designX * m_geometry.width() / kDesignWidth),
            qRound(designY * m_geometry.height() / kDesignHeight)};
}

// The point counts from the window's top left corner. True means there was a window to send the
// click to; what the click did has to be checked by its effect.
bool KeltoSession::clickWindowPoint(const QPoint& point) {
    if (m_window.isEmpty()) {
        return false;
    }
    runCommand(QStringLiteral("xdotool"),
               {QStringLiteral("mousemove"), QStringLiteral("--window"), m_window,
                QString::number(point.x()), QString::number(point.y()), QStringLiteral("click"),
                QStringLiteral("1")},
               10000, display());
    // The program's event loop has run since: the enter and the press have
    // reached the window before anything the test does next.
    waitForMapWrite();
    return true;
}

// With steps 3 button 5 is clicked three times, with -2 button 4 twice, 30 ms apart.
bool KeltoSession::wheel(const QPoint& point, int steps) {
    if (m_window.isEmpty() || steps == 0) {
        return false;
    }
    // Buttons 4 and 5 are the wheel's notches up and down.
    runCommand(
        QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QStringLiteral("--window"), m_window,
         QString::number(point.x()), QString::number(point.y()), QStringLiteral("click"),
         QStringLiteral("--repeat"), QString::number(std::abs(steps)), QStringLiteral("--delay"),
         QStringLiteral("30"), steps > 0 ? QStringLiteral("5") : QStringLiteral("4")},
        10000, display());
    waitForMapWrite();  // the scroll reaches the widgets and the map
    return true;
}

bool KeltoSession::clickAt(double designX, double designY) {
    return clickWindowPoint(windowPoint(designX, designY));
}

std::vector<MappedWidget> readWidgetMapLines(const QByteArray& text) {
    std::vector<MappedWidget> widgets;
    for (const QByteArray& line : text.split('\n')) {
        // The focus line is read by focusedWidget() alone.
        if (line.startsWith("@focus\t")) {
            continue;
        }
        const QList<QByteArray> fields = line.split('\t');
        // A line holds name, x, y, width, height and perhaps an accessible name, separated by
        // tabs. Lines with another number of fields are dropped, among them the empty piece that
        // split() yields after a final newline.
        if (fields.size() == 5 || fields.size() == 6) {
            widgets.push_back(
                {QString::fromUtf8(fields[0]),
                 QRect(fields[1].toInt(), fields[2].toInt(), fields[3].toInt(), fields[4].toInt()),
                 fields.size() == 6 ? QString::fromUtf8(fields[5]) : QString()});
        }
    }
    return widgets;
}

std::vector<MappedWidget> readWidgetMap(const QString& path) {
    QFile map(path);
    if (!map.open(QIODevice::ReadOnly)) {
        return {};
    }
    return readWidgetMapLines(map.readAll());
}

// Reads the file anew on each call and takes the first match in the map's order; widgetRects() is
// there for names that several widgets share.
std::optional<QRect> KeltoSession::widgetRect(const QString& objectName) const {
    for (const MappedWidget& widget : readWidgetMap(widgetMapPath())) {
        if (widget.name == objectName) {
            return widget.rect;
        }
    }
    return std::nullopt;
}

std::optional<QString> KeltoSession::widgetAccessibleName(const QString& objectName) const {
    for (const MappedWidget& widget : readWidgetMap(widgetMapPath())) {
        if (widget.name == objectName) {
            return widget.accessibleName;
        }
    }
    return std::nullopt;
}

std::vector<QRect> KeltoSession::widgetRects(const QString& objectName) const {
    std::vector<QRect> rects;
    for (const MappedWidget& widget : readWidgetMap(widgetMapPath())) {
        if (widget.name == objectName) {
            rects.push_back(widget.rect);
        }
    }
    return rects;
}

QStringList KeltoSession::widgetNames() const {
    QStringList names;
    for (const MappedWidget& widget : readWidgetMap(widgetMapPath())) {
        names.push_back(widget.name);
    }
    return names;
}

QString KeltoSession::widgetStartingWith(const QString& prefix) const {
    for (const MappedWidget& widget : readWidgetMap(widgetMapPath())) {
        if (widget.name.startsWith(prefix)) {
            return widget.name;
        }
    }
    return {};
}

std::optional<MappedWidget> KeltoSession::focusedWidget() const {
    QFile map(widgetMapPath());
    if (!map.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    for (const QByteArray& line : map.readAll().split('\n')) {
        if (line.startsWith("@focus\t")) {
            // Cuts off the seven characters of the marker and its tab; what remains has the form
            // of an ordinary widget line and goes through the same reader. A focus line without
            // those fields yields no widget.
            const std::vector<MappedWidget> focused = readWidgetMapLines(line.mid(7));
            if (!focused.empty()) {
                return focused.front();
            }
        }
    }
    return std::nullopt;
}

bool KeltoSession::waitForWidget(const QString& objectName, int timeoutMs) const {
    return waitFor([&] { return widgetRect(objectName).has_value(); }, timeoutMs);
}

QString KeltoSession::widgetMapPath() const {
    return m_world.path() + QStringLiteral("/widget-map.txt");
}

// The time is taken at the call, so call it right after the action: a write that happened before
// the call does not count. A missing file has an invalid time, so its first write ends the wait.
// The input methods ignore the result, and a program that stops writing costs them a second at
// most.
bool KeltoSession::waitForMapWrite(int timeoutMs) const {
    const QDateTime before = QFileInfo(widgetMapPath()).lastModified();
    return waitFor([&] { return QFileInfo(widgetMapPath()).lastModified() != before; }, timeoutMs);
}

// If three writes put the widget at x = 10, 40 and 40, the third one ends the wait. The first
// sighting never does, as there is nothing to compare it with, and a write without the widget
// starts the comparison over.
bool KeltoSession::waitForSteadyWidget(const QString& objectName, int timeoutMs) const {
    std::optional<QRect> seen;
    QDateTime seenWrite;
    return waitFor(
        [&] {
            const QDateTime write = QFileInfo(widgetMapPath()).lastModified();
            // Polls come faster than writes; without this check one write read twice would pass
            // for two equal ones.
            if (!write.isValid() || write == seenWrite) {
                return false;
            }
            const std::optional<QRect> now = widgetRect(objectName);
            if (QFileInfo(widgetMapPath()).lastModified() != write) {
                return false;  // written again while it was read: which write it was is unknown
            }
            const bool steady = now && seen && *now == *seen;
            seen = now;
            seenWrite = write;
            return steady;
        },
        timeoutMs);
}

// Compares whole pictures, so it also notices changes that move no widget, such as a fade.
bool KeltoSession::waitForStillWindow(int timeoutMs) const {
    constexpr int kGrabGapMs = 100;
    QImage previous;
    QElapsedTimer sincePrevious;
    return waitFor(
        [&] {
            // The timer is invalid until the first grab, which therefore happens at once. Later
            // polls wait out the gap, since two grabs taken too close together could match in the
            // middle of an animation.
            if (sincePrevious.isValid() && sincePrevious.elapsed() < kGrabGapMs) {
                return false;
            }
            QImage now = grabWindow();
            // A failed grab is never still. It is stored as well, so two good grabs in a row are
            // needed after it.
            const bool still = !now.isNull() && now == previous;
            previous = std::move(now);
            sincePrevious.start();
            return still;
        },
        timeoutMs);
}

bool KeltoSession::waitForUserFile(const QString& name,
                                   const std::function<bool(const QString&)>& holds,
                                   int timeoutMs) const {
    return waitFor([&] { return holds(readUserFile(name)); }, timeoutMs);
}

// Waits for the widget to appear, not to stop moving; for one that slides in, wait with
// waitForSteadyWidget() first, as chooseProduct() does.
bool KeltoSession::click(const QString& objectName, int timeoutMs) {
    if (!waitForWidget(objectName, timeoutMs)) {
        return false;
    }
    return clickWindowPoint(widgetRect(objectName)->center());
}

bool KeltoSession::chooseProduct(const QString& rowPrefix, int timeoutMs) {
    QString row;
    // The condition stores the full name it found, and the steps after it use that name. A second
    // row with the same prefix cannot take its place halfway.
    if (!waitFor([&] { return !(row = widgetStartingWith(rowPrefix)).isEmpty(); }, timeoutMs)) {
        return false;
    }
    return waitForSteadyWidget(row, timeoutMs) && click(row);
}

// Unlike runCommand(), which hands back only the output, this tells whether the command worked: it
// must finish within ten seconds, normally and with exit code 0.
bool KeltoSession::runXdotool(const QStringList& arguments) {
    QProcess xdotool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display()));
    xdotool.setProcessEnvironment(environment);
    xdotool.start(QStringLiteral("xdotool"), arguments);
    return xdotool.waitForFinished(10000) && xdotool.exitStatus() == QProcess::NormalExit &&
           xdotool.exitCode() == 0;
}

namespace {

// Keys typed while the focus is on no window reach no program, only the
// listeners of raw input; false when the display cannot be reached.
bool takeFocusFromEveryWindow(const QByteArray& display) {
    // xcb_connect() returns an object even when it fails; the error is asked for separately, and
    // the object has to be disconnected in both cases.
    xcb_connection_t* connection = xcb_connect(display.constData(), nullptr);
    const bool connected = xcb_connection_has_error(connection) == 0;
    if (connected) {
        xcb_set_input_focus(connection, XCB_INPUT_FOCUS_NONE, XCB_NONE, XCB_CURRENT_TIME);
        // The reply itself is not used. Waiting for it makes sure the server has handled the focus
        // change before the connection closes and the keys are typed.
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }
    xcb_disconnect(connection);
    return connected;
}

}  // namespace

// Without --window xdotool types through XTEST: the server takes the keys as
// a keyboard's, so raw-input listeners hear them too, and sends them to the
// window that has the input focus.
bool KeltoSession::key(const QString& keys) {
    if (m_window.isEmpty()) {
        return false;
    }
    const XInputTyping typing;
    // The focus is moved only if another window, or none, has it, so the program sees no needless
    // focus change before the key. With --sync xdotool returns once the focus has arrived, and the
    // key cannot go elsewhere.
    const QString focus =
        xdotool({QStringLiteral("getwindowfocus"), QStringLiteral("-f")}, display());
    if (focus != m_window &&
        !runXdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), m_window})) {
        return false;
    }
    return runXdotool({QStringLiteral("key"), keys});
}

// Leaves the focus on no window afterwards; the next key() gives it back to the program.
bool KeltoSession::keyInBackground(const QString& keys) {
    const XInputTyping typing;
    return takeFocusFromEveryWindow(display()) && runXdotool({QStringLiteral("key"), keys});
}

bool KeltoSession::drag(QPointF from, QPointF to) {
    return dragWindowPoints(windowPoint(from.x(), from.y()), windowPoint(to.x(), to.y()));
}

// The whole drag is one xdotool command, so press, moves and release follow each other without a
// new process in between.
bool KeltoSession::dragWindowPoints(QPoint from, QPoint to) {
    if (m_window.isEmpty()) {
        return false;
    }
    const XInputTyping typing;
    const auto moveTo = [this](QPoint point) {
        return QStringList{
            QStringLiteral("mousemove"), QStringLiteral("--window"), m_window,
            QString::number(point.x()),  QString::number(point.y()), QStringLiteral("sleep"),
            QStringLiteral("0.03")};
    };
    // Each step waits a little, so the program sees every move between the
    // press and the release.
    QStringList arguments = moveTo(from);
    arguments << QStringLiteral("mousedown") << QStringLiteral("1");
    for (int step = 1; step <= kDragSteps; ++step) {
        // Multiplied before it is divided, so rounding does not add up: from (0, 0) to (120, 60)
        // the first move goes to (10, 5) and the twelfth exactly to the end point.
        arguments << moveTo(from + (to - from) * step / kDragSteps);
    }
    arguments << QStringLiteral("mouseup") << QStringLiteral("1");
    const bool dragged = runXdotool(arguments);
    waitForMapWrite();
    return dragged;
}

// The condition is tried at once and again until the time is up. Events are handled between the
// tries, which a plain sleep would hold up in the test's own process.
bool KeltoSession::waitFor(const std::function<bool()>& condition, int timeoutMs) {
    return QTest::qWaitFor(condition, timeoutMs);
}

}  // namespace kelto::test
