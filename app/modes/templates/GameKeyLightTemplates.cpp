/*
 * Shapes the frames of game-key effects from the time since the key press. Each compose copies the
 * colour frame, lets spanMs() turn the duration into the span kept in effectTime, gets a progress
 * of 0..1 from progress(), and then dims or blackens entries. The step counter plays no part, so a
 * skipped tick does not slow an effect down. Past the span, progress stays at 1 and the final
 * pattern holds.
 */
#include "modes/templates/GameKeyLightTemplates.h"

#include <algorithm>
#include <cmath>

namespace kelto {

namespace {

// int(durationTime) x fifths / 5, in whole ms; a duration that is not a
// positive number gives 0.
int spanMs(double durationMs, int fifths) {
    // Keeps the multiplication below within int: 1.0e8 x 5 is 5.0e8.
    constexpr double kLongest = 1.0e8;
    if (!(durationMs > 0.0)) {
        return 0;
    }
    // Fractions are cut twice: 999.9 ms with 3 fifths gives 999 x 3 / 5 = 599.
    return static_cast<int>(std::min(durationMs, kLongest)) * fifths / 5;
}

// elapsed over the span, within 0..1; a span of 0 has nothing left to run.
double progress(int elapsedMs, int span) {
    // Also avoids a division by zero; durations under 1 ms end up here as well.
    if (span <= 0) {
        return 1.0;
    }
    return std::clamp(static_cast<double>(elapsedMs) / span, 0.0, 1.0);
}

// Black entries from start + which * third to the next third. Indices at or
// past the frame's last entry fall on the entry before it.
void darkenThird(ColorRgbList& frame, int start, int third, int which) {
    const int size = static_cast<int>(frame.size());
    for (int i = start + which * third; i < start + (which + 1) * third; ++i) {
        // In a frame of 12, index 11 becomes 10, so the last entry itself is never blackened. A
        // frame of one entry gives -1, which the check below skips.
        const int index = i >= size - 1 ? size - 2 : i;
        if (index >= 0) {
            frame[static_cast<std::size_t>(index)] = ColorRgbModel{};
        }
    }
}

}  // namespace

// --- BreatheLightKeyTemplate

const ColorRgbList* BreatheLightKeyTemplate::compose(const ColorRgbList& colors, double durationMs,
                                                     int elapsedMs) {
    ColorRgbList& frame = composeFrom(colors);
    // Returns before effectTime is set, so that field keeps its previous value.
    if (frame.empty()) {
        return &frame;
    }
    effectTime = spanMs(durationMs, 5);
    const double e = progress(elapsedMs, effectTime);
    for (ColorRgbModel& entry : frame) {
        scaleValue(entry, e);
    }
    return &frame;
}

// --- AscendSegmentKeyMouseTemplate

const ColorRgbList* AscendSegmentKeyMouseTemplate::compose(const ColorRgbList& colors,
                                                           double durationMs, int elapsedMs) {
    ColorRgbList& frame = composeFrom(colors);
    if (frame.empty()) {
        return &frame;
    }
    effectTime = spanMs(durationMs, 3);
    const double e = progress(elapsedMs, effectTime);
    const SegmentCounts s = segmentCounts();
    // Blackens the part of an area not yet reached: with 6 segments and e = 0.5 the last three go
    // dark, and at e = 1 the range is empty.
    const auto fill = [&frame, e](int start, int length) {
        darken(frame, start + static_cast<int>(length * e), start + length);
    };
    fill(s.rightBottom, s.right);
    fill(s.rightBottom + s.right, s.top);
    fill(s.rightBottom + s.right + s.top, s.left);
    return &frame;
}

// --- StartFlashKeyMouseTemplate

const ColorRgbList* StartFlashKeyMouseTemplate::compose(const ColorRgbList& colors,
                                                        double durationMs, int elapsedMs) {
    ColorRgbList& frame = composeFrom(colors);
    if (frame.empty()) {
        return &frame;
    }
    effectTime = spanMs(durationMs, 3);
    const double e = progress(elapsedMs, effectTime);
    // The counts are read anew for this frame and may not match its size; darkenThird() keeps its
    // indices within the frame.
    const SegmentCounts s = segmentCounts();
    const int rightStart = s.rightBottom;
    const int topStart = rightStart + s.right;
    const int leftStart = topStart + s.top;
    // Integer division: an area of 5 has thirds of one segment and its last two belong to none,
    // while an area under 3 has empty thirds.
    const int r = s.right / 3;
    const int t = s.top / 3;
    const int l = s.left / 3;
    constexpr int first = 0;
    constexpr int second = 1;
    constexpr int third = 2;
    // For a 1000 ms effect the span is 600 ms, so this pattern lasts up to 300 ms, the next until
    // 600 ms, and the last one from then on.
    if (e <= 0.5) {
        darkenThird(frame, rightStart, r, first);
        darkenThird(frame, rightStart, r, third);
        darkenThird(frame, topStart, t, first);
        darkenThird(frame, topStart, t, third);
        darkenThird(frame, leftStart, l, second);
        darkenThird(frame, leftStart, l, third);
    } else if (e < 1.0) {
        darkenThird(frame, rightStart, r, second);
        darkenThird(frame, topStart, t, second);
        darkenThird(frame, leftStart, l, first);
    } else {
        darkenThird(frame, rightStart, r, first);
        darkenThird(frame, topStart, t, first);
        darkenThird(frame, topStart, t, second);
        darkenThird(frame, leftStart, l, second);
    }
    return &frame;
}

// --- TwoSideCenterExtendKeyTemplate

const ColorRgbList* TwoSideCenterExtendKeyTemplate::compose(const ColorRgbList& colors,
                                                            double durationMs, int elapsedMs) {
    ColorRgbList& frame = composeFrom(colors);
    if (frame.empty()) {
        return &frame;
    }
    effectTime = spanMs(durationMs, 2);
    const double q = progress(elapsedMs, effectTime);
    // Halfway through the span e is already 0.5 x 1.25 = 0.625; it still ends at exactly 1.
    const double e = q * (1.0 + 0.5 * (1.0 - q));  // eased: fast at first
    const SegmentCounts s = segmentCounts();
    const int bottom = s.leftBottom + s.rightBottom;
    // With areas of 2, 6, 12, 6 and 2 in frame order, bottom is 4 and the centres are 7 and 25.
    // The half-width w grows to 6 + 6 = 12, at which the two zones together cover all 28 entries.
    const int centreE = static_cast<int>(bottom + s.left / 2.0);
    const int centreD = static_cast<int>(bottom + s.left + s.top + s.left / 2.0);
    // With neither left nor top segments both centres equal bottom, and the width grows with the
    // bottom count instead.
    const int w = s.left != 0 || s.top != 0 ? static_cast<int>((s.left + s.top / 2.0) * e)
                                            : static_cast<int>(bottom * e);
    for (int i = 0; i < static_cast<int>(frame.size()); ++i) {
        // The bounds are strict, so w = 0 lights nothing and w = 1 only the centres.
        const bool lit =
            (centreE - w < i && i < centreE + w) || (centreD - w < i && i < centreD + w);
        if (!lit) {
            frame[static_cast<std::size_t>(i)] = ColorRgbModel{};
        }
    }
    return &frame;
}

// --- LoopLightKeyTemplate

const ColorRgbList* LoopLightKeyTemplate::compose(const ColorRgbList& colors, double durationMs,
                                                  int elapsedMs) {
    ColorRgbList& frame = composeFrom(colors);
    if (frame.empty()) {
        return &frame;
    }
    // The limits keep the division by loops valid and the indices within heads, whatever a
    // subclass returns.
    loops = std::clamp(headCount(), 1, kMaxLoops);
    effectTime = spanMs(durationMs, 5);
    const double e = progress(elapsedMs, effectTime);
    const int n = segmentCounts().areaNum();
    std::array<int, kMaxLoops> heads{};
    for (int j = 0; j < loops; ++j) {
        // The heads start n / loops apart and move together. With n = 28, two loops and e = 0.5
        // they are at 2 + 21 = 23 and at 14 + 2 + 21 = 37, which wraps to 9.
        int pos = static_cast<int>(static_cast<double>(n) / loops * j + 2.0 + e * 1.5 * n);
        if (n > 0 && pos >= n) {
            pos %= n;
        }
        heads[static_cast<std::size_t>(j)] = pos;
    }
    for (int i = 0; i < static_cast<int>(frame.size()); ++i) {
        ColorRgbModel& entry = frame[static_cast<std::size_t>(i)];
        bool reached = false;
        // The first head that covers an entry settles it, so an entry is never scaled twice.
        for (int j = 0; j < loops && n > 0 && !reached; ++j) {
            const int pos = heads[static_cast<std::size_t>(j)];
            if (pos >= 2 && pos - 2 <= i && i <= pos) {
                // The head keeps full brightness, the entry behind it gets sqrt(0.5), about 0.71,
                // and the one after that 0.
                scaleValue(entry, std::sqrt(1.0 - (pos - i) / 2.0));
                reached = true;
            } else if (pos <= 1 && (i <= pos || i >= n + pos - 2)) {
                reached = true;  // the tail wraps to the end of the frame, at full colour
            }
        }
        if (!reached) {
            entry = ColorRgbModel{};
        }
    }
    return &frame;
}

}  // namespace kelto
