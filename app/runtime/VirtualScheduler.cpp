/*
 * Keeps each timer in two maps: m_queue orders the ids by due time and sequence, and m_entries
 * finds an entry and its queue key by id. schedule fills both and cancel clears both. advance
 * takes the earliest key, moves the clock to it and runs the task, until nothing more is due by
 * the target.
 */
#include "runtime/VirtualScheduler.h"

#include <algorithm>

namespace kelto {

TimerId VirtualScheduler::after(int delayMs, const QObject* context, Task task) {
    return schedule(delayMs, false, context, std::move(task));
}

TimerId VirtualScheduler::every(int periodMs, const QObject* context, Task task) {
    return schedule(periodMs, true, context, std::move(task));
}

TimerId VirtualScheduler::schedule(int ms, bool repeat, const QObject* context, Task task) {
    const TimerId id = m_nextId++;
    const int delay = std::max(0, ms);
    // A zero periodic interval would spin forever on virtual time; Qt runs it
    // once per event-loop pass, which we treat as 1 ms.
    const int period = repeat ? std::max(1, delay) : 0;
    const Key key{m_nowMs + delay, m_sequence++};
    Entry entry{period, context != nullptr, QPointer<const QObject>(context), std::move(task)};
    m_queue.emplace(key, id);
    m_entries.emplace(id, std::make_pair(key, std::move(entry)));
    return id;
}

void VirtualScheduler::cancel(TimerId id) {
    const auto it = m_entries.find(id);
    if (it == m_entries.end()) {
        return;
    }
    m_queue.erase(it->second.first);
    m_entries.erase(it);
}

bool VirtualScheduler::isActive(TimerId id) const {
    return m_entries.count(id) != 0;
}

void VirtualScheduler::advance(std::int64_t ms) {
    const std::int64_t target = m_nowMs + std::max<std::int64_t>(0, ms);
    while (!m_queue.empty() && m_queue.begin()->first.first <= target) {
        const auto [key, id] = *m_queue.begin();
        m_queue.erase(m_queue.begin());
        m_nowMs = std::max(m_nowMs, key.first);
        auto entryIt = m_entries.find(id);
        Entry& entry = entryIt->second.second;
        // A null context alone cannot tell a call made without one from a call whose context has
        // been destroyed; bound marks the second, which is dropped without running.
        if (entry.bound && entry.context.isNull()) {
            m_entries.erase(entryIt);
            continue;
        }
        Task task = entry.task;  // the task may cancel or reschedule itself
        if (entry.periodMs > 0) {
            // Counted from the due time, not from the target: a 10 ms period advanced by 35 ms
            // runs at 10, 20 and 30. It is queued before the task runs, so the task can cancel its
            // own id.
            const Key next{key.first + entry.periodMs, m_sequence++};
            entryIt->second.first = next;
            m_queue.emplace(next, id);
        } else {
            m_entries.erase(entryIt);
        }
        task();
    }
    m_nowMs = target;
}

}  // namespace kelto
