#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace kelto {

// The serial ports present, by name. A port name never contains "/": it is
// part of every product identity and of stored records. Names map to device
// paths and back without any state:
//   /dev/serial/by-id/<id>  ->  "<id>"           (stable across re-plugging)
//   /dev/<kernel name>      ->  "<kernel name>"  (ttyUSB0, ttyACM1)
//   any other path          ->  the path below /dev, or the absolute path,
//                               with each "/" written "!" ("pts!7",
//                               "!tmp!sim!ttyKELTO0")
// A path that itself holds "!" has no name and is not listed.
class SerialPortLister {
public:
    virtual ~SerialPortLister() = default;
    // The names in a stable order; empty when there are none.
    virtual std::vector<QString> getAvailablePorts() = 0;
};

// The name of a device path; empty when the path cannot be named.
QString portNameForDevicePath(const QString& devicePath);
// The device path to open for a name. A name that is already an absolute
// path is taken as it is.
QString devicePathForPortName(const QString& portName);

// Where the Linux lister looks.
struct SerialPortListing {
    // The system's serial devices on USB, named by /dev/serial/by-id
    // where an entry points at them.
    bool includeSystemPorts = true;
    // Further device paths (the simulator's ptys); those that exist are
    // listed after the system's. Unset: the colon-separated environment
    // variable KELTO_SERIAL_PORTS, read at every listing.
    std::optional<QStringList> extraDevicePaths;
};

inline constexpr char kSerialPortsEnvironmentVariable[] = "KELTO_SERIAL_PORTS";

}  // namespace kelto
