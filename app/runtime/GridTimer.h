#pragma once

#include "runtime/Scheduler.h"
#include "runtime/SharedBeat.h"

#include <QObject>

#include <memory>

namespace kelto {

// A periodic call that stands still while it would have nothing to do, so
// that it wakes nobody then. Woken again, it goes on at the moments it would
// have run had it never stopped: the moments of its beat.
class GridTimer {
public:
    using MomentNow = SharedBeat::MomentNow;

    GridTimer() = default;
    GridTimer(const GridTimer&) = delete;
    GridTimer& operator=(const GridTimer&) = delete;
    ~GridTimer();

    // (Re)starts the calls on every everyMoments-th moment of a beat (one
    // that other calls may share), the first one at least a period from
    // now, bound to context as Scheduler::every is.
    void start(std::shared_ptr<SharedBeat> beat, const QObject* context, Scheduler::Task task,
               int everyMoments = 1);
    // No calls until wake; the grid stays.
    void standStill();
    // Resumes a timer that stands still with the next moment of its grid
    // (see SharedBeat::MomentNow).
    void wake(MomentNow momentNow);
    // Ends the calls for good.
    void cancel();

    bool isStarted() const { return m_isStarted; }  // started, not cancelled
    bool isStandingStill() const { return m_isStarted && !m_beat->isActive(m_member); }
    int periodMs() const { return m_beat ? m_beat->periodMs() * m_everyMoments : 0; }

private:
    std::shared_ptr<SharedBeat> m_beat;
    SharedBeat::MemberId m_member = 0;
    int m_everyMoments = 1;
    bool m_isStarted = false;
};

}  // namespace kelto
