#include "core/PlimLampReversalRecorder.h"

#include "core/DeviceCommandSink.h"
#include "core/ProductCatalogue.h"

#include <utility>

namespace kelto {

PlimLampReversalRecorder::PlimLampReversalRecorder(ThreadContext& context)
    : m_context(context),
      m_store(context.service<PlimLampUserConfigFileProxy>()),
      m_typeIds(productIdLists().plimLamp) {}

LightEffectDirectionEnum PlimLampReversalRecorder::getDirection(bool isLeft) {
    return isLeft ? LightEffectDirectionEnum::left : LightEffectDirectionEnum::right;
}

void PlimLampReversalRecorder::applyStoredReversal(ProductModel& product) {
    const std::optional<ReversalConfigModel> record =
        m_store.getConfigDevice(product.getIdentityID());
    auto* led = dynamic_cast<LedProductModel*>(&product);
    if (!record || led == nullptr) {
        return;
    }
    // The page shows any direction but `left` as right, and every turn it
    // makes exchanges the side counts; the record holds the direction of the
    // last turn (both its flags follow it).
    const bool wantsLeft = !record->isReversal;
    const bool isLeft = led->linkageDirectionEnum == LightEffectDirectionEnum::left;
    if (wantsLeft != isLeft) {
        sendCommandData(*led, getDirection(wantsLeft), record->isLeftRightReversal, true);
    } else if (!wantsLeft && led->linkageDirectionEnum != LightEffectDirectionEnum::right) {
        // Shown as right already: only the layout the turn set comes back.
        sendCommandData(*led, LightEffectDirectionEnum::right, record->isLeftRightReversal, false);
    }
}

void PlimLampReversalRecorder::sendCommandData(LedProductModel& product,
                                               LightEffectDirectionEnum direction,
                                               bool /*isLeftRightReversal*/, bool swap) {
    product.linkageDirectionEnum = direction;
    if (swap) {
        std::swap(product.leftLightNum, product.rightLightNum);
    }
    postExtraCommand(m_context, product.getIdentityID(),
                     ExtraSendCommandEnum::lightDirectionAndReversalColor,
                     LightDirectionReversalData{direction, false, swap});
}

Expected<void> PlimLampReversalRecorder::save(const QString& productIdentity, bool isReversal,
                                              bool isLeftRightReversal) {
    return m_store.saveReversalOf(productIdentity, isReversal, isLeftRightReversal);
}

}  // namespace kelto
