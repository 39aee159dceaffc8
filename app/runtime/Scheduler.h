#pragma once

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>

namespace kelto {

using TimerId = std::uint64_t;
inline constexpr TimerId kNoTimer = 0;

// Delayed and periodic calls of one thread. Every call is bound to a context
// object: once the context is destroyed the call never runs (and a periodic
// call stops). A null context binds the call to nothing; such a caller must
// cancel it itself.
class Scheduler {
public:
    using Task = std::function<void()>;

    virtual ~Scheduler() = default;

    virtual TimerId after(int delayMs, const QObject* context, Task task) = 0;
    virtual TimerId every(int periodMs, const QObject* context, Task task) = 0;
    // Cancelling an unknown, finished or already cancelled id does nothing.
    virtual void cancel(TimerId id) = 0;
    virtual bool isActive(TimerId id) const = 0;
};

// Cancels its timer when it goes out of scope or is given another one.
class ScopedTimer {
public:
    ScopedTimer() = default;
    explicit ScopedTimer(Scheduler& scheduler) : m_scheduler(&scheduler) {}
    ScopedTimer(const ScopedTimer&) = delete;
    ScopedTimer& operator=(const ScopedTimer&) = delete;
    ~ScopedTimer() { cancel(); }

    void after(Scheduler& scheduler, int delayMs, const QObject* context, Scheduler::Task task);
    void every(Scheduler& scheduler, int periodMs, const QObject* context, Scheduler::Task task);
    void cancel();
    bool isActive() const;

private:
    Scheduler* m_scheduler = nullptr;
    TimerId m_id = kNoTimer;
};

}  // namespace kelto
