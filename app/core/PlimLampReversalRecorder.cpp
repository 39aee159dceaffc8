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
    const bool turn =
        record->isReversal && led->linkageDirectionEnum != LightEffectDirectionEnum::right;
    const bool swap = led->isReversal != record->isLeftRightReversal;
    if (turn || swap) {
        sendCommandData(*led, getDirection(!swap), record->isLeftRightReversal, swap);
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
