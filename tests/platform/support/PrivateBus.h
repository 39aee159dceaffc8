#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace kelto::test {

// A D-Bus daemon of the test's own with python-dbusmock services on it, so
// nothing reaches the machine's buses.
class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();

    bool isUp() const { return !m_address.isEmpty(); }
    const QString& address() const { return m_address; }
    // A connection of the test to the bus, named name.
    QDBusConnection connect(const QString& name) const;
    // Starts `python3 -m dbusmock` with the arguments and waits until the
    // service's name is on the bus.
    bool startMock(const QStringList& arguments, const QString& serviceName);

private:
    QProcess m_daemon;
    QString m_address;
    std::vector<std::unique_ptr<QProcess>> m_mocks;
    QStringList m_connectionNames;
};

}  // namespace kelto::test
