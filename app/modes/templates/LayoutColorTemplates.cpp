/*
 * Fills a list of segment colours from the configured colours, either as a fixed layout or as a
 * pattern that changes in place. Scene calls enter through nextFrame and music calls through
 * frame(percent). An animated template sets the cycle length, builds the frame from the counter
 * and its colour index, and then usually moves the counter, so the frame shows the state before
 * the move. Both entries share the same counter, index and list. The returned pointer refers to
 * that member list, which a later call overwrites.
 */
#include "modes/templates/LayoutColorTemplates.h"

#include <charconv>
#include <cmath>
#include <numeric>

namespace kelto {

namespace {

// The counter is shared by scene and music calls while the cycle differs, so a template with two
// lengths has to set maxCount on entry, before it builds or moves the counter.
constexpr int kSceneCycle = 2 * EffectSegmentCounts::frameCount;  // 40
constexpr int kMusicCycle = EffectSegmentCounts::frameCount;      // 20

// The number as its text with two decimals, read back: how the breath level
// is rounded. Locale-free and without allocation.
double roundedToHundredths(double x) {
    std::array<char, 64> text{};
    const auto written =
        std::to_chars(text.data(), text.data() + text.size(), x, std::chars_format::fixed, 2);
    // Starts as x because from_chars leaves its target untouched when it cannot parse; a level of
    // 0.2933 comes back as 0.29.
    double rounded = x;
    std::from_chars(text.data(), written.ptr, rounded);
    return rounded;
}

}  // namespace

// --- SymmetryColorTemplate

SymmetryColorTemplate::SymmetryColorTemplate(QString productId)
    : BaseColorTemplate(std::move(productId)) {}

// Builds one half, fills the middle and then appends the half in reverse, which makes the result
// exactly n entries long. Without colours it returns null, unlike AllOneStaticColorTemplate, which
// returns an empty list.
const ColorRgbList* SymmetryColorTemplate::build() {
    const int c = colorNum();
    if (c == 0) {
        return nullptr;
    }
    const int n = segmentCounts().areaNum();
    const int h = n / 2;
    currentRgbs.clear();
    currentRgbs.reserve(static_cast<std::size_t>(n));
    if (h < c) {
        currentRgbs.insert(currentRgbs.end(), orignRgbs.begin(), orignRgbs.begin() + h);
    } else {
        // The run length is rounded and the remainder b handled apart. For h = 5 and c = 3, p is 2
        // and b is 2: the first loop gives colours 0, 0, 1 and the second gives 2, 2.
        const int p = static_cast<int>(std::round(static_cast<double>(h) / c));
        const int b = h % c;
        for (int j = 0; j < h - b; ++j) {
            currentRgbs.push_back(colorAt(std::min(j / p, c - 1)));
        }
        for (int i = h - b; i < h; ++i) {
            const int index = (i + p - 1) / p;  // ceil(i / p)
            // With h = 10 and c = 3, p is 3 and the last entry would get index 3. It is left out
            // here, so the half has 9 entries instead of 10.
            if (index < c) {
                currentRgbs.push_back(colorAt(index));
            }
        }
    }
    const int half = static_cast<int>(currentRgbs.size());
    // Takes up an odd segment and whatever the half left out: n = 20 with a half of 9 puts 2
    // entries of the last colour in the middle.
    appendCopies(currentRgbs, n - 2 * half, orignRgbs.back());
    for (int k = half - 1; k >= 0; --k) {
        const ColorRgbModel mirrored = currentRgbs[static_cast<std::size_t>(k)];
        currentRgbs.push_back(mirrored);
    }
    return &currentRgbs;
}

// --- AllOneStaticColorTemplate

AllOneStaticColorTemplate::AllOneStaticColorTemplate(QString productId)
    : BaseColorTemplate(std::move(productId)) {}

// Works out the sizes first, then appends right part, centre and left part in segment order. For
// 22 segments and 5 colours the centre gets 4 and the sides 9 each, which gives runs of 4, 5, 4,
// 5, 4.
const ColorRgbList* AllOneStaticColorTemplate::build() {
    currentRgbs.clear();
    const int c = colorNum();
    if (c == 0) {
        return &currentRgbs;
    }
    const int lampNum = segmentCounts().areaNum();
    currentRgbs.reserve(static_cast<std::size_t>(lampNum));
    const bool odd = c % 2 == 1;
    int oddTopCenterLampNum = 0;
    int oddTopCenterColorIndex = 0;
    int rightLampNum = 0;
    int leftLampNum = 0;
    int rightColorNum = 0;
    int leftColorNum = 0;
    if (odd) {
        oddTopCenterLampNum = lampNum / c;
        rightLampNum = (lampNum - oddTopCenterLampNum) / 2;
        leftLampNum = lampNum - rightLampNum - oddTopCenterLampNum;
        rightColorNum = (c - 1) / 2;
        oddTopCenterColorIndex = c - rightColorNum - 1;
        leftColorNum = oddTopCenterColorIndex;
    } else {
        rightLampNum = lampNum / 2;
        leftLampNum = lampNum - rightLampNum;
        rightColorNum = c / 2;
        leftColorNum = c - rightColorNum;
    }
    const auto color = [this](int index) -> const ColorRgbModel& { return colorAt(index); };
    // The remainders of both parts lie next to the middle.
    if (rightColorNum > 0) {
        // A single colour leaves both sides without colours and gives the centre the whole frame;
        // the checks on the side counts then keep these divisions from dividing by zero.
        const int rightStep = rightLampNum / rightColorNum;
        for (int k = 0; k < rightColorNum; ++k) {
            appendCopies(currentRgbs, rightStep, color(k));
        }
        appendCopies(currentRgbs, rightLampNum - rightColorNum * rightStep,
                     color(rightColorNum - 1));
    }
    if (odd) {
        appendCopies(currentRgbs, oddTopCenterLampNum, color(oddTopCenterColorIndex));
    }
    if (leftColorNum > 0) {
        const int firstLeft = odd ? oddTopCenterColorIndex + 1 : rightColorNum;
        const int leftStep = leftLampNum / leftColorNum;
        appendCopies(currentRgbs, leftLampNum - leftColorNum * leftStep, color(firstLeft));
        for (int k = 0; k < leftColorNum; ++k) {
            appendCopies(currentRgbs, leftStep, color(firstLeft + k));
        }
    }
    return &currentRgbs;
}

// --- AllOneDynamicColorTemplate

AllOneDynamicColorTemplate::AllOneDynamicColorTemplate(QString productId)
    : BaseColorTemplate(std::move(productId), ColorTemplateRates::softJump) {}

void AllOneDynamicColorTemplate::reset() {
    BaseColorTemplate::reset();
    colorIndex = 0;
}

bool AllOneDynamicColorTemplate::build() {
    const int c = colorNum();
    if (c == 0) {
        return false;
    }
    // The colour list may have shrunk since the index was set, so it is brought back into range
    // before it is used.
    if (colorIndex >= c) {
        colorIndex = 0;
    }
    currentRgbs.assign(static_cast<std::size_t>(segmentCounts().areaNum()), colorAt(colorIndex));
    return true;
}

const ColorRgbList* AllOneDynamicColorTemplate::nextFrame() {
    maxCount = kSceneCycle;
    // build() is an argument, so it has filled the frame from the present index before the cycle
    // helper runs.
    return stepColorCycle(build(), colorIndex);
}

const ColorRgbList* AllOneDynamicColorTemplate::frame(double percent) {
    maxCount = kMusicCycle;
    return advanceColorCycle(build(), percent, colorIndex);
}

// --- BreatheColorTemplate

BreatheColorTemplate::BreatheColorTemplate(QString productId)
    : BaseColorTemplate(std::move(productId), ColorTemplateRates::glide) {}

void BreatheColorTemplate::reset() {
    BaseColorTemplate::reset();
    colorIndex = 0;
}

// Derives both colour and brightness from count. The cycle is 120 for scenes and music alike,
// which is why it is set here and not by the callers.
bool BreatheColorTemplate::build() {
    const int c = colorNum();
    if (c == 0) {
        return false;
    }
    maxCount = 6 * EffectSegmentCounts::frameCount;
    if (colorIndex >= c) {
        colorIndex = 0;
    }
    const ColorRgbModel& current = colorAt(colorIndex);
    const int fade = maxCount / 4;
    ColorRgbModel base = current;
    // The blend covers the first quarter, counts 0 to 29, with a weight of count / 30; after that
    // the current colour stands alone. A single colour is its own predecessor, so the blend
    // changes nothing.
    if (count < fade) {
        const int previous = colorIndex == 0 ? c - 1 : colorIndex - 1;
        base = lerp(current, colorAt(previous), static_cast<double>(count) / fade);
    }
    const int half = maxCount / 2;
    // A triangle over the cycle: m is 0 at count 0, 0.5 at 30, 1 at 60 and 0.5 again at 90, which
    // gives levels of 0.2, 0.6, 1.0 and 0.6.
    const double m = count < half ? static_cast<double>(count) / half
                                  : static_cast<double>(maxCount - count) / half;
    // Black stays black: it has no saturation, so raising its value would turn it grey.
    if (colorRgbToHsv(base).value != 0.0) {
        withValue(base, roundedToHundredths(0.2 + 0.8 * m));
    }
    currentRgbs.assign(static_cast<std::size_t>(segmentCounts().areaNum()), base);
    return true;
}

const ColorRgbList* BreatheColorTemplate::nextFrame() {
    return stepColorCycle(build(), colorIndex);
}

const ColorRgbList* BreatheColorTemplate::frame(double percent) {
    return advanceColorCycle(build(), percent, colorIndex);
}

// --- GradientTransitionColorTemplate

GradientTransitionColorTemplate::GradientTransitionColorTemplate(QString productId)
    : BaseColorTemplate(std::move(productId), ColorTemplateRates::glide) {}

void GradientTransitionColorTemplate::reset() {
    BaseColorTemplate::reset();
    stopIndex = 0;
}

void GradientTransitionColorTemplate::clear() {
    BaseColorTemplate::clear();
    stopIndex = 0;
}

// Stop 2i is colour i, stop 2i + 1 the half-way blend of colour i and the next.
ColorRgbModel GradientTransitionColorTemplate::stop(int index) const {
    const int color = index / 2;
    const ColorRgbModel& own = colorAt(color);
    if (index % 2 == 0) {
        return own;
    }
    // The blend after the last colour leads back to the first: with 3 colours, stop 5 mixes
    // colours 2 and 0, which closes the loop.
    return lerp(own, colorAt(nextIndex(color, colorNum())), 0.5);
}

const ColorRgbList* GradientTransitionColorTemplate::frame(double percent) {
    // The added 1 is the step a scene frame takes, so the glide goes on when the music contributes
    // no steps.
    return build(musicSteps(EffectSegmentCounts::halfFrameCount, percent) + 1);
}

const ColorRgbList* GradientTransitionColorTemplate::build(int steps) {
    const int stops = 2 * colorNum();
    if (stops == 0) {
        return nullptr;
    }
    maxCount = 2 * EffectSegmentCounts::frameCount;
    // Fewer colours than when the stop was reached: start over rather than
    // read past the stops.
    if (stopIndex >= stops) {
        stopIndex = 0;
    }
    const int n = segmentCounts().areaNum();
    if (currentRgbs.empty()) {
        currentRgbs.assign(static_cast<std::size_t>(n), stop(stopIndex));
    }
    // The weight of the present stop falls from 1 at count 0 to 0.5 at count 20 of 40; the next
    // stop takes over the rest.
    const ColorRgbModel color = lerp(stop(stopIndex), stop(nextIndex(stopIndex, stops)),
                                     1.0 - static_cast<double>(count) / maxCount);
    // The list keeps its old length when the segment count changes, so the fill stops at the
    // shorter of the two. A list of 30 with n = 20 has only its first 20 entries recoloured.
    const std::size_t shown = std::min(currentRgbs.size(), static_cast<std::size_t>(n));
    std::fill(currentRgbs.begin(), currentRgbs.begin() + static_cast<std::ptrdiff_t>(shown), color);
    advance(steps);
    // Tested after the advance: the stop moves on only when the counter has come back to 0, where
    // the weight starts again at 1 and the colour joins up without a jump.
    if (count == 0) {
        stopIndex = nextIndex(stopIndex, stops);
    }
    return &currentRgbs;
}

// --- TwoSideDynamicColorTemplate

TwoSideDynamicColorTemplate::TwoSideDynamicColorTemplate(QString productId)
    : BaseColorTemplate(std::move(productId), ColorTemplateRates::softJump) {}

void TwoSideDynamicColorTemplate::reset() {
    BaseColorTemplate::reset();
    colorIndex = 0;
}

void TwoSideDynamicColorTemplate::clear() {
    BaseColorTemplate::clear();
    colorIndex = 0;
}

void TwoSideDynamicColorTemplate::build() {
    currentRgbs.clear();
    const int c = colorNum();
    // Also true when there are no colours, since the index is then at least 0. The list stays
    // empty and the callers return it as a normal frame, not as null.
    if (colorIndex >= c) {
        return;
    }
    // Both halves take ceil(N / 2) segments: an odd frame is one entry longer.
    const int n = segmentCounts().areaNum();
    const int halfSize = (n + 1) / 2;
    appendCopies(currentRgbs, halfSize, colorAt(colorIndex));
    appendCopies(currentRgbs, halfSize, colorAt(nextIndex(colorIndex, c)));
}

const ColorRgbList* TwoSideDynamicColorTemplate::nextFrame() {
    maxCount = EffectSegmentCounts::frameCount;
    build();
    return stepColorCycle(true, colorIndex);
}

const ColorRgbList* TwoSideDynamicColorTemplate::frame(double percent) {
    maxCount = EffectSegmentCounts::frameCount;
    build();
    return advanceColorCycle(true, percent, colorIndex);
}

// --- RandomDynamicIndexColorTemplate

RandomDynamicIndexColorTemplate::RandomDynamicIndexColorTemplate(QString productId)
    : BaseColorTemplate(std::move(productId), ColorTemplateRates::randomJump) {}

bool RandomDynamicIndexColorTemplate::build() {
    const int c = colorNum();
    if (c == 0) {
        return false;
    }
    const int n = segmentCounts().areaNum();
    currentRgbs.clear();
    currentRgbs.reserve(static_cast<std::size_t>(n));
    // The last group is cut to what is left: 20 segments make six groups of 3 and one of 2.
    // Neighbouring groups may draw the same colour.
    for (int group = 0; group < n; group += 3) {
        const ColorRgbModel& color = colorAt(random.below(c));
        appendCopies(currentRgbs, std::min(3, n - group), color);
    }
    return true;
}

const ColorRgbList* RandomDynamicIndexColorTemplate::nextFrame() {
    maxCount = kSceneCycle;
    // The missing-colour check is part of the draw, so between draws the previous frame is
    // returned without looking at the colours.
    if (count == 0 && !build()) {
        return nullptr;
    }
    step();
    return &currentRgbs;
}

const ColorRgbList* RandomDynamicIndexColorTemplate::frame(double percent) {
    maxCount = kMusicCycle;
    if (count == 0) {
        // Stepping first takes the counter off 0. Otherwise a call whose music adds no steps would
        // leave it there and the next call would draw again.
        step();
        if (!build()) {
            return nullptr;
        }
    }
    advance(musicSteps(EffectSegmentCounts::halfFrameCount, percent));
    return &currentRgbs;
}

// --- FlashColorTemplate

FlashColorTemplate::FlashColorTemplate(QString productId)
    : BaseColorTemplate(std::move(productId), ColorTemplateRates::crisp) {}

void FlashColorTemplate::reset() {
    BaseColorTemplate::reset();
    colorIndex = 0;
}

bool FlashColorTemplate::build() {
    const int c = colorNum();
    if (c == 0) {
        return false;
    }
    // A fresh shuffle at the start of a cycle: going down from the last place, each one swaps with
    // a random place at or below it, so every part stays in the order exactly once.
    if (count == 0) {
        std::iota(partOrder.begin(), partOrder.end(), 0);
        for (int i = kPartCount - 1; i > 0; --i) {
            std::swap(partOrder[static_cast<std::size_t>(i)],
                      partOrder[static_cast<std::size_t>(random.below(i + 1))]);
        }
        hasPartOrder = true;
    }
    if (colorIndex >= c) {
        colorIndex = 0;
    }
    const ColorRgbModel color = colorAt(colorIndex);
    std::array<bool, kPartCount> lit{};
    // The count also takes the values -1 and 11, so it is clamped before it indexes partOrder.
    // Until the first shuffle nothing is lit.
    const int shown = hasPartOrder ? std::clamp(showLightCount, 0, kPartCount) : 0;
    for (int k = 0; k < shown; ++k) {
        lit[static_cast<std::size_t>(partOrder[static_cast<std::size_t>(k)])] = true;
    }
    const int n = segmentCounts().areaNum();
    // Rounded up so that ten parts cover the frame. With n = 25 a part is 3 segments, part 8 has
    // one and part 9 none, so lighting part 9 changes nothing. For n = 0 the size is 0, but the
    // loop that divides by it does not run.
    const int partSize = (n + 9) / 10;
    currentRgbs.clear();
    currentRgbs.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const int part = i / partSize;
        currentRgbs.push_back(
            part < kPartCount && lit[static_cast<std::size_t>(part)] ? color : ColorRgbModel{});
    }
    // The frame above shows the count of the call before; the update follows.
    const double divisor = maxCount / 10.0 - 1.0;
    // The divisor is 3 for scenes and 1 for music. Stepping one count at a time, a scene lights
    // its first part after count 6 and the tenth after count 33, then holds until count 39 sets
    // the number back to 0.
    if (divisor != 0.0 && std::fmod(count, divisor) == 0.0) {
        showLightCount += 1;
        if (showLightCount > kPartCount + 1) {
            showLightCount = 0;
        }
    }
    // Starting at -1 makes the first increment of the cycle give 0, which adds one dark interval
    // before the first part lights.
    if (count == 0) {
        showLightCount = -1;
    }
    return true;
}

const ColorRgbList* FlashColorTemplate::nextFrame() {
    maxCount = kSceneCycle;
    return stepColorCycle(build(), colorIndex);
}

const ColorRgbList* FlashColorTemplate::frame(double percent) {
    maxCount = kMusicCycle;
    return advanceColorCycle(build(), percent, colorIndex);
}

}  // namespace kelto
