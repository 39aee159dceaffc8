/*
 * Smooths and cleans the colours of an area model in place, one strip side at a time. Blending
 * mixes each entry with its counterpart in the previous frame; the clean-up then works on single
 * colours through HSV and needs no history.
 */
#include "device/FramePostProcessors.h"

namespace kelto {

namespace {

// What an LED the previous frame did not have starts from.
constexpr ColorRgbModel kGrownEntryColor{0, 0, 255};

constexpr double kNearBlackValue = 0.1;
constexpr double kNearRedHue = 5.0;

// A higher rate keeps more of the old colour: previous 200, channel 100 and rate 0.25 give 75 + 50
// = 125.
int blendChannel(int previous, int channel, double rate) {
    return static_cast<int>(channel * (1.0 - rate) + previous * rate);
}

bool keepsItsHues(const AreaColorModel& area) {
    return area.modeKey == ModeKey::scene || area.modeKey == ModeKey::music;
}

}  // namespace

ColorRgbModel blendColor(const ColorRgbModel& previous, const ColorRgbModel& color, double rate) {
    return {blendChannel(previous.r, color.r, rate), blendChannel(previous.g, color.g, rate),
            blendChannel(previous.b, color.b, rate)};
}

void blendAreaColors(AreaColorModel& area, const AreaColorModel& previous, double rate) {
    for (const LightArea side : kStripOrder) {
        ColorRgbList& list = area.lightList(side);
        const ColorRgbList& before = previous.lightList(side);
        for (std::size_t i = 0; i < list.size(); ++i) {
            list[i] = blendColor(i < before.size() ? before[i] : kGrownEntryColor, list[i], rate);
        }
    }
}

void cleanUpAreaColors(AreaColorModel& area) {
    const bool straightensRed = !keepsItsHues(area);
    for (const LightArea side : kStripOrder) {
        for (ColorRgbModel& color : area.lightList(side)) {
            // The value is the largest channel over 255, so a colour peaking at 25 turns black and
            // one peaking at 26 stays.
            const HsvColor hsv = colorRgbToHsv(color);
            if (hsv.value < kNearBlackValue) {
                color = ColorRgbModel();
                continue;  // black has hue 0 already
            }
            // Red sits at the wrap of the hue circle, so both ends are tested: 357 and 3 both
            // count as near red.
            const bool nearRed = hsv.hue >= 360.0 - kNearRedHue || hsv.hue <= kNearRedHue;
            if (straightensRed && nearRed && hsv.hue != 0.0) {
                color = colorRgbFromHsv(0.0, hsv.saturation, hsv.value);
            }
        }
    }
}

}  // namespace kelto
