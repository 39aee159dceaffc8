#include "modes/AppThreadLineUp.h"

#include "device/DeviceCommunicateThread.h"
#include "modes/AudioFftThread.h"
#include "modes/KeyBoardMouseTaskThread.h"
#include "modes/ListenExeRunningThread.h"
#include "modes/ScreenThemeColorThread.h"

namespace kelto {

namespace {
template <class Thread>
ThreadFactory factoryOf() {
    return []() -> std::unique_ptr<BaseThread> { return std::make_unique<Thread>(); };
}
}  // namespace

ThreadLineUp appThreadLineUp() {
    ThreadLineUp lineUp;
    lineUp.threads = {factoryOf<DeviceCommunicateThread>(), factoryOf<ListenExeRunningThread>(),
                      factoryOf<ScreenThemeColorThread>(), factoryOf<KeyBoardMouseTaskThread>(),
                      factoryOf<AudioFftThread>()};
    lineUp.startedAtStartUp = {DeviceCommunicateThread::kThreadName,
                               ListenExeRunningThread::kThreadName};
    return lineUp;
}

}  // namespace kelto
