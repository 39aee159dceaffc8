/*
 * Builds the list of serial port names from two sources: USB ttys found by walking sysfs, and
 * extra device paths from the listing settings or the environment. A listing first asks
 * systemMayHaveChanged, which drains inotify and decides whether readSystemPorts must walk sysfs
 * again or the kept names still hold. The kept names and canonical device paths then seed the
 * result, so that an extra path to a device already listed is dropped. Extra paths are looked at
 * anew each time and are not kept.
 */
#include "platform/serialports/LinuxSerialPortLister.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>

#include <sys/inotify.h>
#include <unistd.h>

namespace kelto {

namespace {

// Canonical device path -> the by-id entry that points at it.
std::map<QString, QString> byIdEntries() {
    // Device nodes are listed through QDir::System. Where two links lead to one device, emplace
    // keeps the first; a dangling link has no canonical path and is passed over.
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

// IN_ONLYDIR is no event: it makes adding the watch fail when the path is not a folder.
constexpr std::uint32_t kFolderEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                        IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

}  // namespace

LinuxSerialPortLister::LinuxSerialPortLister(SerialPortListing listing)
    : LinuxSerialPortLister(std::move(listing),
                            [] { return usbSerialDevices(QStringLiteral("/sys")); },
                            {QStringLiteral("/dev"), QStringLiteral("/dev/serial"),
                             QStringLiteral("/dev/serial/by-id")}) {}

// m_watches is sized from the member m_watchedFolders, which is declared before it and so already
// filled; the parameter has been moved from by then.
LinuxSerialPortLister::LinuxSerialPortLister(SerialPortListing listing, SystemPorts systemPorts,
                                             QStringList watchedFolders)
    : m_listing(std::move(listing)),
      m_systemPorts(std::move(systemPorts)),
      m_watchedFolders(std::move(watchedFolders)),
      m_watches(static_cast<std::size_t>(m_watchedFolders.size()), -1) {
    if (!m_listing.includeSystemPorts) {
        return;
    }
    // Non-blocking, so that the read loop in systemMayHaveChanged ends once the queue is empty
    // instead of hanging the listing.
    m_inotify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    for (std::size_t i = 0; i < m_watches.size() && m_inotify >= 0; ++i) {
        m_watches[i] = inotify_add_watch(
            m_inotify, QFile::encodeName(m_watchedFolders[static_cast<qsizetype>(i)]),
            kFolderEvents);
    }
}

LinuxSerialPortLister::~LinuxSerialPortLister() {
    if (m_inotify >= 0) {
        ::close(m_inotify);
    }
}

bool LinuxSerialPortLister::systemMayHaveChanged() {
    bool changed = false;
    if (m_inotify >= 0) {
        // A folder that appears (by-id with the first device) is a change too.
        for (std::size_t i = 0; i < m_watches.size(); ++i) {
            if (m_watches[i] < 0) {
                // Entries made before this watch existed send no event, so gaining a watch has to
                // count as a change by itself.
                m_watches[i] = inotify_add_watch(
                    m_inotify, QFile::encodeName(m_watchedFolders[static_cast<qsizetype>(i)]),
                    kFolderEvents);
                changed = changed || m_watches[i] >= 0;
            }
        }
        alignas(inotify_event) std::array<char, 4096> buffer{};
        for (;;) {
            const ssize_t length = ::read(m_inotify, buffer.data(), buffer.size());
            if (length <= 0) {
                break;
            }
            changed = true;
            // Records vary in length: a 16-byte header, then event.len bytes of name. With a len
            // of 16 the next record starts 32 bytes on.
            for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= length;) {
                inotify_event event{};
                std::memcpy(&event, buffer.data() + at, sizeof event);
                if ((event.mask & IN_IGNORED) != 0) {
                    // The folder went: watched again once it is back.
                    std::replace(m_watches.begin(), m_watches.end(), event.wd, -1);
                }
                at += static_cast<ssize_t>(sizeof(inotify_event) + event.len);
            }
        }
    }
    if (changed) {
        // With 3 set here, this listing and the next two ask (3, 2, 1) and the one after uses the
        // kept names, unless a new change refills the count.
        m_listingsToAsk = std::max(m_listingsToAsk, kListingsAfterAChange);
    }
    // Only the first folder must be watched: the later ones may not exist until a device is
    // plugged in. Without that watch, changes could go unseen, so nothing is kept.
    const bool canKeep = m_inotify >= 0 && !m_watches.empty() && m_watches.front() >= 0;
    if (!canKeep) {
        return true;
    }
    if (m_listingsToAsk > 0) {
        --m_listingsToAsk;
        return true;
    }
    return false;
}

void LinuxSerialPortLister::readSystemPorts() {
    const std::map<QString, QString> byId = byIdEntries();
    m_systemNames.clear();
    m_systemDevices.clear();
    for (const QString& location : m_systemPorts()) {
        // The by-id map is keyed by canonical path, so the location is resolved before the lookup.
        // A location that does not resolve stands for itself, here and in m_systemDevices.
        const QString canonical = QFileInfo(location).canonicalFilePath();
        const auto stable = byId.find(canonical.isEmpty() ? location : canonical);
        const QString name =
            portNameForDevicePath(stable != byId.end() ? stable->second : location);
        if (!name.isEmpty()) {
            m_systemNames.push_back(name);
            m_systemDevices.insert(canonical.isEmpty() ? location : canonical);
        }
    }
    std::sort(m_systemNames.begin(), m_systemNames.end());
}

// Climbs from each tty's resolved device folder towards the sysfs root and takes the tty once a
// folder's subsystem link leads to the USB bus. The climb is needed because a ttyUSB device itself
// sits on the usb-serial bus, with the USB interface above it.
std::vector<QString> usbSerialDevices(const QString& sysfsRoot) {
    std::vector<QString> paths;
    const QString root = QFileInfo(sysfsRoot).canonicalFilePath();
    const QString usbBus = QFileInfo(sysfsRoot + QStringLiteral("/bus/usb")).canonicalFilePath();
    if (root.isEmpty() || usbBus.isEmpty()) {
        return paths;
    }
    const QDir ttys(sysfsRoot + QStringLiteral("/class/tty"));
    for (const QString& name : ttys.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        // Virtual terminals and ptys have no device; a UART's is on the
        // platform or PCI bus with no USB device above it.
        QDir parent(QFileInfo(ttys.filePath(name) + QStringLiteral("/device")).canonicalFilePath());
        // An empty canonical path makes QDir mean the current folder; climbing from there would
        // test unrelated folders.
        if (parent.path().isEmpty() || parent.path() == QStringLiteral(".")) {
            continue;
        }
        while (parent.absolutePath().startsWith(root + u'/')) {
            if (QFileInfo(parent.filePath(QStringLiteral("subsystem"))).canonicalFilePath() ==
                usbBus) {
                paths.push_back(QStringLiteral("/dev/") + name);
                break;
            }
            if (!parent.cdUp()) {
                break;
            }
        }
    }
    return paths;
}

QStringList serialPortsFromEnvironment() {
    const QString value = qEnvironmentVariable(kSerialPortsEnvironmentVariable);
    return value.split(u':', Qt::SkipEmptyParts);
}

std::vector<QString> LinuxSerialPortLister::getAvailablePorts() {
    std::vector<QString> names;
    std::set<QString> seenDevices;  // canonical paths already listed
    if (m_listing.includeSystemPorts) {
        if (systemMayHaveChanged()) {
            readSystemPorts();
        }
        names = m_systemNames;
        seenDevices = m_systemDevices;
    }
    // A list that is set but empty means no extra ports; the environment counts only when the list
    // is unset.
    const QStringList extra = m_listing.extraDevicePaths.value_or(serialPortsFromEnvironment());
    for (const QString& given : extra) {
        const QFileInfo info(given);
        if (!info.exists()) {
            continue;  // unplugged
        }
        const QString path = info.absoluteFilePath();
        const QString canonical = info.canonicalFilePath();
        // The name comes from the path as given, not its target, so a link to a pty keeps its own
        // name even if the pty's number changes.
        const QString name = portNameForDevicePath(path);
        // The order matters: a path without a name stops before the insert and so does not claim
        // its device, leaving a later path to the same device free to be listed.
        if (name.isEmpty() || !seenDevices.insert(canonical).second ||
            std::find(names.begin(), names.end(), name) != names.end()) {
            continue;
        }
        names.push_back(name);
    }
    return names;
}

}  // namespace kelto
