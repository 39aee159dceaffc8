/*
 * Turns port messages into calls on the bound thread object, or on a plain callback. The kill,
 * pause and mainSend handlers act when record type and name both match. Anything else is ignored,
 * so several handlers can share one port.
 */
#include "core/threads/ThreadHandler.h"

#include "core/threads/BaseThread.h"
#include "core/threads/ThreadMessages.h"

namespace kelto {

std::unique_ptr<ThreadHandler> ThreadHandler::cloneFor(BaseThread& /*thread*/) const {
    return nullptr;
}

void KillHandler::onMessage(const MessageValue& message) {
    const auto* control = message.get<ThreadControlMessage>();
    if (control != nullptr && control->name == name() && control->value && thread() != nullptr) {
        thread()->kill();
    }
}

void PauseHandler::onMessage(const MessageValue& message) {
    const auto* control = message.get<ThreadControlMessage>();
    // Both values pass, unlike kill: false is how a start request resumes the worker.
    if (control != nullptr && control->name == name() && thread() != nullptr) {
        thread()->pauseTaskHandler(control->value);
    }
}

void MainSendHandler::onMessage(const MessageValue& message) {
    const auto* send = message.get<MainSendMessage>();
    if (send != nullptr && send->name == name() && thread() != nullptr) {
        thread()->takeMainMessage(send->value);
    }
}

// m_bound tells a receiver that has died from one never given; the QPointer is null in both cases.
CallbackThreadListener::CallbackThreadListener(QString name, const QObject* receiver,
                                               Callback callback)
    : ThreadHandler(std::move(name)),
      m_bound(receiver != nullptr),
      m_receiver(receiver),
      m_callback(std::move(callback)) {}

void CallbackThreadListener::onMessage(const MessageValue& message) {
    if ((m_bound && m_receiver.isNull()) || !m_callback) {
        return;
    }
    m_callback(message);
}

}  // namespace kelto
