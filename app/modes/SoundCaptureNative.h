#pragma once

#include "runtime/ThreadContext.h"

#include <cstdint>

namespace kelto {

class SoundCapture;

// The audio worker's binding to the sound-capture library: which calls the
// worker's hooks and tick make, decided by `captureState`. One per thread
// (the worker's): reach it with current(). The library is taken on the
// first call that needs it.
class SoundCaptureNative {
public:
    static constexpr int kNotStarted = -1;
    static constexpr int kCapturing = 0;  // since a start returned 0
    static constexpr int kRestarted = 1;  // since a restart
    static constexpr int kStopped = 2;    // by a pause
    // Any other value is a start result the binding does not go on from.
    // A failed start (no sound server) is tried again this often while the
    // worker runs, so the music comes back with the server.
    static constexpr int kStartRetryMs = 1000;

    explicit SoundCaptureNative(ThreadContext& context) : m_context(context) {}
    static SoundCaptureNative& current();

    int captureState() const { return m_captureState; }

    void resume();
    void pause();
    void stop();
    // The library's level while capturing, else -1. Tries a failed start
    // again when it is due.
    int level();
    // The sound is heard: capture runs and its sound server serves it.
    bool hearsSound() const;

private:
    bool isCapturing() const {
        return m_captureState == kCapturing || m_captureState == kRestarted;
    }
    SoundCapture& library();

    ThreadContext& m_context;
    SoundCapture* m_library = nullptr;
    int m_captureState = kNotStarted;
    bool m_isResumed = false;
    bool m_retriesStart = false;  // the last start found no sound server
    std::int64_t m_lastStartMs = 0;
};

}  // namespace kelto
