#include "runtime/SharedBeat.h"

#include "runtime/ThreadContext.h"

#include <algorithm>
#include <utility>

namespace kelto {

SharedBeat::SharedBeat(Scheduler& scheduler, const MonotonicClock& clock, int periodMs)
    // A period below 1 ms would spin the thread's event loop.
    : m_scheduler(scheduler), m_clock(clock), m_periodMs(std::max(1, periodMs)) {}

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

SharedBeat::MemberId SharedBeat::join(const QObject* context, Scheduler::Task task) {
    const std::int64_t nowUs = m_isRunningMoment ? m_currentMomentUs : m_clock.nowUs();
    if (!m_hasOrigin) {
        m_hasOrigin = true;
        m_originUs = nowUs;
    }
    const std::int64_t earliestUs = nowUs + periodUs();
    const std::int64_t atOrBefore = momentAtOrBefore(earliestUs);
    auto member = std::make_unique<Member>();
    member->id = m_nextId++;
    member->isBound = context != nullptr;
    member->context = context;
    member->task = std::move(task);
    member->firstMomentUs = atOrBefore == earliestUs ? earliestUs : atOrBefore + periodUs();
    const MemberId id = member->id;
    const std::int64_t firstUs = member->firstMomentUs;
    m_members.push_back(std::move(member));
    ensureRunning(firstUs);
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
    if (!m_isRunningMoment && !hasActiveMember()) {
        m_timer.cancel();
        m_catchUpTimer.cancel();
    }
}

void SharedBeat::standStill(MemberId member) {
    Member* found = find(member);
    if (found == nullptr) {
        return;
    }
    found->isActive = false;
    if (!m_isRunningMoment && !hasActiveMember()) {
        m_timer.cancel();
        m_catchUpTimer.cancel();
    }
}

void SharedBeat::wake(MemberId member, MomentNow momentNow) {
    Member* found = find(member);
    if (found == nullptr || found->isActive || isContextGone(*found)) {
        return;
    }
    const std::int64_t nowUs = m_isRunningMoment ? m_currentMomentUs : m_clock.nowUs();
    const std::int64_t atOrBefore = momentAtOrBefore(nowUs);
    std::int64_t dueUs = atOrBefore + periodUs();
    if (atOrBefore == nowUs && momentNow == MomentNow::due && found->lastRunUs != nowUs) {
        dueUs = nowUs;
    }
    found->isActive = true;
    found->firstMomentUs = dueUs;
    if (m_isRunningMoment) {
        m_wokeDuringMoment = true;  // served in this moment when it is due now
        return;
    }
    ensureRunning(dueUs);
}

bool SharedBeat::isActive(MemberId member) const {
    const Member* found = find(member);
    return found != nullptr && found->isActive;
}

bool SharedBeat::hasActiveMember() const {
    return std::any_of(m_members.begin(), m_members.end(),
                       [](const std::unique_ptr<Member>& member) { return member->isActive; });
}

void SharedBeat::ensureRunning(std::int64_t dueUs) {
    if (m_isRunningMoment) {
        return;  // the end of the moment keeps the timer or stops it
    }
    const std::int64_t nowUs = m_clock.nowUs();
    if (dueUs <= nowUs) {
        // The moment is now and its calls have run: this one catches up.
        m_catchUpTimer.after(m_scheduler, 0, nullptr, [this] { runMoment(); });
    }
    if (m_timer.isActive()) {
        return;
    }
    const std::int64_t nextUs = momentAtOrBefore(nowUs) + periodUs();
    // Timers count whole milliseconds: the call falls on the moment's millisecond.
    const int untilMs = static_cast<int>((nextUs - nowUs + 999) / 1000);
    m_timer.after(m_scheduler, untilMs, nullptr, [this] {
        m_timer.every(m_scheduler, m_periodMs, nullptr, [this] { runMoment(); });
        runMoment();
    });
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
            if (!member.isActive || member.firstMomentUs > momentUs ||
                member.lastRunUs == momentUs) {
                continue;
            }
            if (isContextGone(member)) {
                member.isActive = false;  // its context is gone: no call would run
                continue;
            }
            member.lastRunUs = momentUs;
            // The call may leave the beat and so end its member.
            const Scheduler::Task task = member.task;
            task();
        }
    } while (m_wokeDuringMoment);
    m_isRunningMoment = false;
    std::erase_if(m_members,
                  [](const std::unique_ptr<Member>& member) { return member->hasLeft; });
    if (!hasActiveMember()) {
        m_timer.cancel();
        m_catchUpTimer.cancel();
    }
}

std::shared_ptr<SharedBeat> SharedBeats::of(int periodMs) {
    for (const std::shared_ptr<SharedBeat>& beat : m_beats) {
        if (beat->periodMs() == std::max(1, periodMs)) {
            return beat;
        }
    }
    m_beats.push_back(
        std::make_shared<SharedBeat>(m_context.scheduler(), m_context.clock(), periodMs));
    return m_beats.back();
}

}  // namespace kelto
