#pragma once

#include "model/ColorRgbModel.h"

#include <array>
#include <functional>

namespace kelto {

class ConfigReadWrite;

// The colour picker's values on one colour page: the current hue, saturation
// and brightness (HSV value), read from config.json when the component is
// made and written back at every change, and the two hooks that the page's
// ColorPageHelper installs. The widgets of the picker forward their input to
// the on... operations.
class HsvColorComponent {
public:
    // Recolours and sends: -1 for each part that did not change; gated
    // changes pass the page's 50 ms gate first.
    using HsvChangeFunction =
        std::function<void(double hue, double sat, double brightness, bool gated)>;

    // The hues of the picker's buttons, in their row order.
    static constexpr std::array<double, 7> kHueButtons = {0, 30, 60, 120, 180, 240, 300};
    static constexpr double kMinLevel = 0.1;  // saturation and brightness
    static constexpr double kMaxLevel = 1.0;
    static constexpr double kMaxHue = 360.0;

    // Reads the three preferences: values outside their ranges are clamped
    // (hue 0..360, the levels 0.1..1), then the hue is snapped.
    explicit HsvColorComponent(ConfigReadWrite& config);

    double hue = 240.0;
    double sat = 1.0;
    double brightness = 1.0;
    HsvChangeFunction hsvChangeFunction;
    // Asks for the AutoSave save (after a hue tap and a slider release).
    std::function<void()> addAnaEditItemFunction;
    // Asks the page for a rebuild.
    std::function<void()> rebuildPage;

    // The nearest multiple of 60 when it lies less than 30 degrees away;
    // a hue exactly between two stays.
    static double snapHue(double hue);
    // The value as the two-decimal text reads back (0.456 gives 0.46).
    static double roundToTwoDecimals(double value);

    // The colour of the current values.
    ColorRgbModel currentColor() const { return colorRgbFromHsv(hue, sat, brightness); }
    // Whether a hue button shows its ring.
    bool isHueSelected(double buttonHue) const { return hue == buttonHue; }

    // A hue button was tapped: stored, sent at once, AutoSave asked for.
    void onHueTap(double buttonHue);
    // A slider moved: stored (coalesced with the moves that follow) and sent
    // with two decimals, gated unless at an end of the range.
    void onSatChanged(double value);
    void onBrightnessChanged(double value);
    // A drag ended: stored, sent at once, AutoSave asked for.
    void onSatChangeEnd(double value);
    void onBrightnessChangeEnd(double value);

private:
    enum class Level { sat, brightness };
    void onLevel(Level level, double value, bool isEnd);

    ConfigReadWrite& m_config;
};

}  // namespace kelto
