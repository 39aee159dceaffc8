/*
 * Keeps one scheduler call at a time, as a scheduler and an id; a finished one-shot leaves its id
 * behind, so isActive() asks the scheduler as well.
 */
#include "runtime/Scheduler.h"

#include <utility>

namespace kelto {

void ScopedTimer::after(Scheduler& scheduler, int delayMs, const QObject* context,
                        Scheduler::Task task) {
    // Must come before m_scheduler changes: the old id belongs to the old scheduler.
    cancel();
    m_scheduler = &scheduler;
    m_id = scheduler.after(delayMs, context, std::move(task));
}

void ScopedTimer::every(Scheduler& scheduler, int periodMs, const QObject* context,
                        Scheduler::Task task) {
    cancel();
    m_scheduler = &scheduler;
    m_id = scheduler.every(periodMs, context, std::move(task));
}

void ScopedTimer::cancel() {
    if (m_scheduler != nullptr && m_id != kNoTimer) {
        m_scheduler->cancel(m_id);
    }
    m_id = kNoTimer;
}

bool ScopedTimer::isActive() const {
    return m_scheduler != nullptr && m_id != kNoTimer && m_scheduler->isActive(m_id);
}

}  // namespace kelto
