#pragma once

#include "core/threads/BaseThread.h"

#include <QString>

#include <memory>

namespace kelto {

// Reports the key and mouse-button combinations pressed while GAME runs.
// For now only its name and period: its hooks and tick work are built with
// the subsystem it belongs to, on top of this framework.
class KeyBoardMouseTaskThread final : public BaseThread {
public:
    static inline const QString kThreadName = QStringLiteral("KeyBoardMouseTaskThread");
    static constexpr int kPeriodMs = 40;

    KeyBoardMouseTaskThread();
    std::unique_ptr<BaseThread> clone() const override;
};

}  // namespace kelto
