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
    if (m_captureState == kNotStarted) {
        // Set only from the result: a start that throws leaves nothing
        // running, so the next resume tries again.
        m_captureState = library().startSoundCapture();
    }
    if (m_captureState == kRestarted || m_captureState == kStopped) {
        library().reStartSoundCapture();
        m_captureState = kRestarted;
    }
}

void SoundCaptureNative::pause() {
    if (isCapturing()) {
        library().stopSoundCapture();
        m_captureState = kStopped;
    }
}

void SoundCaptureNative::stop() {
    if (isCapturing()) {
        library().killSoundCapture();
        m_captureState = kNotStarted;
    }
}

int SoundCaptureNative::level() {
    return isCapturing() ? library().getSoundFftValue() : -1;
}

}  // namespace kelto
