#pragma once

#include "core/threads/BaseThread.h"

#include <QString>

#include <memory>

namespace kelto {

// Reads the level of the system audio once a tick while resumed and sends
// every level of 0 or more to the main side as a plain int (full scale
// kFullScaleSoundLevel). The capture starts on the first resume, stops on a
// pause and ends on a kill (SoundCaptureNative).
class AudioFftThread final : public BaseThread {
public:
    static inline const QString kThreadName = QStringLiteral("AudioFftThread");
    static constexpr int kPeriodMs = 40;

    AudioFftThread();
    std::unique_ptr<BaseThread> clone() const override;

protected:
    void onResume() override;
    void onPause() override;
    void onStop() override;
    void onTick() override;
};

}  // namespace kelto
