#pragma once

#include "core/threads/BaseThread.h"
#include "runtime/Pacing.h"

#include <QString>

#include <memory>
#include <optional>

namespace kelto {

// The audio worker's word on whether it hears the system's sound: false
// while no sound server serves the capture, so the music cannot follow.
struct SoundCaptureStatus {
    bool hearsSound = true;

    friend bool operator==(const SoundCaptureStatus&, const SoundCaptureStatus&) = default;
};

// Reads the level of the system audio once a tick while resumed and sends
// every level of 0 or more to the main side as a plain int (full scale
// kFullScaleSoundLevel). The capture starts on the first resume, stops on a
// pause and ends on a kill (SoundCaptureNative). Its SoundCaptureStatus goes
// to the main side at the first tick after a resume and at every change.
class AudioFftThread final : public BaseThread {
public:
    static inline const QString kThreadName = QStringLiteral("AudioFftThread");
    static constexpr int kPeriodMs = pacing::kWorkerTickMs;

    AudioFftThread();
    std::unique_ptr<BaseThread> clone() const override;

protected:
    void onResume() override;
    void onPause() override;
    void onStop() override;
    void onTick() override;

private:
    std::optional<SoundCaptureStatus> m_sentStatus;
};

}  // namespace kelto
