/*
 * Draws a stored scene on each timer tick and passes the frame, marked as scene, to the listener.
 */
#include "modes/effects/SceneLightEffect.h"

#include "model/ModeAttribute.h"

#include <utility>

namespace kelto {

int SceneLightEffect::start() {
    return startAfterDelay(startDelayMs);
}

void SceneLightEffect::copyFrom(const SceneLightEffect& other) {
    BaseEffect::copyFrom(other);
    lightListener = other.lightListener;
}

void SceneLightEffect::tick() {
    if (!isAction) {
        cancelTimer();
        return;
    }
    elapsedTime = millisecondsSinceStart();
    std::optional<OutPutColorAreaModel> frame = composeFrame(EffectFrameKind::scene, -1.0);
    // Without a frame or a listener this tick sends nothing and leaves the timer alone.
    if (frame && lightListener) {
        frame->modeKey = ModeKey::scene;
        lightListener->onEffectFrame(std::move(*frame));
    }
}

}  // namespace kelto
