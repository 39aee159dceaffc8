/*
 * Holds the picker's hue, saturation and brightness, read from the configuration at construction.
 * A tap or slider move sets the field first, then rebuilds the page, stores the value and reports
 * it through the change callback, so the rebuild already sees the new value. Callbacks that are
 * not set are skipped.
 */
#include "pages/colour/HsvColorComponent.h"

#include "core/config/ConfigReadWrite.h"

#include <QString>

#include <algorithm>
#include <cmath>

namespace kelto {

namespace {

constexpr double kSnapStep = 60.0;
constexpr double kSnapReach = 30.0;

// A non-number reads as the lower end.
double clampOrLow(double value, double low, double high) {
    // The NaN test is needed because std::clamp would return NaN unchanged, its comparisons all
    // being false.
    return std::isnan(value) ? low : std::clamp(value, low, high);
}

}  // namespace

HsvColorComponent::HsvColorComponent(ConfigReadWrite& config) : m_config(config) {
    hue = snapHue(clampOrLow(m_config.getColorHue(), 0.0, kMaxHue));
    sat = clampOrLow(m_config.getColorSat(), kMinLevel, kMaxLevel);
    brightness = clampOrLow(m_config.getColorBrightness(), kMinLevel, kMaxLevel);
}

double HsvColorComponent::snapHue(double value) {
    // Both bounds are strict: 44 falls between 30 and 90 and becomes 60, while 30 matches neither
    // 0 nor 60 and is returned as it is.
    for (double base = 0.0; base <= kMaxHue; base += kSnapStep) {
        if (base - kSnapReach < value && value < base + kSnapReach) {
            return base;
        }
    }
    return value;
}

double HsvColorComponent::roundToTwoDecimals(double value) {
    return QString::number(value, 'f', 2).toDouble();
}

void HsvColorComponent::onHueTap(double buttonHue) {
    hue = buttonHue;
    if (rebuildPage) {
        rebuildPage();
    }
    m_config.setColorHue(buttonHue);
    if (hsvChangeFunction) {
        // -1 fills the places of the two values this tap leaves alone.
        hsvChangeFunction(buttonHue, -1, -1, false);
    }
    if (addAnaEditItemFunction) {
        addAnaEditItemFunction();
    }
}

void HsvColorComponent::onSatChanged(double value) {
    onLevel(Level::sat, value, false);
}

void HsvColorComponent::onBrightnessChanged(double value) {
    onLevel(Level::brightness, value, false);
}

void HsvColorComponent::onSatChangeEnd(double value) {
    onLevel(Level::sat, value, true);
}

void HsvColorComponent::onBrightnessChangeEnd(double value) {
    onLevel(Level::brightness, value, true);
}

void HsvColorComponent::onLevel(Level level, double value, bool isEnd) {
    (level == Level::sat ? sat : brightness) = value;
    if (rebuildPage) {
        rebuildPage();
    }
    // The field keeps full precision; only the store and the callback get the rounded value, 0.456
    // as 0.46. The range-end test below compares the unrounded one.
    const double rounded = roundToTwoDecimals(value);
    // A drag writes config.json at most once per store gap; its end writes now.
    const ConfigSave save = isEnd ? ConfigSave::now : ConfigSave::coalesced;
    if (level == Level::sat) {
        m_config.setColorSat(rounded, save);
    } else {
        m_config.setColorBrightness(rounded, save);
    }
    // The ends of the range always pass the gate, so a drag to an end lands.
    const bool gated = !isEnd && value != kMaxLevel && value != kMinLevel;
    if (hsvChangeFunction) {
        if (level == Level::sat) {
            hsvChangeFunction(-1, rounded, -1, gated);
        } else {
            hsvChangeFunction(-1, -1, rounded, gated);
        }
    }
    // Skipped during a drag, so one drag calls it once, at its end.
    if (isEnd && addAnaEditItemFunction) {
        addAnaEditItemFunction();
    }
}

}  // namespace kelto
