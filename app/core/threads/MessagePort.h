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
    bool isOpen() const;

private:
    friend class ReceivePort;
    struct Channel;
    explicit SendPort(std::shared_ptr<Channel> channel) : m_channel(std::move(channel)) {}

    std::shared_ptr<Channel> m_channel;
};

// The receiving end of a port. It lives in the thread that creates it and
// hands every message to its listener on that thread's event loop. Its
// destruction closes the port: messages still queued and later ones are lost.
class ReceivePort final : public QObject {
public:
    using Listener = std::function<void(const MessageValue&)>;

    explicit ReceivePort(Listener listener);
    ReceivePort(const ReceivePort&) = delete;
    ReceivePort& operator=(const ReceivePort&) = delete;
    ~ReceivePort() override;

    SendPort sendPort() const { return SendPort(m_channel); }

private:
    friend class SendPort;
    void deliver(const MessageValue& message);

    Listener m_listener;
    std::shared_ptr<SendPort::Channel> m_channel;
};

}  // namespace kelto
