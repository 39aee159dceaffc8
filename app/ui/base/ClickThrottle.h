#pragma once

#include "runtime/Lifetime.h"
#include "runtime/ThreadContext.h"

#include <QObject>
#include <QPointer>

#include <deque>
#include <functional>

namespace kelto {

// One lock for every throttled button of the thread: after an accepted tap,
// every throttled tap (of this button or another) is dropped, not queued,
// until the interval has passed. Saves are the exception (runOrDefer): a
// refused one waits for the release, so the last change is never lost.
class ClickThrottle {
public:
    static constexpr int kDefaultIntervalMs = 350;

    explicit ClickThrottle(ThreadContext& context) : m_context(context) {}

    void run(const std::function<void()>& action) { runWithin(action, kDefaultIntervalMs); }
    // Runs the action now unless locked. The release is scheduled once the
    // action returns, also when it throws.
    void runWithin(const std::function<void()>& action, int ms);
    // Runs the action now unless locked; else it waits and runs when the
    // lock is released, taking the lock again, so still one action per
    // interval. A waiting action of the same owner and slot is replaced (it
    // reads its values when it runs); one whose owner is gone never runs.
    void runOrDefer(QObject* owner, int slot, std::function<void()> action);

    bool isLocked() const { return m_isLocked; }

private:
    struct Deferred {
        QPointer<QObject> owner;
        int slot = 0;
        std::function<void()> action;
    };
    void release();

    ThreadContext& m_context;
    Lifetime m_lifetime;  // the release never outlives the throttle
    bool m_isLocked = false;
    std::deque<Deferred> m_deferred;
};

inline ClickThrottle& clickThrottle(ThreadContext& context) {
    return context.service<ClickThrottle>();
}

}  // namespace kelto
