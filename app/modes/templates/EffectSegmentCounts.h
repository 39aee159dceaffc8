#pragma once

#include "model/AreaColorModel.h"

#include <QString>

namespace kelto {

// The five areas of an effect frame, in frame order. The centre-bottom spot is
// not part of it: the runner adds that colour after the templates.
struct SegmentCounts {
    int rightBottom = 0;
    int right = 0;
    int top = 0;
    int left = 0;
    int leftBottom = 0;

    // N, the length of a frame.
    int areaNum() const { return rightBottom + right + top + left + leftBottom; }

    friend bool operator==(const SegmentCounts&, const SegmentCounts&) = default;
};

// How many segments an effect frame has per area for a product (or the linked
// group): its LED counts, capped. Stateless; the counts are read from the
// registry on every call, so a product that changes its LEDs or a linkage
// switch shows on the next frame.
class EffectSegmentCounts {
public:
    // Default cycle length of every template.
    static constexpr int frameCount = 20;
    // Multiplier of the music percent in the colour templates.
    static constexpr double halfFrameCount = frameCount / 2.0;
    // Milliseconds: initial effectTime of light-effect templates, base of the runners' timing.
    static constexpr int baseInterval = 800;

    static constexpr int maxSideSegments = 6;  // rightBottom, right, left, leftBottom
    static constexpr int maxTopSegments = 12;

    // The segments of one area; 0 for exeCenterBottom.
    int segmentCount(LightArea area, const QString& bindProductId) const;
    int areaNum(const QString& bindProductId) const;
    // All five with one registry lookup.
    SegmentCounts counts(const QString& bindProductId) const;

    // The caps applied to LED counts.
    static SegmentCounts fromLightCounts(const AreaCounts& lightCounts);
};

}  // namespace kelto
