#include "modes/AudioFftThread.h"

namespace kelto {

AudioFftThread::AudioFftThread() : BaseThread(kThreadName) {
    setPeriodMs(kPeriodMs);
}

std::unique_ptr<BaseThread> AudioFftThread::clone() const {
    return std::make_unique<AudioFftThread>(*this);
}

}  // namespace kelto
