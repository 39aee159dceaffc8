#include "runtime/SharedBeat.h"

#include "runtime/ThreadContext.h"

#include <algorithm>
#include <utility>

namespace kelto {

SharedBeat::SharedBeat(Scheduler& scheduler, const MonotonicClock& clock, int periodMs, int phaseMs)
    // A period below 1 ms would spin the thread's event loop.
    : m_scheduler(scheduler),
      m_clock(clock),
      m_periodMs(std::max(1, periodMs)),
      m_phaseMs(phaseWithin(phaseMs, m_periodMs)) {}

int SharedBeat::phaseWithin(int phaseMs, int periodMs) {
    const int period = std::max(1, periodMs);
    return ((phaseMs % period) + period) % period;
}

SharedBeat::~SharedBeat() = default;

SharedBeat::Member* SharedBeat::find(MemberId member) {
    for (const std::unique_ptr<Member>& candidate : m_members) {
        if (candidate->id == member) {
            return candidate->hasLeft ? nullptr : candidate.get();
        }
    }
    return nullptr;
}

const SharedBeat::Member* SharedBeat::find(MemberId member) const {
    return const_cast<SharedBeat*>(this)->find(member);
}

std::int64_t SharedBeat::momentAtOrBefore(std::int64_t tUs) const {
    const std::int64_t sinceOrigin = std::max<std::int64_t>(0, tUs - m_originUs);
    return m_originUs + sinceOrigin / periodUs() * periodUs();
}

SharedBeat::MemberId SharedBeat::join(const QObject* context, Scheduler::Task task,
                                      int everyMoments) {
    const std::int64_t nowUs = m_isRunningMoment ? m_currentMomentUs : m_clock.nowUs();
    if (!m_hasOrigin) {
        m_hasOrigin = true;
        m_originUs = nowUs;
        if (m_clock.isProcessWide()) {
            // The clock's grid: phase + k * period, the last moment at or
            // before now.
            const std::int64_t phaseUs = std::int64_t{m_phaseMs} * 1000;
            const std::int64_t sincePhase = nowUs - phaseUs;
            const std::int64_t moments =
                sincePhase >= 0 ? sincePhase / periodUs() : (sincePhase + 1) / periodUs() - 1;
            m_originUs = phaseUs + moments * periodUs();
        }
    }
    auto member = std::make_unique<Member>();
    member->id = m_nextId++;
    member->isBound = context != nullptr;
    member->context = context;
    member->task = std::move(task);
    member->strideUs = std::max(1, everyMoments) * periodUs();
    const std::int64_t earliestUs = nowUs + member->strideUs;
    const std::int64_t atOrBefore = momentAtOrBefore(earliestUs);
    member->nextDueUs = atOrBefore == earliestUs ? earliestUs : atOrBefore + periodUs();
    const MemberId id = member->id;
    m_members.push_back(std::move(member));
    reschedule();
    return id;
}

void SharedBeat::leave(MemberId member) {
    Member* found = find(member);
    if (found == nullptr) {
        return;
    }
    found->isActive = false;
    if (m_isRunningMoment) {
        found->hasLeft = true;  // removed once the moment's calls are done
    } else {
        std::erase_if(m_members, [member](const std::unique_ptr<Member>& candidate) {
            return candidate->id == member;
        });
    }
    reschedule();
}

void SharedBeat::standStill(MemberId member) {
    Member* found = find(member);
    if (found == nullptr) {
        return;
    }
    found->isActive = false;
    reschedule();
}

void SharedBeat::wake(MemberId member, MomentNow momentNow) {
    Member* found = find(member);
    if (found == nullptr || found->isActive || isContextGone(*found)) {
        return;
    }
    const std::int64_t nowUs = m_isRunningMoment ? m_currentMomentUs : m_clock.nowUs();
    // The member's moments go on in its own phase.
    if (found->nextDueUs < nowUs) {
        const std::int64_t behind = nowUs - found->nextDueUs;
        found->nextDueUs += (behind + found->strideUs - 1) / found->strideUs * found->strideUs;
    }
    if (found->nextDueUs == nowUs &&
        (momentNow == MomentNow::passed || found->lastRunUs == nowUs)) {
        found->nextDueUs += found->strideUs;
    }
    found->isActive = true;
    if (m_isRunningMoment) {
        m_wokeDuringMoment = true;  // served in this moment when it is due now
        return;
    }
    reschedule();
}

bool SharedBeat::isActive(MemberId member) const {
    const Member* found = find(member);
    return found != nullptr && found->isActive;
}

bool SharedBeat::hasActiveMember() const {
    return std::any_of(m_members.begin(), m_members.end(),
                       [](const std::unique_ptr<Member>& member) { return member->isActive; });
}

void SharedBeat::reschedule() {
    if (m_isRunningMoment) {
        return;  // the end of the moment does it
    }
    bool hasActive = false;
    bool runsEveryMoment = false;
    std::int64_t earliestUs = 0;
    for (const std::unique_ptr<Member>& member : m_members) {
        if (!member->isActive) {
            continue;
        }
        earliestUs = hasActive ? std::min(earliestUs, member->nextDueUs) : member->nextDueUs;
        hasActive = true;
        runsEveryMoment = runsEveryMoment || member->strideUs == periodUs();
    }
    if (!hasActive) {
        m_timer.cancel();
        m_catchUpTimer.cancel();
        m_timerMode = TimerMode::stopped;
        return;
    }
    const std::int64_t nowUs = m_clock.nowUs();
    if (earliestUs <= nowUs && !m_catchUpTimer.isActive()) {
        // The moment is now and its calls have run: this one catches up.
        m_catchUpTimer.after(m_scheduler, 0, nullptr, [this] { runMoment(); });
    }
    // Timers count whole milliseconds: a call falls on its moment's millisecond.
    const auto untilMs = [nowUs](std::int64_t dueUs) {
        return static_cast<int>((dueUs - nowUs + 999) / 1000);
    };
    if (runsEveryMoment) {
        if (m_timerMode == TimerMode::everyMoment && m_timer.isActive()) {
            return;
        }
        m_timerMode = TimerMode::everyMoment;
        m_timer.after(m_scheduler, untilMs(momentAtOrBefore(nowUs) + periodUs()), nullptr, [this] {
            m_timer.every(m_scheduler, m_periodMs, nullptr, [this] { runMoment(); });
            runMoment();
        });
        return;
    }
    // Only calls of longer periods: the thread wakes for the next one due.
    if (earliestUs <= nowUs) {
        m_timer.cancel();  // the catch-up serves it and sets the timer again
        m_timerMode = TimerMode::stopped;
        return;
    }
    if (m_timerMode == TimerMode::nextDue && m_timerDueUs == earliestUs && m_timer.isActive()) {
        return;
    }
    m_timerMode = TimerMode::nextDue;
    m_timerDueUs = earliestUs;
    m_timer.after(m_scheduler, untilMs(earliestUs), nullptr, [this] { runMoment(); });
}

void SharedBeat::runMoment() {
    // A call may drop the last owner of this beat.
    const std::shared_ptr<SharedBeat> keepAlive = weak_from_this().lock();
    const std::int64_t momentUs = momentAtOrBefore(m_clock.nowUs());
    m_isRunningMoment = true;
    m_currentMomentUs = momentUs;
    do {
        m_wokeDuringMoment = false;
        // By index: a call may join, leave, wake or stand still members.
        for (std::size_t i = 0; i < m_members.size(); ++i) {
            Member& member = *m_members[i];
            if (!member.isActive || member.nextDueUs > momentUs || member.lastRunUs == momentUs) {
                continue;
            }
            if (isContextGone(member)) {
                member.isActive = false;  // its context is gone: no call would run
                continue;
            }
            member.lastRunUs = momentUs;
            // The next moment of its own phase after this one.
            member.nextDueUs +=
                ((momentUs - member.nextDueUs) / member.strideUs + 1) * member.strideUs;
            // The call may leave the beat and so end its member.
            const Scheduler::Task task = member.task;
            task();
        }
    } while (m_wokeDuringMoment);
    m_isRunningMoment = false;
    std::erase_if(m_members, [](const std::unique_ptr<Member>& member) { return member->hasLeft; });
    reschedule();
}

std::shared_ptr<SharedBeat> SharedBeats::of(int periodMs, int phaseMs) {
    const int period = std::max(1, periodMs);
    const int phase = SharedBeat::phaseWithin(phaseMs, period);
    for (const std::shared_ptr<SharedBeat>& beat : m_beats) {
        if (beat->periodMs() == period && beat->phaseMs() == phase) {
            return beat;
        }
    }
    m_beats.push_back(
        std::make_shared<SharedBeat>(m_context.scheduler(), m_context.clock(), period, phase));
    return m_beats.back();
}

}  // namespace kelto
