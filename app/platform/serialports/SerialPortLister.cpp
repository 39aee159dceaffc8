/*
 * Translates between device paths and port names by rewriting text; only the way back looks at the
 * file system, to prefer a by-id entry.
 */
#include "platform/serialports/SerialPortLister.h"

#include <QFileInfo>

namespace kelto {

namespace {

const QString kDevFolder = QStringLiteral("/dev/");
const QString kByIdFolder = QStringLiteral("/dev/serial/by-id/");
constexpr QChar kPathSeparatorInName = u'!';

}  // namespace

QString portNameForDevicePath(const QString& devicePath) {
    // A "!" in the path would come back as "/" and lead to another device.
    if (devicePath.isEmpty() || devicePath.contains(kPathSeparatorInName)) {
        return {};
    }
    QString rest = devicePath;
    // Only a direct child of the by-id folder is shortened to its bare id; a deeper path keeps
    // "serial!by-id!" in front.
    if (rest.startsWith(kByIdFolder) && !rest.mid(kByIdFolder.size()).contains(u'/')) {
        rest = rest.mid(kByIdFolder.size());
    } else if (rest.startsWith(kDevFolder)) {
        rest = rest.mid(kDevFolder.size());
    }
    if (rest.isEmpty()) {
        return {};
    }
    rest.replace(u'/', kPathSeparatorInName);
    return rest;
}

QString devicePathForPortName(const QString& portName) {
    if (portName.startsWith(u'/')) {
        return portName;
    }
    QString path = portName;
    path.replace(kPathSeparatorInName, u'/');
    if (path.startsWith(u'/')) {
        return path;
    }
    if (!path.contains(u'/')) {
        const QString byId = kByIdFolder + path;
        // A bare name does not say which folder it came from, so by-id is tried first and /dev is
        // the fallback.
        if (QFileInfo(byId).exists()) {
            return byId;
        }
    }
    return kDevFolder + path;
}

}  // namespace kelto
