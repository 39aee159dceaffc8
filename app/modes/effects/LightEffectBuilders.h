#pragma once

#include "core/EffectFrameListener.h"
#include "model/GameModeModel.h"
#include "model/MusicModel.h"
#include "model/SceneModel.h"
#include "modes/effects/KeyMouseEffect.h"
#include "modes/effects/MusicLightEffect.h"
#include "modes/effects/SceneLightEffect.h"
#include "runtime/ThreadContext.h"

#include <QString>

#include <memory>

namespace kelto {

// The timer interval of a stored speed: 239 ms - 2.19 x speed, rounded (237 ms
// for speed 1, 129 for 50, 20 for 100). Speeds outside 1..100 are clamped
// first, so no interval leaves 20..237 ms.
int speedToIntervalTime(int speed);

// An identity an effect can draw for: a product or the linked group, not
// empty and not "---". Without one no effect is built.
bool isEffectTarget(const QString& bindProductId);

// The effect of a game key combination for bindProductId, configured and not
// started; none without a target.
std::shared_ptr<KeyMouseEffect> createKeyMouseEffect(
    ThreadContext& context, const QString& bindProductId, const KeyMouseEffectModel& model,
    std::shared_ptr<EffectFrameListener> keyListener);

// Configure effect (made new when none is given) from the stored record and
// return it; it is not started. Without a target nothing is built or changed
// and the result is none.
std::shared_ptr<MusicLightEffect> buildMusicLightEffect(
    ThreadContext& context, const QString& bindProductId, std::shared_ptr<MusicLightEffect> effect,
    const MusicModel& model, std::shared_ptr<EffectFrameListener> lightListener);
std::shared_ptr<SceneLightEffect> buildSceneLightEffect(
    ThreadContext& context, const QString& bindProductId, std::shared_ptr<SceneLightEffect> effect,
    const SceneModel& model, std::shared_ptr<EffectFrameListener> lightListener);

// Posts an effect frame to the device worker: a colour message with the
// defaults, the frame and the frame's transition rate.
void sendEffectFrame(ThreadContext& context, OutPutColorAreaModel frame);

// The listener of scene and music effects: every frame goes to the device worker.
class DeviceEffectFrameListener final : public EffectFrameListener {
public:
    explicit DeviceEffectFrameListener(ThreadContext& context) : m_context(context) {}
    void onEffectFrame(OutPutColorAreaModel frame) override {
        sendEffectFrame(m_context, std::move(frame));
    }

private:
    ThreadContext& m_context;
};

}  // namespace kelto
