/*
 * Turns the session's end, or a direct endSession() call, into one message to the application
 * followed by a timed exit of the event loop.
 */
#include "ShutdownMonitor.h"

#include "RunnerPlugins.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

namespace kelto::runner {

ShutdownMonitor::ShutdownMonitor(RunnerHost& host, std::unique_ptr<SessionEndMonitor> monitor)
    : m_host(host), m_monitor(std::move(monitor)) {}

void ShutdownMonitor::start() {
    m_monitor->start([this]() { endSession(); });
}

void ShutdownMonitor::endSession() {
    if (m_hasEnded) {
        return;
    }
    // Set before the message goes out, so a call to endSession() from inside its handler returns
    // at once.
    m_hasEnded = true;
    sendAppWillTerminate();
    QTimer::singleShot(kGraceMs, QCoreApplication::instance(), []() { QCoreApplication::exit(0); });
}

void ShutdownMonitor::sendAppWillTerminate() {
    std::fputs("session end: appWillTerminate\n", stdout);
    std::fflush(stdout);
    m_host.invokeMethod(QStringLiteral("nativeWindowsApp"), QStringLiteral("appWillTerminate"));
}

}  // namespace kelto::runner
