#include "core/threads/MessagePort.h"

#include <QMetaObject>
#include <QPointer>

#include <mutex>
#include <vector>

namespace kelto {

// What both threads touch: whether the receiving end still exists and the
// messages waiting for it. The lock spans queueing and posting the wake-up,
// so the receiver cannot be destroyed half-way through; Qt drops a wake-up
// still queued for a destroyed object.
struct SendPort::Channel {
    std::mutex mutex;
    ReceivePort* receiver = nullptr;
    std::vector<MessageValue> queue;
    bool isWakeUpPosted = false;
};

bool SendPort::send(MessageValue message) const {
    return enqueue(std::move(message), true);
}

bool SendPort::sendWithoutWaking(MessageValue message) const {
    return enqueue(std::move(message), false);
}

bool SendPort::enqueue(MessageValue message, bool wakeReceiver) const {
    if (!m_channel) {
        return false;
    }
    const std::lock_guard lock(m_channel->mutex);
    ReceivePort* receiver = m_channel->receiver;
    if (receiver == nullptr) {
        return false;
    }
    m_channel->queue.push_back(std::move(message));
    if (!wakeReceiver || m_channel->isWakeUpPosted) {
        return true;
    }
    m_channel->isWakeUpPosted = QMetaObject::invokeMethod(
        receiver, [receiver]() { receiver->deliverQueued(); }, Qt::QueuedConnection);
    return m_channel->isWakeUpPosted;
}

bool SendPort::isOpen() const {
    if (!m_channel) {
        return false;
    }
    const std::lock_guard lock(m_channel->mutex);
    return m_channel->receiver != nullptr;
}

ReceivePort::ReceivePort(Listener listener)
    : m_listener(std::move(listener)), m_channel(std::make_shared<SendPort::Channel>()) {
    m_channel->receiver = this;
}

ReceivePort::~ReceivePort() {
    const std::lock_guard lock(m_channel->mutex);
    m_channel->receiver = nullptr;
}

void ReceivePort::deliverQueued() {
    std::vector<MessageValue> batch;
    {
        const std::lock_guard lock(m_channel->mutex);
        batch.swap(m_channel->queue);
        m_channel->isWakeUpPosted = false;
    }
    // A listener may close the port: what follows is lost then, as it would
    // be had it not arrived yet.
    const QPointer<ReceivePort> self(this);
    for (const MessageValue& message : batch) {
        if (!self) {
            return;
        }
        if (m_listener) {
            m_listener(message);
        }
    }
}

}  // namespace kelto
