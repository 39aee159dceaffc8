#pragma once

#include "model/ProductEnums.h"
#include "pages/devices/BarPageState.h"

#include <functional>
#include <optional>

namespace kelto {

// The page of the bar that stands on the desk or hangs on the monitor: the
// mounting sets the order the device worker lays the colours on its LEDs,
// the swap exchanges its left and right colours. Both are sent at once and
// stored for the product in nolvaVantuUserConfig.json ("isReversal": hanging
// on the screen). The first page of a run explains the two uses in a tip.
class NolvaVantuPageState final : public BarPageState {
public:
    static inline const QString kPageName = QStringLiteral("NolvaVantuPage");
    static constexpr LightEffectDirectionEnum kHanging =
        LightEffectDirectionEnum::leftOrderRightReversal;
    static constexpr LightEffectDirectionEnum kOnDesk =
        LightEffectDirectionEnum::rightOrderLeftReversal;

    explicit NolvaVantuPageState(std::optional<QVariantMap> arguments, ThreadContext& context);

    // None until the product is read: then neither button is selected.
    const std::optional<LightEffectDirectionEnum>& currentLightEffectDirectionEnum() const {
        return m_direction;
    }
    bool isLeftRightReversal() const { return m_isLeftRightReversal; }
    // The button of a mounting: true for "Hanging on the screen".
    bool isSelected(bool isReversalButton) const {
        return m_direction == (isReversalButton ? kHanging : kOnDesk);
    }

    void readDirectionAndReversal();
    // Changes, sends and stores the product's mounting and reversal; a value
    // not set keeps the product's own.
    void applyDirectionAndReversal(bool isReversalButton, bool setDirection, bool reversal,
                                   bool setReversal);
    // A tap on the selected mounting does nothing.
    void onMountingTap(bool isReversalButton);
    void onSwapTap() { applyDirectionAndReversal(false, false, !m_isLeftRightReversal, true); }

    // Once per run, for whichever bar page is first: the tip, and an empty
    // record for a product that has none.
    void showFirstUseTip();
    // How the page shows the tip.
    void setShowTip(std::function<void()> showTip) { m_showTip = std::move(showTip); }

protected:
    void startSceneAfterShow() override { startIdentifySceneModel(); }
    void onArgumentsTaken() override;

private:
    std::optional<LightEffectDirectionEnum> m_direction;
    bool m_isLeftRightReversal = false;
    std::function<void()> m_showTip;
};

}  // namespace kelto
