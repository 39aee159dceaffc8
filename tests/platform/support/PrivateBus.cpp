/*
 * Runs a D-Bus daemon of its own with python-dbusmock services on it, so tests can talk to mock
 * services apart from the desktop's buses. The constructor reads the daemon's address, on which
 * connect() and startMock() depend.
 */
#include "PrivateBus.h"

#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QThread>

namespace kelto::test {

namespace {
// The system's interpreter holds python3-dbusmock; another one on PATH may not.
constexpr auto kPython = "/usr/bin/python3";
}  // namespace

PrivateBus::PrivateBus() {
    // With --nofork the child process is the daemon itself, so terminate() reaches it.
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--session"), QStringLiteral("--nofork"),
                    QStringLiteral("--print-address=1")});
    if (!m_daemon.waitForStarted(5000)) {
        return;
    }
    const QDeadlineTimer deadline(5000);
    QByteArray line;
    // The address may arrive in pieces, so output is gathered up to the line end.
    while (!deadline.hasExpired() && !line.contains('\n')) {
        m_daemon.waitForReadyRead(100);
        line += m_daemon.readAllStandardOutput();
    }
    m_address = QString::fromUtf8(line.trimmed());
}

PrivateBus::~PrivateBus() {
    // Qt keeps named connections until they are disconnected by name. They and the mocks go before
    // the daemon they use.
    for (const QString& name : m_connectionNames) {
        QDBusConnection::disconnectFromBus(name);
    }
    for (auto& mock : m_mocks) {
        mock->terminate();
        mock->waitForFinished(3000);
    }
    m_daemon.terminate();
    m_daemon.waitForFinished(3000);
}

QDBusConnection PrivateBus::connect(const QString& name) const {
    // Recorded even though the method is const, because the destructor needs the name.
    const_cast<QStringList&>(m_connectionNames).append(name);
    return QDBusConnection::connectToBus(m_address, name);
}

bool PrivateBus::startMock(const QStringList& arguments, const QString& serviceName) {
    auto mock = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Both variables point here, so a mock lands on this bus whichever one it asks for.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), m_address);
    mock->setProcessEnvironment(environment);
    mock->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    mock->start(QLatin1String(kPython),
                QStringList{QStringLiteral("-m"), QStringLiteral("dbusmock")} + arguments);
    if (!mock->waitForStarted(5000)) {
        return false;
    }
    // Stored before the wait, so the destructor also ends a mock that never registers.
    m_mocks.push_back(std::move(mock));
    const QDBusConnection probe = connect(QStringLiteral("probe-") + serviceName);
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        // A started process needn't own its name yet, so the daemon is asked until it does.
        if (probe.interface()->isServiceRegistered(serviceName)) {
            return true;
        }
        QThread::msleep(50);
    }
    return false;
}

}  // namespace kelto::test
