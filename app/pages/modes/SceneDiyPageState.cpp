#include "pages/modes/SceneDiyPageState.h"

#include "core/ErrorLogHandler.h"
#include "core/NewRecords.h"
#include "core/config/EffectConfigStores.h"
#include "modes/EffectModeControllers.h"
#include "modes/ModeControllerRegistry.h"
#include "modes/TemplateNameCatalog.h"
#include "runtime/RandomSource.h"

namespace kelto {

namespace {

EffectEditorTraits sceneEditorTraits() {
    EffectEditorTraits traits;
    traits.previewKey = SceneDiyPageState::kPreviewKey;
    traits.minColours = 1;
    traits.effectTemplateNames = TemplateNameCatalog::sceneTemplateNames;
    traits.effectTitleKey = QStringLiteral("sceneChange");
    return traits;
}

}  // namespace

QVariantMap SceneDiyPageState::routeArguments(const SceneModel& model, bool isEdit, int id) {
    return {{kModelArgument, QVariant::fromValue(model)},
            {kIsEditArgument, isEdit},
            {kIdArgument, id}};
}

SceneDiyPageState::SceneDiyPageState(QVariantMap arguments, ThreadContext& context)
    : EffectEditorBase(sceneEditorTraits(), context),
      m_arguments(std::move(arguments)),
      m_model(newSceneModel(context.service<RandomSource>())),
      m_controller(dynamic_cast<SceneModeController*>(
          modeControllerRegistry(context).getController(SceneModeController::kName))) {}

void SceneDiyPageState::onPageStart() {
    showBackButton(false);
    // The first frame shows the default scene, the next one the given one.
    after(0, [this] { applyRouteArguments(); });
    after(kStartPreviewDelayMs, [this] { previewScene(); });
}

// A missing or mistyped argument is logged and the default scene kept.
void SceneDiyPageState::applyRouteArguments() {
    const QVariant model = m_arguments.value(kModelArgument);
    const QVariant isEdit = m_arguments.value(kIsEditArgument);
    const QVariant id = m_arguments.value(kIdArgument);
    const bool valid = model.canConvert<SceneModel>() && isEdit.typeId() == QMetaType::Bool &&
                       id.typeId() == QMetaType::Int;
    setState([&] {
        if (valid) {
            m_model = model.value<SceneModel>();
            m_isEdit = isEdit.toBool();
        } else {
            reportError(QStringLiteral("SceneDiyPage: the route's arguments are not "
                                       "{model, isEdit, id}"));
        }
        m_isFirstBuild = false;
    });
}

// The classify is not among the edited fields: a scene keeps its tab.
EditedEffect SceneDiyPageState::editedEffect() {
    return {&m_model.name, &m_model.colors, &m_model.colorTransform, &m_model.effectTransform,
            &m_model.speed};
}

void SceneDiyPageState::onEditEnd(EditEnd) {
    previewScene();
}

// A refused request is dropped; without a controller a passing one still
// counts for the gate.
void SceneDiyPageState::previewScene() {
    if (passesPreviewGate() && m_controller) {
        m_controller->applyScene(m_model);
    }
}

void SceneDiyPageState::saveAndClose() {
    UserSceneConfigFileProxy& store = context().service<UserSceneConfigFileProxy>();
    popIfSaved(store.saveScene(m_model), store.path());
}

}  // namespace kelto
