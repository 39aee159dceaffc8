#pragma once

#include "runtime/Clock.h"
#include "runtime/Scheduler.h"

#include <map>
#include <utility>

namespace kelto {

// Scheduler and clock on virtual time, for tests: nothing runs until the test
// advances the time. Calls due at the same moment run in the order they were
// scheduled.
class VirtualScheduler final : public Scheduler, public MonotonicClock {
public:
    explicit VirtualScheduler(std::int64_t startMs = 1'000'000) : m_nowMs(startMs) {}

    TimerId after(int delayMs, const QObject* context, Task task) override;
    TimerId every(int periodMs, const QObject* context, Task task) override;
    void cancel(TimerId id) override;
    bool isActive(TimerId id) const override;

    std::int64_t nowMs() const override { return m_nowMs; }

    // Runs every call due up to now + ms, moving the clock to each due time.
    void advance(std::int64_t ms);
    // Runs the calls due now (zero-delay calls included).
    void runDue() { advance(0); }
    std::size_t pendingCount() const { return m_entries.size(); }

private:
    struct Entry {
        int periodMs = 0;  // 0: one-shot
        bool bound = false;
        QPointer<const QObject> context;
        Task task;
    };
    using Key = std::pair<std::int64_t, std::uint64_t>;  // due time, sequence

    TimerId schedule(int ms, bool repeat, const QObject* context, Task task);

    std::int64_t m_nowMs;
    std::uint64_t m_sequence = 0;
    TimerId m_nextId = 1;
    std::map<Key, TimerId> m_queue;
    std::map<TimerId, std::pair<Key, Entry>> m_entries;
};

}  // namespace kelto
