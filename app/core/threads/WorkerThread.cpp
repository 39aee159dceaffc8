#include "core/threads/WorkerThread.h"

#include "core/threads/BaseThread.h"
#include "runtime/ThreadContext.h"

namespace kelto {

WorkerThread::WorkerThread(std::unique_ptr<BaseThread> worker, AppPaths paths)
    : m_worker(std::move(worker)), m_paths(std::move(paths)) {
    if (m_worker) {
        setObjectName(m_worker->threadName());
    }
}

WorkerThread::~WorkerThread() {
    end();
}

void WorkerThread::end() {
    quit();  // an exit asked for before the loop starts still ends it at once
    wait();
}

void WorkerThread::run() {
    auto context = std::make_unique<ThreadContext>();
    const ScopedThreadContext scope(*context);
    context->service<AppConfig>().setPaths(m_paths);
    std::unique_ptr<BaseThread> worker = std::move(m_worker);
    if (worker) {
        worker->workerEntry();
    }
    exec();
    // Its port and timers go while the thread's scheduler still exists.
    worker.reset();
    context.reset();
}

}  // namespace kelto
