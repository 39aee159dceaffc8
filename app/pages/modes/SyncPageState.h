#pragma once

#include "core/ErrorLogHandler.h"
#include "pages/modes/ScreenSyncPageOps.h"

#include <array>
#include <functional>

namespace kelto {

// The rules of the SYNC tab: showing it puts the current product (or the
// linked group) into SYNC with the multi-grid layout; the page sets the SYNC
// record's brightness, speed and sound sync. The user's last choices are
// preferences that seed a product the first time the page meets it; from
// then on the product keeps its own values.
class SyncPageState : public ScreenSyncPageState {
public:
    static inline const QString kGateKey = QStringLiteral("SyncPage");
    static constexpr int kGateMs = 50;
    static constexpr double kMinLightRate = 10;
    static constexpr double kMaxLightRate = 100;
    static constexpr double kMinBrightness = 0.1;
    static constexpr int kFirstShowDelayMs = 5;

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

    // The widget's speed list: replays its entry animation.
    void setSpeedListAnimation(std::function<void()> start) {
        m_startSpeedListAnimation = std::move(start);
    }

    double speed() const { return m_speed; }
    double lightRate() const { return m_lightRate; }
    double brightnessPercent() const { return m_brightnessPercent; }
    bool isSyncMusic() const { return m_isSyncMusic; }
    bool isMixedPicture() const { return m_isMixedPicture; }
    bool isSpeedSelected(int index) const;
    bool hasController() const { return m_controller != nullptr; }
    ProductPictureChoice productPictures() const {
        return chooseProductPictures(ProductPicturePage::sync, m_isMixedPicture, context());
    }

protected:
    void setSoundSync(bool value) override { m_isSyncMusic = value; }
    // The picture rests at the brightness.
    double restingPictureOpacity() const override { return m_brightnessPercent; }

private:
    void applyBrightness(double value, bool gated);
    void replaySpeedListAnimation();

    bool m_isInitPending = true;
    double m_speed = 0;
    double m_lightRate = kMaxLightRate;
    double m_brightnessPercent = 1.0;
    bool m_isSyncMusic = false;
    bool m_firstShowPending = true;
    bool m_isMixedPicture = false;
    ErrorLogHandler m_errorHook;
    std::function<void()> m_startSpeedListAnimation;
};

}  // namespace kelto
