/*
 * Builds the serial colour frames of the RGBW strip, in which some LED positions carry warm and
 * cool white instead of a colour. A frame is made in two stages. The first works out a plan, with
 * corrected bytes for the colour LEDs and a goal for the white ones, and reuses the last plan
 * while its inputs stay equal. The second runs for every frame and moves each white output from
 * its stored value toward the goal. The white state is kept per product identity, so products that
 * share a plan still fade on their own.
 */
#include "device/RgbwColorFrames.h"

#include <algorithm>

namespace kelto {

namespace {

// The white value-list entry each slot shows in onlyWhite mode: both top
// slots share one.
constexpr std::array<std::size_t, kWhiteSlotCount> kSlotValueEntry = {0, 1, 2, 2, 3, 4};

// Share of the previous white output kept per frame.
constexpr double kMixedWhiteSmoothing = 0.92;
// Used outside the mixed mode: a white going from 0 to 200 sends 180, then 198, so a set value is
// nearly reached in two frames.
constexpr double kSetWhiteSmoothing = 0.1;

// Below this saturation a colour LED of the mixed mode shows plain grey.
constexpr double kGreySaturation = 0.05;

int truncated(double x) {
    return static_cast<int>(x);
}

// What the frame needs of one LED colour, worked out once for a run of
// equal colours: resampled lists repeat a colour over neighbouring LEDs.
class LedColorRun {
public:
    // Keeps a reference to correction, so the caller's object must outlive the run.
    LedColorRun(WhiteLedModeEnum mode, bool saturationLift, const LedCorrection& correction)
        : m_mode(mode), m_saturationLift(saturationLift), m_correction(correction) {}

    const HsvColor& hsv(const ColorRgbModel& color) {
        moveTo(color);
        if (!m_hasHsv) {
            m_hsv = colorRgbToHsv(color);
            m_hasHsv = true;
        }
        return m_hsv;
    }

    // The colour LED's bytes: a near-grey shows plain grey when the whites
    // mix in, dark when only the whites show; then the product's rates.
    const ColorRgbModel& corrected(const ColorRgbModel& color) {
        moveTo(color);
        if (!m_hasCorrected) {
            ColorRgbModel c = color;
            if (m_mode == WhiteLedModeEnum::whiteRgbMixAdjust) {
                // This call also fills m_hsv for the current colour, which the next line reads.
                if (hsv(color).saturation < kGreySaturation) {
                    withSaturation(c, m_hsv, 0.0);
                }
            } else if (m_mode == WhiteLedModeEnum::onlyWhite) {
                c = ColorRgbModel();
            }
            m_corrected = correctLedColor(c, m_saturationLift, m_correction);
            m_hasCorrected = true;
        }
        return m_corrected;
    }

private:
    // Both cached results belong to m_color, so a change of colour drops both. Only the last
    // colour is remembered: the sequence A A B A works A out twice.
    void moveTo(const ColorRgbModel& color) {
        if (m_started && color == m_color) {
            return;
        }
        m_color = color;
        m_started = true;
        m_hasHsv = false;
        m_hasCorrected = false;
    }

    WhiteLedModeEnum m_mode;
    bool m_saturationLift;
    const LedCorrection& m_correction;
    bool m_started = false;
    bool m_hasHsv = false;
    bool m_hasCorrected = false;
    ColorRgbModel m_color;
    HsvColor m_hsv;
    ColorRgbModel m_corrected;
};

}  // namespace

// Running totals along the strip. With 5 LEDs on rightBottom, 10 right, 20 top, 10 left and 5
// leftBottom the slots are 5, 15, 25, 35, 45 and 50; a top of 21 leaves the middle slot absent and
// gives 5, 15, 0, 36, 46 and 51. A side with no LEDs repeats the total before it, and whiteSlotAt
// then takes the lower slot.
WhiteSlotPositions whiteSlotPositions(const ProductModel& product) {
    const int rb = product.rightBottomLightNum;
    const int r = product.rightLightNum;
    const int t = product.topLightNum;
    const int l = product.leftLightNum;
    const int lb = product.leftBottomLightNum;
    return {
        rb,         rb + r,         t % 2 == 0 ? rb + r + t / 2 : 0,
        rb + r + t, rb + r + t + l, rb + r + t + l + lb,
    };
}

int whiteSlotAt(const WhiteSlotPositions& positions, int position) {
    // Absent slots are stored as 0, so position 0 must not reach the search.
    if (position <= 0) {
        return -1;
    }
    for (int k = 0; k < kWhiteSlotCount; ++k) {
        if (positions[static_cast<std::size_t>(k)] == position) {
            return k;
        }
    }
    return -1;
}

ColorRgbModel smoothWhiteBead(WhiteBeadState& state, const ColorRgbModel& target, int slot,
                              double e) {
    // slot must be 0 to 5; the -1 of a colour LED would index far outside the array.
    std::array<int, 3>& bytes = state.slots[static_cast<std::size_t>(slot)];
    const std::array<int, 3> goal = {target.r, target.g, target.b};
    for (std::size_t i = 0; i < 3; ++i) {
        // With e = 0.92 and a goal of 255, a byte at 0 goes to 20 (from 20.4) and then to 38 (20.4
        // + 18.4). Truncation also lets a fading byte reach 0, since 1 becomes 0.92 and then 0.
        bytes[i] = truncated(goal[i] * (1.0 - e) + bytes[i] * e);
    }
    return {bytes[0], bytes[1], bytes[2]};
}

// The hue picks the base shares warm0 and cool0, which meet at the borders between the hue ranges,
// so a drifting hue alone causes no jump. Saturation then raises the warm output and lowers the
// cool one. Hue 60 with saturation 0.5 and value 1 has base shares 63.75 and 127.5 and gives (63,
// 0, 15).
ColorRgbModel adaptiveWhiteBead(const ColorRgbModel& color) {
    const HsvColor hsv = colorRgbToHsv(color);
    const double h = hsv.hue;
    const double s = hsv.saturation;
    const double v = hsv.value;
    double warm0 = 0.0;
    double cool0 = 255.0;
    if (s < 0.1) {
        warm0 = 0.0;
        cool0 = 255.0;
    } else if (h <= 30.0) {
        warm0 = 63.75 + 63.75 * h / 30.0;
        cool0 = 255.0 * (1.0 - h / 30.0);
    } else if (h < 90.0) {
        const double t = (h - 30.0) / 60.0;
        warm0 = 127.5 * (1.0 - t);
        cool0 = 255.0 * t;
    } else if (h < 300.0) {
        warm0 = 0.0;
        cool0 = 255.0;
    } else if (h < 330.0) {
        const double t = (h - 300.0) / 30.0;
        warm0 = 127.5 * t;
        cool0 = 255.0 * (1.0 - t);
    } else {
        const double t = (h - 330.0) / 30.0;
        warm0 = 63.75 + 63.75 * (1.0 - t);
        cool0 = 255.0 * t;
    }
    // Hue 30 at full saturation and value gives 2 * 127.5 = 255, the top of a byte. A fully
    // saturated blue lights neither white LED.
    const int warm = truncated(2.0 * warm0 * s * v);
    const int cool = truncated(cool0 * (1.0 - s) * (1.0 - s) * v * 0.5);
    return {warm, 0, cool};
}

namespace {

// findSuitableStoredColor over colours or their HSV.
template <typename Item, typename HsvOf>
ColorRgbModel suitableColorOf(std::span<const Item> items, HsvOf hsvOf) {
    const std::size_t n = items.size();
    // From four entries on, only the middle half counts: 10 entries drop 2 at each end and keep 6.
    // Hue, saturation and value are all taken from this sample.
    const std::span<const Item> sample = n < 4 ? items : items.subspan(n / 4, n - n / 4 - n / 4);
    double hueSum = 0.0;
    int hueCount = 0;
    double sMax = 0.0;
    double sMin = 0.0;
    double vMax = 0.0;
    double vMin = 0.0;
    bool first = true;
    for (const Item& item : sample) {
        const HsvColor hsv = hsvOf(item);
        // Hue says little for near-grey or near-black colours, so they stay out of the mean.
        if (hsv.saturation > 0.05 && hsv.value > 0.1) {
            hueSum += hsv.hue;
            ++hueCount;
        }
        if (first) {
            sMax = sMin = hsv.saturation;
            vMax = vMin = hsv.value;
            first = false;
        } else if (hsv.value < vMin) {
            vMin = hsv.value;
        } else if (hsv.value > vMax) {
            vMax = hsv.value;
        } else if (hsv.saturation < sMin) {
            sMin = hsv.saturation;
        } else if (hsv.saturation > sMax) {
            sMax = hsv.saturation;
        }
    }
    double hue = hueCount == 0 ? 180.0 : hueSum / hueCount;
    double saturation = 0.3 * sMax + 0.7 * sMin;
    if (saturation < 0.1) {
        saturation = 0.0;
    }
    double value = 0.3 * vMax + 0.7 * vMin;
    if (value < 0.1) {
        value = 0.0;
    }
    // Hue 240 lies where adaptiveWhiteBead uses the cool white alone, so a dim run does not light
    // the warm one.
    if (value < 0.2) {
        hue = 240.0;
    }
    return colorRgbFromHsv(hue, saturation, value);
}

// findSuitableStoredColor of colours whose HSV the frame has at hand.
ColorRgbModel suitableColorOfHsv(std::span<const HsvColor> colors) {
    return suitableColorOf(colors, [](const HsvColor& hsv) { return hsv; });
}

}  // namespace

ColorRgbModel findSuitableStoredColor(std::span<const ColorRgbModel> colors) {
    return suitableColorOf(colors, [](const ColorRgbModel& color) { return colorRgbToHsv(color); });
}

// An unknown identity gets a new entry with all slots at 0, so its whites rise from dark. Adding
// an entry may move the others, so a returned reference holds only until the next new identity.
WhiteBeadState& RgbwFrameBuilder::stateFor(const QString& identity) {
    const auto found = std::find_if(
        m_whiteBeadStates.begin(), m_whiteBeadStates.end(),
        [&identity](const WhiteBeadState& state) { return state.identity == identity; });
    if (found != m_whiteBeadStates.end()) {
        return *found;
    }
    m_whiteBeadStates.push_back(WhiteBeadState{identity, {}});
    return m_whiteBeadStates.back();
}

bool RgbwFrameBuilder::FramePlan::matches(bool lift, const LedCorrection& rates,
                                          const WhiteSlotPositions& slotPositions,
                                          const ColorRgbList& colors,
                                          const WhiteLedModel& white) const {
    return valid && lift == saturationLift && rates == correction && slotPositions == positions &&
           white == whiteLedModel && colors == leds;
}

const RgbwFrameBuilder::FramePlan& RgbwFrameBuilder::planFor(bool saturationLift,
                                                             const ProductModel& product,
                                                             const ColorRgbList& leds,
                                                             const WhiteLedModel& whiteLedModel) {
    // No tables: in table mode only the saturation lift applies.
    const LedCorrection correction = LedCorrection::ratesOf(product);
    const WhiteSlotPositions positions = whiteSlotPositions(product);
    FramePlan& plan = m_plan;
    if (plan.matches(saturationLift, correction, positions, leds, whiteLedModel)) {
        return plan;
    }
    plan.valid = true;
    plan.saturationLift = saturationLift;
    plan.correction = correction;
    plan.positions = positions;
    plan.leds = leds;
    plan.whiteLedModel = whiteLedModel;
    plan.targets.clear();
    plan.slots.clear();

    const WhiteLedModeEnum mode = whiteLedModel.whiteLedModeEnum;
    const bool mixed = mode == WhiteLedModeEnum::whiteRgbMixAdjust;
    m_gathered.clear();
    LedColorRun run(mode, saturationLift, correction);
    for (std::size_t i = 0; i < leds.size(); ++i) {
        const ColorRgbModel& x = leds[i];
        // The colour at a white position joins the run as well, so a first slot at position 5 is
        // fed by LEDs 1 to 5.
        if (mixed) {
            m_gathered.push_back(run.hsv(x));
        }
        const int slot = whiteSlotAt(positions, static_cast<int>(i) + 1);
        plan.slots.push_back(slot);
        if (slot < 0) {
            plan.targets.push_back(run.corrected(x));
            continue;
        }
        ColorRgbModel target;
        if (mixed) {
            target = adaptiveWhiteBead(suitableColorOfHsv(m_gathered));
            // The next slot starts from the LEDs after this one.
            m_gathered.clear();
        } else if (mode == WhiteLedModeEnum::onlyWhite) {
            const std::size_t entry = kSlotValueEntry[static_cast<std::size_t>(slot)];
            target = {whiteLedModel.warmWhiteLedValueList[entry], 0,
                      whiteLedModel.coolWhiteLedValueList[entry]};
        }
        plan.targets.push_back(target);
    }
    return plan;
}

QByteArray RgbwFrameBuilder::colorsToSerialDataFromKelto7(bool saturationLift,
                                                          const ProductModel& product,
                                                          const ColorRgbList& leds,
                                                          const WhiteLedModel& whiteLedModel) {
    QByteArray bytes;
    // Tested before any state is touched, so a refused list leaves the whites where they were.
    if (!beginColorFrame(bytes, static_cast<qsizetype>(leds.size()))) {
        return {};
    }
    const bool mixed = whiteLedModel.whiteLedModeEnum == WhiteLedModeEnum::whiteRgbMixAdjust;
    const double e = mixed ? kMixedWhiteSmoothing : kSetWhiteSmoothing;
    WhiteBeadState& state = stateFor(product.getIdentityID());
    const FramePlan& plan = planFor(saturationLift, product, leds, whiteLedModel);
    for (std::size_t i = 0; i < plan.targets.size(); ++i) {
        const int slot = plan.slots[i];
        // Smoothing happens here and not in the plan, so the whites go on moving while equal input
        // reuses the plan.
        appendColorBytes(
            bytes, slot < 0 ? plan.targets[i] : smoothWhiteBead(state, plan.targets[i], slot, e));
    }
    endColorFrame(bytes);
    return bytes;
}

}  // namespace kelto
