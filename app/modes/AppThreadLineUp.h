#pragma once

#include "core/threads/BaseThread.h"
#include "core/threads/ThreadManager.h"

namespace kelto {

// What each worker's thread installs when it starts (its ServiceInstaller):
// the program's Linux services (linuxWorkerServices in app/shell) or a
// test's.
struct WorkerServices {
    BaseThread::ServiceInstaller device;
    BaseThread::ServiceInstaller programWatch;
    BaseThread::ServiceInstaller screen;
    BaseThread::ServiceInstaller keys;
    BaseThread::ServiceInstaller audio;
};

// The program's five workers in registration order (DeviceCommunicateThread,
// ListenExeRunningThread, ScreenThemeColorThread, KeyBoardMouseTaskThread,
// AudioFftThread); start-up itself starts the first two. The mode
// controllers start and pause the other three.
//
//   start-up:  threadManager().startUpThreads(appThreadLineUp(services));
//   exit:      threadManager().killAllThreads();
ThreadLineUp appThreadLineUp(const WorkerServices& services);

}  // namespace kelto
