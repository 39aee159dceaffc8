#pragma once

#include <QString>

#include <optional>

namespace kelto {

// Whether this user may open a serial device at all. Opening fails with a
// permission error for two quite different reasons, a device that another
// program holds and a user who is not in the group that owns the device;
// only the second needs the user to act.
class SerialDeviceAccess {
public:
    virtual ~SerialDeviceAccess() = default;

    struct Denied {
        QString group;  // the group that owns the device (its number when it has no name)
    };
    // Set when the user lacks read or write permission on the device; none
    // when it may open it or the device is not there.
    virtual std::optional<Denied> deniedAccess(const QString& devicePath) = 0;
};

// Asks the file system for the calling process (access(2) and stat(2)).
class LinuxSerialDeviceAccess final : public SerialDeviceAccess {
public:
    std::optional<Denied> deniedAccess(const QString& devicePath) override;
};

}  // namespace kelto
