#pragma once

#include "core/threads/MessageValue.h"

#include <QObject>

#include <functional>
#include <memory>

namespace kelto {

class ReceivePort;

// The sending end of a ReceivePort: cheap to copy, usable from any thread.
// A message sent is copied (moved) into a queued call on the receiving
// thread's event loop; messages on one port arrive in the order sent.
// Once the receiving end is gone, messages are dropped.
class SendPort {
public:
    SendPort() = default;  // connected to nothing: every send is dropped

    // False when the message was dropped (no receiving end any more).
    bool send(MessageValue message) const;
    // As send, but the receiver is not woken for it: the message waits in
    // order behind the others and arrives with the next message that wakes
    // the receiver or when the receiver takes its queue itself
    // (ReceivePort::deliverQueued), whichever comes first. For records the
    // receiver only uses at a moment of its own, such as its tick.
    bool sendWithoutWaking(MessageValue message) const;
    bool isOpen() const;

private:
    friend class ReceivePort;
    struct Channel;
    explicit SendPort(std::shared_ptr<Channel> channel) : m_channel(std::move(channel)) {}
    bool enqueue(MessageValue message, bool wakeReceiver) const;

    std::shared_ptr<Channel> m_channel;
};

// The receiving end of a port. It lives in the thread that creates it and
// hands every message to its listener on that thread's event loop; messages
// sent while a delivery is pending share its wake-up. Its destruction closes
// the port: messages still queued and later ones are lost.
class ReceivePort final : public QObject {
public:
    using Listener = std::function<void(const MessageValue&)>;

    explicit ReceivePort(Listener listener);
    ReceivePort(const ReceivePort&) = delete;
    ReceivePort& operator=(const ReceivePort&) = delete;
    ~ReceivePort() override;

    SendPort sendPort() const { return SendPort(m_channel); }

    // Hands every message waiting now to the listener, in order; the event
    // loop calls it for messages that wake the receiver.
    void deliverQueued();

    Listener m_listener;
    std::shared_ptr<SendPort::Channel> m_channel;
};

}  // namespace kelto
