#pragma once

#include "core/threads/MessageValue.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

namespace kelto {

class BaseThread;

// Something that is offered every message of one port and picks what it
// acts on. On a worker: the handlers of its BaseThread ("kill", "pause",
// "mainSend", and any a subclass adds in onInit). On the main thread: the
// listeners registered with ThreadManager::addThreadListener, which test the
// type of a worker's result themselves and ignore the rest.
class ThreadHandler {
public:
    explicit ThreadHandler(QString name, BaseThread* thread = nullptr)
        : m_name(std::move(name)), m_thread(thread) {}
    virtual ~ThreadHandler() = default;
    ThreadHandler& operator=(const ThreadHandler&) = delete;

    const QString& name() const { return m_name; }
    // The thread object the handler belongs to: the worker's own copy for a
    // worker's handler, the main side's copy for a listener.
    BaseThread* thread() const { return m_thread; }

    virtual void onMessage(const MessageValue& message) = 0;

    // A worker's handlers travel with the copy of their thread object made
    // at start: a handler that a subclass adds in onInit overrides this to
    // copy itself bound to the given thread. Listeners never travel.
    virtual std::unique_ptr<ThreadHandler> cloneFor(BaseThread& thread) const;

protected:
    ThreadHandler(const ThreadHandler&) = default;
    void setThread(BaseThread* thread) { m_thread = thread; }

    // Helper for cloneFor overrides: copy of *this bound to thread.
    template <class Derived>
    std::unique_ptr<ThreadHandler> cloneAs(BaseThread& thread) const {
        auto copy = std::make_unique<Derived>(static_cast<const Derived&>(*this));
        copy->setThread(&thread);
        return copy;
    }

private:
    friend class ThreadHandle;
    QString m_name;
    BaseThread* m_thread;
};

// {"kill", true}: isPause := true, isStarted := false, onStop, and the worker
// thread ends kKillEndDelayMs later. {"kill", false} is ignored.
class KillHandler final : public ThreadHandler {
public:
    using ThreadHandler::ThreadHandler;
    KillHandler(const KillHandler&) = default;
    void onMessage(const MessageValue& message) override;
    std::unique_ptr<ThreadHandler> cloneFor(BaseThread& thread) const override {
        return cloneAs<KillHandler>(thread);
    }
};

// {"pause", v}: when v differs from isPause, isPause := v and onPause (v true)
// or onResume (v false) runs; otherwise nothing.
class PauseHandler final : public ThreadHandler {
public:
    using ThreadHandler::ThreadHandler;
    PauseHandler(const PauseHandler&) = default;
    void onMessage(const MessageValue& message) override;
    std::unique_ptr<ThreadHandler> cloneFor(BaseThread& thread) const override {
        return cloneAs<PauseHandler>(thread);
    }
};

// {"mainSend", value}: onMainMessage(value), or dropped while paused.
class MainSendHandler final : public ThreadHandler {
public:
    using ThreadHandler::ThreadHandler;
    MainSendHandler(const MainSendHandler&) = default;
    void onMessage(const MessageValue& message) override;
    std::unique_ptr<ThreadHandler> cloneFor(BaseThread& thread) const override {
        return cloneAs<MainSendHandler>(thread);
    }
};

// A main-side listener that forwards every message to a function while its
// receiver lives (a destroyed page gets nothing). A null receiver binds the
// listener to nothing: it forwards until it is removed.
class CallbackThreadListener final : public ThreadHandler {
public:
    using Callback = std::function<void(const MessageValue&)>;
    CallbackThreadListener(QString name, const QObject* receiver, Callback callback);
    void onMessage(const MessageValue& message) override;

private:
    bool m_bound;
    QPointer<const QObject> m_receiver;
    Callback m_callback;
};

// A listener for the results of one type T; other messages are ignored.
//     manager.addThreadListener(DeviceCommunicateThread::kThreadName,
//         makeThreadListener<FindStatusMessage>(QStringLiteral("SerialPortListController"), this,
//             [this](const FindStatusMessage& status) { ... }));
template <class T>
std::shared_ptr<ThreadHandler> makeThreadListener(QString name, const QObject* receiver,
                                                  std::function<void(const T&)> callback) {
    return std::make_shared<CallbackThreadListener>(
        std::move(name), receiver, [callback = std::move(callback)](const MessageValue& message) {
            if (const T* value = message.get<T>()) {
                callback(*value);
            }
        });
}

}  // namespace kelto
