#pragma once

#include "runtime/RandomSource.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace kelto {

// An RGB colour. Channels are 0..255 in normal use; assigning does not clamp
// (the JSON reader does). A value type: lists hold their own colours, so
// changing one entry never changes another.
struct ColorRgbModel {
    int r = 0;
    int g = 0;
    int b = 0;

    constexpr ColorRgbModel() = default;
    constexpr ColorRgbModel(int red, int green, int blue) : r(red), g(green), b(blue) {}

    // Some colour for a record made new: each channel uniform in 0..254.
    static ColorRgbModel random(RandomSource& source);

    friend constexpr bool operator==(const ColorRgbModel&, const ColorRgbModel&) = default;
};

using ColorRgbList = std::vector<ColorRgbModel>;

struct HsvColor {
    double alpha = 1.0;
    double hue = 0.0;         // degrees, 0..360
    double saturation = 0.0;  // 0..1
    double value = 0.0;       // 0..1
};

// std::round to int (halves away from zero) without the library call, for
// |x| below 2^31: the fraction x - trunc(x) is exact.
constexpr int roundToInt(double x) {
    const int whole = static_cast<int>(x);
    const double fraction = x - whole;
    if (fraction >= 0.5) {
        return whole + 1;
    }
    return fraction <= -0.5 ? whole - 1 : whole;
}

// Blue, HSV (240, 1, 1): what fills an area that has no colours.
inline constexpr ColorRgbModel kDefaultColor{0, 0, 255};

HsvColor colorRgbToHsv(const ColorRgbModel& color);
// colorRgbToHsv(color).value without the rest of the conversion.
inline double hsvValue(const ColorRgbModel& color) {
    return std::max({color.r, color.g, color.b}) / 255.0;
}
// Channels round half away from zero; inputs outside the HSV ranges give
// channels clamped to 0..255 (and a non-number gives 0).
ColorRgbModel colorRgbFromHsv(double hue, double saturation, double value);

// In-place adjustments: convert to HSV, replace one component, convert back
// into the same colour. Value and saturation are clamped to 0..1; a hue
// outside 0..360 becomes 0 (360 itself stays).
ColorRgbModel& withValue(ColorRgbModel& color, double value);
ColorRgbModel& withSaturation(ColorRgbModel& color, double saturation);
// The same for a colour whose colorRgbToHsv is at hand already.
ColorRgbModel& withValue(ColorRgbModel& color, const HsvColor& hsv, double value);
ColorRgbModel& withSaturation(ColorRgbModel& color, const HsvColor& hsv, double saturation);
ColorRgbModel& withHue(ColorRgbModel& color, double hue);
// The HSV value multiplied by factor (both clamped to 0..1), in place.
ColorRgbModel& scaleValue(ColorRgbModel& color, double factor);

// A new colour of a * t + b * (1 - t) per channel, truncated toward zero: t is
// the weight of a (clamped to 0..1).
ColorRgbModel lerp(const ColorRgbModel& a, const ColorRgbModel& b, double t);

// Opaque ARGB for painting.
constexpr std::uint32_t toColor(const ColorRgbModel& color) {
    return 0xFF000000u | (static_cast<std::uint32_t>(color.r & 0xFF) << 16) |
           (static_cast<std::uint32_t>(color.g & 0xFF) << 8) |
           static_cast<std::uint32_t>(color.b & 0xFF);
}

// The lists hold values, so a copy is a plain copy; kept as a name for call
// sites that take a list apart from its source on purpose.
inline ColorRgbList copyColorList(const ColorRgbList& list) {
    return list;
}

// An empty list gets count default colours; a list that holds anything stays
// as it is, whatever its length.
void fillDefaultColors(ColorRgbList& list, int count);

// Appends source to target (with limit >= 0 only the entries below limit).
ColorRgbList& addAllUpTo(ColorRgbList& target, const ColorRgbList& source, int limit = -1);

}  // namespace kelto
