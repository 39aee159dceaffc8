#pragma once

#include "runtime/Clock.h"
#include "runtime/Scheduler.h"

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <memory>
#include <vector>

namespace kelto {

class ThreadContext;

// The moments origin + k * period of one thread, shared by periodic calls of
// that period or a multiple of it: the calls on a beat run one after another
// at the same moments, in the order they joined, so the thread wakes once per
// moment for all of them instead of once per call on phases of their own. A
// call of every n-th moment keeps its own phase on the grid. The beat's
// timer stands still while no call is active, and wakes only for the calls
// that are due while none runs every moment. On a process-wide clock the
// grid is the clock's own (its moments are phase + k * period from the
// clock's zero), so the beats of different threads keep a known phase to
// each other: a worker whose results another thread's beat sends can tick
// just before it.
class SharedBeat : public std::enable_shared_from_this<SharedBeat> {
public:
    using MemberId = std::uint64_t;

    SharedBeat(Scheduler& scheduler, const MonotonicClock& clock, int periodMs, int phaseMs = 0);
    SharedBeat(const SharedBeat&) = delete;
    SharedBeat& operator=(const SharedBeat&) = delete;
    ~SharedBeat();

    int periodMs() const { return m_periodMs; }
    int phaseMs() const { return m_phaseMs; }
    // The phase as the beat keeps it: 0 <= phase < period.
    static int phaseWithin(int phaseMs, int periodMs);

    // A new active call of every everyMoments-th moment, bound to context as
    // Scheduler::every is. Its first moment is the first one at least its
    // period (everyMoments periods of the beat) from now, so nothing runs
    // sooner than a timer of its own would have. The first call ever sets
    // the grid: origin = now, or on a process-wide clock the last moment of
    // the clock's own grid.
    MemberId join(const QObject* context, Scheduler::Task task, int everyMoments = 1);
    void leave(MemberId member);

    // No calls of that member until it is woken; the grid stays.
    void standStill(MemberId member);
    // What a moment of the grid that falls exactly on the wake-up means: the
    // member's call of that moment has run already (it found nothing to
    // do), or it is still to run unless it ran at this very moment. A wake
    // from inside another call of the beat is on that call's moment.
    enum class MomentNow { passed, due };
    // Resumes a member that stands still with its next moment, one it would
    // have run at had it never stood still.
    void wake(MemberId member, MomentNow momentNow);

    bool isActive(MemberId member) const;

private:
    struct Member {
        MemberId id = 0;
        bool isBound = false;
        QPointer<const QObject> context;
        Scheduler::Task task;
        bool isActive = true;
        bool hasLeft = false;
        std::int64_t strideUs = 0;  // its period: a whole number of the beat's
        std::int64_t nextDueUs = 0;
        std::int64_t lastRunUs = -1;
    };

    Member* find(MemberId member);
    const Member* find(MemberId member) const;
    bool isContextGone(const Member& member) const {
        return member.isBound && member.context.isNull();
    }
    std::int64_t periodUs() const { return std::int64_t{m_periodMs} * 1000; }
    // The moment of the grid at or before t.
    std::int64_t momentAtOrBefore(std::int64_t tUs) const;
    // Fits the beat's timer to the active members: a periodic timer on the
    // grid while some member runs every moment, else one call for the
    // earliest due member; a member due now catches up at once.
    void reschedule();
    void runMoment();
    bool hasActiveMember() const;

    enum class TimerMode { stopped, everyMoment, nextDue };

    Scheduler& m_scheduler;
    const MonotonicClock& m_clock;
    int m_periodMs;
    int m_phaseMs;
    bool m_hasOrigin = false;
    std::int64_t m_originUs = 0;
    bool m_isRunningMoment = false;
    std::int64_t m_currentMomentUs = 0;
    bool m_wokeDuringMoment = false;
    MemberId m_nextId = 1;
    std::vector<std::unique_ptr<Member>> m_members;
    TimerMode m_timerMode = TimerMode::stopped;
    std::int64_t m_timerDueUs = 0;  // TimerMode::nextDue: the moment it is set for
    ScopedTimer m_timer;
    ScopedTimer m_catchUpTimer;
};

// The shared beats of one thread, one per period (a ThreadContext service):
// a worker's tick and its ports' senders meet on the same moments.
class SharedBeats {
public:
    explicit SharedBeats(ThreadContext& context) : m_context(context) {}
    std::shared_ptr<SharedBeat> of(int periodMs, int phaseMs = 0);

private:
    ThreadContext& m_context;
    std::vector<std::shared_ptr<SharedBeat>> m_beats;
};

}  // namespace kelto
