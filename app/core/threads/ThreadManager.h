#pragma once

#include "core/threads/BaseThread.h"
#include "core/threads/MessageValue.h"
#include "core/threads/ThreadHandle.h"
#include "core/threads/ThreadHandler.h"
#include "runtime/Lifetime.h"
#include "runtime/Scheduler.h"
#include "runtime/ThreadContext.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace kelto {

template <class Thread>
class WorkerRef;

// {"pause", false} goes this long after a start request...
inline constexpr int kStartThreadDelayMs = 600;
// ...and, while the worker's port has not arrived, is tried again this often.
inline constexpr int kStartPortRetryMs = 10;
// Start-up starts its workers this long after registering them all.
inline constexpr int kStartUpThreadsDelayMs = 500;

using ThreadFactory = std::function<std::unique_ptr<BaseThread>()>;

// The program's workers as start-up needs them: every worker in registration
// order, and the names that start-up itself starts. A higher layer, which
// sees the worker classes, builds it; this layer only runs it.
struct ThreadLineUp {
    std::vector<ThreadFactory> threads;
    std::vector<QString> startedAtStartUp;
};

// The main thread's registry of workers, keyed by thread name in
// registration order. It spawns each worker, keeps its port and listeners,
// and routes messages both ways. Every request for a name that is not
// registered does nothing; "pause", "kill" and "mainSend" requests before the
// worker's port has arrived are dropped; a start request waits for the port.
// Its delays run on the scheduler of the thread context it was made with.
// Destroying it ends every worker thread (quit and wait; never terminate).
class ThreadManager {
public:
    explicit ThreadManager(ThreadContext& context);
    ThreadManager(const ThreadManager&) = delete;
    ThreadManager& operator=(const ThreadManager&) = delete;
    ~ThreadManager();

    // registerThread for the object of each factory, in order.
    void registerAllThreads(const std::vector<ThreadFactory>& factories);
    // Spawns and stores the worker unless its name is registered already.
    void registerThread(std::unique_ptr<BaseThread> thread);

    // {"pause", false} kStartThreadDelayMs later, or as soon after as the
    // worker's port is there (tested every kStartPortRetryMs). Two requests
    // send two messages.
    void startThread(const QString& name);
    void startThread(ThreadHandle& handle);
    // {"pause", true} at once when the port is there. Cancels every start
    // request of that worker still waiting, so a pause within the start delay
    // is not undone by it; a later startThread schedules anew.
    void pauseThread(const QString& name);
    void pauseThread(ThreadHandle& handle);
    // {"kill", true} to every worker with a port, in registration order; start
    // requests still waiting (and start-up's pending start) are cancelled.
    void killAllThreads();
    // A MainSendMessage {"mainSend", value} to the worker, or dropped.
    void sendToThread(const QString& name, MessageValue value);
    void sendToThread(const ThreadHandle& handle, MessageValue value);
    // The same message for a value the worker only uses on its tick: it does
    // not wake the worker and arrives, in order, before the worker's next tick
    // at the latest (or with an earlier message).
    void sendToThreadForTick(const QString& name, MessageValue value);
    void sendToThreadForTick(const ThreadHandle& handle, MessageValue value);

    // Stores the listener under its name on the worker's handle (replacing
    // one of the same name); nothing for an unregistered worker.
    void addThreadListener(const QString& threadName, std::shared_ptr<ThreadHandler> listener);
    void removeThreadListener(const QString& threadName, const QString& listenerName);

    // Ends every worker thread now: stops each event loop (a tick in progress
    // finishes first) and waits for all of them. The handles stay; later
    // messages are lost. The destructor does the same; the program's end
    // calls it while the application object still exists.
    void endAllThreads();
    // Waits for every worker thread that was killed (or stopped) to end, at
    // most timeoutMs in all. False when one still runs then.
    bool waitForAllThreads(int timeoutMs);

    // Start-up's worker step: registerAllThreads of the line-up, then, after
    // kStartUpThreadsDelayMs, startThread for each of its start-up names.
    void startUpThreads(const ThreadLineUp& lineUp);

    // The worker of class Thread, reached without spelling its name.
    template <class Thread>
    WorkerRef<Thread> worker() {
        return WorkerRef<Thread>(*this);
    }

    ThreadHandle* findHandle(const QString& name);
    const ThreadHandle* findHandle(const QString& name) const;
    // As findHandle, for a WorkerRef: a worker used before it is registered
    // is a wiring mistake, logged the first time for each name.
    ThreadHandle* findHandleForRef(const QString& name);
    std::vector<QString> threadNames() const;

private:
    void tryStart(ThreadHandle& handle, std::uint64_t request);
    void cancelPendingStarts(ThreadHandle& handle);
    void sendControl(const ThreadHandle& handle, const ThreadHandler& handler, bool value);
    void sendMainSend(const ThreadHandle& handle, MessageValue value, bool wakeWorker);

    Scheduler& m_scheduler;
    std::vector<std::unique_ptr<ThreadHandle>> m_threads;
    std::uint64_t m_nextStartRequest = 1;
    std::vector<QString> m_unregisteredNamesLogged;
    ScopedTimer m_startUpTimer;
    // Declared last, destroyed first: no delayed step runs once destruction
    // has begun.
    Lifetime m_lifetime;
};

// A registered worker reached by its class (Thread::kThreadName names it in
// the registry and the logs). Its handle is looked up on the first call that
// finds the worker registered and kept: handles live as long as the registry,
// so a sender on the colour path pays no lookup per frame. Every call does
// what the registry's call of that name does; before the worker is
// registered, nothing (and the registry logs the first such call).
template <class Thread>
class WorkerRef {
public:
    explicit WorkerRef(ThreadManager& manager) : m_manager(&manager) {}

    void send(MessageValue value) {
        if (const ThreadHandle* found = handle()) {
            m_manager->sendToThread(*found, std::move(value));
        }
    }
    void sendForTick(MessageValue value) {
        if (const ThreadHandle* found = handle()) {
            m_manager->sendToThreadForTick(*found, std::move(value));
        }
    }
    void start() {
        if (ThreadHandle* found = handle()) {
            m_manager->startThread(*found);
        }
    }
    void pause() {
        if (ThreadHandle* found = handle()) {
            m_manager->pauseThread(*found);
        }
    }
    void addListener(std::shared_ptr<ThreadHandler> listener) {
        if (ThreadHandle* found = handle()) {
            found->addListener(std::move(listener));
        }
    }
    void removeListener(const QString& listenerName) {
        if (ThreadHandle* found = handle()) {
            found->removeListener(listenerName);
        }
    }

private:
    ThreadHandle* handle() {
        if (m_handle == nullptr) {
            m_handle = m_manager->findHandleForRef(Thread::kThreadName);
        }
        return m_handle;
    }

    ThreadManager* m_manager;
    ThreadHandle* m_handle = nullptr;
};

// The main thread's registry (a service of its thread context).
inline ThreadManager& threadManager() {
    return ThreadContext::current().service<ThreadManager>();
}

}  // namespace kelto
