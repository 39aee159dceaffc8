/*
 * Keeps the speed, brightness and sound-sync values of the sync page in step with three places:
 * the stored preferences, the target product's record and the mode controller. onPageStart() loads
 * and corrects the preferences, then calls onPageShow(), which starts the mode and lets
 * refreshParams() choose between record and preferences. Slider input goes through
 * applyBrightness(), speed taps through onSpeedSelected(). The controller and the target may both
 * be null, and the page then still works on its own values.
 */
#include "pages/modes/SyncPageState.h"

#include "core/config/ConfigReadWrite.h"
#include "modes/ModeControllerRegistry.h"
#include "modes/SyncMovieGameModeController.h"
#include "runtime/TimeGate.h"

#include <cmath>

namespace kelto {

SyncPageState::SyncPageState(ThreadContext& context)
    : ScreenSyncPageState(context, &ConfigReadWrite::setIsSyncMusic, ModeKey::sync, 0) {}

void SyncPageState::onPageStart() {
    m_errorHook.init(kMainThreadHookName);
    // Must be cleared before the onPageShow() at the end of this method, which would otherwise
    // return before it starts the mode.
    m_isInitPending = false;
    setFadeDuration(kFadeMs);
    ConfigReadWrite& config = context().service<ConfigReadWrite>();
    m_lightRate = config.getSyncLightRate();
    if (m_lightRate < kMinLightRate) {
        m_lightRate = kMinLightRate;
        config.normalise(ConfigReadWrite::kSyncLightRate, static_cast<int>(kMinLightRate));
    }
    // A hand-edited rate above the slider's end shows at the end.
    m_lightRate = std::min(m_lightRate, kMaxLightRate);
    m_brightnessPercent = m_lightRate / 100.0;
    m_isSyncMusic = config.getIsSyncMusic();
    m_speed = config.getSyncSpeed();
    if (snapSpeed(m_speed) != m_speed) {
        m_speed = snapSpeed(m_speed);
        config.normalise(ConfigReadWrite::kSyncSpeed, m_speed);
    }
    // The flag drops only after this first replay, so the shows that happen before the timer fires
    // do not start the animation as well.
    after(kFirstShowDelayMs, [this]() {
        replaySpeedListAnimation();
        m_firstShowPending = false;
    });
    // The page base showed the page before this start work: show it again now
    // that the state is initialised.
    onPageShow();
}

void SyncPageState::onPageShow() {
    if (!m_firstShowPending) {
        replaySpeedListAnimation();
    }
    if (m_isInitPending) {
        return;
    }
    if (m_controller) {
        // Mode key and capture layout are set first, so that the threads are updated with both in
        // place.
        m_controller->setModeKey(ModeKey::sync);
        m_controller->setCaptureMode(ModeKey::sync, ScreenCaptureColorModeEmun::multiGrid);
        m_controller->updateModeThreads();
    }
    refreshParams();
    setState([&] { m_isMixedPicture = checkMixedSubDevices(context()); });
}

void SyncPageState::onPageClose() {
    // A slider change saved as coalesced may still be waiting, so it is written out before the
    // page goes.
    context().service<ConfigReadWrite>().flushPendingSave();
    if (m_controller) {
        m_controller->stopAllModes();
    }
}

void SyncPageState::refreshParams() {
    if (!isMounted()) {
        return;
    }
    ModeAttribute* target = targetModeAttribute(context());
    setState([&] {
        SyncModeAttribute* record = target ? &target->syncAttribute : nullptr;
        // A record that has its own values wins. Otherwise the preferences are loaded and, if
        // there is a record, copied into it; clearing useConfigDefaults makes the next call take
        // the first branch. With no target only the page's own fields change.
        if (record && !record->useConfigDefaults) {
            m_isSyncMusic = record->isMusicSyn;
            m_brightnessPercent = record->brignessPercent;
            m_lightRate = m_brightnessPercent * 100.0;
            m_speed = record->speed;
            return;
        }
        ConfigReadWrite& config = context().service<ConfigReadWrite>();
        m_isSyncMusic = config.getIsSyncMusic();
        m_lightRate = std::clamp<double>(config.getSyncLightRate(), kMinLightRate, kMaxLightRate);
        m_brightnessPercent = m_lightRate / 100.0;
        m_speed = config.getSyncSpeed();
        if (snapSpeed(m_speed) != m_speed) {
            m_speed = snapSpeed(m_speed);
            config.normalise(ConfigReadWrite::kSyncSpeed, m_speed);
        }
        if (record) {
            record->useConfigDefaults = false;
            record->isMusicSyn = m_isSyncMusic;
            record->brignessPercent = m_brightnessPercent;
            record->speed = m_speed;
        }
    });
}

void SyncPageState::onBrightnessChanged(double value) {
    // Only values strictly between the ends are gated: 50 may be held back, while 10 and 100 go
    // straight to the controller.
    setState([&] { applyBrightness(value, value < kMaxLightRate && value > kMinLightRate); });
}

void SyncPageState::onBrightnessChangeEnd(double value) {
    setState([&] { applyBrightness(value, false); });
    context().service<ConfigReadWrite>().flushPendingSave();
}

void SyncPageState::applyBrightness(double value, bool gated) {
    // The page's fields and the preference take the value before the gate is checked, so a
    // held-back step is missing only at the controller, and the end of the drag sends the last
    // value. The preference drops fractions: 47.6 is stored as 47 while the page keeps 0.476.
    m_lightRate = value;
    m_brightnessPercent = value / 100.0;
    // The map takes every value; the file at most every 200 ms while dragging.
    context().service<ConfigReadWrite>().setSyncLightRate(static_cast<int>(value),
                                                          ConfigSave::coalesced);
    // The controller gets at least 0.1, even for a smaller value; the page's own field is not
    // raised.
    const double sent = std::max(m_brightnessPercent, kMinBrightness);
    if (gated && !context().service<TimeGate>().checkTimeGate(kGateKey, kGateMs)) {
        return;
    }
    if (m_controller) {
        m_controller->setSyncBrightness(sent);
    }
}

void SyncPageState::onSpeedSelected(int index) {
    if (index < 0 || index >= static_cast<int>(speedOptions().size())) {
        return;
    }
    const double chosen = speedOptions()[static_cast<std::size_t>(index)].speed;
    context().service<ConfigReadWrite>().setSyncSpeed(chosen);
    // The preference is saved even without a target; with one, its record takes the speed too, so
    // the next refreshParams() does not bring back the old choice.
    if (ModeAttribute* target = targetModeAttribute(context())) {
        target->syncAttribute.speed = chosen;
    }
    setState([&] { m_speed = chosen; });
}

bool SyncPageState::isSpeedSelected(int index) const {
    // The comparison is exact, so a speed that is not in the table leaves every tile unselected.
    return index >= 0 && index < static_cast<int>(speedOptions().size()) &&
           m_speed == speedOptions()[static_cast<std::size_t>(index)].speed;
}

void SyncPageState::replaySpeedListAnimation() {
    if (m_startSpeedListAnimation) {
        m_startSpeedListAnimation();
    }
}

}  // namespace kelto
