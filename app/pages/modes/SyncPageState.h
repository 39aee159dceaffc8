#pragma once

#include "core/ErrorLogHandler.h"
#include "pages/modes/ScreenSyncPageOps.h"
#include "ui/base/LightPageState.h"

#include <array>
#include <functional>

namespace kelto {

class SyncMovieGameModeController;

// The rules of the SYNC tab: showing it puts the current product (or the
// linked group) into SYNC with the multi-grid layout; the page sets the SYNC
// record's brightness, speed and sound sync. The user's last choices are
// preferences that seed a product the first time the page meets it; from
// then on the product keeps its own values.
class SyncPageState : public LightPageState {
public:
    static inline const QString kGateKey = QStringLiteral("SyncPage");
    static constexpr int kGateMs = 50;
    static constexpr double kMinLightRate = 10;
    static constexpr double kMaxLightRate = 100;
    static constexpr double kMinBrightness = 0.1;
    static constexpr int kFirstShowDelayMs = 5;
    static constexpr int kBlinkSteps = 5;
    static constexpr int kBlinkStepMs = 500;
    static constexpr int kBlinkFadeMs = 500;
    static constexpr int kFadeMs = 50;

    explicit SyncPageState(ThreadContext& context);

    void onPageStart() override;
    void onPageShow() override;
    // Leaves SYNC: the target's mode key becomes "NULL", the workers pause.
    void onPageClose() override;

    // Speed, brightness and sound sync from the target's SYNC record, or from
    // the preferences when the page meets the record for the first time.
    void refreshParams();

    // The brightness slider: changes while dragged (gated but at the ends)
    // and the end of a drag (never gated).
    void onBrightnessChanged(double value);
    void onBrightnessChangeEnd(double value);
    void onSpeedSelected(int index);
    void onSyncMusicChanged(bool value);
    void setHoverSpeedIndex(int index);
    void clearHoverSpeedIndex(int index);

    // The widget's speed list: replays its entry animation.
    void setSpeedListAnimation(std::function<void()> start) { m_startSpeedListAnimation = std::move(start); }

    double speed() const { return m_speed; }
    double lightRate() const { return m_lightRate; }
    double brightnessPercent() const { return m_brightnessPercent; }
    bool isSyncMusic() const { return m_isSyncMusic; }
    bool isBlinking() const { return m_isBlinking; }
    int fadeDuration() const { return m_fadeDuration; }
    double pictureOpacity() const { return m_isBlinking ? m_animaOpacity : 1.0; }
    int hoverSpeedIndex() const { return m_hoverSpeedIndex; }
    bool isMixedPicture() const { return m_isMixedPicture; }
    bool isSpeedSelected(int index) const;
    bool hasController() const { return m_controller != nullptr; }
    ProductPictureChoice productPictures() const {
        return chooseProductPictures(ProductPicturePage::sync, m_isMixedPicture, context());
    }
    // Why the screen cannot be followed now, none while capture works.
    std::optional<ScreenCaptureNotice> captureNotice() const {
        return currentScreenCaptureNotice(context());
    }

private:
    void applyBrightness(double value, bool gated);
    void blinkProductPicture();
    void blinkStep(int step);
    void replaySpeedListAnimation();

    bool m_isInitPending = true;
    SyncMovieGameModeController* m_controller;
    double m_speed = 0;
    double m_lightRate = kMaxLightRate;
    double m_brightnessPercent = 1.0;
    bool m_isSyncMusic = false;
    bool m_firstShowPending = true;
    double m_animaOpacity = 1.0;
    bool m_isBlinking = false;
    int m_fadeDuration = 0;
    int m_hoverSpeedIndex = -1;
    bool m_isMixedPicture = false;
    ErrorLogHandler m_errorHook;
    std::function<void()> m_startSpeedListAnimation;
};

}  // namespace kelto
