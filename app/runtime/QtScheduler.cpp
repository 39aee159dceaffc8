/*
 * Turns each delayed or periodic call into a QTimer of its own, filed by id in a map; an id counts
 * as active exactly while its entry is there. Both kinds are set up in schedule(), and cancel()
 * takes them out again.
 */
#include "runtime/QtScheduler.h"

#include <QTimer>

#include <algorithm>
#include <utility>

namespace kelto {

QtScheduler::QtScheduler() = default;

QtScheduler::~QtScheduler() = default;

TimerId QtScheduler::after(int delayMs, const QObject* context, Task task) {
    return schedule(delayMs, false, context, std::move(task));
}

TimerId QtScheduler::every(int periodMs, const QObject* context, Task task) {
    return schedule(periodMs, true, context, std::move(task));
}

TimerId QtScheduler::schedule(int ms, bool repeat, const QObject* context, Task task) {
    const TimerId id = m_nextId++;
    auto* timer = new QTimer(m_lifetime.context());
    timer->setSingleShot(!repeat);
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(std::max(0, ms));
    const bool bound = context != nullptr;
    // A null QPointer alone cannot tell a destroyed context from one never given, so bound records
    // which it was.
    QPointer<const QObject> guard(context);
    QObject::connect(timer, &QTimer::timeout, timer, [this, id, repeat, bound, guard, task]() {
        if (bound && guard.isNull()) {
            cancel(id);
            return;
        }
        if (!repeat) {
            cancel(id);  // finished before the call, so the task may schedule anew
        }
        task();
    });
    m_timers.emplace(id, timer);
    timer->start();
    return id;
}

void QtScheduler::cancel(TimerId id) {
    const auto it = m_timers.find(id);
    if (it == m_timers.end()) {
        return;
    }
    it->second->stop();
    // Not deleted at once: the cancel may come from inside this timer's own timeout, whose closure
    // holds the running task.
    it->second->deleteLater();
    m_timers.erase(it);
}

bool QtScheduler::isActive(TimerId id) const {
    return m_timers.count(id) != 0;
}

}  // namespace kelto
