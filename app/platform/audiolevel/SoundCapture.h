#pragma once

#include "runtime/ThreadContext.h"

namespace kelto {

// startSoundCapture: capture runs.
inline constexpr int kSoundCaptureStarted = 0;
// startSoundCapture: nothing runs (no sound server, no monitor source); a
// later start may succeed.
inline constexpr int kSoundCaptureFailed = -1;
// getSoundFftValue while no capture runs.
inline constexpr int kNoSoundLevel = -1;
// The level of a full-scale sine; louder sound reads this too. Levels are
// linear in amplitude: half the amplitude, half the level.
inline constexpr int kFullScaleSoundLevel = 5000;

// Measures the level of what the system plays. One per thread; every call
// on the thread that made it.
class SoundCapture {
public:
    virtual ~SoundCapture() = default;

    // kSoundCaptureStarted or kSoundCaptureFailed.
    virtual int startSoundCapture() = 0;
    // Runs a stopped capture again; starts anew when the capture was lost.
    virtual void reStartSoundCapture() = 0;
    // Levels stop; the capture can be restarted.
    virtual void stopSoundCapture() = 0;
    // Ends the capture and frees the sound server's resources.
    virtual void killSoundCapture() = 0;
    // 0..kFullScaleSoundLevel while capture runs (0 for silence), else
    // kNoSoundLevel.
    virtual int getSoundFftValue() = 0;
    // False while a started capture has lost its sound server and waits to
    // be opened again: its levels read silence then, whatever is played.
    virtual bool hasSoundServer() const = 0;
};

// The capture that the thread's start-up installed (throws when none was).
inline SoundCapture& soundCapture(ThreadContext& context) {
    return context.require<SoundCapture>();
}

}  // namespace kelto
