#pragma once

#include <algorithm>

namespace kelto {

// Stored effect speeds. A speed outside this range would give a timer
// interval of 0 ms or less, so every speed read from a file is clamped.
inline constexpr int kMinEffectSpeed = 1;
inline constexpr int kMaxEffectSpeed = 100;
inline constexpr int kDefaultEffectSpeed = 50;

constexpr int clampEffectSpeed(long long speed) {
    return static_cast<int>(std::clamp<long long>(speed, kMinEffectSpeed, kMaxEffectSpeed));
}

}  // namespace kelto
