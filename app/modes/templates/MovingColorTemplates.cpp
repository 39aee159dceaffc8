/*
 * Moves light along the segment list in two ways. The flow, roll and float templates shift or
 * rotate the list left by the call before, so their picture depends on the earlier calls; the
 * sweeping bars and the opening light are computed from the counter and a few saved indices. In
 * the travelling templates the cycle length comes from the segment count, so a longer frame takes
 * more counts. Scene calls pass fixed steps, while music calls turn the percent into steps, and
 * colours change at set counter values.
 */
#include "modes/templates/MovingColorTemplates.h"

#include <algorithm>
#include <cmath>

namespace kelto {

namespace {

// The step of the block and float patterns in music: 0 up to a percent of
// about 0.14, 24 at 0.5, 199 at 1. The 3.14 is part of the curve, not pi.
int easedMusicStep(double percent) {
    // Clamps to 0..1; NaN fails the first comparison and becomes 0.
    const double level = percent > 0.0 ? (percent < 1.0 ? percent : 1.0) : 0.0;
    const double a = 0.5 - 0.5 * std::cos(3.14 * level);
    // The factor jumps with the level, so the result does too: just under a = 0.35 it is 6, at
    // 0.35 it is 17, and past 0.55 it leaps from 27 to about 110.
    const double k = a < 0.35 ? 2.0 : (a > 0.55 ? 20.0 : 5.0);
    return static_cast<int>(a * 10.0 * k);
}

// Every entry one position toward the end; entry 0 keeps its colour.
void shiftTowardEnd(ColorRgbList& list) {
    if (list.size() > 1) {
        // Source and target overlap, so copying has to start at the back; from the front, entry 0
        // would be smeared over the whole list. The size check keeps end() - 1 valid.
        std::copy_backward(list.begin(), list.end() - 1, list.end());
    }
}

}  // namespace

// --- AllOneDynamicColorFlowTemplate

AllOneDynamicColorFlowTemplate::AllOneDynamicColorFlowTemplate(QString productId)
    : BaseColorTemplate(std::move(productId), ColorTemplateRates::moving) {}

void AllOneDynamicColorFlowTemplate::reset() {
    BaseColorTemplate::reset();
    colorIndex = 0;
}

const ColorRgbList* AllOneDynamicColorFlowTemplate::frame(double percent) {
    return flow(musicSteps(EffectSegmentCounts::halfFrameCount * 2.0, percent) + 1);
}

// Shifts by one entry per call whatever the steps are; the steps only decide how soon the next
// colour enters. Larger music steps therefore make shorter bands, not faster movement.
const ColorRgbList* AllOneDynamicColorFlowTemplate::flow(int steps) {
    const int c = colorNum();
    if (c == 0) {
        return nullptr;
    }
    const int n = segmentCounts().areaNum();
    // Starts filled with colour 0. If the counter is 0 as well, the same call already brings in
    // the next colour at the front.
    if (currentRgbs.empty()) {
        currentRgbs.assign(static_cast<std::size_t>(n), colorAt(0));
    }
    shiftTowardEnd(currentRgbs);
    maxCount = n;
    // Has to follow the shift, which leaves entry 0 as it was; written earlier, the new colour
    // would take up two entries at once.
    if (count == 0 && !currentRgbs.empty()) {
        colorIndex = nextIndex(colorIndex, c);
        currentRgbs.front() = colorAt(colorIndex);
    }
    advance(steps);
    return &currentRgbs;
}

// --- AllOneStaticColorFlowTemplate

AllOneStaticColorFlowTemplate::AllOneStaticColorFlowTemplate(QString productId)
    : BaseColorTemplate(std::move(productId), ColorTemplateRates::glide) {}

const ColorRgbList* AllOneStaticColorFlowTemplate::frame(double percent) {
    return flow(easedMusicStep(percent));
}

const ColorRgbList* AllOneStaticColorFlowTemplate::flow(int steps) {
    const int n = segmentCounts().areaNum();
    if (n <= 0) {
        return &currentRgbs;
    }
    const int c = colorNum();
    if (c == 0) {
        return nullptr;
    }
    // The pattern is laid once and then only rotated, so later changes of colours or segment count
    // do not show until the list is empty again.
    if (currentRgbs.empty()) {
        const auto blend = [this, c](int i) {
            return lerp(colorAt(i), colorAt(nextIndex(i, c)), 0.5);
        };
        // With fewer segments than colours a block would have length 0, so the first n colours are
        // used singly, each with its blend, which makes 2n entries.
        if (n < c) {
            for (int i = 0; i < n; ++i) {
                currentRgbs.push_back(colorAt(i));
                currentRgbs.push_back(blend(i));
            }
        } else {
            // The list length follows the blocks, not n: 50 segments and 3 colours give blocks of
            // 16 and blends of 2, 54 entries in all. Blocks shorter than 8 get no blend.
            const int block = n / c;
            for (int i = 0; i < c; ++i) {
                appendCopies(currentRgbs, block, colorAt(i));
                appendCopies(currentRgbs, block / 8, blend(i));
            }
        }
    }
    maxCount = n;
    // Counts double, so a scene call, which passes 10, moves the counter by 20. The pattern itself
    // moves one entry, and only when the counter stands at 0 afterwards.
    advance(2 * steps);
    if (count == 0 && !currentRgbs.empty()) {
        std::rotate(currentRgbs.begin(), currentRgbs.end() - 1, currentRgbs.end());
    }
    return &currentRgbs;
}

// --- RollingBallColorTemplate

RollingBallColorTemplate::RollingBallColorTemplate(QString productId)
    : BaseColorTemplate(std::move(productId), ColorTemplateRates::moving) {}

void RollingBallColorTemplate::reset() {
    BaseColorTemplate::reset();
    colorIndex = 0;
}

const ColorRgbList* RollingBallColorTemplate::frame(double percent) {
    return roll(musicSteps(EffectSegmentCounts::halfFrameCount / 2.0, percent) + 1);
}

// The whole ball is written at entries 0 to 2 when the counter is 0. Later calls shift it and
// darken the front, so the next one shows it at entries 1 to 3.
const ColorRgbList* RollingBallColorTemplate::roll(int steps) {
    const int c = colorNum();
    if (c == 0) {
        return nullptr;
    }
    const int n = segmentCounts().areaNum();
    if (currentRgbs.empty()) {
        currentRgbs.assign(static_cast<std::size_t>(n), ColorRgbModel{});
        // The index moves here and again below when the counter is 0: starting from index 0 with
        // three colours, the first ball has colour 2.
        colorIndex = nextIndex(colorIndex, c);
    }
    shiftTowardEnd(currentRgbs);
    maxCount = n;
    if (!currentRgbs.empty()) {
        if (count != 0) {
            // The shift leaves a copy of the ball's colour at entry 0; without this the ball would
            // drag a growing tail.
            currentRgbs.front() = ColorRgbModel{};
        } else {
            colorIndex = nextIndex(colorIndex, c);
            // Limited by both n and the list, as the list keeps its length when the segment count
            // changes. One segment gives 0 and none gives -1, which the max below turns into an
            // empty range.
            const int ball = std::min({3, n - 1, static_cast<int>(currentRgbs.size())});
            std::fill(currentRgbs.begin(), currentRgbs.begin() + std::max(ball, 0),
                      colorAt(colorIndex));
        }
    }
    advance(steps);
    return &currentRgbs;
}

// --- RollingFloatColorTemplate

RollingFloatColorTemplate::RollingFloatColorTemplate(QString productId)
    : BaseColorTemplate(std::move(productId), ColorTemplateRates::glide) {}

const ColorRgbList* RollingFloatColorTemplate::frame(double percent) {
    return drift(easedMusicStep(percent));
}

const ColorRgbList* RollingFloatColorTemplate::drift(int steps) {
    const int n = segmentCounts().areaNum();
    if (n <= 0) {
        return &currentRgbs;
    }
    const int c = colorNum();
    if (c == 0) {
        return nullptr;
    }
    if (currentRgbs.empty()) {
        spreadRgbs.clear();
        for (const ColorRgbModel& color : orignRgbs) {
            spreadRgbs.push_back(color);
            spreadRgbs.push_back(ColorRgbModel{});
            spreadRgbs.push_back(ColorRgbModel{});
        }
        // Repeats the colour and two dark entries until n is reached. Two colours make a pattern
        // of 6, so with n = 20 entry 18 is lit again and only one dark entry separates it from
        // entry 0 once the list rotates.
        for (int i = 0; i < n; ++i) {
            currentRgbs.push_back(spreadRgbs[static_cast<std::size_t>(i) % spreadRgbs.size()]);
        }
    }
    maxCount = n;
    advance(steps);
    // The rotation is the reverse of the block flow: entry 0 goes to the back. It moves one entry
    // however many steps were taken.
    if (count == 0) {
        std::rotate(currentRgbs.begin(), currentRgbs.begin() + 1, currentRgbs.end());
    }
    return &currentRgbs;
}

// --- ReboundColorTemplate

ReboundColorTemplate::ReboundColorTemplate(QString productId)
    : BaseColorTemplate(std::move(productId), ColorTemplateRates::moving) {}

// Leaves forward as it is; the next build at count 0 flips it, so a restart does not always sweep
// the same way.
void ReboundColorTemplate::reset() {
    BaseColorTemplate::reset();
    colorIndex = 0;
}

// With n = 48 and length 8, the way back takes 32 counts with the head going from 40 to 9, and the
// way forward 40 counts with the head going from 8 to 47. As forward starts true and flips at
// count 0, the very first sweep runs backward.
bool ReboundColorTemplate::build() {
    const int c = colorNum();
    if (c == 0) {
        return false;
    }
    const int n = segmentCounts().areaNum();
    total = n;
    // The cycle of the sweep that is under way, set before the direction flips.
    maxCount = forward ? n - length : n - 2 * length;
    if (colorIndex >= c) {
        colorIndex = 0;
    }
    currentRgbs.assign(static_cast<std::size_t>(n), colorAt(colorIndex));
    if (count == 0) {
        forward = !forward;
    }
    startIndex = forward ? count + length : n - count - length;
    if (startIndex >= n) {
        startIndex -= n;
    }
    // Keeps the tail, startIndex - length, from going below segment 0.
    if (startIndex < length) {
        startIndex = length;
    }
    for (int i = 0; i < n; ++i) {
        // Both ends of the bar stay lit, so it covers length + 1 segments: head 40 and length 8
        // light 32 to 40.
        if (i > startIndex || i < startIndex - length) {
            currentRgbs[static_cast<std::size_t>(i)] = ColorRgbModel{};
        }
    }
    return true;
}

const ColorRgbList* ReboundColorTemplate::nextFrame() {
    // Set before build(), which derives both the cycle and the bar from it. Music uses a fixed
    // length instead.
    length = segmentCounts().areaNum() / 6;
    return stepColorCycle(build(), colorIndex);
}

const ColorRgbList* ReboundColorTemplate::frame(double percent) {
    length = 4;
    return advanceColorCycle(build(), percent, colorIndex);
}

// --- ShuttleColorTemplate

ShuttleColorTemplate::ShuttleColorTemplate(QString productId)
    : BaseColorTemplate(std::move(productId), ColorTemplateRates::moving) {}

// After a reset both bars start in the first colour, whereas a new object starts the backward bar
// at index 1.
void ShuttleColorTemplate::reset() {
    BaseColorTemplate::reset();
    forwardColorIndex = 0;
    backwardColorIndex = 0;
}

bool ShuttleColorTemplate::build() {
    const int c = colorNum();
    if (c == 0) {
        return false;
    }
    const int n = segmentCounts().areaNum();
    total = n;
    length = kLength;
    maxCount = n - kLength;
    currentRgbs.assign(static_cast<std::size_t>(n), ColorRgbModel{});
    // A bar covers the segments p - 5 .. p - 1 (those that exist).
    const auto draw = [this, n](int p, int colorIndex) {
        for (int i = std::max(p - kLength + 1, 0); i < std::min(p, n); ++i) {
            currentRgbs[static_cast<std::size_t>(i)] = colorAt(colorIndex);
        }
    };
    // An index left over from more colours (or the initial 1 with one
    // colour) starts over at the first colour.
    if (backwardColorIndex >= c) {
        backwardColorIndex = 0;
    }
    if (forwardColorIndex >= c) {
        forwardColorIndex = 0;
    }

    // At count 0 this is n and wraps to 0, where the bar has no segments. With n = 48 count 1
    // lights 42 to 46, and count 41, the last, lights 2 to 6.
    int back = n - count;
    if (back >= n) {
        back -= n;
    }
    draw(back, backwardColorIndex);
    if (count == maxCount - 1) {
        backwardColorIndex = nextIndex(backwardColorIndex, c);
    }

    // Drawn second: it covers the backward bar where they meet.
    const double half = std::floor(maxCount / 2.0);
    // Two runs per cycle: with n = 48 the cycle is 42 and the position goes from 6 to 46 over
    // counts 0 to 20, then again over 21 to 41.
    int ahead = count < half ? 2 * count + kLength : 2 * (count - maxCount / 2) + kLength;
    if (ahead >= n) {
        ahead -= n;
    }
    if (ahead < kLength) {
        ahead = kLength;
    }
    draw(ahead, forwardColorIndex);
    // Changes colour after drawing the last position of a run, so the new colour begins with the
    // next run. The counts are compared exactly; an advance that jumps over one keeps the colour.
    if (count == maxCount - 1 || count == std::floor(maxCount / 2.0 - 1.0)) {
        forwardColorIndex = nextIndex(forwardColorIndex, c);
    }
    backwardPosition = back;
    forwardPosition = ahead;
    return true;
}

const ColorRgbList* ShuttleColorTemplate::nextFrame() {
    if (!build()) {
        return nullptr;
    }
    step();
    return &currentRgbs;
}

const ColorRgbList* ShuttleColorTemplate::frame(double percent) {
    if (!build()) {
        return nullptr;
    }
    advance(musicSteps(EffectSegmentCounts::halfFrameCount, percent));
    // Steps past 0, the count at which the backward bar is not drawn.
    if (count == 0) {
        step();
    }
    return &currentRgbs;
}

// --- OpenCloseColorTemplate, OpenCloseCenterColorTemplate

OpenCloseColorTemplate::OpenCloseColorTemplate(QString productId)
    : BaseColorTemplate(std::move(productId), ColorTemplateRates::glide) {}

void OpenCloseColorTemplate::reset() {
    BaseColorTemplate::reset();
    colorIndex = 0;
}

void OpenCloseColorTemplate::clear() {
    BaseColorTemplate::clear();
    colorIndex = 0;
}

void OpenCloseColorTemplate::build() {
    maxCount = 4 * EffectSegmentCounts::frameCount;
    currentRgbs.clear();
    const SegmentCounts segments = segmentCounts();
    const int n = segments.areaNum();
    const int c = colorNum();
    if (colorIndex < c) {
        // Both halves take ceil(N / 2) entries: an odd frame is one entry longer.
        const int halfSize = (n + 1) / 2;
        appendCopies(currentRgbs, halfSize, colorAt(colorIndex));
        appendCopies(currentRgbs, halfSize, colorAt(nextIndex(colorIndex, c)));
    }
    // One step is taken here, before the opening is computed, in addition to what the cycle helper
    // does afterwards in nextFrame or frame.
    step();
    double x = static_cast<double>(count) / maxCount * 2.0 + 0.05;
    if (x > 1.0) {
        x = 2.0 - x;
    }
    // The opening grows over the first quarter of the cycle, holds and shrinks over the last:
    // count 1 of 80 gives 0.15, count 20 gives 1, count 60 gives 0.9. Count 79 gives -0.05, so
    // darken has to bound its indices.
    x = x >= 0.5 ? 1.0 : x / 0.5;
    darken(segments, x);
}

// Entries a + 1 .. N - b - 1 go dark: the light grows from both ends.
void OpenCloseColorTemplate::darken(const SegmentCounts& segments, double x) {
    const int n = segments.areaNum();
    // With both sides worth 20 and N = 40, x = 0.5 leaves 0 to 10 and 30 to 39 lit. At x = 1 the
    // dark range is empty.
    const int a = static_cast<int>((segments.right + segments.rightBottom + segments.top / 2) * x);
    const int b = static_cast<int>((segments.left + segments.leftBottom + segments.top / 2) * x);
    const int last = std::min(n - b - 1, static_cast<int>(currentRgbs.size()) - 1);
    for (int i = std::max(a + 1, 0); i <= last; ++i) {
        currentRgbs[static_cast<std::size_t>(i)] = ColorRgbModel{};
    }
}

// Entries 0 .. a - 1 and N - b .. N - 1 go dark: the light opens from the
// middle.
void OpenCloseCenterColorTemplate::darken(const SegmentCounts& segments, double x) {
    const int n = segments.areaNum();
    const int size = static_cast<int>(currentRgbs.size());
    // The mirror case: with the same sizes x = 0.5 darkens 0 to 9 and 30 to 39, and x = 0 darkens
    // everything. A slightly negative x makes this exceed 1, so both loops are also limited by the
    // list size.
    const double closed = 1.0 - x;
    const int a =
        static_cast<int>((segments.right + segments.rightBottom + segments.top / 2) * closed);
    const int b =
        static_cast<int>((segments.left + segments.leftBottom + segments.top / 2) * closed);
    for (int i = 0; i < std::min(a, size); ++i) {
        currentRgbs[static_cast<std::size_t>(i)] = ColorRgbModel{};
    }
    for (int i = std::max(n - b, 0); i < std::min(n, size); ++i) {
        currentRgbs[static_cast<std::size_t>(i)] = ColorRgbModel{};
    }
}

const ColorRgbList* OpenCloseColorTemplate::nextFrame() {
    build();
    return stepColorCycle(true, colorIndex);
}

const ColorRgbList* OpenCloseColorTemplate::frame(double percent) {
    build();
    return advanceColorCycle(true, percent, colorIndex);
}

}  // namespace kelto
