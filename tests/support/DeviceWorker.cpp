/*
 * Sets up a real device worker for tests and starts it. Registration comes first; the start then
 * waits in real time for the worker's port and steps the virtual clock over the start delay.
 */
#include "support/DeviceWorker.h"

#include "core/threads/ThreadManager.h"
#include "runtime/VirtualScheduler.h"
#include "shell/PlatformServices.h"

#include <QTest>

#include <memory>

namespace kelto::test {

void registerDeviceWorker(ThreadManager& threads, const QStringList& portPaths,
                          DeviceCommunicateThread::ColorOutputFactory colorOutput) {
    auto worker = std::make_unique<DeviceCommunicateThread>();
    // The paths are copied into the installer, which outlives this call.
    worker->setServiceInstaller([paths = portPaths](ThreadContext& context) {
        installDeviceWorkerServices(context, SerialPortListing{false, paths});
    });
    if (colorOutput) {
        worker->setColorOutputFactory(std::move(colorOutput));
    }
    threads.registerThread(std::move(worker));
}

bool startDeviceWorker(ThreadManager& threads, VirtualScheduler& scheduler, int waitMs) {
    const ThreadHandle* handle = threads.findHandle(DeviceCommunicateThread::kThreadName);
    // An unregistered worker fails at once; otherwise the wait turns the event loop until the port
    // arrives.
    if (handle == nullptr || !QTest::qWaitFor([&] { return handle->hasWorkerPort(); }, waitMs)) {
        return false;
    }
    threads.startThread(DeviceCommunicateThread::kThreadName);
    scheduler.advance(kStartThreadDelayMs);
    return true;
}

}  // namespace kelto::test
