#pragma once

#include "runtime/Clock.h"
#include "runtime/Scheduler.h"

#include <QObject>
#include <QPointer>

#include <cstdint>

namespace kelto {

// A periodic call that stands still while it would have nothing to do, so
// that it wakes nobody then. Woken again, it goes on at the moments it would
// have run had it never stopped: start + k * period.
class GridTimer {
public:
    GridTimer() = default;
    GridTimer(const GridTimer&) = delete;
    GridTimer& operator=(const GridTimer&) = delete;

    // (Re)starts the calls every periodMs from now, bound to context as
    // Scheduler::every is.
    void start(Scheduler& scheduler, const MonotonicClock& clock, int periodMs,
               const QObject* context, Scheduler::Task task);
    // No calls until wake; the grid stays.
    void standStill();
    // What a moment of the grid that falls exactly on the wake-up means: the
    // call of that moment has run already (it found nothing to do), or it is
    // still to run unless this timer ran at this very moment and stood still.
    enum class MomentNow { passed, due };
    // Resumes a timer that stands still with the next moment of its grid.
    void wake(MomentNow momentNow);
    // Ends the calls for good.
    void cancel();

    bool isStarted() const { return m_isStarted; }      // started, not cancelled
    bool isStandingStill() const { return m_isStarted && !m_timer.isActive(); }
    int periodMs() const { return m_periodMs; }

private:
    void runAndContinue();
    void runTask();

    Scheduler* m_scheduler = nullptr;
    const MonotonicClock* m_clock = nullptr;
    int m_periodMs = 0;
    bool m_isBound = false;
    QPointer<const QObject> m_context;
    Scheduler::Task m_task;
    std::int64_t m_originUs = 0;
    std::int64_t m_lastRunUs = -1;
    bool m_isStarted = false;
    ScopedTimer m_timer;
};

}  // namespace kelto
