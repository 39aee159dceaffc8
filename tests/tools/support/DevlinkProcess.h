#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

namespace kelto::test {

// The devlink built beside the test programs.
inline QString devlinkPath() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/devlink");
}

// Points devlink at the given ports (colon-separated) only, with its user
// files under root/data and its standard error in the test's output.
inline void prepareDevlink(QProcess& devlink, const QString& ports, const QString& root) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KELTO_SERIAL_PORTS"), ports);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), root + QStringLiteral("/data"));
    devlink.setProcessEnvironment(environment);
    devlink.setProcessChannelMode(QProcess::ForwardedErrorChannel);
}

}  // namespace kelto::test
