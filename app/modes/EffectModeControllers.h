#pragma once

#include "model/ColorSelectModel.h"
#include "model/DeviceLightModel.h"
#include "modes/ColorController.h"
#include "modes/ModeController.h"
#include "modes/MusicController.h"
#include "modes/SceneController.h"
#include "runtime/ThreadContext.h"

#include <optional>

namespace kelto {

class DeviceThreadSender;
class RunTimeProductVariable;

// MUSIC: the registry's entry to the music controller. It listens to the
// music controller after the screen modes' controller, and passes every
// audio level on to the music effects.
class MusicModeController final : public ModeController {
public:
    static inline const QString kName = QStringLiteral("MusicModeController");

    explicit MusicModeController(ThreadContext& context);

    void callBackColorRgbList(const QString& sourceName, const MessageValue& data) override;
    // The music effect of every product in MUSIC, in list order.
    void startEffectsAfterLinkage() override;

    // Nothing for an index past the end of the list.
    void applyMusicIndex(int index);
    void applyMusic(const MusicModel& music) { m_musicController.applyMusic(music); }
    void loadMusics() { m_musicController.loadMusics(); }

    MusicController& musicController() { return m_musicController; }

private:
    ThreadContext& m_context;
    MusicController& m_musicController;
};

// SCENE: the registry's entry to the scene controller.
class SceneModeController final : public ModeController {
public:
    static inline const QString kName = QStringLiteral("SceneModeController");

    explicit SceneModeController(ThreadContext& context);

    // The scene effect of every product in SCENE, in list order.
    void startEffectsAfterLinkage() override;

    void applyScene(const SceneModel& scene) { m_sceneController.applyScene(scene); }
    void loadScenes() { m_sceneController.loadScenes(); }

    SceneController& sceneController() { return m_sceneController; }

private:
    ThreadContext& m_context;
    SceneController& m_sceneController;
};

// COLOR (and WHITE): the registry's entry to the colour controller, with the
// colour pages' send path.
class ColorModeController final : public ModeController {
public:
    static inline const QString kName = QStringLiteral("ColorModeController");

    // The thread's registry, selection state and device sender; the colour
    // controller holds the stored configurations.
    ColorModeController(RunTimeProductVariable& registry, const RunTimeSelectionState& selection,
                        DeviceThreadSender& sender, ColorController& colorController);

    // The area model marked "COLOR" and posted by its send type: COMMON and
    // KELTO on the area path (only while the target's light is on), WIRELESS
    // with exColorRgbList for the model's product, ALLSEND with both.
    void sendColor(DeviceLightModelSendType sendType, OutPutColorAreaModel areaModel,
                   const ColorRgbList& exColorRgbList, ColorProcessing processing);

    // One WIRELESS message of the sub-devices' LED colours for the send
    // target (getBindProductId); nothing while the target's light is off.
    void sendWirelessColors(const ColorRgbList& exColorRgbList);
    // One KELTO message for a wired product (or the linked group): the area
    // model, or without one the strip cut by the identity's cells and sampled
    // to its LEDs. Nothing while the identity's light, or the send target's,
    // is off.
    void sendKeltoStripColor(const ColorRgbList& strip,
                             const std::optional<OutPutColorAreaModel>& areaModel,
                             const QString& identity);
    // The AutoSave record's sub-device colours put into the models of the same
    // MAC key, LED by LED below both lengths; other LEDs keep their colours.
    void getAutoSubdeviceColor(const WirelessColorModelList& models);
    // The AutoSave record, parsed anew at every call; when the store holds
    // none, a fresh blue one (logged), so a colour page always has one.
    ColorModeModel getAutoSaveColorModel();

    // The user's saved configurations, in file order, read again from the
    // user store; a file that does not parse is logged and the list kept.
    void reloadColorConfigList() { (void)m_colorController.reloadColorConfigs(); }
    const std::vector<ColorModeModel>& colorConfigList() const {
        return m_colorController.colorModeModelList();
    }
    // The strip that applying configuration gives the colour page's cells:
    // for a product, its own entry of configuration when there is one, else
    // (and for the linked group) the configuration's own lists; each area
    // padded with the default colour to the target's cell count and sampled
    // to it, in strip order.
    static ColorRgbList colorListForBindProduct(const RunTimeProductVariable& registry,
                                                const QString& bindProductId,
                                                const ColorModeModel& configuration);

    ColorController& colorController() { return m_colorController; }

private:
    DeviceThreadSender& m_sender;
    ColorController& m_colorController;
};

}  // namespace kelto
