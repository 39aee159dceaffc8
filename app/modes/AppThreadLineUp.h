#pragma once

#include "core/threads/ThreadManager.h"

namespace kelto {

// The program's five workers in registration order (DeviceCommunicateThread,
// ListenExeRunningThread, ScreenThemeColorThread, KeyBoardMouseTaskThread,
// AudioFftThread); start-up itself starts the first two. The mode
// controllers start and pause the other three.
//
//   start-up:  threadManager().startUpThreads(appThreadLineUp());
//   exit:      threadManager().killAllThreads();
ThreadLineUp appThreadLineUp();

}  // namespace kelto
