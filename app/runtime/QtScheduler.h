#pragma once

#include "runtime/Lifetime.h"
#include "runtime/Scheduler.h"

#include <QObject>

#include <unordered_map>

class QTimer;

namespace kelto {

// Production scheduler: one QTimer per call, living in the thread that made
// the scheduler. Use it only from that thread.
class QtScheduler final : public Scheduler {
public:
    QtScheduler();
    ~QtScheduler() override;

    TimerId after(int delayMs, const QObject* context, Task task) override;
    TimerId every(int periodMs, const QObject* context, Task task) override;
    void cancel(TimerId id) override;
    bool isActive(TimerId id) const override;

private:
    TimerId schedule(int ms, bool repeat, const QObject* context, Task task);

    Lifetime m_lifetime;  // parent of the timers, so they die with the scheduler
    std::unordered_map<TimerId, QTimer*> m_timers;
    TimerId m_nextId = 1;
};

}  // namespace kelto
