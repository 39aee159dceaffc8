#pragma once

#include "platform/serialports/SerialDeviceAccess.h"

#include <map>

namespace kelto {

// Denies the devices it is told to, as the system does for a user outside
// the device's group (which a test running as root never is).
class FakeSerialDeviceAccess final : public SerialDeviceAccess {
public:
    void deny(const QString& devicePath, const QString& group) { m_denied[devicePath] = group; }
    void allow(const QString& devicePath) { m_denied.erase(devicePath); }

    std::optional<Denied> deniedAccess(const QString& devicePath) override {
        const auto found = m_denied.find(devicePath);
        if (found == m_denied.end()) {
            return std::nullopt;
        }
        return Denied{found->second};
    }

private:
    std::map<QString, QString> m_denied;
};

}  // namespace kelto
