#pragma once

#include "model/ColorRgbModel.h"
#include "modes/WhiteOutput.h"
#include "pages/modes/ScreenSyncPageOps.h"
#include "ui/base/LightPageState.h"

#include <QString>

#include <array>

namespace kelto {

class ColorModeController;

// One preset of the white page.
struct WhitePreset {
    const char* nameKey;  // translation key
    const char* picture;  // asset picture
    ColorRgbModel color;
    double kelvin;
};

// The white page's rules: showing it puts the current product (or the linked
// group) into WHITE and, half a second later, sends one static white frame.
// The RGBW product sets a colour temperature, every other product and any
// linked group picks one of three presets; both set a brightness. The choices
// are preferences, shared by every product.
class WhitePageState : public LightPageState {
public:
    static inline const QString kKey = QStringLiteral("WhitePage");
    static constexpr ColorRgbModel kCoolColor{180, 180, 180};
    static constexpr ColorRgbModel kNaturalColor{255, 150, 102};
    static constexpr ColorRgbModel kWarmColor{255, 90, 25};
    static constexpr int kPresetCount = 3;
    // Cool, natural, warm.
    static constexpr std::array<WhitePreset, kPresetCount> kPresets = {{
        {"coolLight", "assets/images/cool_light.png", kCoolColor, 6500},
        {"natural", "assets/images/white_light.png", kNaturalColor, 4600},
        {"warmLight", "assets/images/warm_light.png", kWarmColor, 2700},
    }};
    static constexpr double kMinWhitePercent = 0.4;
    static constexpr double kMaxWhitePercent = 1.0;
    static constexpr double kMinKelvin = 2700;
    static constexpr double kMaxKelvin = 6500;
    // The temperature slider's track, warm end then cool end.
    static constexpr ColorRgbModel kWarmEndColor{255, 206, 124};
    static constexpr ColorRgbModel kCoolEndColor{194, 237, 247};
    // The product type with warm and cool white LEDs.
    static constexpr int kRgbwProductType = 31;
    static constexpr int kShowFrameDelayMs = 500;

    explicit WhitePageState(ThreadContext& context);

    void onPageShow() override;
    // A tab left before its frame was sent sends none: the next tab's
    // colours would be overwritten half a second later.
    void onPageClose() override;
    void onPageStart() override;

    // Applies a preset (an index outside 0..2 keeps colour and temperature),
    // sends it, stores the index; sendAgain sends the frame once more.
    void selectPreset(int index, bool sendAgain);

    // The sliders' callbacks: moves are gated, their ends and a drag's end
    // always send; a drag's end also stores the value.
    void brightnessChanged(double value);
    void brightnessChangeEnd(double value);
    void temperatureChanged(double value);
    void temperatureChangeEnd(double value);

    // Linkage off and the current product is the RGBW one: the temperature
    // slider in place of the presets.
    bool showsTemperatureSlider() const;
    // The temperature slider's thumb: warm at 2700 K, cool at 6500 K.
    ColorRgbModel sliderColor() const;
    int coolWarmIndex() const { return m_coolWarmIndex; }
    bool isMixedPicture() const { return m_isMixedPicture; }
    // The product in front of its computer for the current selection.
    ProductPictureChoice productPictures() const;

    // The white output's state: the colour list, the white LEDs, the tint
    // (whiteColor), whiteTemperature, whiteBrightness and warmRatio.
    const WhiteOutput& output() const { return m_output; }

private:
    void applyShowFrame();

    ColorModeController* m_colorModeController;
    WhiteOutput m_output;
    int m_coolWarmIndex;
    bool m_isInitPending = true;
    bool m_isShown = false;
    bool m_isMixedPicture = false;
};

}  // namespace kelto
