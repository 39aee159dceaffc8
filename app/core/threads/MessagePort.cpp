#include "core/threads/MessagePort.h"

#include <QMetaObject>

#include <mutex>

namespace kelto {

// The one thing both threads touch: whether the receiving end still exists.
// The lock only spans posting the call, so the receiver cannot be destroyed
// half-way through; Qt drops calls still queued for a destroyed object.
struct SendPort::Channel {
    std::mutex mutex;
    ReceivePort* receiver = nullptr;
};

bool SendPort::send(MessageValue message) const {
    if (!m_channel) {
        return false;
    }
    const std::lock_guard lock(m_channel->mutex);
    ReceivePort* receiver = m_channel->receiver;
    if (receiver == nullptr) {
        return false;
    }
    return QMetaObject::invokeMethod(
        receiver, [receiver, m = std::move(message)]() { receiver->deliver(m); },
        Qt::QueuedConnection);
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

void ReceivePort::deliver(const MessageValue& message) {
    if (m_listener) {
        m_listener(message);
    }
}

}  // namespace kelto
