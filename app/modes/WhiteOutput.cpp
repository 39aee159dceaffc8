/*
 * Turns a colour temperature, a brightness and a tint into white LED values and a one-colour
 * strip, and sends both as one frame. updateWhiteOutput stores the inputs, derives both parts and
 * then sends; sendWhiteFrame can also be called alone and uses what was stored last. The target
 * product and the linkage state are read afresh at each send.
 */
#include "modes/WhiteOutput.h"

#include "core/ProductCatalogue.h"
#include "core/ProductColorAreas.h"
#include "core/RunTimeProductVariable.h"
#include "modes/EffectModeControllers.h"
#include "runtime/TimeGate.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace kelto {

namespace {

// Kelvin -> warm percent.
constexpr std::array<std::pair<double, double>, 11> kTemperatureTable = {{
    {2805, 100},
    {3217, 90},
    {3490, 80},
    {3761, 70},
    {4080, 60},
    {4380, 50},
    {4819, 40},
    {5291, 30},
    {5784, 20},
    {6325, 10},
    {7593, 0},
}};

// Below this every white LED is warm.
constexpr double kAllWarmKelvin = 2700.0;

// Temperatures beyond either end of the table take that end's percent, so the loop only has to
// find the two rows around the value. The rows must stay in rising order of temperature for this
// to work.
double warmPercent(double temperature) {
    if (temperature <= kTemperatureTable.front().first) {
        return kTemperatureTable.front().second;
    }
    if (temperature >= kTemperatureTable.back().first) {
        return kTemperatureTable.back().second;
    }
    for (std::size_t i = 0; i + 1 < kTemperatureTable.size(); ++i) {
        const auto [k1, p1] = kTemperatureTable[i];
        const auto [k2, p2] = kTemperatureTable[i + 1];
        if (k1 <= temperature && temperature <= k2) {
            // Linear between the two rows: 4600 K lies between 4380 (50) and 4819 (40), so 50 - 10
            // * 220 / 439 gives about 44.99, which computeWarmRatio rounds to 0.45.
            return p1 + (p2 - p1) * (temperature - k1) / (k2 - k1);
        }
    }
    return 0.0;  // a temperature that is not a number
}

WhiteLedModel::ValueList fiveOf(double value) {
    WhiteLedModel::ValueList list{};
    list.fill(static_cast<int>(value));
    return list;
}

}  // namespace

WhiteOutput::WhiteOutput(ThreadContext& context, ColorModeController* colorModeController)
    : m_context(context), m_colorModeController(colorModeController) {}

double WhiteOutput::computeWarmRatio(double temperature) {
    warmRatio = std::clamp(std::round(warmPercent(temperature)) / 100.0, 0.0, 1.0);
    return warmRatio;
}

void WhiteOutput::computeWhiteLedModel(double temperature, double brightness) {
    whiteLedModel = WhiteLedModel{};
    whiteLedModel.whiteLedModeEnum = WhiteLedModeEnum::onlyWhite;
    const double v = 255.0 * brightness;
    if (temperature > kAllWarmKelvin) {
        const double r = computeWarmRatio(temperature);
        // The two shares are cut to whole numbers separately: at ratio 0.45 and full brightness,
        // 114.75 becomes 114 and 140.25 becomes 140, so their sum can fall one short of 255.
        whiteLedModel.warmWhiteLedValueList = fiveOf(v * r);
        whiteLedModel.coolWhiteLedValueList = fiveOf(v * (1.0 - r));
    } else {
        // Also reached when the temperature is not a number, since the comparison above is then
        // false. warmRatio keeps its earlier value here.
        whiteLedModel.warmWhiteLedValueList = fiveOf(v);
    }
}

void WhiteOutput::updateWhiteOutput(const ColorRgbModel& colour, double temperature,
                                    double brightness, bool throttled) {
    whiteColor = colour;
    whiteTemperature = temperature;
    whiteBrightness = brightness;
    computeWhiteLedModel(temperature, brightness);
    stripColor = colour;
    // Must come before fitWhiteColors, which copies stripColor into every entry.
    scaleValue(stripColor, brightness);
    fitWhiteColors();
    // The gate is asked only for throttled calls. When it refuses, the new values are already
    // stored, so the next send carries them.
    if (!throttled || m_context.service<TimeGate>().checkTimeGate(kGateKey, kGateMs)) {
        sendWhiteFrame();
    }
}

void WhiteOutput::fitWhiteColors() {
    const RunTimeProductVariable& registry = runTimeProductVariable(m_context);
    // A negative light count becomes an empty list; cast to size_t directly, it would ask for a
    // huge one.
    const int leds = std::max(0, getProductAllLightNum(registry, registry.getBindProductId()));
    whiteColors.assign(static_cast<std::size_t>(leds), stripColor);
}

void WhiteOutput::sendWhiteFrame() {
    fitWhiteColors();
    if (m_colorModeController == nullptr) {
        return;
    }
    RunTimeProductVariable& registry = runTimeProductVariable(m_context);
    const RunTimeSelectionState& state = runTimeSelectionState(m_context);
    const QString target = registry.getBindProductId();
    if (!registry.mayColorGoOut(target)) {
        return;
    }
    AreaCounts counts;
    if (state.isLinkage) {
        if (registry.linkageProductModel() != nullptr) {
            counts.top = LinkageProductModel::topLightNum;
            counts.leftBottom = LinkageProductModel::leftBottomLightNum;
            counts.rightBottom = LinkageProductModel::rightBottomLightNum;
            counts.left = LinkageProductModel::leftLightNum;
            counts.right = LinkageProductModel::rightLightNum;
            counts.exeCenterBottom = LinkageProductModel::exeCenterBottomLightNum;
        }
    } else {
        counts = productAreaCounts(registry, target);
    }
    OutPutColorAreaModel frame =
        splitStripToProductAreaModel(registry, target, whiteColors, counts);
    // The split works on the RGB strip alone, so the white values are attached afterwards.
    // Brightness is already contained in both parts.
    frame.whiteLedModel = whiteLedModel;
    m_colorModeController->sendColor(
        DeviceLightModelSendType::COMMON, std::move(frame), {},
        {.correction = false, .saturationBoost = false, .bypassProcessing = true});
}

}  // namespace kelto
