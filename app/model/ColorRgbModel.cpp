/*
 * Converts colours between RGB and HSV and edits them by a round trip: read as HSV, replace one
 * component, write back as rounded 0..255 channels. The adjusters all end in colorRgbFromHsv; the
 * overloads taking an HsvColor skip the first conversion. Black and grey have no hue to keep, so
 * they read as hue 0 and saturation 0. The list helpers at the end fill and join colour lists.
 */
#include "model/ColorRgbModel.h"

#include <algorithm>
#include <cmath>

namespace kelto {

namespace {

// The modulo of the hexcone formulas is never negative. Their arguments lie
// within a few periods of zero, where taking off the whole-number period is
// exact, as fmod is, and spares the library call on every conversion.
double positiveMod(double x, double m) {
    constexpr int kFewPeriods = 4;
    if (x >= 0.0 && x < kFewPeriods * m) {
        double r = x;
        while (r >= m) {
            r -= m;
        }
        return r;
    }
    // One period up is enough here: red with some blue, (255, 0, 51), arrives as -0.2 with m = 6
    // and leaves as 5.8, which is hue 348.
    if (x < 0.0 && x > -m) {
        return x + m;
    }
    // fmod keeps the sign of x, so a negative remainder still has to move up one period.
    const double r = std::fmod(x, m);
    return r < 0.0 ? r + m : r;
}

int toChannel(double unit) {
    const double scaled = unit * 255.0;
    // Written negated so that NaN lands here too; converting NaN to int is undefined.
    if (!(scaled >= 0.0)) {
        return 0;
    }
    return scaled >= 255.0 ? 255 : roundToInt(scaled);
}

// NaN counts as below the range.
double clampUnit(double x) {
    if (!(x >= 0.0)) {
        return 0.0;
    }
    return x > 1.0 ? 1.0 : x;
}

}  // namespace

ColorRgbModel ColorRgbModel::random(RandomSource& source) {
    const int red = source.below(255);
    const int green = source.below(255);
    const int blue = source.below(255);
    return {red, green, blue};
}

HsvColor colorRgbToHsv(const ColorRgbModel& color) {
    const double red = color.r / 255.0;
    const double green = color.g / 255.0;
    const double blue = color.b / 255.0;
    const double max = std::max({red, green, blue});
    const double min = std::min({red, green, blue});
    const double d = max - min;

    HsvColor hsv;
    hsv.value = max;
    // Black leaves before the division by max, with hue and saturation at their defaults of 0.
    if (max == 0.0) {
        return hsv;
    }
    hsv.saturation = d / max;
    if (d == 0.0) {
        return hsv;  // grey: the formulas would give 0/0
    }
    // On a tie the earlier branch wins and the formulas agree: yellow (255, 255, 0) gives 1 here
    // and -1 + 2 in the green branch, both hue 60.
    if (max == red) {
        hsv.hue = 60.0 * positiveMod((green - blue) / d, 6.0);
    } else if (max == green) {
        hsv.hue = 60.0 * ((blue - red) / d + 2.0);
    } else {
        hsv.hue = 60.0 * ((red - green) / d + 4.0);
    }
    return hsv;
}

ColorRgbModel colorRgbFromHsv(double hue, double saturation, double value) {
    const double c = saturation * value;
    // The middle channel above the floor m: it climbs and falls once per 120 degrees. Hue 90 at
    // full saturation and value gives 1 - |1.5 - 1| = 0.5, so the colour is (128, 255, 0).
    const double x = c * (1.0 - std::fabs(positiveMod(hue / 60.0, 2.0) - 1.0));
    const double m = value - c;
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
    // The last branch also takes hue 360, where x is 0, so it gives the same red as hue 0.
    if (hue < 60.0) {
        red = c;
        green = x;
    } else if (hue < 120.0) {
        red = x;
        green = c;
    } else if (hue < 180.0) {
        green = c;
        blue = x;
    } else if (hue < 240.0) {
        green = x;
        blue = c;
    } else if (hue < 300.0) {
        red = x;
        blue = c;
    } else {
        red = c;
        blue = x;
    }
    return {toChannel(red + m), toChannel(green + m), toChannel(blue + m)};
}

ColorRgbModel& withValue(ColorRgbModel& color, double value) {
    return withValue(color, colorRgbToHsv(color), value);
}

ColorRgbModel& withValue(ColorRgbModel& color, const HsvColor& hsv, double value) {
    // With saturation 0 from a black colour, raising the value gives grey or white, not the hue it
    // once had.
    color = colorRgbFromHsv(hsv.hue, hsv.saturation, clampUnit(value));
    return color;
}

ColorRgbModel& withSaturation(ColorRgbModel& color, double saturation) {
    return withSaturation(color, colorRgbToHsv(color), saturation);
}

ColorRgbModel& withSaturation(ColorRgbModel& color, const HsvColor& hsv, double saturation) {
    color = colorRgbFromHsv(hsv.hue, clampUnit(saturation), hsv.value);
    return color;
}

ColorRgbModel& withHue(ColorRgbModel& color, double hue) {
    const HsvColor hsv = colorRgbToHsv(color);
    // NaN fails both comparisons and becomes 0 as well.
    const double h = hue >= 0.0 && hue <= 360.0 ? hue : 0.0;
    color = colorRgbFromHsv(h, hsv.saturation, hsv.value);
    return color;
}

ColorRgbModel& scaleValue(ColorRgbModel& color, double factor) {
    const HsvColor hsv = colorRgbToHsv(color);
    // The factor is clamped first, so this can dim but not brighten: (200, 100, 50) by 0.5 gives
    // (100, 50, 25).
    color = colorRgbFromHsv(hsv.hue, hsv.saturation, clampUnit(hsv.value * clampUnit(factor)));
    return color;
}

ColorRgbModel lerp(const ColorRgbModel& a, const ColorRgbModel& b, double t) {
    // A weight outside 0..1 (or not a number) would leave the channel range.
    const double w = clampUnit(t);
    // The sum is truncated once, not each product: 255 and 0 at weight 0.5 give 127.
    const auto channel = [w](int x, int y) { return static_cast<int>(x * w + y * (1.0 - w)); };
    return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b)};
}

void fillDefaultColors(ColorRgbList& list, int count) {
    // The count test keeps a negative count from turning into a huge size in the cast.
    if (list.empty() && count > 0) {
        list.assign(static_cast<std::size_t>(count), kDefaultColor);
    }
}

ColorRgbList& addAllUpTo(ColorRgbList& target, const ColorRgbList& source, int limit) {
    // The sign is tested before the cast for the same reason. Target and source must be different
    // lists, since a vector cannot insert a range of its own elements.
    const std::size_t n =
        limit < 0 ? source.size() : std::min(source.size(), static_cast<std::size_t>(limit));
    target.insert(target.end(), source.begin(), source.begin() + static_cast<std::ptrdiff_t>(n));
    return target;
}

}  // namespace kelto
