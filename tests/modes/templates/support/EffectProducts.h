#pragma once

#include "model/AreaColorModel.h"

#include <QString>

namespace kelto::test {

// Registers a wired product with these LED counts in this thread's registry
// (next to the products registered before) and gives its identity.
QString registerEffectProduct(const AreaCounts& leds);

// A product whose LED counts equal its segment counts (no area over its cap),
// so frames have n = rightBottom + right + top + left + leftBottom entries.
QString registerSegments(int rightBottom, int right, int top, int left, int leftBottom);

// A product with n segments in all: the areas filled in frame order up to
// their caps.
QString registerSegmentTotal(int n);

}  // namespace kelto::test
