/*
 * Derives the segment layout of an effect frame from a product's LED counts. Each query goes
 * through counts(), which looks the product up and caps the result in fromLightCounts(); nothing
 * is cached here.
 */
#include "modes/templates/EffectSegmentCounts.h"

#include "core/ProductCatalogue.h"
#include "core/RunTimeProductVariable.h"

#include <algorithm>

namespace kelto {

namespace {

int capped(int leds, int cap) {
    return std::clamp(leds, 0, cap);
}

}  // namespace

// A top of 30 LEDs becomes 12 segments while a side of 4 stays 4. With all caps reached a frame
// has 4 x 6 + 12 = 36 segments.
SegmentCounts EffectSegmentCounts::fromLightCounts(const AreaCounts& lightCounts) {
    SegmentCounts counts;
    counts.rightBottom = capped(lightCounts.rightBottom, maxSideSegments);
    counts.right = capped(lightCounts.right, maxSideSegments);
    counts.top = capped(lightCounts.top, maxTopSegments);
    counts.left = capped(lightCounts.left, maxSideSegments);
    counts.leftBottom = capped(lightCounts.leftBottom, maxSideSegments);
    return counts;
}

SegmentCounts EffectSegmentCounts::counts(const QString& bindProductId) const {
    // A template holds no context: the counts are the calling thread's.
    return fromLightCounts(
        getLightNums(runTimeProductVariable(ThreadContext::current()), bindProductId));
}

int EffectSegmentCounts::segmentCount(LightArea area, const QString& bindProductId) const {
    // One area costs the same lookup as all five, so code that needs several should call counts()
    // once.
    const SegmentCounts all = counts(bindProductId);
    switch (area) {
        case LightArea::rightBottom:
            return all.rightBottom;
        case LightArea::right:
            return all.right;
        case LightArea::top:
            return all.top;
        case LightArea::left:
            return all.left;
        case LightArea::leftBottom:
            return all.leftBottom;
        // Not a part of the frame, so it leaves the switch for the 0 below.
        case LightArea::exeCenterBottom:
            break;
    }
    return 0;
}

int EffectSegmentCounts::areaNum(const QString& bindProductId) const {
    return counts(bindProductId).areaNum();
}

}  // namespace kelto
