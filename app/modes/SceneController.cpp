/*
 * Applies a scene and loads the scene lists by giving the scene types, slot and build function to
 * templates that the music side uses too. The listener made in the constructor is passed along
 * with each applied scene.
 */
#include "modes/SceneController.h"

#include "core/config/EffectConfigStores.h"
#include "modes/StoredEffectApply.h"
#include "modes/effects/LightEffectBuilders.h"

namespace kelto {

SceneController::SceneController(ThreadContext& context) : m_context(context) {
    context.service<DefaultSceneConfigFileProxy>();
    context.service<UserSceneConfigFileProxy>();
    lightListener = std::make_shared<DeviceEffectFrameListener>(context);
}

void SceneController::applyScene(const SceneModel& scene) {
    // Without isKeyAtOnce the target keeps its old mode key until the delayed start, so code that
    // reads the key right after this call still sees the previous mode.
    const StoredEffectApply<SceneLightEffect, SceneModel> apply{
        .context = m_context,
        .timerContext = m_lifetime.context(),
        .modeKey = ModeKey::scene,
        .slot = &ModeAttribute::sceneEffect,
        .build = &buildSceneLightEffect,
        .isKeyAtOnce = false};
    apply.apply(scene, lightListener);
}

void SceneController::loadScenes() {
    scenes = loadStoredList<SceneModel>(m_context, builtInSceneCount,
                                        &DefaultSceneConfigFileProxy::getSceneList,
                                        &UserSceneConfigFileProxy::getSceneList);
}

}  // namespace kelto
