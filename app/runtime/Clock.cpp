/*
 * Reads the steady clock in whole milliseconds or microseconds, dropping the fraction; its epoch
 * is unspecified, so only differences mean anything.
 */
#include "runtime/Clock.h"

#include <chrono>

namespace kelto {

std::int64_t SteadyClock::nowMs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::int64_t SteadyClock::nowUs() const {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace kelto
