#include "core/threads/MessagePort.h"

#include <QMetaObject>
#include <QPointer>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace kelto {

// What both threads touch: whether the receiving end still exists and the
// messages waiting for it. A wake-up is posted after the lock is released:
// the receiver runs at once and takes the lock itself, and would only wait
// for the sender otherwise. The receiving end waits for wake-ups being
// posted before it goes; Qt drops a wake-up still queued for a destroyed
// object.
struct SendPort::Channel {
    std::mutex mutex;
    ReceivePort* receiver = nullptr;
    std::vector<MessageValue> queue;
    bool isWakeUpPosted = false;
    std::atomic<int> wakeUpsBeingPosted{0};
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
    ReceivePort* receiver = nullptr;
    {
        const std::lock_guard lock(m_channel->mutex);
        receiver = m_channel->receiver;
        if (receiver == nullptr) {
            return false;
        }
        m_channel->queue.push_back(std::move(message));
        if (!wakeReceiver || m_channel->isWakeUpPosted) {
            return true;
        }
        m_channel->isWakeUpPosted = true;
        m_channel->wakeUpsBeingPosted.fetch_add(1, std::memory_order_relaxed);
    }
    const bool posted = QMetaObject::invokeMethod(
        receiver, [receiver]() { receiver->deliverQueued(); }, Qt::QueuedConnection);
    if (!posted) {
        const std::lock_guard lock(m_channel->mutex);
        m_channel->isWakeUpPosted = false;
    }
    m_channel->wakeUpsBeingPosted.fetch_sub(1, std::memory_order_release);
    return posted;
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
    {
        const std::lock_guard lock(m_channel->mutex);
        m_channel->receiver = nullptr;
    }
    // A sender that found this end before may still be posting to it.
    while (m_channel->wakeUpsBeingPosted.load(std::memory_order_acquire) != 0) {
        std::this_thread::yield();
    }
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
