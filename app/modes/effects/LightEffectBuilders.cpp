/*
 * Builds runnable effects from stored records and passes finished frames to the device sender. For
 * each record the speed becomes a timer interval, the two template names become template objects,
 * and configure puts them into the effect. Key effects are made new on each call, while music and
 * scene effects can be rebuilt in place. The builders start nothing; that is left to the caller.
 */
#include "modes/effects/LightEffectBuilders.h"

#include "device/DeviceThreadSender.h"
#include "model/EffectSpeed.h"
#include "model/ProductIdentity.h"
#include "modes/templates/TemplateFactory.h"

#include <cmath>
#include <utility>

namespace kelto {

// The +1 in the scale and the -1 at the end belong together: they make speed 100 land exactly on
// 20 ms (240 - 219 - 1). Speed 40 gives -87.6, rounded to -88, and so 151 ms.
int speedToIntervalTime(int speed) {
    constexpr double perSpeed =
        (BaseEffect::intervalMaxTime - BaseEffect::intervalMinTime + 1) / 100.0;  // -2.19
    // lround rounds halves away from zero, as the scale is defined.
    const long step = std::lround(perSpeed * clampEffectSpeed(speed));
    return BaseEffect::intervalMinTime + static_cast<int>(step) - 1;
}

// The builders ask this first and return null for an id that names no product, before any template
// is created.
bool isEffectTarget(const QString& bindProductId) {
    return !bindProductId.isEmpty() && bindProductId != kNoProductIdentityId;
}

std::shared_ptr<KeyMouseEffect> createKeyMouseEffect(
    ThreadContext& context, const QString& bindProductId, const KeyMouseEffectModel& model,
    std::shared_ptr<EffectFrameListener> keyListener) {
    if (!isEffectTarget(bindProductId)) {
        return nullptr;
    }
    auto effect = std::make_shared<KeyMouseEffect>(context);
    // The interval set here also decides how long the effect lasts, because its start derives
    // durationTime from it.
    effect->configure(bindProductId, speedToIntervalTime(model.speed), model.colorRgbs,
                      createColorTemplate(bindProductId, model.colorTemplate),
                      createGameKeyTemplate(bindProductId, model.effectTransform));
    effect->keyListener = std::move(keyListener);
    effect->isEnd = false;
    return effect;
}

namespace {

// Scene and music effects: the same record fields, each with its own
// light-effect family.
template <class Effect, class Model>
std::shared_ptr<Effect> buildStoredEffect(
    ThreadContext& context, const QString& bindProductId, std::shared_ptr<Effect> effect,
    const Model& model, std::shared_ptr<EffectFrameListener> lightListener,
    std::shared_ptr<BaseLightEffectTemplate> (*createLightEffectTemplate)(const QString&,
                                                                          const QString&)) {
    if (!isEffectTarget(bindProductId)) {
        return nullptr;
    }
    // A given effect is refilled rather than replaced, so other holders of the pointer see the new
    // record. configure leaves its timer alone: if it is running, it goes on at the old period
    // with the new templates until it is started again.
    if (!effect) {
        effect = std::make_shared<Effect>(context);
    }
    effect->configure(bindProductId, speedToIntervalTime(model.speed), model.colors,
                      createColorTemplate(bindProductId, model.colorTransform),
                      createLightEffectTemplate(bindProductId, model.effectTransform));
    effect->lightListener = std::move(lightListener);
    return effect;
}

}  // namespace

std::shared_ptr<MusicLightEffect> buildMusicLightEffect(
    ThreadContext& context, const QString& bindProductId, std::shared_ptr<MusicLightEffect> effect,
    const MusicModel& model, std::shared_ptr<EffectFrameListener> lightListener) {
    // The function pointer is the only thing that separates the two families: music records look
    // up their effectTransform with createMusicTemplate, scene records with createSceneTemplate.
    return buildStoredEffect(context, bindProductId, std::move(effect), model,
                             std::move(lightListener), &createMusicTemplate);
}

std::shared_ptr<SceneLightEffect> buildSceneLightEffect(
    ThreadContext& context, const QString& bindProductId, std::shared_ptr<SceneLightEffect> effect,
    const SceneModel& model, std::shared_ptr<EffectFrameListener> lightListener) {
    return buildStoredEffect(context, bindProductId, std::move(effect), model,
                             std::move(lightListener), &createSceneTemplate);
}

void sendEffectFrame(ThreadContext& context, OutPutColorAreaModel frame) {
    DeviceThreadSender& sender = deviceThreadSender(context);
    DeviceLightModel model = sender.newModel();
    // The rate is stored on the device model as well as in the frame, and has to be read before
    // the frame is moved from on the next line.
    model.colorTransitionRate = frame.colorTransitionRate;
    model.outPutColorAreaModel = std::move(frame);
    sender.sendDeviceLightModel(std::move(model));
}

}  // namespace kelto
