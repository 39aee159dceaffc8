#include "modes/SoundCaptureNative.h"

#include "platform/audiolevel/SoundCapture.h"

namespace kelto {

SoundCaptureNative& SoundCaptureNative::current() {
    return ThreadContext::current().service<SoundCaptureNative>();
}

SoundCapture& SoundCaptureNative::library() {
    if (m_library == nullptr) {
        m_library = &soundCapture(m_context);
    }
    return *m_library;
}

void SoundCaptureNative::resume() {
    m_isResumed = true;
    if (m_captureState == kNotStarted) {
        m_lastStartMs = m_context.clock().nowMs();
        m_retriesStart = false;
        // Set only from the result: a start that throws leaves nothing
        // running, so the next resume tries again (the ticks do not: a
        // library that throws would fill the error log).
        m_captureState = library().startSoundCapture();
        m_retriesStart = m_captureState == kNotStarted;
    }
    if (m_captureState == kRestarted || m_captureState == kStopped) {
        library().reStartSoundCapture();
        m_captureState = kRestarted;
    }
}

void SoundCaptureNative::pause() {
    m_isResumed = false;
    if (isCapturing()) {
        library().stopSoundCapture();
        m_captureState = kStopped;
    }
}

void SoundCaptureNative::stop() {
    m_isResumed = false;
    if (isCapturing()) {
        library().killSoundCapture();
        m_captureState = kNotStarted;
    }
}

int SoundCaptureNative::level() {
    if (m_isResumed && m_retriesStart && m_captureState == kNotStarted &&
        m_context.clock().nowMs() - m_lastStartMs >= kStartRetryMs) {
        resume();
    }
    return isCapturing() ? library().getSoundFftValue() : -1;
}

bool SoundCaptureNative::hearsSound() const {
    return isCapturing() && m_library != nullptr && m_library->hasSoundServer();
}

}  // namespace kelto
