#pragma once

#include "device/DeviceCommunicateThread.h"

#include <QStringList>

namespace kelto {
class ThreadManager;
class VirtualScheduler;
}  // namespace kelto

namespace kelto::test {

// Registers a real device worker that scans only these ports (the
// simulators' ptys), optionally with its colour output replaced.
void registerDeviceWorker(ThreadManager& threads, const QStringList& portPaths,
                          DeviceCommunicateThread::ColorOutputFactory colorOutput = {});

// Waits (up to waitMs of wall time) until the registered worker has its port,
// then starts it and moves the virtual clock past the start delay. False when
// the worker never came up.
[[nodiscard]] bool startDeviceWorker(ThreadManager& threads, VirtualScheduler& scheduler,
                                     int waitMs);

}  // namespace kelto::test
