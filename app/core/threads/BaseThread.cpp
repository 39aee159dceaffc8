#include "core/threads/BaseThread.h"

#include "core/AppConfig.h"
#include "core/threads/ThreadMessages.h"
#include "core/threads/WorkerThread.h"
#include "runtime/ThreadContext.h"

#include <QThread>

#include <algorithm>
#include <stdexcept>

namespace kelto {

BaseThread::BaseThread(QString threadName) : m_threadName(std::move(threadName)) {
    addHandler(std::make_unique<KillHandler>(kKillHandlerName, this));
    addHandler(std::make_unique<PauseHandler>(kPauseHandlerName, this));
    addHandler(std::make_unique<MainSendHandler>(kMainSendHandlerName, this));
    m_killHandler = m_handlers[0].get();
    m_pauseHandler = m_handlers[1].get();
    m_mainSendHandler = m_handlers[2].get();
}

BaseThread::BaseThread(const BaseThread& other)
    : m_threadName(other.m_threadName),
      m_serviceInstaller(other.m_serviceInstaller),
      m_errorHandler(other.m_errorHandler),
      m_periodMs(other.m_periodMs),
      m_beatPhaseMs(other.m_beatPhaseMs),
      m_isStarted(other.m_isStarted),
      m_mainSendPort(other.m_mainSendPort),
      m_isPause(other.m_isPause),
      m_ticksWhilePaused(other.m_ticksWhilePaused),
      m_initialised(other.m_initialised) {
    m_handlers.reserve(other.m_handlers.size());
    for (const auto& handler : other.m_handlers) {
        std::unique_ptr<ThreadHandler> copy = handler->cloneFor(*this);
        if (!copy) {
            throw std::logic_error("handler \"" + handler->name().toStdString() + "\" of " +
                                   m_threadName.toStdString() + " cannot be copied");
        }
        if (handler.get() == other.m_killHandler) {
            m_killHandler = copy.get();
        } else if (handler.get() == other.m_pauseHandler) {
            m_pauseHandler = copy.get();
        } else if (handler.get() == other.m_mainSendHandler) {
            m_mainSendHandler = copy.get();
        }
        m_handlers.push_back(std::move(copy));
    }
}

BaseThread::~BaseThread() = default;

const ThreadHandler* BaseThread::findHandler(const QString& name) const {
    for (const auto& handler : m_handlers) {
        if (handler->name() == name) {
            return handler.get();
        }
    }
    return nullptr;
}

void BaseThread::addHandler(std::unique_ptr<ThreadHandler> handler) {
    if (!handler) {
        return;
    }
    for (auto& slot : m_handlers) {
        if (slot->name() == handler->name()) {
            if (slot.get() == m_killHandler) {
                m_killHandler = handler.get();
            } else if (slot.get() == m_pauseHandler) {
                m_pauseHandler = handler.get();
            } else if (slot.get() == m_mainSendHandler) {
                m_mainSendHandler = handler.get();
            }
            slot = std::move(handler);
            return;
        }
    }
    m_handlers.push_back(std::move(handler));
}

std::unique_ptr<BaseThread> BaseThread::takeStartCopy(const SendPort& mainPort) {
    if (!m_initialised) {
        m_initialised = true;
        onInit();
    }
    if (m_isStarted) {
        return nullptr;
    }
    // The copy is taken with these two fields set.
    m_isStarted = true;
    m_mainSendPort = mainPort;
    try {
        return clone();
    } catch (...) {
        m_isStarted = false;
        m_mainSendPort = SendPort();
        throw;
    }
}

std::unique_ptr<WorkerThread> BaseThread::start(const SendPort& mainPort) {
    std::unique_ptr<BaseThread> copy = takeStartCopy(mainPort);
    if (!copy) {
        return nullptr;
    }
    auto thread = std::make_unique<WorkerThread>(std::move(copy), appConfig().paths());
    thread->start();
    return thread;
}

std::unique_ptr<BaseThread> BaseThread::startOnCurrentThread(const SendPort& mainPort) {
    std::unique_ptr<BaseThread> copy = takeStartCopy(mainPort);
    if (copy) {
        copy->m_endsThreadOnKill = false;
        copy->workerEntry();
    }
    return copy;
}

void BaseThread::workerEntry() {
    m_errorHandler = ErrorLogHandler();
    callReportingErrors([this]() {
        m_errorHandler.init(m_threadName);
        // A service that cannot be made is reported; the worker still
        // listens, and what needs the service says which one is missing.
        if (m_serviceInstaller) {
            callReportingErrors([this]() { m_serviceInstaller(ThreadContext::current()); });
        }
        listenMain(m_mainSendPort);
    });
}

void BaseThread::listenMain(const SendPort& mainPort) {
    m_workerPort =
        std::make_unique<ReceivePort>([this](const MessageValue& message) { dispatch(message); });
    mainPort.send(m_workerPort->sendPort());
    run(mainPort);
}

void BaseThread::run(const SendPort& mainPort) {
    m_mainSendPort = mainPort;
    // On the thread's beat of its period: the device worker's ports send on
    // the moments of its tick, so one wake-up serves both. (A period below
    // 1 ms would spin the event loop; the beat keeps it at 1 ms at least.)
    m_tickTimer.start(ThreadContext::current().service<SharedBeats>().of(m_periodMs, m_beatPhaseMs),
                      m_workerPort.get(), [this]() { runTask(); });
    followPauseWithTimer();
}

// A tick that would do nothing wakes nobody: the timer stands still while
// the worker is paused and, on resume, ticks where it would have ticked had
// it kept running.
void BaseThread::followPauseWithTimer() {
    if (m_ticksWhilePaused) {
        return;
    }
    if (m_isPause) {
        m_tickTimer.standStill();
    } else {
        // A resume is handled between ticks: a tick of this very moment
        // has run (and done nothing).
        m_tickTimer.wake(GridTimer::MomentNow::passed);
    }
}

void BaseThread::runTask() {
    if (m_isStarted && m_workerPort) {
        // Messages that did not wake the worker come before its tick.
        m_workerPort->deliverQueued();
    }
    if (!m_isStarted) {
        m_tickTimer.cancel();  // killed
        return;
    }
    callReportingErrors([this]() {
        if (m_isPause && !m_ticksWhilePaused) {
            return;
        }
        onTick();
    });
}

void BaseThread::dispatch(const MessageValue& message) {
    // By index: a handler may replace another while the message goes round.
    for (std::size_t i = 0; i < m_handlers.size(); ++i) {
        ThreadHandler* handler = m_handlers[i].get();
        callReportingErrors([handler, &message]() { handler->onMessage(message); });
    }
}

void BaseThread::kill() {
    if (!m_isStarted) {
        return;  // killed before: onStop runs once
    }
    m_isPause = true;
    m_isStarted = false;
    callReportingErrors([this]() { onStop(); });
    if (!m_endsThreadOnKill) {
        return;
    }
    // onStop may have failed; the thread ends all the same.
    ThreadContext::current().scheduler().after(kKillEndDelayMs, m_workerPort.get(),
                                               []() { QThread::currentThread()->quit(); });
}

void BaseThread::pauseTaskHandler(bool value) {
    // A resume that reaches a killed worker must not undo onStop.
    if (!m_isStarted || value == m_isPause) {
        return;
    }
    m_isPause = value;
    followPauseWithTimer();
    if (value) {
        onPause();
    } else {
        onResume();
    }
}

void BaseThread::takeMainMessage(const MessageValue& value) {
    if (m_isPause) {
        return;
    }
    onMainMessage(value);
}

void BaseThread::onMainMessage(const MessageValue& /*value*/) {}

}  // namespace kelto
