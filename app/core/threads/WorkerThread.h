#pragma once

#include "core/AppConfig.h"

#include <QThread>

#include <memory>

namespace kelto {

class BaseThread;

// The QThread of one worker. It owns the worker's copy of its thread object
// until the thread runs; on the thread it installs a fresh ThreadContext
// (QTimer scheduler of that thread, steady clock) whose paths are the
// spawning thread's, runs workerEntry and the event loop, and destroys the
// worker's copy and then the context before the thread ends.
class WorkerThread final : public QThread {
public:
    WorkerThread(std::unique_ptr<BaseThread> worker, AppPaths paths);
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;
    ~WorkerThread() override;  // end()

    // Stops the worker's event loop and waits until the thread has ended.
    // Never terminates the thread: a tick in progress is finished first.
    void end();

protected:
    void run() override;

private:
    std::unique_ptr<BaseThread> m_worker;  // moved into the thread by run()
    AppPaths m_paths;
};

}  // namespace kelto
