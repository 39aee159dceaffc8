#pragma once

#include "core/BaseController.h"
#include "model/SceneModel.h"
#include "runtime/Lifetime.h"
#include "runtime/ThreadContext.h"

#include <QObject>

#include <vector>

namespace kelto {

// The main-thread side of SCENE: the scenes offered to the user and the
// scene applied to the current product or the linked group. Made once per
// thread; making it makes sure both sceneConfig.json stores exist. Its light
// listener is the listener of every scene effect: their frames go to the
// device worker.
class SceneController final : public BaseController {
public:
    explicit SceneController(ThreadContext& context);

    // Stops the target's running effects, builds the scene into its scene
    // effect (the same object when it has one) and, 5 ms later, marks the
    // target "SCENE" and starts it. With linkage on every member gets a copy
    // that is not started. Without a linked group (linkage on) or a current
    // product (off) nothing happens.
    void applyScene(const SceneModel& scene);
    // The built-in scenes, names in the current language, then the user's.
    void loadScenes();

    std::vector<SceneModel> scenes;
    int builtInSceneCount = 0;

private:
    ThreadContext& m_context;
    Lifetime m_lifetime;
};

inline SceneController& sceneController(ThreadContext& context) {
    return context.service<SceneController>();
}

}  // namespace kelto
