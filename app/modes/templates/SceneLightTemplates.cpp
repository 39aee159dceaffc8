/*
 * Shapes colour frames for scenes by blanking or dimming segments in step with a counter that
 * moves once per compose. Each compose takes its working frame from composeFrom, hands an empty
 * one straight back without moving the counter, and otherwise edits it and returns its address.
 * The swinging templates share swing for their timing, and two of them also keep a random index
 * list between ticks. TwoSidesUpTemplate picks its rate from the frame just composed, so ask
 * transitionRate after compose.
 */
#include "modes/templates/SceneLightTemplates.h"

#include <algorithm>
#include <cmath>

namespace kelto {

namespace {

constexpr int kSwingTop = EffectSegmentCounts::frameCount;         // 20
constexpr int kStarTop = EffectSegmentCounts::frameCount / 2;      // 10
constexpr int kSparkleTop = EffectSegmentCounts::frameCount / 10;  // 2
constexpr double kSwingCurve = 0.6;

// A linear search is enough here: the lists are unsorted by contract, may hold duplicates and have
// at most about one entry per segment.
bool containsIndex(const std::vector<int>& list, int index) {
    return std::find(list.begin(), list.end(), index) != list.end();
}

// Every entry not named in the list made black.
void keepListed(ColorRgbList& frame, const std::vector<int>& list) {
    for (std::size_t i = 0; i < frame.size(); ++i) {
        if (!containsIndex(list, static_cast<int>(i))) {
            frame[i] = ColorRgbModel{};
        }
    }
}

}  // namespace

// Stepping past k after each push makes the next star at least 4 away. The loop ends only once n
// itself has been pushed; with n as the segment count that entry matches no segment. For n = 10
// and draws 0, 2, 0 the list is 3, 9, 10.
void fillStarList(std::vector<int>& list, int n, RandomSource& random) {
    list.clear();
    int k = 0;
    while (k <= n) {
        k = std::min(k + 3 + random.below(4), n);
        list.push_back(k);
        k += 1;
    }
}

void fillSparkleList(std::vector<int>& list, int n, int gap, int range, RandomSource& random) {
    list.clear();
    if (random.below(2) == 0) {
        list.push_back(0);
    }
    // Starting at 1 leaves room for segment 0, so the first pair begins at 1 + gap or later.
    int e = 1;
    for (int i = 1; i < n; i += 2) {
        // Once e reaches n, the remaining rounds push n and n + 1 again; keepListed ignores both.
        // For n = 10, gap 1, range 3 and draws 0, 2, 1 the pairs are 2-3, 7-8, then 10-11 until
        // the loop ends.
        e = std::min(e + gap + random.below(std::max(range, 1)), n);
        list.push_back(e);
        list.push_back(e + 1);
        e += 2;
    }
}

// --- MarqueeSceneTemplate

void MarqueeSceneTemplate::reset() {
    BaseLightEffectTemplate::reset();
    position = 0;
}

const ColorRgbList* MarqueeSceneTemplate::compose(const ColorRgbList& colors, double, int) {
    ColorRgbList& frame = composeFrom(colors);
    if (frame.empty()) {
        return &frame;
    }
    const int n = segmentCounts().areaNum();
    maxCount = n;
    const int a = n / 4;
    // With n = 40, a is 10: count 0 puts the block's end at 10, count 35 at 45, which wraps to 5.
    // One subtraction is enough while count stays below n.
    position = a + count;
    if (position >= n) {
        position -= n;
    }
    keepBlockEndingAt(frame, n, a, position);
    step();
    return &frame;
}

FrameTransitionRate MarqueeSceneTemplate::transitionRate(FrameTransitionRate rate) const {
    return withOwnRate(rate, LightTemplateRates::crisp);
}

// --- SwingingSceneTemplate

void SwingingSceneTemplate::reset() {
    BaseLightEffectTemplate::reset();
    rising = true;
}

// The step comes before the result, so a fresh counter yields 1 / top first and a full swing takes
// 2 * top calls. With top = 2 the shares are 0.5, 1, 0.5, 0. top must be above 0, as it is the
// divisor.
double SwingingSceneTemplate::swing(int top, bool& bottomReached) {
    maxCount = top;
    // Kept within 0..top, so a counter left elsewhere (a count reset while
    // falling) turns at the end instead of running past it.
    count = std::clamp(count + (rising ? 1 : -1), 0, top);
    bottomReached = false;
    if (count >= top) {
        rising = false;
    } else if (count <= 0) {
        rising = true;
        bottomReached = true;
    }
    return static_cast<double>(count) / top;
}

// --- BreatheLightSceneTemplate

const ColorRgbList* BreatheLightSceneTemplate::compose(const ColorRgbList& colors, double, int) {
    ColorRgbList& frame = composeFrom(colors);
    if (frame.empty()) {
        return &frame;
    }
    bool bottom = false;
    const double e = swing(kSwingTop, bottom);
    // The exponential does most of its climb early: e = 0 gives 0.25, 0.05 about 0.65, 0.2 about
    // 0.96.
    const double level = 0.25 + (1.0 - std::exp(-15.0 * e)) * 0.75;
    for (ColorRgbModel& entry : frame) {
        if (entry != ColorRgbModel{}) {
            withValue(entry, level);
        }
    }
    return &frame;
}

FrameTransitionRate BreatheLightSceneTemplate::transitionRate(FrameTransitionRate rate) const {
    return withOwnRate(rate, LightTemplateRates::smooth);
}

// --- FlickeringSceneTemplate

const ColorRgbList* FlickeringSceneTemplate::compose(const ColorRgbList& colors, double, int) {
    ColorRgbList& frame = composeFrom(colors);
    if (frame.empty()) {
        return &frame;
    }
    bool bottom = false;
    // The power 0.6 moves the 0.5 threshold down to a share of about 0.315, so counts 0 to 6 of 20
    // are dark.
    const double g = std::pow(swing(kSwingTop, bottom), kSwingCurve);
    if (g < 0.5) {
        darken(frame, 0, static_cast<int>(frame.size()));
    }
    return &frame;
}

FrameTransitionRate FlickeringSceneTemplate::transitionRate(FrameTransitionRate rate) const {
    return withOwnRate(rate, LightTemplateRates::crisp);
}

// --- NorthStarSceneTemplate

const ColorRgbList* NorthStarSceneTemplate::compose(const ColorRgbList& colors, double, int) {
    ColorRgbList& frame = composeFrom(colors);
    if (frame.empty()) {
        return &frame;
    }
    if (starList.empty()) {
        fillStarList(starList, segmentCounts().areaNum(), random);
    }
    bool renew = false;
    const double x = std::pow(swing(kStarTop, renew), kSwingCurve);
    for (ColorRgbModel& entry : frame) {
        scaleValue(entry, x);
    }
    // At the bottom x is 0, so the stars change places while the frame is dark. The new list must
    // be filled before keepListed uses it.
    if (renew) {
        fillStarList(starList, static_cast<int>(frame.size()), random);
    }
    keepListed(frame, starList);
    return &frame;
}

FrameTransitionRate NorthStarSceneTemplate::transitionRate(FrameTransitionRate rate) const {
    return withOwnRate(rate, LightTemplateRates::smooth);
}

// --- SparkleSceneTemplate

const ColorRgbList* SparkleSceneTemplate::compose(const ColorRgbList& colors, double, int) {
    ColorRgbList& frame = composeFrom(colors);
    if (frame.empty()) {
        return &frame;
    }
    if (sparkleList.empty()) {
        fillSparkleList(sparkleList, segmentCounts().areaNum(), 3, 4, random);
    }
    bool renew = false;
    // Only the timing of the swing is used, so the sparkles keep their full colour. The first set
    // lasts 3 ticks, because the counter starts at 0 and is back there on the fourth.
    swing(kSparkleTop, renew);
    if (renew) {
        fillSparkleList(sparkleList, static_cast<int>(frame.size()), 1, 3, random);
    }
    keepListed(frame, sparkleList);
    return &frame;
}

FrameTransitionRate SparkleSceneTemplate::transitionRate(FrameTransitionRate rate) const {
    return withOwnRate(rate, LightTemplateRates::crisp);
}

// --- TwoSidesUpTemplate

void TwoSidesUpTemplate::reset() {
    BaseLightEffectTemplate::reset();
    recordPercent = 0.0;
}

const ColorRgbList* TwoSidesUpTemplate::compose(const ColorRgbList& colors, double, int) {
    ColorRgbList& frame = composeFrom(colors);
    if (frame.empty()) {
        return &frame;
    }
    maxCount = EffectSegmentCounts::frameCount;
    step();
    // Count 0 gives 0.1, count 4 gives 0.5, and from count 9 on the share is held at 1.
    const double x = std::min(count / 20.0 * 2.0 + 0.1, 1.0);
    const SegmentCounts s = segmentCounts();
    const int a = static_cast<int>((s.right + s.rightBottom + s.top / 2) * x);
    const int b = static_cast<int>((s.left + s.leftBottom + s.top / 2) * x);
    // The extra segment on the right side covers the middle of an odd top, which top / 2 drops.
    // With 15 segments on each side and a top of 21, a and b end at 25 and the dark range 26 to 26
    // is empty.
    darken(frame, a + 1, s.areaNum() - b);
    recordPercent = x;
    return &frame;
}

FrameTransitionRate TwoSidesUpTemplate::transitionRate(FrameTransitionRate rate) const {
    // The share is exactly 0.1 only at count 0, so just that frame gets the drop rate.
    return withOwnRate(rate, recordPercent > 0.1 ? kSmoothRate : kDropRate);
}

}  // namespace kelto
