/*
 * Turns plain LED counts into registered wired products for template tests: a total is split over
 * the areas, the five numbers are packed into area counts, and the pack is added under the current
 * thread's context.
 */
#include "EffectProducts.h"

#include "core/RunTimeProductVariable.h"
#include "support/WiredProducts.h"

#include <algorithm>

namespace kelto::test {

QString registerEffectProduct(const AreaCounts& leds) {
    return addWiredProduct(runTimeProductVariable(ThreadContext::current()),
                           {.leds = leds, .portPrefix = QStringLiteral("/dev/ttyT")})
        ->getIdentityID();
}

QString registerSegments(int rightBottom, int right, int top, int left, int leftBottom) {
    AreaCounts leds;
    leds.rightBottom = rightBottom;
    leds.right = right;
    leds.top = top;
    leds.left = left;
    leds.leftBottom = leftBottom;
    return registerEffectProduct(leds);
}

QString registerSegmentTotal(int n) {
    int rest = n;
    // The calls share rest, so their order decides the split: 20 gives 6, 6, 8, 0, 0. Above 36 the
    // surplus is dropped.
    const auto take = [&rest](int cap) {
        const int part = std::min(rest, cap);
        rest -= part;
        return part;
    };
    const int rightBottom = take(6);
    const int right = take(6);
    const int top = take(12);
    const int left = take(6);
    const int leftBottom = take(6);
    return registerSegments(rightBottom, right, top, left, leftBottom);
}

}  // namespace kelto::test
