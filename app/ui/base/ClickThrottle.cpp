/*
 * Drops or queues actions behind one lock that a scheduled release opens. Each accepted action
 * takes the lock, and its release then starts at most one waiting action, which locks again.
 */
#include "ui/base/ClickThrottle.h"

#include <algorithm>

namespace kelto {

void ClickThrottle::runWithin(const std::function<void()>& action, int ms) {
    if (m_isLocked) {
        return;
    }
    // Set before the action runs, so a throttled call made from inside it is refused or deferred
    // too.
    m_isLocked = true;
    struct Release {
        ClickThrottle& throttle;
        int ms;
        ~Release() {
            throttle.m_context.scheduler().after(ms, throttle.m_lifetime.context(),
                                                 [t = &throttle] { t->release(); });
        }
    } release{*this, ms};
    if (action) {
        action();
    }
}

void ClickThrottle::runOrDefer(QObject* owner, int slot, std::function<void()> action) {
    if (!m_isLocked) {
        run(action);
        return;
    }
    const auto waiting = std::find_if(m_deferred.begin(), m_deferred.end(), [&](const Deferred& d) {
        return d.owner == owner && d.slot == slot;
    });
    if (waiting != m_deferred.end()) {
        // The replaced action keeps its place in the queue.
        waiting->action = std::move(action);
        return;
    }
    m_deferred.push_back({owner, slot, std::move(action)});
}

void ClickThrottle::release() {
    m_isLocked = false;
    while (!m_deferred.empty()) {
        // Taken out first, since the action may add to the queue.
        Deferred next = std::move(m_deferred.front());
        m_deferred.pop_front();
        if (next.owner) {
            run(next.action);
            return;
        }
    }
}

}  // namespace kelto
