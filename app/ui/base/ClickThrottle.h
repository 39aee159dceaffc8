#pragma once

#include "runtime/ThreadContext.h"

#include <QObject>

#include <functional>

namespace kelto {

// One lock for every throttled button of the thread: after an accepted tap,
// every throttled tap (of this button or another) is dropped, not queued,
// until the interval has passed.
class ClickThrottle {
public:
    static constexpr int kDefaultIntervalMs = 350;

    explicit ClickThrottle(ThreadContext& context) : m_context(context) {}

    void run(const std::function<void()>& action) { runWithin(action, kDefaultIntervalMs); }
    // Runs the action now unless locked. The release is scheduled once the
    // action returns, also when it throws.
    void runWithin(const std::function<void()>& action, int ms);

    bool isLocked() const { return m_isLocked; }

private:
    ThreadContext& m_context;
    QObject m_lifetime;  // the release never outlives the throttle
    bool m_isLocked = false;
};

inline ClickThrottle& clickThrottle(ThreadContext& context = ThreadContext::current()) {
    return context.service<ClickThrottle>();
}

}  // namespace kelto
