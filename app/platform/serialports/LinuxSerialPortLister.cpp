#include "platform/serialports/LinuxSerialPortLister.h"

#include <QDir>
#include <QFileInfo>
#include <QSerialPortInfo>

#include <algorithm>
#include <map>
#include <set>

namespace kelto {

namespace {

// Canonical device path -> the by-id entry that points at it.
std::map<QString, QString> byIdEntries() {
    std::map<QString, QString> entries;
    const QDir folder(QStringLiteral("/dev/serial/by-id"));
    for (const QFileInfo& entry : folder.entryInfoList(QDir::System | QDir::Files)) {
        const QString target = entry.canonicalFilePath();
        if (!target.isEmpty()) {
            entries.emplace(target, entry.absoluteFilePath());
        }
    }
    return entries;
}

}  // namespace

QStringList serialPortsFromEnvironment() {
    const QString value = qEnvironmentVariable(kSerialPortsEnvironmentVariable);
    return value.split(u':', Qt::SkipEmptyParts);
}

std::vector<QString> LinuxSerialPortLister::getAvailablePorts() {
    std::vector<QString> names;
    std::set<QString> seenDevices;  // canonical paths already listed
    if (m_listing.includeSystemPorts) {
        const std::map<QString, QString> byId = byIdEntries();
        std::vector<QString> systemNames;
        for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
            const QString location = info.systemLocation();
            const QString canonical = QFileInfo(location).canonicalFilePath();
            const auto stable = byId.find(canonical.isEmpty() ? location : canonical);
            const QString name =
                portNameForDevicePath(stable != byId.end() ? stable->second : location);
            if (!name.isEmpty()) {
                systemNames.push_back(name);
                seenDevices.insert(canonical.isEmpty() ? location : canonical);
            }
        }
        std::sort(systemNames.begin(), systemNames.end());
        names = std::move(systemNames);
    }
    const QStringList extra = m_listing.extraDevicePaths.value_or(serialPortsFromEnvironment());
    for (const QString& given : extra) {
        const QFileInfo info(given);
        if (!info.exists()) {
            continue;  // unplugged
        }
        const QString path = info.absoluteFilePath();
        const QString canonical = info.canonicalFilePath();
        const QString name = portNameForDevicePath(path);
        if (name.isEmpty() || !seenDevices.insert(canonical).second ||
            std::find(names.begin(), names.end(), name) != names.end()) {
            continue;
        }
        names.push_back(name);
    }
    return names;
}

}  // namespace kelto
