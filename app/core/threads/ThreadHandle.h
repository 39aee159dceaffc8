#pragma once

#include "core/threads/BaseThread.h"
#include "core/threads/MessagePort.h"
#include "core/threads/ThreadHandler.h"
#include "core/threads/WorkerThread.h"
#include "runtime/Scheduler.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace kelto {

// The main side of one registered worker: the main side's copy of its thread
// object, the worker's port once it has arrived, and the named listeners of
// its results. Destroying the handle ends the worker's thread cleanly.
class ThreadHandle {
public:
    explicit ThreadHandle(std::unique_ptr<BaseThread> thread);
    ThreadHandle(const ThreadHandle&) = delete;
    ThreadHandle& operator=(const ThreadHandle&) = delete;
    ~ThreadHandle();

    // Creates the main side's port and starts the worker with its sending
    // end. Messages that arrive before the main loop runs wait in the port.
    void spawn();

    // A port becomes workerSendPort; anything else goes to every listener,
    // in insertion order (each one's failure is logged, the others still run).
    void onMessage(const MessageValue& message);

    const BaseThread& thread() const { return *m_thread; }
    const std::optional<SendPort>& workerSendPort() const { return m_workerSendPort; }
    bool hasWorkerPort() const { return m_workerSendPort.has_value(); }
    // A start request waits for its delay (or for the port).
    bool hasPendingStart() const { return !m_pendingStarts.empty(); }
    // Sends to the worker's port; false when it has not arrived or is closed.
    bool sendToWorker(MessageValue message) const;
    // As sendToWorker, without waking the worker for it (SendPort::sendWithoutWaking).
    bool sendToWorkerWithoutWaking(MessageValue message) const;

    // Stores a listener under its name; one of the same name is replaced in
    // its place.
    void addListener(std::shared_ptr<ThreadHandler> listener);
    bool removeListener(const QString& name);
    std::vector<QString> listenerNames() const;

    // True from spawn until the worker's thread has ended.
    bool isWorkerThreadRunning() const;

private:
    friend class ThreadManager;

    std::unique_ptr<BaseThread> m_thread;
    std::unique_ptr<ReceivePort> m_mainPort;
    std::unique_ptr<WorkerThread> m_workerThread;
    std::optional<SendPort> m_workerSendPort;
    std::vector<std::pair<QString, std::shared_ptr<ThreadHandler>>> m_listeners;
    // Start requests waiting for their delay or for the port, by request.
    std::map<std::uint64_t, TimerId> m_pendingStarts;
};

}  // namespace kelto
