/*
 * Gathers several signs that the session is ending into one report to the callback. Signals travel
 * through a pipe: the handler writes a byte, and a socket notifier on the read end calls report
 * from the event loop, where ordinary code may run. The session manager and logind reach report
 * through Qt signals. The pipe is shared by the whole process, so the monitor that opened it also
 * restores the default handlers and closes it.
 */
#include "platform/sessionend/LinuxSessionEndMonitor.h"

#include <QDBusMessage>
#include <QDBusReply>
#include <QGuiApplication>
#include <QSessionManager>

#include <fcntl.h>
#include <unistd.h>
#include <csignal>

namespace kelto {

namespace {

constexpr auto kLogindService = "org.freedesktop.login1";
constexpr auto kLogindPath = "/org/freedesktop/login1";
constexpr auto kLogindManager = "org.freedesktop.login1.Manager";
constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The write end of the self-pipe: a signal handler may only write a byte.
int g_signalPipe[2] = {-1, -1};

// The result can be dropped: the write end does not block, and a full pipe already holds bytes
// that will wake the notifier.
void onEndSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &byte, 1);
}

}  // namespace

LinuxSessionEndMonitor::LinuxSessionEndMonitor(QDBusConnection bus) : m_bus(std::move(bus)) {}

LinuxSessionEndMonitor::~LinuxSessionEndMonitor() {
    // Only the monitor that installed the handlers has a notifier. The handlers go first, so that
    // no later signal writes to a closed descriptor, and the notifier goes before the descriptor
    // it watches.
    if (m_signalNotifier) {
        struct sigaction standard {};
        standard.sa_handler = SIG_DFL;
        for (const int signal : kEndSignals) {
            ::sigaction(signal, &standard, nullptr);
        }
        m_signalNotifier.reset();
        ::close(g_signalPipe[0]);
        ::close(g_signalPipe[1]);
        g_signalPipe[0] = g_signalPipe[1] = -1;
    }
}

void LinuxSessionEndMonitor::start(Callback onSessionEnd) {
    m_onSessionEnd = std::move(onSessionEnd);
    installSignalHandlers();
    // The commit request exists only in a GUI application; under a plain QCoreApplication the
    // other sources still work.
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(gui, &QGuiApplication::commitDataRequest, this,
                [this](QSessionManager&) { report(); });
    }
    if (m_bus.isConnected()) {
        m_bus.connect(QLatin1String(kLogindService), QLatin1String(kLogindPath),
                      QLatin1String(kLogindManager), QStringLiteral("PrepareForShutdown"), this,
                      SLOT(onPrepareForShutdown(bool)));
        takeShutdownInhibitor();
    }
}

void LinuxSessionEndMonitor::installSignalHandlers() {
    // A pipe that is already open belongs to this or another monitor, and its handlers stay as
    // they are.
    if (m_signalNotifier || g_signalPipe[0] != -1 || ::pipe2(g_signalPipe, O_CLOEXEC) != 0) {
        return;
    }
    ::fcntl(g_signalPipe[1], F_SETFL, O_NONBLOCK);
    m_signalNotifier = std::make_unique<QSocketNotifier>(g_signalPipe[0], QSocketNotifier::Read);
    connect(m_signalNotifier.get(), &QSocketNotifier::activated, this, [this]() {
        // Signals that arrive close together are read in one go; bytes beyond 16 wake the notifier
        // again, and report ignores the repeat.
        char bytes[16];
        [[maybe_unused]] const ssize_t got = ::read(g_signalPipe[0], bytes, sizeof bytes);
        report();
    });
    // Handlers are installed last, once the pipe and its reader exist to receive the first byte.
    struct sigaction action {};
    action.sa_handler = &onEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kEndSignals) {
        ::sigaction(signal, &action, nullptr);
    }
}

// The lock lasts as long as the descriptor logind returns is open, so it is kept in a member. The
// call blocks for at most 2 seconds; on failure no lock is held.
void LinuxSessionEndMonitor::takeShutdownInhibitor() {
    QDBusMessage call =
        QDBusMessage::createMethodCall(QLatin1String(kLogindService), QLatin1String(kLogindPath),
                                       QLatin1String(kLogindManager), QStringLiteral("Inhibit"));
    call << QStringLiteral("shutdown") << QStringLiteral("Kelto")
         << QStringLiteral("Please wait...") << QStringLiteral("delay");
    // logind answers at once; a bus without it answers with an error.
    const QDBusReply<QDBusUnixFileDescriptor> reply = m_bus.call(call, QDBus::Block, 2000);
    if (reply.isValid()) {
        m_inhibitor = reply.value();
    }
}

void LinuxSessionEndMonitor::onPrepareForShutdown(bool starting) {
    if (starting) {
        report();
    } else if (!m_inhibitor.isValid()) {
        // A cancelled shut-down: hold the next one back again.
        takeShutdownInhibitor();
    }
}

void LinuxSessionEndMonitor::report() {
    if (m_reported) {
        return;
    }
    // Set before the callback runs, so that another sign of the end arriving during it cannot
    // start it twice.
    m_reported = true;
    if (m_onSessionEnd) {
        m_onSessionEnd();
    }
}

}  // namespace kelto
