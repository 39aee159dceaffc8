/*
 * Writes the mode key of the linked group or the current product and stops their running effects;
 * what is started again afterwards is left to the overrides of startEffectsAfterLinkage.
 */
#include "modes/ModeController.h"

#include "core/RunTimeProductVariable.h"

namespace kelto {

void ModeController::restartEffects() {
    stopLinkedAndBoundEffects();
    startEffectsAfterLinkage();
}

// With linkage on but no group, the current product is left alone rather than used as a fallback.
// Running effects are not touched here.
void ModeController::setProductModeKey(ModeKey key) {
    RunTimeProductVariable& registry = m_registry;
    if (m_selection.isLinkage) {
        if (LinkageProductModel* group = registry.linkageProductModel()) {
            group->modeAttribute.modeKey = key;
        }
    } else if (const auto current = registry.getCurrentOneProductModel()) {
        current->modeAttribute.modeKey = key;
    }
}

void ModeController::stopLinkedAndBoundEffects() {
    RunTimeProductVariable& registry = m_registry;
    if (LinkageProductModel* group = registry.linkageProductModel()) {
        stopModeEffects(group->modeAttribute);
    }
    if (const auto current = registry.getCurrentOneProductModel()) {
        stopModeEffects(current->modeAttribute);
    }
}

}  // namespace kelto
