#include "runtime/GridTimer.h"

#include <algorithm>
#include <utility>

namespace kelto {

void GridTimer::start(Scheduler& scheduler, const MonotonicClock& clock, int periodMs,
                      const QObject* context, Scheduler::Task task) {
    m_timer.cancel();
    m_scheduler = &scheduler;
    m_clock = &clock;
    m_periodMs = std::max(1, periodMs);
    m_isBound = context != nullptr;
    m_context = context;
    m_task = std::move(task);
    m_originUs = clock.nowUs();
    m_lastRunUs = -1;
    m_isStarted = true;
    m_timer.every(scheduler, m_periodMs, context, [this]() { runTask(); });
}

void GridTimer::standStill() {
    m_timer.cancel();
}

void GridTimer::wake(MomentNow momentNow) {
    if (!m_isStarted || m_timer.isActive()) {
        return;
    }
    if (m_isBound && m_context.isNull()) {
        return;  // its context is gone: no call would run
    }
    const std::int64_t periodUs = std::int64_t{m_periodMs} * 1000;
    const std::int64_t nowUs = m_clock->nowUs();
    const std::int64_t intoPeriodUs = (nowUs - m_originUs) % periodUs;
    std::int64_t untilNextUs = periodUs - intoPeriodUs;
    if (intoPeriodUs == 0 && momentNow == MomentNow::due && m_lastRunUs != nowUs) {
        untilNextUs = 0;
    }
    // Timers count whole milliseconds: the call falls on the beat's millisecond.
    const int untilNextMs = static_cast<int>((untilNextUs + 999) / 1000);
    m_timer.after(*m_scheduler, untilNextMs, m_context.data(), [this]() { runAndContinue(); });
}

void GridTimer::runAndContinue() {
    m_timer.every(*m_scheduler, m_periodMs, m_context.data(), [this]() { runTask(); });
    runTask();
}

void GridTimer::runTask() {
    m_lastRunUs = m_clock->nowUs();
    // The task may stand the timer still, cancel or restart it.
    const Scheduler::Task task = m_task;
    task();
}

void GridTimer::cancel() {
    m_timer.cancel();
    m_isStarted = false;
}

}  // namespace kelto
