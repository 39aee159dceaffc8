#pragma once

#include "model/ProductEnums.h"
#include "pages/devices/BarPageState.h"
#include "runtime/Scheduler.h"

#include <optional>

namespace kelto {

// The page of the lamp whose LEDs run from the left or from the right. A
// tap reverses it (direction and left and right LED counts, sent at once
// and stored in plimLampUserConfig.json) and restarts a one-colour running
// light whose colour tells the direction: red from the left, blue from the
// right.
class Plim310PageState final : public BarPageState {
public:
    static inline const QString kPageName = QStringLiteral("Plim310Page");

    explicit Plim310PageState(std::optional<QVariantMap> arguments, ThreadContext& context);

    // None until the product is read.
    const std::optional<LightEffectDirectionEnum>& currentLightEffectDirectionEnum() const {
        return m_direction;
    }
    bool isCurrentLeftRightOrderColor() const { return m_isLeft; }
    // The picture of the present direction, in the product pictures folder;
    // empty while the direction is not known.
    QString directionPicture() const;

    void getCurrentLightEffectDirectionEnum();
    // The swap button: reverses the lamp, then shows and lights the new
    // direction.
    void onReversal();
    // The direction scene. One the gate refuses (another start less than
    // 100 ms back) runs when the gate lets it, with the direction of then.
    void reStartSceneModel();

protected:
    void startSceneAfterShow() override { reStartSceneModel(); }
    void onArgumentsTaken() override;

private:
    std::optional<LightEffectDirectionEnum> m_direction;
    bool m_isLeft = true;
    TimerId m_pendingRestart = kNoTimer;
};

}  // namespace kelto
