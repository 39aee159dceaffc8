/*
 * Hands the timing to one membership of a shared beat and passes each call on to it; the started
 * flag guards every use of the member id.
 */
#include "runtime/GridTimer.h"

#include <algorithm>
#include <utility>

namespace kelto {

GridTimer::~GridTimer() {
    cancel();
}

void GridTimer::start(std::shared_ptr<SharedBeat> beat, const QObject* context,
                      Scheduler::Task task, int everyMoments) {
    cancel();
    m_beat = std::move(beat);
    m_everyMoments = std::max(1, everyMoments);
    m_member = m_beat->join(context, std::move(task), m_everyMoments);
    m_isStarted = true;
}

void GridTimer::standStill() {
    if (m_isStarted) {
        m_beat->standStill(m_member);
    }
}

void GridTimer::wake(MomentNow momentNow) {
    if (m_isStarted) {
        m_beat->wake(m_member, momentNow);
    }
}

void GridTimer::cancel() {
    if (m_isStarted) {
        m_beat->leave(m_member);
    }
    // The beat pointer stays, so periodMs() still gives the last period after a cancel.
    m_isStarted = false;
}

}  // namespace kelto
