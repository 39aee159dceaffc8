#include "modes/templates/MusicLightTemplates.h"

#include <algorithm>
#include <cmath>

namespace kelto {

namespace {

// The bars' and the zone's waveScale; the wobble's sine runs in radians.
constexpr double kWaveScale = 3.14;
constexpr double kBreatheWaveScale = 5000.0;
// Below this percent the bars count the sound as silence.
constexpr double kBarSilence = 0.1;
constexpr double kLift = 0.12;

// Louder sound (x above 0.5) makes the level swing with the counter.
double wobble(double x, double angle) {
    return x > 0.5 ? std::sin(angle) * x / 2.0 + x * 2.0 / 3.0 : x;
}

// The first n entries at brightness value; a segment the colour template
// made dark stays dark instead of turning grey. False when the frame is
// shorter than the product's segments.
bool setValues(ColorRgbList& frame, int n, double value) {
    if (static_cast<int>(frame.size()) < n) {
        return false;
    }
    for (int i = 0; i < n; ++i) {
        ColorRgbModel& entry = frame[static_cast<std::size_t>(i)];
        if (entry != ColorRgbModel{}) {
            withValue(entry, value);
        }
    }
    return true;
}

}  // namespace

// --- TwoSidesUpAudioTemplate

const ColorRgbList* TwoSidesUpAudioTemplate::compose(const ColorRgbList& colors, double percent,
                                                     int) {
    ColorRgbList& frame = composeFrom(colors);
    if (frame.empty()) {
        return &frame;
    }
    waveScale = kWaveScale;
    const double p = musicLevel(percent);
    double x = (p < kBarSilence ? 0.0 : p) + kLift;
    x = wobble(x, count / waveScale * 3.14 * x);
    const double h = std::clamp(0.22 + x * 1.28 / 1.5, 0.22, 1.0);
    const SegmentCounts s = segmentCounts();
    const int a = static_cast<int>((s.right + s.rightBottom + s.top / 2) * h);
    const int b = static_cast<int>((s.left + s.leftBottom + s.top / 2) * h);
    darken(frame, a, s.areaNum() - b);
    step();
    return &frame;
}

// --- CenterToTwoSidesAudioTemplate

const ColorRgbList* CenterToTwoSidesAudioTemplate::compose(const ColorRgbList& colors,
                                                           double percent, int) {
    ColorRgbList& frame = composeFrom(colors);
    if (frame.empty()) {
        return &frame;
    }
    waveScale = kWaveScale;
    double x = musicLevel(percent) + kLift;
    x = std::clamp(wobble(x, count * x), 0.0, 1.0);
    const int n = segmentCounts().areaNum();
    const int half = n / 2;
    const int i = static_cast<int>(half * x);
    // An odd frame's middle segment belongs to the lit zone's right part.
    darken(frame, 0, half + n % 2 - i);
    darken(frame, half + i, n);
    step();
    return &frame;
}

// --- EnterTheCornerMusicTemplate

const ColorRgbList* EnterTheCornerMusicTemplate::compose(const ColorRgbList& colors, double percent,
                                                         int) {
    ColorRgbList& frame = composeFrom(colors);
    if (frame.empty()) {
        return &frame;
    }
    const int n = segmentCounts().areaNum();
    maxCount = 6 * n;
    const int a = n / 10;
    position = a + count / 6;
    if (position >= n) {
        position -= n;
    }
    keepBlockEndingAt(frame, n, a, position);
    advance(static_cast<int>(2.0 * musicLevel(percent) * 6.0 + 1.0));
    return &frame;
}

// --- BreatheMusicTemplate

const ColorRgbList* BreatheMusicTemplate::compose(const ColorRgbList& colors, double percent, int) {
    ColorRgbList& frame = composeFrom(colors);
    if (frame.empty()) {
        return &frame;
    }
    waveScale = kBreatheWaveScale;
    const double p = musicLevel(percent);
    double v = p * p + 0.1;
    if (v > 0.5) {
        v = v + random.unit() * 0.5 - 0.25;
    }
    v = std::min(v, 1.0);
    return setValues(frame, segmentCounts().areaNum(), v) ? &frame : nullptr;
}

// --- SilentMusicTemplate, SilentLightOffMusicTemplate, SilentFirstColorMusicTemplate

const ColorRgbList* SilentMusicTemplate::compose(const ColorRgbList& colors, double percent, int) {
    ColorRgbList& frame = composeFrom(colors);
    if (frame.empty()) {
        return &frame;
    }
    const double p = musicLevel(percent);
    const int n = segmentCounts().areaNum();
    if (p >= kSilence) {
        return setValues(frame, n, p) ? &frame : nullptr;
    }
    if (static_cast<int>(frame.size()) < n) {
        return nullptr;
    }
    return showSilence(frame, n) ? &frame : nullptr;
}

bool SilentLightOffMusicTemplate::showSilence(ColorRgbList& frame, int n) const {
    darken(frame, 0, n);
    return true;
}

bool SilentFirstColorMusicTemplate::showSilence(ColorRgbList& frame, int n) const {
    if (orignRgbs.empty()) {
        return false;
    }
    ColorRgbModel first = orignRgbs.front();
    withValue(first, kSilentValue);
    std::fill(frame.begin(), frame.begin() + n, first);
    return true;
}

}  // namespace kelto
