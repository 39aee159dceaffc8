#pragma once

#include "core/threads/BaseThread.h"

#include <QString>

#include <memory>

namespace kelto {

// Reads the level of the system audio.
// For now only its name and period: its hooks and tick work are built with
// the subsystem it belongs to, on top of this framework.
class AudioFftThread final : public BaseThread {
public:
    static inline const QString kThreadName = QStringLiteral("AudioFftThread");
    static constexpr int kPeriodMs = 40;

    AudioFftThread();
    std::unique_ptr<BaseThread> clone() const override;
};

}  // namespace kelto
