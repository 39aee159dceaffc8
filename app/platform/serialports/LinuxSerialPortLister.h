#pragma once

#include "platform/serialports/SerialPortLister.h"

#include <utility>

namespace kelto {

// The ports of QSerialPortInfo (named by /dev/serial/by-id where an entry
// points at them, else by their kernel name) and then the extra device
// paths that exist.
class LinuxSerialPortLister final : public SerialPortLister {
public:
    explicit LinuxSerialPortLister(SerialPortListing listing = {})
        : m_listing(std::move(listing)) {}

    std::vector<QString> getAvailablePorts() override;

private:
    SerialPortListing m_listing;
};

// The paths of KELTO_SERIAL_PORTS (empty entries left out).
QStringList serialPortsFromEnvironment();

}  // namespace kelto
