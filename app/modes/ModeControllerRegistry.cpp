/*
 * Builds the mode controllers, finds them by name or by position, and carries a linkage switch
 * through to the running effects. The order of the vector is a shared rule: the typed getters
 * index into it, and both loops of onLinkageChanged walk it from front to back. The thread's
 * linkage flag is compared with the last value seen, so the effects are touched on a real change
 * only.
 */
#include "modes/ModeControllerRegistry.h"

#include "core/RunTimeProductVariable.h"
#include "device/DeviceThreadSender.h"
#include "modes/EffectModeControllers.h"
#include "modes/SyncMovieGameModeController.h"

namespace kelto {

// Taking the flag as it stands keeps the first onLinkageChanged quiet when nothing was switched. A
// registry made after a switch counts the new value as known, so it has to exist before the flag
// is written.
ModeControllerRegistry::ModeControllerRegistry(ThreadContext& context)
    : lastLinkage(runTimeSelectionState(context).isLinkage), m_context(context) {
    // These positions, 0 to 3, are what the typed getters static_cast by. Moving an entry without
    // changing its getter would cast to the wrong class, which is undefined behaviour.
    m_controllers.emplace_back(SyncMovieGameModeController::kName,
                               std::make_unique<SyncMovieGameModeController>(context));
    m_controllers.emplace_back(MusicModeController::kName,
                               std::make_unique<MusicModeController>(context));
    m_controllers.emplace_back(SceneModeController::kName,
                               std::make_unique<SceneModeController>(context));
    m_controllers.emplace_back(ColorModeController::kName,
                               std::make_unique<ColorModeController>(
                                   runTimeProductVariable(context), runTimeSelectionState(context),
                                   deviceThreadSender(context), kelto::colorController(context)));
}

ModeControllerRegistry::~ModeControllerRegistry() = default;

ModeController* ModeControllerRegistry::getController(const QString& name) const {
    for (const auto& [registered, controller] : m_controllers) {
        if (registered == name) {
            return controller.get();
        }
    }
    return nullptr;
}

void ModeControllerRegistry::onLinkageChanged() {
    const bool isLinkage = runTimeSelectionState(m_context).isLinkage;
    if (isLinkage == lastLinkage) {
        return;
    }
    // Recorded before any effect is touched, so a nested call with the same flag returns at once.
    lastLinkage = isLinkage;
    RunTimeProductVariable& registry = runTimeProductVariable(m_context);
    if (isLinkage) {
        for (const auto& product : registry.allProductModelList()) {
            ModeController::stopModeEffects(product->modeAttribute);
        }
        return;
    }
    // The loop below stops the group again for each controller, five times in all, so stopEffects
    // has to bear effects that are already stopped.
    if (LinkageProductModel* group = registry.linkageProductModel()) {
        ModeController::stopModeEffects(group->modeAttribute);
    }
    // Every controller's stop runs before any start: one controller's stop
    // would otherwise end the effect that the one before it had just
    // restarted, leaving the current product dark.
    for (const auto& entry : m_controllers) {
        entry.second->stopLinkedAndBoundEffects();
    }
    for (const auto& entry : m_controllers) {
        entry.second->startEffectsAfterLinkage();
    }
}

SyncMovieGameModeController& ModeControllerRegistry::syncMovieGameModeController() const {
    return static_cast<SyncMovieGameModeController&>(*m_controllers[0].second);
}

MusicModeController& ModeControllerRegistry::musicModeController() const {
    return static_cast<MusicModeController&>(*m_controllers[1].second);
}

SceneModeController& ModeControllerRegistry::sceneModeController() const {
    return static_cast<SceneModeController&>(*m_controllers[2].second);
}

ColorModeController& ModeControllerRegistry::colorModeController() const {
    return static_cast<ColorModeController&>(*m_controllers[3].second);
}

}  // namespace kelto
