/*
 * Carries one flag between the store, the LED product model and the device. applyStoredWin11Dl
 * goes from store to model, toggleWin11DynamicLight from model to store through save, and both
 * post the flag on the way.
 */
#include "core/Win11DynamicLightController.h"

#include "core/DeviceCommandSink.h"
#include "core/ProductCatalogue.h"
#include "core/RunTimeProductVariable.h"

namespace kelto {

Win11DynamicLightController::Win11DynamicLightController(ThreadContext& context)
    : m_context(context),
      m_store(context.service<Win11DlUserConfigFileProxy>()),
      m_typeIds(productIdLists().dynamicLighting) {}

void Win11DynamicLightController::applyStoredWin11Dl(ProductModel& product) {
    auto* led = dynamic_cast<LedProductModel*>(&product);
    if (led == nullptr) {
        return;
    }
    bool flag = false;
    if (runTimeSelectionState(m_context).isWin11DynamicLightVersion) {
        // The record is looked up only where the system has the feature; elsewhere a stored true
        // is posted as false and stays in the store.
        const std::optional<Win11DlConfigModel> record =
            m_store.getConfigDevice(led->getIdentityID());
        flag = record && record->isWin11DL;
    }
    led->isWin11DL = flag;
    postExtraCommand(m_context, led->getIdentityID(), ExtraSendCommandEnum::win11DlSend, flag);
}

Expected<void> Win11DynamicLightController::save(const QString& productIdentity, bool isWin11DL) {
    // Starting from the stored record keeps whatever else it holds; a fresh one gets its key from
    // the id below.
    Win11DlConfigModel record =
        m_store.getConfigDevice(productIdentity).value_or(Win11DlConfigModel{});
    record.id = productIdentity;
    record.isWin11DL = isWin11DL;
    return m_store.saveWin11Dl(record);
}

Expected<void> toggleWin11DynamicLight(Win11DynamicLightController& controller,
                                       LedProductModel& product) {
    const QString identity = product.getIdentityID();
    product.isWin11DL = !product.isWin11DL;
    // Posted before the save, so a failed write does not hold back the command.
    postExtraCommand(controller.context(), identity, ExtraSendCommandEnum::win11DlSend,
                     product.isWin11DL);
    return controller.save(identity, product.isWin11DL);
}

}  // namespace kelto
