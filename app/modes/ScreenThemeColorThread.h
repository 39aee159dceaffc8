#pragma once

#include "core/threads/BaseThread.h"

#include <QString>

#include <memory>

namespace kelto {

// Captures the screen's colours in its sampling rectangles.
// For now only its name and period: its hooks and tick work are built with
// the subsystem it belongs to, on top of this framework.
class ScreenThemeColorThread final : public BaseThread {
public:
    static inline const QString kThreadName = QStringLiteral("ScreenThemeColorThread");
    static constexpr int kPeriodMs = 100;

    ScreenThemeColorThread();
    std::unique_ptr<BaseThread> clone() const override;
};

}  // namespace kelto
