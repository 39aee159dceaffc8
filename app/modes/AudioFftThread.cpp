/*
 * Polls the sound capture on each tick and passes its level and hearing state to the main side,
 * while resume, pause and stop are forwarded to the capture.
 */
#include "modes/AudioFftThread.h"

#include "modes/SoundCaptureNative.h"

namespace kelto {

AudioFftThread::AudioFftThread() : BaseThread(kThreadName) {
    setPeriodMs(kPeriodMs);
}

std::unique_ptr<BaseThread> AudioFftThread::clone() const {
    return std::make_unique<AudioFftThread>(*this);
}

void AudioFftThread::onResume() {
    // Emptied so that the next tick finds a difference and sends the status even if it has not
    // changed.
    m_sentStatus.reset();
    SoundCaptureNative::current().resume();
}

void AudioFftThread::onPause() {
    SoundCaptureNative::current().pause();
}

void AudioFftThread::onStop() {
    SoundCaptureNative::current().stop();
}

void AudioFftThread::onTick() {
    SoundCaptureNative& native = SoundCaptureNative::current();
    const int level = native.level();
    const SoundCaptureStatus status{native.hearsSound()};
    if (m_sentStatus != status) {
        m_sentStatus = status;
        sendToMain(status);
    }
    if (level >= 0) {
        sendToMain(level);
    }
}

}  // namespace kelto
