/*
 * Holds the white page's choices and passes them on to WhiteOutput and to the stored preferences.
 * The constructor loads the preferences, onPageStart prepares the output, and onPageShow switches
 * the product to white and schedules the first frame. That frame is sent only if onPageStart has
 * run and the page is still shown when the delay ends. Later changes from presets and sliders all
 * go through updateWhiteOutput.
 */
#include "pages/modes/WhitePageState.h"

#include "core/RunTimeProductVariable.h"
#include "core/config/ConfigReadWrite.h"
#include "model/ModeAttribute.h"
#include "modes/EffectModeControllers.h"
#include "modes/ModeControllerRegistry.h"

#include <algorithm>
#include <cmath>

namespace kelto {

namespace {

// For example 0.73456 becomes 734.56, then 735, then 0.735.
double roundToThousandths(double value) {
    return std::round(value * 1000.0) / 1000.0;
}

}  // namespace

// The output is built from the controller pointer, so m_colorModeController must stay declared
// before m_output.
WhitePageState::WhitePageState(ThreadContext& context)
    : LightPageState(context),
      m_colorModeController(&modeControllerRegistry(context).colorModeController()),
      m_output(context, m_colorModeController),
      m_coolWarmIndex(configReadWrite().getCoolWarmIndex()) {
    m_output.whiteColor = ColorRgbModel{0, 0, 0};
    m_output.whiteBrightness = configReadWrite().getWhiteValue();
    // A hand-edited value must not put the slider's thumb off its track.
    m_output.whiteTemperature =
        std::clamp(configReadWrite().getWhiteColorTemperatureValue(), kMinKelvin, kMaxKelvin);
}

void WhitePageState::onPageStart() {
    ColorRgbModel natural = kNaturalColor;
    m_output.stripColor = withValue(natural, 1.0);
    m_output.fitWhiteColors();
    // The constructor takes the stored brightness as it is; here it is brought into range, so 0.2
    // becomes 0.4.
    m_output.whiteBrightness =
        std::clamp(m_output.whiteBrightness, kMinWhitePercent, kMaxWhitePercent);
    m_isInitPending = false;
}

void WhitePageState::onPageShow() {
    m_isShown = true;
    if (m_colorModeController) {
        m_colorModeController->stopLinkedAndBoundEffects();
        m_colorModeController->setProductModeKey(ModeKey::white);
    }
    after(kShowFrameDelayMs, [this] { applyShowFrame(); });
    // Read again at each showing and then kept, so the picture and the position of the controls
    // rest on the same answer.
    m_isMixedPicture = checkMixedSubDevices(context());
}

void WhitePageState::onPageClose() {
    m_isShown = false;
}

void WhitePageState::applyShowFrame() {
    // The page may have been closed or unmounted during the delay.
    if (!isMounted() || !m_isShown) {
        return;
    }
    setState([&] {
        if (!showsTemperatureSlider()) {
            // Passes false because the frame is sent just below. With the temperature slider the
            // stored temperature stands and no preset may replace it.
            selectPreset(m_coolWarmIndex, false);
        }
        if (!m_isInitPending) {
            m_output.sendWhiteFrame();
        }
    });
}

void WhitePageState::selectPreset(int index, bool sendAgain) {
    setState([&] {
        m_coolWarmIndex = index;
        ColorRgbModel color = m_output.whiteColor;
        double kelvin = m_output.whiteTemperature;
        if (index >= 0 && index < kPresetCount) {
            const WhitePreset& preset = kPresets[static_cast<std::size_t>(index)];
            color = preset.color;
            kelvin = preset.kelvin;
        }
        m_output.updateWhiteOutput(color, kelvin, m_output.whiteBrightness, false);
        // The index is stored even when it matches no preset.
        configReadWrite().setCoolWarmIndex(index);
        if (sendAgain) {
            m_output.sendWhiteFrame();
        }
    });
}

void WhitePageState::brightnessChanged(double value) {
    const double brightness = roundToThousandths(value);
    setState([&] {
        // Exact comparison works because the value was rounded first: 0.4003 becomes 0.4 and
        // counts as the end, so this last step is not gated.
        const bool atEnd = brightness == kMinWhitePercent || brightness == kMaxWhitePercent;
        m_output.updateWhiteOutput(m_output.whiteColor, m_output.whiteTemperature, brightness,
                                   !atEnd);
    });
}

void WhitePageState::brightnessChangeEnd(double value) {
    setState([&] {
        m_output.updateWhiteOutput(m_output.whiteColor, m_output.whiteTemperature, value, false);
    });
    // Stored only here, so a drag writes the preference once and not at each move.
    configReadWrite().setWhiteValue(value);
}

void WhitePageState::temperatureChanged(double value) {
    const double kelvin = std::round(value);
    setState([&] {
        // Whole kelvins make the comparison exact: 2700.3 is rounded to 2700 and counts as the
        // end.
        const bool atEnd = kelvin == kMinKelvin || kelvin == kMaxKelvin;
        m_output.updateWhiteOutput(m_output.whiteColor, kelvin, m_output.whiteBrightness, !atEnd);
    });
}

void WhitePageState::temperatureChangeEnd(double value) {
    setState([&] {
        m_output.updateWhiteOutput(m_output.whiteColor, value, m_output.whiteBrightness, false);
    });
    configReadWrite().setWhiteColorTemperatureValue(value);
}

bool WhitePageState::showsTemperatureSlider() const {
    // A linked group uses the presets whatever the current product is. Without a current product
    // the answer below is also false.
    if (runTimeSelectionState(context()).isLinkage) {
        return false;
    }
    const auto current = runTimeProductVariable(context()).getCurrentOneProductModel();
    return current && current->pid == kRgbwProductType;
}

ProductPictureChoice WhitePageState::productPictures() const {
    return chooseProductPictures(ProductPicturePage::white, m_isMixedPicture, context());
}

ColorRgbModel WhitePageState::sliderColor() const {
    const double t = 1.0 - (m_output.whiteTemperature - kMinKelvin) / (kMaxKelvin - kMinKelvin);
    return lerp(kWarmEndColor, kCoolEndColor, t);
}

}  // namespace kelto
