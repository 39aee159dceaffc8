#pragma once

#include "platform/sessionend/SessionEndMonitor.h"

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QSocketNotifier>

#include <memory>

namespace kelto {

// The ways a session or a process ends on Linux: SIGTERM, SIGINT and SIGHUP;
// the session manager's commit request; logind's PrepareForShutdown, ahead of
// which it holds a delay inhibitor so that the system waits for the exit
// (released when the process ends). One per process, since signal handlers
// are the process's.
class LinuxSessionEndMonitor final : public QObject, public SessionEndMonitor {
    Q_OBJECT
public:
    // bus: where logind is looked for (the system bus in the program); a bus
    // that is not connected leaves the signals and the session manager.
    explicit LinuxSessionEndMonitor(QDBusConnection bus = QDBusConnection::systemBus());
    ~LinuxSessionEndMonitor() override;

    void start(Callback onSessionEnd) override;

    bool holdsShutdownInhibitor() const { return m_inhibitor.isValid(); }

private Q_SLOTS:
    void onPrepareForShutdown(bool starting);

private:
    void installSignalHandlers();
    void takeShutdownInhibitor();
    void report();

    QDBusConnection m_bus;
    Callback m_onSessionEnd;
    bool m_reported = false;
    std::unique_ptr<QSocketNotifier> m_signalNotifier;
    QDBusUnixFileDescriptor m_inhibitor;
};

}  // namespace kelto
