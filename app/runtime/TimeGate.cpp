/*
 * Lets a key through once its interval has passed; a refused call leaves the stored time alone, so
 * retrying does not prolong the wait.
 */
#include "runtime/TimeGate.h"

namespace kelto {

bool TimeGate::checkTimeGate(const QString& key, int minMs) {
    const std::int64_t now = m_clock.nowMs();
    const auto it = m_lastTimes.find(key);
    if (it != m_lastTimes.end() && now - it.value() < minMs) {
        return false;
    }
    m_lastTimes.insert(key, now);
    return true;
}

}  // namespace kelto
