/*
 * Holds the workers' handles and turns calls by name into messages on each worker's port.
 * Registration stores a handle and spawns its worker; starting is a separate, delayed step that
 * waits until the port is there. Waiting starts are kept per handle under a request number, so
 * pausing, killing or ending can withdraw them. Handles are not removed before the registry itself
 * goes, which lets timers and callers keep references to them.
 */
#include "core/threads/ThreadManager.h"

#include "core/ErrorLogHandler.h"
#include "core/threads/ThreadMessages.h"

#include <QDeadlineTimer>
#include <QLoggingCategory>

#include <algorithm>

namespace kelto {

namespace {

Q_LOGGING_CATEGORY(lcThreadRegistry, "kelto.threads", QtInfoMsg)

}  // namespace

ThreadManager::ThreadManager(ThreadContext& context) : m_scheduler(context.scheduler()) {}

ThreadManager::~ThreadManager() {
    endAllThreads();
}

void ThreadManager::endAllThreads() {
    m_startUpTimer.cancel();
    for (auto& handle : m_threads) {
        cancelPendingStarts(*handle);
        // Ask every loop to stop first, so the threads end side by side.
        if (handle->m_workerThread) {
            handle->m_workerThread->quit();
        }
    }
    // Waiting is a pass of its own: workers that need 20, 50 and 30 ms to finish take about 50 ms
    // together, not 100. There is no time limit here, unlike waitForAllThreads.
    for (auto& handle : m_threads) {
        if (handle->m_workerThread) {
            handle->m_workerThread->wait();
        }
    }
}

bool ThreadManager::waitForAllThreads(int timeoutMs) {
    // One deadline covers all workers: with 1000 ms, if the first takes 700, about 300 remain for
    // the rest. After a timeout the loop goes on, so the later threads are still tested.
    const QDeadlineTimer deadline(timeoutMs);
    bool allEnded = true;
    for (auto& handle : m_threads) {
        if (handle->m_workerThread && !handle->m_workerThread->wait(deadline)) {
            allEnded = false;
        }
    }
    return allEnded;
}

void ThreadManager::registerAllThreads(const std::vector<ThreadFactory>& factories) {
    for (const ThreadFactory& factory : factories) {
        if (factory) {
            registerThread(factory());
        }
    }
}

void ThreadManager::registerThread(std::unique_ptr<BaseThread> thread) {
    // On a duplicate name the first worker stays and the new object is destroyed without being
    // spawned.
    if (!thread || findHandle(thread->threadName()) != nullptr) {
        return;
    }
    auto handle = std::make_unique<ThreadHandle>(std::move(thread));
    // The reference outlives the move and any growth of the vector, since the handle itself stays
    // at its heap address. Start timers rely on the same thing.
    ThreadHandle& stored = *handle;
    m_threads.push_back(std::move(handle));
    // A worker that cannot start keeps its handle without a port.
    callReportingErrors([&stored]() { stored.spawn(); });
}

void ThreadManager::startThread(const QString& name) {
    if (ThreadHandle* handle = findHandle(name)) {
        startThread(*handle);
    }
}

void ThreadManager::startThread(ThreadHandle& handle) {
    // Each request gets its own number, so two starts of one worker wait, retry and send
    // independently.
    const std::uint64_t request = m_nextStartRequest++;
    handle.m_pendingStarts[request] =
        m_scheduler.after(kStartThreadDelayMs, m_lifetime.context(),
                          [this, &handle, request]() { tryStart(handle, request); });
}

// Runs when a start delay ends and again for each retry. If the port arrives 25 ms after the first
// try, the tries at 600, 610 and 620 ms find none and the one at 630 ms sends. The number of tries
// has no limit; only the port or a cancel ends them.
void ThreadManager::tryStart(ThreadHandle& handle, std::uint64_t request) {
    const auto it = handle.m_pendingStarts.find(request);
    if (it == handle.m_pendingStarts.end()) {
        return;
    }
    if (!handle.hasWorkerPort()) {
        // The entry stays in the map with the new timer's id, so hasPendingStart remains true and
        // a cancel reaches the retry.
        it->second = m_scheduler.after(kStartPortRetryMs, m_lifetime.context(),
                                       [this, &handle, request]() { tryStart(handle, request); });
        return;
    }
    handle.m_pendingStarts.erase(it);
    sendControl(handle, handle.thread().pauseHandler(), false);
}

void ThreadManager::cancelPendingStarts(ThreadHandle& handle) {
    for (const auto& [request, timer] : handle.m_pendingStarts) {
        m_scheduler.cancel(timer);
    }
    handle.m_pendingStarts.clear();
}

void ThreadManager::pauseThread(const QString& name) {
    if (ThreadHandle* handle = findHandle(name)) {
        pauseThread(*handle);
    }
}

// The cancel keeps the pause in force: a start at 0 ms and a pause at 200 ms would otherwise end
// with the worker resumed at 600 ms.
void ThreadManager::pauseThread(ThreadHandle& handle) {
    cancelPendingStarts(handle);
    sendControl(handle, handle.thread().pauseHandler(), true);
}

// Only asks the workers to end and returns without waiting; waitForAllThreads does the waiting.
void ThreadManager::killAllThreads() {
    m_startUpTimer.cancel();
    for (auto& handle : m_threads) {
        cancelPendingStarts(*handle);
        sendControl(*handle, handle->thread().killHandler(), true);
    }
}

void ThreadManager::sendControl(const ThreadHandle& handle, const ThreadHandler& handler,
                                bool value) {
    // The name comes from the handler itself because the worker's handler compares it with its
    // own. The result is ignored: without an open port the request is dropped.
    handle.sendToWorker(ThreadControlMessage{handler.name(), value});
}

void ThreadManager::sendToThread(const QString& name, MessageValue value) {
    if (const ThreadHandle* handle = findHandle(name)) {
        sendMainSend(*handle, std::move(value), true);
    }
}

void ThreadManager::sendToThread(const ThreadHandle& handle, MessageValue value) {
    sendMainSend(handle, std::move(value), true);
}

void ThreadManager::sendToThreadForTick(const QString& name, MessageValue value) {
    if (const ThreadHandle* handle = findHandle(name)) {
        sendMainSend(*handle, std::move(value), false);
    }
}

void ThreadManager::sendToThreadForTick(const ThreadHandle& handle, MessageValue value) {
    sendMainSend(handle, std::move(value), false);
}

void ThreadManager::sendMainSend(const ThreadHandle& handle, MessageValue value, bool wakeWorker) {
    if (!handle.hasWorkerPort()) {
        return;
    }
    MainSendMessage message{handle.thread().mainSendHandler().name(), std::move(value)};
    if (wakeWorker) {
        handle.sendToWorker(std::move(message));
    } else {
        handle.sendToWorkerWithoutWaking(std::move(message));
    }
}

void ThreadManager::addThreadListener(const QString& threadName,
                                      std::shared_ptr<ThreadHandler> listener) {
    if (ThreadHandle* handle = findHandle(threadName)) {
        handle->addListener(std::move(listener));
    }
}

void ThreadManager::removeThreadListener(const QString& threadName, const QString& listenerName) {
    if (ThreadHandle* handle = findHandle(threadName)) {
        handle->removeListener(listenerName);
    }
}

void ThreadManager::startUpThreads(const ThreadLineUp& lineUp) {
    registerAllThreads(lineUp.threads);
    // The names are copied into the timer's function, so the line-up need not outlive this call.
    // Each start then adds its own delay: the earliest resume comes 500 + 600 = 1100 ms after
    // registration.
    m_startUpTimer.after(m_scheduler, kStartUpThreadsDelayMs, m_lifetime.context(),
                         [this, names = lineUp.startedAtStartUp]() {
                             for (const QString& name : names) {
                                 startThread(name);
                             }
                         });
}

ThreadHandle* ThreadManager::findHandle(const QString& name) {
    for (auto& handle : m_threads) {
        if (handle->thread().threadName() == name) {
            return handle.get();
        }
    }
    return nullptr;
}

const ThreadHandle* ThreadManager::findHandle(const QString& name) const {
    // The cast is sound because the search changes nothing and the result goes out as const again.
    return const_cast<ThreadManager*>(this)->findHandle(name);
}

ThreadHandle* ThreadManager::findHandleForRef(const QString& name) {
    ThreadHandle* handle = findHandle(name);
    // Only the warning is limited to once per name; the caller gets null on every call until the
    // worker is registered.
    if (handle == nullptr &&
        std::find(m_unregisteredNamesLogged.begin(), m_unregisteredNamesLogged.end(), name) ==
            m_unregisteredNamesLogged.end()) {
        m_unregisteredNamesLogged.push_back(name);
        qCWarning(lcThreadRegistry).noquote()
            << "worker" << name << "used before it is registered: the call does nothing";
    }
    return handle;
}

std::vector<QString> ThreadManager::threadNames() const {
    std::vector<QString> names;
    names.reserve(m_threads.size());
    for (const auto& handle : m_threads) {
        names.push_back(handle->thread().threadName());
    }
    return names;
}

}  // namespace kelto
