#pragma once

#include "core/ErrorLogHandler.h"
#include "core/threads/MessagePort.h"
#include "core/threads/ThreadHandler.h"
#include "runtime/GridTimer.h"
#include "runtime/Pacing.h"
#include "runtime/Scheduler.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace kelto {

class ThreadContext;
class WorkerThread;

// A killed worker's thread ends this long after the kill message.
inline constexpr int kKillEndDelayMs = 150;

// One worker: its name, tick period, pause flag and handlers.
//
// The main thread creates one object per worker; `start` copies it (`clone`)
// and runs the copy on a new QThread with its own event loop, tick timer and
// ThreadContext. From then on the two copies share nothing: the worker's copy
// gets ThreadControlMessage and MainSendMessage records through its port and
// sends its results back with `sendToMain`; the main side's copy keeps the
// state it had at start and serves only for the name and the handler names.
//
// A subclass (a worker of its own subsystem):
//   - sets its period (and ticksWhilePaused) in its constructor,
//   - implements clone() as `return std::make_unique<Self>(*this);` (its copy
//     constructor must copy deeply what it holds; objects that live in the
//     worker's thread are created on the worker, in onResume or onTick),
//   - overrides the hooks it needs; all run on the worker's thread, one at a
//     time, and an exception escaping one is logged under the thread's
//     current error-hook name while the worker goes on.
class BaseThread {
public:
    virtual ~BaseThread();
    BaseThread& operator=(const BaseThread&) = delete;

    virtual std::unique_ptr<BaseThread> clone() const = 0;

    // Puts the worker's platform services (the program's Linux ones, or a
    // test's fakes) into the worker's context, on its thread, before anything
    // else runs there. Main side, before start; copied with the object.
    using ServiceInstaller = std::function<void(ThreadContext&)>;
    void setServiceInstaller(ServiceInstaller installer) {
        m_serviceInstaller = std::move(installer);
    }

    const QString& threadName() const { return m_threadName; }
    int periodMs() const { return m_periodMs; }
    bool isStarted() const { return m_isStarted; }
    bool isPause() const { return m_isPause; }
    // True for a worker whose tick runs while it is paused (the device worker).
    bool ticksWhilePaused() const { return m_ticksWhilePaused; }

    // Offered every message that arrives at the worker, in insertion order.
    const std::vector<std::unique_ptr<ThreadHandler>>& handlers() const { return m_handlers; }
    const ThreadHandler* findHandler(const QString& name) const;
    const ThreadHandler& killHandler() const { return *m_killHandler; }
    const ThreadHandler& pauseHandler() const { return *m_pauseHandler; }
    const ThreadHandler& mainSendHandler() const { return *m_mainSendHandler; }

    // Main thread. Runs onInit once, then (only when not started yet) sets
    // isStarted and the main port, copies the object and starts the worker
    // thread with the copy. The worker takes the calling thread's AppPaths.
    // Returns the running thread, or null when the object was started before.
    std::unique_ptr<WorkerThread> start(const SendPort& mainPort);
    // For tests: as start, but the copy runs on the calling thread, under its
    // current ThreadContext (virtual time), for as long as the returned copy
    // lives; a kill ends its tick but not the calling thread. Null when the
    // object was started before.
    std::unique_ptr<BaseThread> startOnCurrentThread(const SendPort& mainPort);

    // Worker thread, first code it runs: installs the worker's error hook
    // under threadName and its services, then listenMain. A failure is
    // reported; a worker that failed before sending its port never receives
    // a message.
    void workerEntry();

protected:
    explicit BaseThread(QString threadName);
    // For clone(): copies the fields and the handlers (bound to the copy),
    // none of the running worker's objects.
    BaseThread(const BaseThread& other);

    void setPeriodMs(int periodMs) { m_periodMs = periodMs; }
    // Where the tick lies on the process's grid of its period (SharedBeat):
    // a worker whose results another worker sends ticks a known time before.
    void setBeatPhaseMs(int phaseMs) { m_beatPhaseMs = phaseMs; }
    void setTicksWhilePaused(bool ticks) { m_ticksWhilePaused = ticks; }
    // Inserts a handler, or replaces the one of the same name in place.
    // Meant for onInit.
    void addHandler(std::unique_ptr<ThreadHandler> handler);

    // Main thread, once, before the copy is made: may add handlers.
    virtual void onInit() {}
    // Worker thread hooks; the base versions do nothing.
    virtual void onMainMessage(const MessageValue& value);
    virtual void onPause() {}
    virtual void onResume() {}
    virtual void onStop() {}
    // The worker's work, once a period; not called while paused unless
    // ticksWhilePaused. Send results with sendToMain.
    virtual void onTick() {}

    // Worker: creates the worker's port, sends it to the main port (always
    // the first message) and calls run.
    void listenMain(const SendPort& mainPort);
    // Worker: starts the tick timer with the period of this moment. A
    // subclass that overrides it calls the base.
    virtual void run(const SendPort& mainPort);

    // Worker: hands a result to the main side's listeners of this worker.
    bool sendToMain(MessageValue result) const { return m_mainSendPort.send(std::move(result)); }
    const SendPort& mainSendPort() const { return m_mainSendPort; }
    const ErrorLogHandler& errorHandler() const { return m_errorHandler; }

private:
    friend class KillHandler;
    friend class PauseHandler;
    friend class MainSendHandler;

    std::unique_ptr<BaseThread> takeStartCopy(const SendPort& mainPort);
    void runTask();
    void followPauseWithTimer();
    void dispatch(const MessageValue& message);
    void kill();
    void pauseTaskHandler(bool value);
    void takeMainMessage(const MessageValue& value);

    std::vector<std::unique_ptr<ThreadHandler>> m_handlers;
    QString m_threadName;
    ServiceInstaller m_serviceInstaller;
    ThreadHandler* m_killHandler = nullptr;
    ThreadHandler* m_pauseHandler = nullptr;
    ThreadHandler* m_mainSendHandler = nullptr;
    ErrorLogHandler m_errorHandler;
    int m_periodMs = pacing::kWorkerTickMs;
    int m_beatPhaseMs = 0;
    bool m_isStarted = false;
    SendPort m_mainSendPort;
    bool m_isPause = true;
    bool m_ticksWhilePaused = false;
    bool m_initialised = false;
    bool m_endsThreadOnKill = true;

    // The running worker's objects: made on the worker thread, never copied.
    std::unique_ptr<ReceivePort> m_workerPort;
    GridTimer m_tickTimer;
};

}  // namespace kelto
