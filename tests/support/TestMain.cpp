#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>

namespace {

QByteArray firstLineOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readLine().trimmed();
}

// The x11 and audio tests reach the private hosts that ctest started for
// them (scripts/test-hosts), never the session's own display or sound;
// programs they start inherit the same.
void useTestHosts() {
    const QString hosts = qEnvironmentVariable("KELTO_TEST_HOSTS");
    if (hosts.isEmpty()) {
        return;
    }
    const QByteArray display = firstLineOf(hosts + QStringLiteral("/xvfb/display"));
    if (!display.isEmpty()) {
        qputenv("DISPLAY", ':' + display);
    }
    const QByteArray pulseServer = firstLineOf(hosts + QStringLiteral("/pulseaudio/pulse-server"));
    if (!pulseServer.isEmpty()) {
        qputenv("PULSE_SERVER", pulseServer);
    }
}

// The wayland tests (and only they, so no other test's bus depends on
// whether that host happens to run) use the host's session bus and PipeWire
// daemon, and so do the programs they start.
void useWaylandHost() {
    const QString host = qEnvironmentVariable("KELTO_TEST_WAYLAND_HOST");
    if (host.isEmpty()) {
        return;
    }
    const QByteArray busAddress = firstLineOf(host + QStringLiteral("/bus-address"));
    const QByteArray pipewireRuntime = firstLineOf(host + QStringLiteral("/pipewire-runtime-dir"));
    if (busAddress.isEmpty() || pipewireRuntime.isEmpty()) {
        return;
    }
    qputenv("DBUS_SESSION_BUS_ADDRESS", busAddress);
    // libpipewire looks here before XDG_RUNTIME_DIR, which stays the user's;
    // a remote name of the user's would win over both.
    qputenv("PIPEWIRE_RUNTIME_DIR", pipewireRuntime);
    qunsetenv("PIPEWIRE_REMOTE");
}

}  // namespace

// Every test runs with a Qt application object, so event loops, timers and
// (offscreen) widgets work as in the program.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Widgets render offscreen unless a test run asks for a real display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    useTestHosts();
    useWaylandHost();
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("KeltoTests"));
    QCoreApplication::setApplicationName(QStringLiteral("KeltoTests"));
    return RUN_ALL_TESTS();
}
