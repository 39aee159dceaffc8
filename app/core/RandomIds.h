#pragma once

#include "runtime/RandomSource.h"

#include <functional>

namespace kelto {

// Ids of records made new: a uniform draw below this bound (plus an offset
// for colour cards).
inline constexpr int kRandomIdBound = 9999999;

// Draws until the id is not in use in the lists the record joins, so a new
// record never overwrites another one.
int drawUnusedId(RandomSource& random, const std::function<bool(int)>& isUsed, int offset = 0);

}  // namespace kelto
