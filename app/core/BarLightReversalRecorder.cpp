/*
 * Brings a product's saved direction and left/right flag back from the config store.
 * applyStoredReversal finds the record by product identity, compares it with what the model
 * reports, and on a difference changes the model and posts a command for the device. New values
 * reach the same store through save.
 */
#include "core/BarLightReversalRecorder.h"

#include "core/DeviceCommandSink.h"
#include "core/ProductCatalogue.h"

namespace kelto {

// The two id lists are kept as the recorder's own vectors, filled once here, so a later change to
// the catalogue's lists would not be seen.
BarLightReversalRecorder::BarLightReversalRecorder(ThreadContext& context)
    : m_context(context),
      m_store(context.service<NolvaVantuUserConfigFileProxy>()),
      m_typeIds(productIdLists().barReversal),
      m_orderDirectionTypeIds(productIdLists().orderDirection) {}

void BarLightReversalRecorder::applyStoredReversal(ProductModel& product) {
    const std::optional<ReversalConfigModel> record =
        m_store.getConfigDevice(product.getIdentityID());
    auto* led = dynamic_cast<LedProductModel*>(&product);
    if (!record || led == nullptr) {
        return;
    }
    const bool sameReversal = led->isReversal == record->isLeftRightReversal;
    LightEffectDirectionEnum direction = led->linkageDirectionEnum;
    if (isOrderDirectionType(led->pid)) {
        // The stored mounting wins over the reported one: "isReversal" is
        // hanging on the screen, else standing on the desk. The page shows
        // every direction but the desk one as hanging, so such a direction
        // stays when the record says hanging.
        constexpr LightEffectDirectionEnum onDesk =
            LightEffectDirectionEnum::rightOrderLeftReversal;
        // A record of false with a reported leftOrderRightReversal gives rightOrderLeftReversal,
        // and the command goes out even when the left/right flag already agrees.
        if (!record->isReversal) {
            direction = onDesk;
        } else if (direction == onDesk) {
            direction = LightEffectDirectionEnum::leftOrderRightReversal;
        }
        if (direction == led->linkageDirectionEnum && sameReversal) {
            return;
        }
    } else {
        const bool turn =
            record->isReversal && direction != LightEffectDirectionEnum::leftOrderRightReversal;
        if (!turn && sameReversal) {
            return;
        }
    }
    // The model takes the same two values that the command carries, so a later comparison starts
    // from what was last asked of the device.
    led->linkageDirectionEnum = direction;
    led->isReversal = record->isLeftRightReversal;
    postExtraCommand(m_context, led->getIdentityID(),
                     ExtraSendCommandEnum::lightDirectionAndReversalColor,
                     LightDirectionReversalData{direction, record->isLeftRightReversal, false});
}

Expected<void> BarLightReversalRecorder::save(const QString& productIdentity, bool isReversal,
                                              bool isLeftRightReversal) {
    return m_store.saveReversalOf(productIdentity, isReversal, isLeftRightReversal);
}

}  // namespace kelto
