#pragma once

#include "platform/serialports/SerialPortLister.h"

#include <QStringList>

#include <functional>
#include <set>
#include <utility>
#include <vector>

namespace kelto {

// The serial devices on USB (named by /dev/serial/by-id where an entry
// points at them, else by their kernel name) and then the extra device
// paths that exist. The machine's own UARTs are left out: they are no
// light, may be a console or another device, and belong to a group most
// users are not in. Asking the system walks sysfs: its answer is kept until an entry comes or goes
// in the watched folders (/dev, /dev/serial, /dev/serial/by-id; inotify, read at the listing, so
// nobody is woken for it), and it is asked again at the next few listings after a change, while
// udev makes the by-id links. Where the folders cannot be watched, every listing asks.
class LinuxSerialPortLister final : public SerialPortLister {
public:
    // The system's serial devices by path (usbSerialDevices of /sys by default).
    using SystemPorts = std::function<std::vector<QString>()>;
    static constexpr int kListingsAfterAChange = 3;

    explicit LinuxSerialPortLister(SerialPortListing listing = {});
    // Another source of system ports and other folders to watch (tests); the
    // first folder must be watchable for answers to be kept.
    LinuxSerialPortLister(SerialPortListing listing, SystemPorts systemPorts,
                          QStringList watchedFolders);
    ~LinuxSerialPortLister() override;
    LinuxSerialPortLister(const LinuxSerialPortLister&) = delete;
    LinuxSerialPortLister& operator=(const LinuxSerialPortLister&) = delete;

    std::vector<QString> getAvailablePorts() override;

private:
    bool systemMayHaveChanged();
    void readSystemPorts();

    SerialPortListing m_listing;
    SystemPorts m_systemPorts;
    QStringList m_watchedFolders;
    std::vector<int> m_watches;  // per folder; -1 while it is not watched
    int m_inotify = -1;
    int m_listingsToAsk = 1;  // the first listing asks
    std::vector<QString> m_systemNames;
    std::set<QString> m_systemDevices;  // their canonical paths
};

// The device paths (/dev/<name>) of the ttys below sysfsRoot's class/tty that
// have a USB device among their parents (ttyUSB*, ttyACM*), sorted.
std::vector<QString> usbSerialDevices(const QString& sysfsRoot);

// The paths of KELTO_SERIAL_PORTS (empty entries left out).
QStringList serialPortsFromEnvironment();

}  // namespace kelto
