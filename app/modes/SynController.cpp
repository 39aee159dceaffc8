/*
 * Cuts each colour list from the capture worker into one list per layout and hands these to the
 * mode listeners, and derives from the products' mode keys whether that worker should run. Nothing
 * arrives before listenToCaptureWorker has registered the callback, which sorts messages into
 * state changes and colours. The pulse is state shared between calls: updatePulse starts or ends
 * it from the sound level, and applyMusicPulse draws it and moves it on. The area transforms
 * rewrite colours in place, so the order in which a caller applies them changes the result.
 */
#include "modes/SynController.h"

#include "core/RunTimeProductVariable.h"
#include "core/threads/ThreadManager.h"
#include "model/ModeAttribute.h"
#include "modes/ScreenThemeColorThread.h"

#include <algorithm>
#include <cmath>

namespace kelto {

namespace {

bool isScreenModeKey(ModeKey key) {
    return key == ModeKey::sync || key == ModeKey::movie || key == ModeKey::game;
}

ColorRgbModel makeDimFillColor() {
    ColorRgbModel color(255, 220, 220);
    // HSV value 0.15 brings the largest channel from 255 down to about 38 and the other two to
    // about 33, a faint warm white.
    return withValue(color, 0.15);
}

// Hue outside 0..360 becomes 0; saturation and value are clamped to 0..1.
void setColorHsv(ColorRgbModel& color, double hue, double saturation, double value) {
    const double h = hue >= 0.0 && hue <= 360.0 ? hue : 0.0;
    color = colorRgbFromHsv(h, std::clamp(saturation, 0.0, 1.0), std::clamp(value, 0.0, 1.0));
}

template <class F>
void forEachAreaList(OutPutColorAreaModel& area, F&& f) {
    for (const LightArea which : kStripOrder) {
        f(area.lightList(which));
    }
}

}  // namespace

const ColorRgbModel SynController::dimFillColor = makeDimFillColor();

SynController::SynController(ThreadContext& context) : m_context(context) {}

void SynController::listenToCaptureWorker() {
    // The worker sends two kinds of message through one listener. States are picked out first,
    // because onScreenColorList drops whatever is not a colour list.
    m_context.service<ThreadManager>().worker<ScreenThemeColorThread>().addListener(
        std::make_shared<CallbackThreadListener>(
            kName, m_lifetime.context(), [this](const MessageValue& message) {
                if (const auto* state = message.get<ScreenCaptureState>()) {
                    onCaptureState(*state);
                } else {
                    onScreenColorList(message);
                }
            }));
}

void SynController::onCaptureState(const ScreenCaptureState& state) {
    if (state == m_captureState) {
        return;
    }
    // Stored before the callback runs, so code that reads captureState() from inside it sees the
    // new state.
    m_captureState = state;
    if (onCaptureStateChanged) {
        onCaptureStateChanged();
    }
}

void SynController::onScreenColorList(const MessageValue& message) {
    const auto* colors = message.get<ColorRgbList>();
    // The size check also protects the unsigned subtraction below, which would wrap round to a
    // huge count for fewer than four colours.
    if (colors == nullptr || colors->size() < kCaptureLayoutCount) {
        return;
    }
    const std::size_t length = colors->size();
    // The border colours of all layouts come first, then one centre-bottom colour per layout. With
    // 132 colours n is 32: list 0 takes 0..31 and colour 128, list 3 takes 96..127 and colour 131,
    // so each ends up with 33.
    const std::size_t n = (length - kCaptureLayoutCount) / kCaptureLayoutCount;
    for (std::size_t k = 0; k < kCaptureLayoutCount; ++k) {
        ColorRgbList& list = m_layouts.lists[k];
        list.assign(colors->begin() + static_cast<std::ptrdiff_t>(k * n),
                    colors->begin() + static_cast<std::ptrdiff_t>((k + 1) * n));
        list.push_back((*colors)[length - kCaptureLayoutCount + k]);
    }
    notifyModeListeners(kName, m_layouts);
}

// Acts only when the need differs from isSyncMode, so it can be called after any mode change, and
// repeated calls neither restart nor pause the worker again.
void SynController::checkSyncMode() {
    RunTimeProductVariable& registry = runTimeProductVariable(m_context);
    bool wanted = false;
    if (runTimeSelectionState(m_context).isLinkage) {
        // With linkage on, the group's key alone decides. The members' own keys are not looked at,
        // and without a group nothing is wanted.
        const LinkageProductModel* group = registry.linkageProductModel();
        wanted = group != nullptr && isScreenModeKey(group->modeAttribute.modeKey);
    } else {
        for (const auto& product : registry.allProductModelList()) {
            if (isScreenModeKey(product->modeAttribute.modeKey)) {
                wanted = true;
                break;
            }
        }
    }
    ThreadManager& manager = m_context.service<ThreadManager>();
    if (wanted && !isSyncMode) {
        isSyncMode = true;
        manager.worker<ScreenThemeColorThread>().start();
        // A new start tries again: the last one's problem is no longer
        // the news (the worker tells its state anew once it runs).
        onCaptureState({ScreenCaptureProblem::starting, {}});
    } else if (!wanted && isSyncMode) {
        isSyncMode = false;
        manager.worker<ScreenThemeColorThread>().pause();
    }
}

void SynController::updatePulse(double percent) {
    if (percent == 0.0) {
        pulseState.resetPulse();
        return;
    }
    // A running pulse keeps its period and strength until it ends; levels that arrive meanwhile
    // change nothing, except 0, which ends it.
    if (!pulseState.isRunning()) {
        pulseState.frame = 0;
        // Louder sound gives a shorter first phase: percent 1 gives 0 + 3 = 3 frames, 0.5 gives
        // round(1.5) + 3 = 5, and a level close to 0 gives 6.
        pulseState.period =
            static_cast<int>(std::round(SyncPulseState::basePeriod * (1.0 - percent))) +
            SyncPulseState::basePeriod;
        pulseState.strength = percent;
    }
}

OutPutColorAreaModel& SynController::applyMusicPulse(OutPutColorAreaModel& area) {
    forEachAreaList(area, [this](ColorRgbList& list) { applyPulseToList(list); });
    if (pulseState.isRunning()) {
        // Moves on once per area, after all its lists are done, so every strip of the area shows
        // the same frame. With period 4 the limit is 6: frames 0 to 6 are drawn, then the count
        // reaches 7 and the pulse is reset.
        ++pulseState.frame;
        if (static_cast<double>(pulseState.frame) >
            pulseState.period * SyncPulseState::lengthInPeriods) {
            pulseState.resetPulse();
        }
    }
    return area;
}

void SynController::applyPulseToList(ColorRgbList& list) const {
    constexpr double boost = 1.3;
    constexpr double floor = 0.1;
    const double strength = pulseState.strength;
    const double frame = pulseState.frame;
    const double period = pulseState.period;
    for (ColorRgbModel& color : list) {
        const HsvColor plain = colorRgbToHsv(color);
        // The boost applies even when no pulse runs. Results are clamped to 1, so a value of 0.9
        // becomes 1 and not 1.17, and the pulse below works from the clamped colour.
        setColorHsv(color, plain.hue, plain.saturation * boost, plain.value * boost);
        if (strength <= 0.0) {
            continue;
        }
        const HsvColor boosted = colorRgbToHsv(color);
        const double v = boosted.value;
        const double s = boosted.saturation;
        double newValue = 0.0;
        double newSaturation = 0.0;
        if (frame < period) {
            // w climbs from -1 at frame 0 towards -1/3 at the end of this phase. At strength 1 and
            // period 3 the value starts at 0.3 v + 0.2 v = 0.5 v and is about 0.81 v at frame 2.
            const double w = frame / (period * SyncPulseState::lengthInPeriods) - 1.0;
            newValue = v * (1.0 + 0.7 * strength * w) + v * 0.2 * strength;
            newSaturation = s * (1.0 + 0.1 * strength * w) + s * 0.2 * strength;
        } else {
            newValue = v - v * 0.7 * strength * frame / period;
            newSaturation = s - s * 0.1 * strength * frame / period;
        }
        // A colour that the pulse would push below the floor keeps its boosted value. At strength
        // 1 and frame = period, v = 0.3 would become 0.09 and so stays 0.3. Colours already at or
        // below the floor are not held, and setColorHsv clamps their negative results to 0.
        if (newValue < floor && v > floor) {
            newValue = v;
        }
        if (newSaturation < floor && s > floor) {
            newSaturation = s;
        }
        setColorHsv(color, boosted.hue, newSaturation, newValue);
    }
}

OutPutColorAreaModel& SynController::scaleAreaValue(OutPutColorAreaModel& area, double factor) {
    // At full brightness the round trip through HSV gives every one of the
    // 2^24 colours back as it was: the frame is the same without it.
    if (factor == 1.0) {
        return area;
    }
    forEachAreaList(area, [factor](ColorRgbList& list) {
        for (ColorRgbModel& color : list) {
            withValue(color, colorRgbToHsv(color).value * factor);
        }
    });
    return area;
}

OutPutColorAreaModel& SynController::replaceDarkAreaColors(OutPutColorAreaModel& area) {
    constexpr double darkValue = 0.1;
    forEachAreaList(area, [](ColorRgbList& list) {
        for (ColorRgbModel& color : list) {
            // The fill's own value of 0.15 lies above this limit, so a second pass over the same
            // area leaves filled colours alone.
            if (colorRgbToHsv(color).value < darkValue) {
                color = dimFillColor;
            }
        }
    });
    return area;
}

}  // namespace kelto
