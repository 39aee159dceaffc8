#include "modes/ModeController.h"

#include "core/RunTimeProductVariable.h"

namespace kelto {

void ModeController::restartEffects() {
    stopLinkedAndBoundEffects();
    startEffectsAfterLinkage();
}

void ModeController::setProductModeKey(ModeKey key) {
    RunTimeProductVariable& registry = runTimeProductVariable(m_context);
    if (runTimeSelectionState(m_context).isLinkage) {
        if (LinkageProductModel* group = registry.linkageProductModel()) {
            group->modeAttribute.modeKey = key;
        }
    } else if (const auto current = registry.getCurrentOneProductModel()) {
        current->modeAttribute.modeKey = key;
    }
}

void ModeController::stopLinkedAndBoundEffects() {
    RunTimeProductVariable& registry = runTimeProductVariable(m_context);
    if (LinkageProductModel* group = registry.linkageProductModel()) {
        stopModeEffects(group->modeAttribute);
    }
    if (const auto current = registry.getCurrentOneProductModel()) {
        stopModeEffects(current->modeAttribute);
    }
}

}  // namespace kelto
