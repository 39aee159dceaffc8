#include "pages/devices/NolvaVantuPageState.h"

#include "core/BarLightReversalRecorder.h"
#include "core/DeviceCommandSink.h"

namespace kelto {

NolvaVantuPageState::NolvaVantuPageState(std::optional<QVariantMap> arguments,
                                         ThreadContext& context)
    : BarPageState(kPageName, std::move(arguments), context) {}

void NolvaVantuPageState::onArgumentsTaken() {
    showFirstUseTip();
    readDirectionAndReversal();
}

// A direction other than the two mountings shows as hanging on the screen.
void NolvaVantuPageState::readDirectionAndReversal() {
    if (const auto product = shownLedProduct()) {
        m_direction = product->linkageDirectionEnum == kOnDesk ? kOnDesk : kHanging;
        m_isLeftRightReversal = product->isReversal;
    }
}

void NolvaVantuPageState::applyDirectionAndReversal(bool isReversalButton, bool setDirection,
                                                    bool reversal, bool setReversal) {
    const auto product = shownLedProduct();
    if (!product) {
        return;
    }
    const LightEffectDirectionEnum direction =
        setDirection ? (isReversalButton ? kHanging : kOnDesk) : product->linkageDirectionEnum;
    const bool rev = setReversal ? reversal : product->isReversal;
    product->linkageDirectionEnum = direction;
    product->isReversal = rev;
    const QString& identity = specialViewModel()->productIdentityID;
    postExtraCommand(context(), identity, ExtraSendCommandEnum::lightDirectionAndReversalColor,
                     LightDirectionReversalData{direction, rev, false});
    // The record keeps the mounting the page shows: a direction the device
    // reported that is neither mounting shows, and comes back, as hanging.
    BarLightReversalRecorder& recorder = barLightReversalRecorder(context());
    tellIfNotSaved(recorder.save(identity, direction != kOnDesk, rev), recorder.storePath());
    m_direction = direction;
    m_isLeftRightReversal = rev;
}

void NolvaVantuPageState::onMountingTap(bool isReversalButton) {
    if (isSelected(isReversalButton)) {
        return;
    }
    setState([&] { applyDirectionAndReversal(isReversalButton, true, false, false); });
}

// Needs only the view model: a product not connected gets the tip as well.
void NolvaVantuPageState::showFirstUseTip() {
    if (!specialViewModel()) {
        return;
    }
    BarLightReversalRecorder& recorder = barLightReversalRecorder(context());
    const QString& identity = specialViewModel()->productIdentityID;
    const bool hasRecord = recorder.record(identity).has_value();
    if (!recorder.isFirstTip()) {
        return;
    }
    recorder.clearFirstTip();
    if (m_showTip) {
        m_showTip();
    }
    if (!hasRecord) {
        // What the product shows now, so that the next identification keeps
        // it. Not asked for by the user: the store logs a failed write and
        // tells the user once per file.
        const auto product = shownLedProduct();
        const bool hanging = product && product->linkageDirectionEnum != kOnDesk;
        const bool reversal = product && product->isReversal;
        static_cast<void>(recorder.saveReversal(ReversalConfigModel{identity, hanging, reversal}));
    }
}

}  // namespace kelto
