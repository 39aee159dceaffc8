#include "device/DeviceCommunicateThread.h"

namespace kelto {

DeviceCommunicateThread::DeviceCommunicateThread() : BaseThread(kThreadName) {
    setPeriodMs(kPeriodMs);
    // Its tick runs while paused: port scanning and product-list reports go on.
    setTicksWhilePaused(true);
}

std::unique_ptr<BaseThread> DeviceCommunicateThread::clone() const {
    return std::make_unique<DeviceCommunicateThread>(*this);
}

}  // namespace kelto
