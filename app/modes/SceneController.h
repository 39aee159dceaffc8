#pragma once

#include "core/BaseController.h"
#include "runtime/ThreadContext.h"

namespace kelto {

// The main-thread side of SCENE. Made once per thread; making it makes sure
// both sceneConfig.json stores exist. Its light listener is the listener of
// every scene effect: their frames go to the device worker.
class SceneController final : public BaseController {
public:
    explicit SceneController(ThreadContext& context);
};

inline SceneController& sceneController(ThreadContext& context = ThreadContext::current()) {
    return context.service<SceneController>();
}

}  // namespace kelto
