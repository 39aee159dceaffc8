/*
 * Builds the factories for the program's worker threads and binds each to the installer its thread
 * will use. No worker is created or started here; each one is made when its factory is called.
 */
#include "modes/AppThreadLineUp.h"

#include "device/DeviceCommunicateThread.h"
#include "modes/AudioFftThread.h"
#include "modes/KeyBoardMouseTaskThread.h"
#include "modes/ListenExeRunningThread.h"
#include "modes/ScreenThemeColorThread.h"

namespace kelto {

namespace {
template <class Thread>
ThreadFactory factoryOf(BaseThread::ServiceInstaller installer) {
    // The factory owns its copy of the installer and hands it on without moving it, so a second
    // call still yields a fully equipped thread.
    return [installer = std::move(installer)]() -> std::unique_ptr<BaseThread> {
        auto thread = std::make_unique<Thread>();
        thread->setServiceInstaller(installer);
        return thread;
    };
}
}  // namespace

ThreadLineUp appThreadLineUp(const WorkerServices& services) {
    ThreadLineUp lineUp;
    lineUp.threads = {factoryOf<DeviceCommunicateThread>(services.device),
                      factoryOf<ListenExeRunningThread>(services.programWatch),
                      factoryOf<ScreenThemeColorThread>(services.screen),
                      factoryOf<KeyBoardMouseTaskThread>(services.keys),
                      factoryOf<AudioFftThread>(services.audio)};
    lineUp.startedAtStartUp = {DeviceCommunicateThread::kThreadName,
                               ListenExeRunningThread::kThreadName};
    return lineUp;
}

}  // namespace kelto
