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
    SoundCaptureNative::current().resume();
}

void AudioFftThread::onPause() {
    SoundCaptureNative::current().pause();
}

void AudioFftThread::onStop() {
    SoundCaptureNative::current().stop();
}

void AudioFftThread::onTick() {
    const int level = SoundCaptureNative::current().level();
    if (level >= 0) {
        sendToMain(level);
    }
}

}  // namespace kelto
