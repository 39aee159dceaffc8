#include "ui/base/ClickThrottle.h"

namespace kelto {

void ClickThrottle::runWithin(const std::function<void()>& action, int ms) {
    if (m_isLocked) {
        return;
    }
    m_isLocked = true;
    struct Release {
        ClickThrottle& throttle;
        int ms;
        ~Release() {
            throttle.m_context.scheduler().after(ms, &throttle.m_lifetime,
                                                 [t = &throttle] { t->m_isLocked = false; });
        }
    } release{*this, ms};
    if (action) {
        action();
    }
}

}  // namespace kelto
