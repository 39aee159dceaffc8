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

// The x11, audio and wayland tests reach the private hosts that ctest
// started for them (scripts/test-hosts), never the session's own display,
// sound, bus or PipeWire daemon; programs they start inherit the same.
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
    const QByteArray busAddress = firstLineOf(hosts + QStringLiteral("/wayland/bus-address"));
    const QByteArray pipewireRuntime =
        firstLineOf(hosts + QStringLiteral("/wayland/pipewire-runtime-dir"));
    if (!busAddress.isEmpty() && !pipewireRuntime.isEmpty()) {
        qputenv("DBUS_SESSION_BUS_ADDRESS", busAddress);
        // libpipewire looks here before XDG_RUNTIME_DIR, which stays the
        // user's; a remote name of the user's would win over both.
        qputenv("PIPEWIRE_RUNTIME_DIR", pipewireRuntime);
        qunsetenv("PIPEWIRE_REMOTE");
    }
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
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("KeltoTests"));
    QCoreApplication::setApplicationName(QStringLiteral("KeltoTests"));
    return RUN_ALL_TESTS();
}
