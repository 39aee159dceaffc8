/*
 * Holds the music being edited, first a newly made default and then the route's model. The base
 * edits it through the pointers of editedEffect(), and the end of an edit leads to previewMusic(),
 * which runs the model on the lights if the gate and the controller allow it. Saving hands the
 * same model to the user's store, so what was previewed is what gets written.
 */
#include "pages/modes/MusicDiyPageState.h"

#include "core/ErrorLogHandler.h"
#include "core/NewRecords.h"
#include "core/config/EffectConfigStores.h"
#include "modes/EffectModeControllers.h"
#include "modes/ModeControllerRegistry.h"
#include "modes/TemplateNameCatalog.h"
#include "runtime/RandomSource.h"

namespace kelto {

namespace {

// The registry's own: an editor-made controller would stay behind in the
// music controller's listeners after the page goes.

EffectEditorTraits musicEditorTraits() {
    EffectEditorTraits traits;
    traits.previewKey = MusicDiyPageState::kPreviewKey;
    traits.minColours = 1;
    traits.effectTemplateNames = TemplateNameCatalog::musicTemplateNames;
    traits.effectTitleKey = QStringLiteral("musicChange");
    return traits;
}

}  // namespace

QVariantMap MusicDiyPageState::routeArguments(const MusicModel& model, bool isEdit, int index) {
    return {{kModelArgument, QVariant::fromValue(model)},
            {kIsEditArgument, isEdit},
            {kIndexArgument, index}};
}

MusicDiyPageState::MusicDiyPageState(QVariantMap arguments, ThreadContext& context)
    : EffectEditorBase(musicEditorTraits(), context),
      m_arguments(std::move(arguments)),
      m_model(newMusicModel(context.service<RandomSource>())),
      m_controller(registeredModeController<MusicModeController>(context)) {}

void MusicDiyPageState::onPageStart() {
    showBackButton(false);
    // The first frame shows the default music, the next one the given one.
    after(0, [this] { applyRouteArguments(); });
    after(kStartPreviewDelayMs, [this] { previewMusic(); });
}

// A missing or mistyped argument is logged and the default music kept.
void MusicDiyPageState::applyRouteArguments() {
    const QVariant model = m_arguments.value(kModelArgument);
    const QVariant isEdit = m_arguments.value(kIsEditArgument);
    const QVariant index = m_arguments.value(kIndexArgument);
    // canConvert() only asks whether the variant can give a MusicModel, but the other two types
    // must match exactly: an index passed as a 64-bit integer makes all three arguments invalid.
    const bool valid = model.canConvert<MusicModel>() &&
                       isEdit.typeId() == QMetaType::Bool && index.typeId() == QMetaType::Int;
    setState([&] {
        if (valid) {
            m_model = model.value<MusicModel>();
            m_isEdit = isEdit.toBool();
        } else {
            reportError(QStringLiteral("MusicDiyPage: the route's arguments are not "
                                       "{model, isEdit, index}"));
        }
        // Cleared for refused arguments too, so the first build ends either way.
        m_isFirstBuild = false;
    });
}

EditedEffect MusicDiyPageState::editedEffect() {
    // These point into m_model itself. applyRouteArguments() assigns to that object instead of
    // replacing it, so the addresses stay good for as long as the state lives.
    return {&m_model.name, &m_model.colors, &m_model.colorTransform, &m_model.effectTransform, &m_model.speed};
}

void MusicDiyPageState::onEditEnd(EditEnd) {
    previewMusic();
}

void MusicDiyPageState::previewMusic() {
    // The registry may have given no controller; the music can then still be edited and saved,
    // just not previewed.
    if (passesPreviewGate() && m_controller) {
        m_controller->applyMusic(m_model);
    }
}

void MusicDiyPageState::saveAndClose() {
    UserMusicConfigFileProxy& store = context().service<UserMusicConfigFileProxy>();
    popIfSaved(store.saveMusic(m_model), store.path());
}

}  // namespace kelto
