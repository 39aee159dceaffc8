#pragma once

#include "core/threads/BaseThread.h"

#include <QString>

#include <memory>

namespace kelto {

// The device worker: serial ports, identification and colour frames.
// For now only its name and period: its hooks and tick work are built with
// the subsystem it belongs to, on top of this framework.
class DeviceCommunicateThread final : public BaseThread {
public:
    static inline const QString kThreadName = QStringLiteral("DeviceCommunicateThread");
    static constexpr int kPeriodMs = 40;

    DeviceCommunicateThread();
    std::unique_ptr<BaseThread> clone() const override;
};

}  // namespace kelto
