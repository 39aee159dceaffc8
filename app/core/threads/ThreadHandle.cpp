/*
 * Keeps the main side of one worker. Spawning creates the port that collects the worker's results,
 * then starts the thread with that port's sending end. The worker's own port comes back as a
 * message and opens the way for sendToWorker; until then every send returns false. Other messages
 * go round the listeners.
 */
#include "core/threads/ThreadHandle.h"

#include "core/ErrorLogHandler.h"

namespace kelto {

ThreadHandle::ThreadHandle(std::unique_ptr<BaseThread> thread) : m_thread(std::move(thread)) {}

// Members are destroyed in reverse order of declaration, which would take the listeners before the
// thread; the explicit reset turns that order round.
ThreadHandle::~ThreadHandle() {
    // First the thread, so nothing it sends meets a half-destroyed handle.
    m_workerThread.reset();
}

void ThreadHandle::spawn() {
    if (m_mainPort) {
        return;
    }
    m_mainPort =
        std::make_unique<ReceivePort>([this](const MessageValue& message) { onMessage(message); });
    m_workerThread = m_thread->start(m_mainPort->sendPort());
}

void ThreadHandle::onMessage(const MessageValue& message) {
    // The worker's port is kept here and not shown to the listeners; a later one replaces it.
    if (const auto* port = message.get<SendPort>()) {
        m_workerSendPort = *port;
        return;
    }
    // By index, holding each listener: a listener may add or remove
    // listeners while the message goes round.
    for (std::size_t i = 0; i < m_listeners.size(); ++i) {
        // The size is read anew each round, so a listener appended during a call still gets this
        // message.
        const std::shared_ptr<ThreadHandler> listener = m_listeners[i].second;
        callReportingErrors([&listener, &message]() { listener->onMessage(message); });
    }
}

bool ThreadHandle::sendToWorker(MessageValue message) const {
    return m_workerSendPort && m_workerSendPort->send(std::move(message));
}

bool ThreadHandle::sendToWorkerWithoutWaking(MessageValue message) const {
    return m_workerSendPort && m_workerSendPort->sendWithoutWaking(std::move(message));
}

void ThreadHandle::addListener(std::shared_ptr<ThreadHandler> listener) {
    if (!listener) {
        return;
    }
    listener->setThread(m_thread.get());
    for (auto& entry : m_listeners) {
        if (entry.first == listener->name()) {
            entry.second = std::move(listener);
            return;
        }
    }
    QString name = listener->name();
    m_listeners.emplace_back(std::move(name), std::move(listener));
}

bool ThreadHandle::removeListener(const QString& name) {
    for (auto it = m_listeners.begin(); it != m_listeners.end(); ++it) {
        // At most one entry can match, because addListener replaces an equal name.
        if (it->first == name) {
            m_listeners.erase(it);
            return true;
        }
    }
    return false;
}

std::vector<QString> ThreadHandle::listenerNames() const {
    std::vector<QString> names;
    names.reserve(m_listeners.size());
    for (const auto& entry : m_listeners) {
        names.push_back(entry.first);
    }
    return names;
}

bool ThreadHandle::isWorkerThreadRunning() const {
    return m_workerThread && m_workerThread->isRunning();
}

}  // namespace kelto
