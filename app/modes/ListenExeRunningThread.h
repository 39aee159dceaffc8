#pragma once

#include "core/threads/BaseThread.h"

#include <QString>

#include <memory>

namespace kelto {

// Watches the running programs for a configured game program.
// For now only its name and period: its hooks and tick work are built with
// the subsystem it belongs to, on top of this framework.
class ListenExeRunningThread final : public BaseThread {
public:
    static inline const QString kThreadName = QStringLiteral("ListenExeRunningThread");
    static constexpr int kPeriodMs = 1000;

    ListenExeRunningThread();
    std::unique_ptr<BaseThread> clone() const override;
};

}  // namespace kelto
