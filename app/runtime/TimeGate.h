#pragma once

#include "runtime/ThreadContext.h"

#include <QHash>
#include <QString>

#include <cstdint>

namespace kelto {

// Per-key minimum interval between accepted calls, on the thread's monotonic
// clock (a wall clock set back would close a gate for as long).
class TimeGate {
public:
    explicit TimeGate(ThreadContext& context) : m_clock(context.clock()) {}

    // True when at least minMs have passed since the key was last accepted (a
    // key never accepted passes); an accepted call records the time.
    bool checkTimeGate(const QString& key, int minMs);

private:
    const MonotonicClock& m_clock;
    QHash<QString, std::int64_t> m_lastTimes;
};

inline bool checkTimeGate(const QString& key, int minMs) {
    return ThreadContext::current().service<TimeGate>().checkTimeGate(key, minMs);
}

}  // namespace kelto
