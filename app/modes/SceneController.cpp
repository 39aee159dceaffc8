#include "modes/SceneController.h"

#include "core/config/EffectConfigStores.h"
#include "modes/effects/LightEffectBuilders.h"

namespace kelto {

SceneController::SceneController(ThreadContext& context) {
    context.service<DefaultSceneConfigFileProxy>();
    context.service<UserSceneConfigFileProxy>();
    lightListener = std::make_shared<DeviceEffectFrameListener>(context);
}

}  // namespace kelto
