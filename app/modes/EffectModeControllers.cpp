/*
 * Connects the music, scene and colour modes to the products and to the device sender. The music
 * and scene controllers start effects that the products already hold in their mode attributes, and
 * the music controller also passes the sound level on. In the colour controller,
 * sendWirelessColors and sendKeltoStripColor first ask the registry whether colour may go to the
 * target, then hand over to sendColor, which chooses the sender's call. sendColor does not ask
 * that question itself.
 */
#include "modes/EffectModeControllers.h"

#include "core/ProductColorAreas.h"
#include "core/RunTimeProductVariable.h"
#include "device/DeviceThreadSender.h"
#include "model/ProductIdentity.h"
#include "modes/effects/MusicLightEffect.h"
#include "modes/effects/SceneLightEffect.h"

#include <algorithm>

namespace kelto {

namespace {

// Starts the effect of every product in mode key whose attribute holds one
// of type Effect in slot.
template <class Effect>
void startEffectsOfMode(ThreadContext& context, ModeKey key,
                        std::shared_ptr<RunningEffect> ModeAttribute::*slot) {
    // Copy: a start never changes the list, but the products stay alive.
    const ProductModelList products = runTimeProductVariable(context).allProductModelList();
    for (const auto& product : products) {
        ModeAttribute& attribute = product->modeAttribute;
        // An effect kept for a mode the product is not in now is left alone.
        if (attribute.modeKey != key) {
            continue;
        }
        // The cast is needed because RunningEffect can only be stopped. It gives null for an empty
        // slot as well as for an effect of another type, so both are skipped.
        if (auto* effect = dynamic_cast<Effect*>((attribute.*slot).get())) {
            effect->start();
        }
    }
}

}  // namespace

MusicModeController::MusicModeController(ThreadContext& context)
    : ModeController(runTimeProductVariable(context), runTimeSelectionState(context)),
      m_context(context),
      m_musicController(kelto::musicController(context)) {
    // The listener is held as a plain pointer, so this object must stay alive as long as results
    // can arrive.
    m_musicController.addModeListener(kName, this);
}

// The arguments go unused: the call is just the signal for the music controller to push the level.
void MusicModeController::callBackColorRgbList(const QString&, const MessageValue&) {
    m_musicController.pushLevelToEffects();
}

void MusicModeController::applyMusicIndex(int index) {
    // An index outside the list is ignored, which covers every index while the list is empty.
    if (index < 0 || static_cast<std::size_t>(index) >= m_musicController.musics.size()) {
        return;
    }
    // A copy: applying may reload the list.
    const MusicModel music = m_musicController.musics[static_cast<std::size_t>(index)];
    m_musicController.applyMusic(music);
}

void MusicModeController::startEffectsAfterLinkage() {
    startEffectsOfMode<MusicLightEffect>(m_context, ModeKey::music, &ModeAttribute::musicEffect);
}

SceneModeController::SceneModeController(ThreadContext& context)
    : ModeController(runTimeProductVariable(context), runTimeSelectionState(context)),
      m_context(context),
      m_sceneController(kelto::sceneController(context)) {}

void SceneModeController::startEffectsAfterLinkage() {
    startEffectsOfMode<SceneLightEffect>(m_context, ModeKey::scene, &ModeAttribute::sceneEffect);
}

ColorModeController::ColorModeController(RunTimeProductVariable& registry,
                                         const RunTimeSelectionState& selection,
                                         DeviceThreadSender& sender,
                                         ColorController& colorController)
    : ModeController(registry, selection), m_sender(sender), m_colorController(colorController) {}

// The area model is taken by value because its mode is overwritten, so callers need not set it.
// exColorRgbList matters for WIRELESS and ALLSEND alone.
void ColorModeController::sendColor(DeviceLightModelSendType sendType,
                                    OutPutColorAreaModel areaModel,
                                    const ColorRgbList& exColorRgbList,
                                    ColorProcessing processing) {
    areaModel.modeKey = ModeKey::color;
    DeviceThreadSender& sender = m_sender;
    switch (sendType) {
        // COMMON and KELTO share one call and differ in its flag, which is true for COMMON.
        case DeviceLightModelSendType::COMMON:
        case DeviceLightModelSendType::KELTO:
            sender.sendAreaColor(areaModel, sendType == DeviceLightModelSendType::COMMON,
                                 processing);
            break;
        case DeviceLightModelSendType::WIRELESS:
            // Just the product id is taken from the area model, which is why sendWirelessColors
            // can pass one made from the target alone.
            sender.sendWirelessColor(areaModel.bindProductId, exColorRgbList, processing);
            break;
        case DeviceLightModelSendType::ALLSEND:
            sender.sendAllSendColor(areaModel, exColorRgbList, processing);
            break;
    }
}

void ColorModeController::sendWirelessColors(const ColorRgbList& exColorRgbList) {
    const QString target = m_registry.getBindProductId();
    if (!m_registry.mayColorGoOut(target)) {
        return;
    }
    sendColor(DeviceLightModelSendType::WIRELESS, OutPutColorAreaModel(target), exColorRgbList,
              {.correction = true, .saturationBoost = true, .bypassProcessing = false});
}

void ColorModeController::sendKeltoStripColor(const ColorRgbList& strip,
                                              const std::optional<OutPutColorAreaModel>& areaModel,
                                              const QString& identity) {
    if (!m_registry.mayColorGoOut(identity)) {
        return;
    }
    // A given area model is used as it is and strip is then ignored. Without one, the strip is
    // divided by the product's own area counts.
    OutPutColorAreaModel model =
        areaModel ? *areaModel
                  : splitStripToProductAreaModel(m_registry, identity, strip,
                                                 productAreaCounts(m_registry, identity));
    // The empty list is harmless because the KELTO case does not read it.
    sendColor(DeviceLightModelSendType::KELTO, std::move(model), {},
              {.correction = true, .saturationBoost = true, .bypassProcessing = false});
}

// Writes into the caller's models: the list is const, but the models its pointers lead to are not.
void ColorModeController::getAutoSubdeviceColor(const WirelessColorModelList& models) {
    const ColorModeModel autoSave = getAutoSaveColorModel();
    for (const SubdeviceConfigFileModel& entry : autoSave.subdeviceConfigFileModelList) {
        // The null checks must come before getMacKey. The first match wins, so a second model with
        // the same MAC key keeps its colours.
        const auto found = std::find_if(models.begin(), models.end(), [&](const auto& model) {
            return model && model->subDeviceModel &&
                   model->subDeviceModel->getMacKey() == entry.subdeviceId;
        });
        if (found == models.end()) {
            continue;
        }
        ColorRgbList& leds = (*found)->colorRgbList;
        // The LED list keeps its length: with 10 LEDs and 4 saved colours, LEDs 0..3 change and
        // the other 6 stay. With 4 LEDs and 10 saved colours, the last 6 colours are not used.
        const std::size_t count = std::min(leds.size(), entry.colorRgbList.size());
        std::copy_n(entry.colorRgbList.begin(), count, leds.begin());
    }
}

ColorRgbList ColorModeController::colorListForBindProduct(const RunTimeProductVariable& registry,
                                                          const QString& bindProductId,
                                                          const ColorModeModel& configuration) {
    AreaColorModel source = configuration;
    // Linkage takes the shared colours without looking for an entry. A single product prefers the
    // entry under its own id and falls back to the shared colours when there is none.
    if (bindProductId != QString(kLinkageIdentityId)) {
        const auto& entries = configuration.colorOneProductModelList;
        const auto own = std::find_if(entries.begin(), entries.end(), [&](const auto& entry) {
            return entry.name == bindProductId;
        });
        if (own != entries.end()) {
            source = *own;
        }
    }
    return areaModelToStripColorList(registry, bindProductId, source);
}

// Each call goes to the store, so getAutoSubdeviceColor fetches the record once before its loop.
ColorModeModel ColorModeController::getAutoSaveColorModel() {
    return loadAutoSaveColorModel(m_colorController.defaultStore());
}

}  // namespace kelto
