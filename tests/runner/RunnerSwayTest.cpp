#include "DeviceSimulator.h"
#include "support/KeltoProcess.h"
#include "support/KeltoSession.h"
#include "support/WiredFrames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace kelto {
namespace {

using devsim::DeviceSimulator;

constexpr int kOutputWidth = 1920;  // the sway host's output
constexpr int kOutputHeight = 1080;

QString readLine(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
}

// The files a running process has mapped (its libraries and plug-ins).
QStringList loadedModules(qint64 pid) {
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    if (!maps.open(QIODevice::ReadOnly)) {
        return {};
    }
    QStringList modules;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const qsizetype path = line.indexOf('/');
        if (path >= 0 && !modules.contains(QString::fromUtf8(line.mid(path)))) {
            modules << QString::fromUtf8(line.mid(path));
        }
    }
    return modules;
}

// Kelto's window as the compositor tree shows it.
struct SwayWindow {
    QString shell;  // "xdg_shell" for a native Wayland client
    bool visible = false;
    QRect content;  // the client's surface on the output
};

std::optional<SwayWindow> findWindow(const QJsonObject& node, qint64 pid) {
    if (node.value(QStringLiteral("pid")).toInteger() == pid) {
        const QJsonObject rect = node.value(QStringLiteral("rect")).toObject();
        const QJsonObject inner = node.value(QStringLiteral("window_rect")).toObject();
        return SwayWindow{
            node.value(QStringLiteral("shell")).toString(),
            node.value(QStringLiteral("visible")).toBool(),
            QRect(
                rect.value(QStringLiteral("x")).toInt() + inner.value(QStringLiteral("x")).toInt(),
                rect.value(QStringLiteral("y")).toInt() + inner.value(QStringLiteral("y")).toInt(),
                inner.value(QStringLiteral("width")).toInt(),
                inner.value(QStringLiteral("height")).toInt())};
    }
    for (const char* children : {"nodes", "floating_nodes"}) {
        for (const QJsonValue child : node.value(QLatin1String(children)).toArray()) {
            if (auto found = findWindow(child.toObject(), pid)) {
                return found;
            }
        }
    }
    return std::nullopt;
}

// Kelto as a native client of the headless sway host, with one simulated
// light bar: the compositor's tree says where the window is, grim what it
// shows, and our virtual pointer (tools/waylandpointer) is the mouse that
// headless sway lacks.
class RunnerSwayTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QString host = qEnvironmentVariable("KELTO_TEST_SWAY_HOST");
        ASSERT_FALSE(host.isEmpty()) << "run through ctest: it starts the sway host";
        waylandDisplay = readLine(host + QStringLiteral("/wayland-display"));
        swaySocket = readLine(host + QStringLiteral("/swaysock"));
        ASSERT_FALSE(waylandDisplay.isEmpty());
        ASSERT_FALSE(swaySocket.isEmpty());
        screenshots = QCoreApplication::applicationDirPath() +
                      QStringLiteral("/../tests/screenshots/RunnerSwayTest");
        QDir().mkpath(screenshots);
    }

    QProcessEnvironment swayEnvironment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.insert(QStringLiteral("WAYLAND_DISPLAY"), waylandDisplay);
        return environment;
    }

    std::optional<SwayWindow> window(qint64 pid) const {
        const QString tree = test::runCommand(
            QStringLiteral("swaymsg"),
            {QStringLiteral("-s"), swaySocket, QStringLiteral("-t"), QStringLiteral("get_tree")});
        return findWindow(QJsonDocument::fromJson(tree.toUtf8()).object(), pid);
    }

    QImage grimShot(const QString& step) const {
        const QString path = screenshots + u'/' + step + QStringLiteral(".png");
        QProcess grim;
        grim.setProcessEnvironment(swayEnvironment());
        grim.start(QStringLiteral("grim"), {path});
        if (!grim.waitForFinished(10000) || grim.exitCode() != 0) {
            return {};
        }
        return QImage(path);
    }

    QString waylandDisplay;
    QString swaySocket;
    QString screenshots;
};

class VirtualPointer {
public:
    explicit VirtualPointer(const QProcessEnvironment& environment) {
        m_process.setProcessEnvironment(environment);
        m_process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/waylandpointer"),
                        {QString::number(kOutputWidth), QString::number(kOutputHeight)});
        m_ready = answer() == "ready";
    }
    ~VirtualPointer() {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(3000)) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }
    bool isReady() const { return m_ready; }
    QString errors() { return QString::fromUtf8(m_process.readAllStandardError()); }

    // Each returns once the compositor has handled the event.
    bool moveTo(QPoint point) {
        return send(QStringLiteral("move %1 %2\n").arg(point.x()).arg(point.y()));
    }
    bool press() { return send(QStringLiteral("press\n")); }
    bool release() { return send(QStringLiteral("release\n")); }

private:
    bool send(const QString& line) {
        m_process.write(line.toUtf8());
        return answer() == "done";
    }
    QByteArray answer() {
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(5000)) {
                return {};
            }
        }
        return m_process.readLine().trimmed();
    }

    QProcess m_process;
    bool m_ready = false;
};

// The window maps as a native Wayland client once its first frame is drawn,
// holding the product page; a drag on the title bar hands the window to the
// compositor, which moves it with the pointer; the compositor's close ends
// the program with the lights off.
TEST_F(RunnerSwayTest, TheNativeWindowShowsTheProductsMovesByTheTitleBarAndClosesWithTheLightsOff) {
    QTemporaryDir world;
    DeviceSimulator bar;
    devsim::LedProductProfile profile;
    profile.typeId = 1;
    bar.setLedProduct(profile);
    bar.setLinkPath(world.filePath(QStringLiteral("ttyKeltoBar")));
    ASSERT_TRUE(bar.plug()) << bar.errorText().toStdString();

    // The pointer before the program: a seat that gains its pointer later
    // tells the client so in its own time, and a press made before the
    // client took the pointer never reaches it.
    VirtualPointer pointer(swayEnvironment());
    ASSERT_TRUE(pointer.isReady()) << pointer.errors().toStdString();

    const QString widgetMap = world.filePath(QStringLiteral("widget-map.txt"));
    test::KeltoProcess kelto(world.path());
    kelto.setEnvironment(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    kelto.setEnvironment(QStringLiteral("WAYLAND_DISPLAY"), waylandDisplay);
    kelto.setEnvironment(QStringLiteral("DISPLAY"), QString());
    kelto.setEnvironment(QStringLiteral("KELTO_SERIAL_PORTS"), bar.portPath());
    kelto.setEnvironment(QStringLiteral("KELTO_WIDGET_MAP"), widgetMap);
    kelto.start();
    ASSERT_TRUE(kelto.process().waitForStarted(5000));

    std::optional<SwayWindow> shown;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            shown = window(kelto.pid());
            return shown && shown->visible && shown->content.width() > 1000;
        },
        20000))
        << "no window in the compositor's tree\n"
        << kelto.errors().toStdString();
    EXPECT_EQ(shown->shell, QStringLiteral("xdg_shell")) << "a native Wayland client";
    EXPECT_EQ(shown->content.size(), QSize(1363, 767));
    // Drawn on shared memory: neither Qt's EGL integration nor a GL driver
    // is loaded (Mesa's leaves an allocation behind when it is unloaded).
    const QStringList modules = loadedModules(kelto.pid());
    ASSERT_FALSE(modules.isEmpty());
    for (const QString& module : modules) {
        const bool drawsThroughGl =
            module.contains(QStringLiteral("wayland-graphics-integration-client")) ||
            module.contains(QStringLiteral("libEGL_mesa")) ||
            module.contains(QStringLiteral("/dri/"));
        EXPECT_FALSE(drawsThroughGl) << module.toStdString();
    }

    // The product page: the light bar's row in the product column.
    std::optional<QRect> row;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (const test::MappedWidget& widget : test::readWidgetMap(widgetMap)) {
                if (widget.name.startsWith(QStringLiteral("1-"))) {
                    row = widget.rect;
                }
            }
            return row.has_value();
        },
        20000))
        << "the light bar was not listed\n"
        << kelto.errors().toStdString();
    // What the compositor shows: the title bar's accent pill, the column on
    // the panel colour and the row's white label.
    QImage shot;
    int accent = 0;
    int rowLight = 0;
    const bool drawn = QTest::qWaitFor(
        [&] {
            const QImage screen = grimShot(QStringLiteral("first-frame"));
            if (screen.isNull()) {
                return false;
            }
            shot = screen.copy(shown->content);
            accent = 0;
            rowLight = 0;
            for (int y = 0; y < shot.height(); ++y) {
                for (int x = 0; x < shot.width(); ++x) {
                    const QRgb pixel = shot.pixel(x, y);
                    accent += y < shot.height() / 6 && pixel == 0xFF475DD5 ? 1 : 0;
                    rowLight += row->contains(x, y) && qGray(pixel) > 200 ? 1 : 0;
                }
            }
            return accent > 500 && rowLight > 30;
        },
        10000);
    EXPECT_TRUE(drawn) << "accent " << accent << ", light in the row " << rowLight;
    EXPECT_EQ(shot.pixel(5, shot.height() * 3 / 4), 0xFF192231u);

    // The drag: pressed on the band above the tabs and moved past the drag
    // distance, Kelto asks the compositor to move the window; the pointer is
    // nudged on until the window follows, then taken the rest of the way.
    const QPoint grab = shown->content.topLeft() + QPoint(shown->content.width() * 2 / 3, 12);
    const QPoint pastDragDistance(20, 10);
    const QPoint to = grab + QPoint(300, 150);
    ASSERT_TRUE(pointer.moveTo(grab));
    ASSERT_TRUE(pointer.press());
    QPoint at = grab + pastDragDistance;
    ASSERT_TRUE(pointer.moveTo(at));
    const auto movedBy = [&]() -> std::optional<QPoint> {
        const auto now = window(kelto.pid());
        return now ? std::optional(now->content.topLeft() - shown->content.topLeft())
                   : std::nullopt;
    };
    const bool taken = QTest::qWaitFor(
        [&] {
            if (movedBy().value_or(QPoint()) != QPoint()) {
                return true;
            }
            at += QPoint(1, 1);
            return at.x() < to.x() && !pointer.moveTo(at);
        },
        5000);
    ASSERT_TRUE(taken && movedBy().value_or(QPoint()) != QPoint())
        << "the window did not follow the pointer\n"
        << pointer.errors().toStdString() << kelto.errors().toStdString();
    ASSERT_TRUE(pointer.moveTo(to));
    ASSERT_TRUE(pointer.release());
    // The compositor took it somewhere between the drag distance and the
    // last nudge; from there on the grab point stays under the pointer.
    std::optional<QPoint> delta;
    const bool followed = QTest::qWaitFor(
        [&] {
            delta = movedBy();
            return delta && delta->x() >= (to - at).x() &&
                   delta->x() <= (to - grab - pastDragDistance).x() &&
                   delta->y() >= (to - at).y() && delta->y() <= (to - grab - pastDragDistance).y();
        },
        5000);
    EXPECT_TRUE(followed) << "moved by " << delta.value_or(QPoint()).x() << ","
                          << delta.value_or(QPoint()).y() << "; the pointer went "
                          << (to - grab).x() << "," << (to - grab).y() << ", taken after "
                          << (at - grab).x() << "," << (at - grab).y();
    grimShot(QStringLiteral("after-drag"));

    // The compositor's close, as a window's close button or a key of the
    // desktop would ask it.
    const std::size_t framesBefore = bar.frames().size();
    test::runCommand(QStringLiteral("swaymsg"), {QStringLiteral("-s"), swaySocket,
                                                 QStringLiteral("[pid=%1] kill").arg(kelto.pid())});
    ASSERT_TRUE(kelto.waitForExit(8000)) << "still running after the compositor's close";
    EXPECT_EQ(kelto.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(kelto.process().exitCode(), 0) << kelto.errors().toStdString();
    bar.waitForFrames(framesBefore + 1, 500);
    bool sawBlack = false;
    for (std::size_t i = framesBefore; i < bar.frames().size(); ++i) {
        sawBlack = sawBlack || test::isBlackColourFrame(bar.frames()[i]);
    }
    EXPECT_TRUE(sawBlack) << "no lights-off frame after the close\n"
                          << kelto.errors().toStdString();
}

}  // namespace
}  // namespace kelto
