/*
 * Tells a lack of permission from other reasons a device cannot be opened, and names the group
 * that owns it.
 */
#include "platform/serialports/SerialDeviceAccess.h"

#include <QFile>

#include <cerrno>
#include <vector>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelto {

namespace {

QString groupName(gid_t gid) {
    long size = ::sysconf(_SC_GETGR_R_SIZE_MAX);
    std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : 4096));
    group entry{};
    group* found = nullptr;
    // An unknown gid also returns 0, but leaves found null; the number then stands in.
    if (::getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr) {
        return QString::fromLocal8Bit(found->gr_name);
    }
    return QString::number(gid);
}

}  // namespace

std::optional<SerialDeviceAccess::Denied> LinuxSerialDeviceAccess::deniedAccess(
    const QString& devicePath) {
    const QByteArray path = QFile::encodeName(devicePath);
    // Only EACCES counts as denied; a missing device, for one, gives none.
    if (::access(path.constData(), R_OK | W_OK) == 0 || errno != EACCES) {
        return std::nullopt;
    }
    struct stat info {};
    if (::stat(path.constData(), &info) != 0) {
        return std::nullopt;
    }
    return Denied{groupName(info.st_gid)};
}

}  // namespace kelto
