#pragma once

#include <QDateTime>

#include <cstdint>

namespace kelto {

// Monotonic time for gates, timeouts and periods. Never steps back.
class MonotonicClock {
public:
    virtual ~MonotonicClock() = default;
    virtual std::int64_t nowMs() const = 0;
    // The same time finer, for placing a call on another timer's beat.
    virtual std::int64_t nowUs() const { return nowMs() * 1000; }
    // Whether the clocks of this kind read one time in every thread of the
    // process (the steady clock), so beats on them can share one grid.
    virtual bool isProcessWide() const { return false; }
};

class SteadyClock final : public MonotonicClock {
public:
    std::int64_t nowMs() const override;
    std::int64_t nowUs() const override;
    bool isProcessWide() const override { return true; }
};

// Wall-clock time, only for what a person reads (log time stamps).
class WallClock {
public:
    virtual ~WallClock() = default;
    virtual QDateTime localNow() const = 0;
};

class SystemWallClock final : public WallClock {
public:
    QDateTime localNow() const override { return QDateTime::currentDateTime(); }
};

}  // namespace kelto
