#pragma once

#include "core/ErrorLogHandler.h"
#include "core/NewRecords.h"
#include "core/config/EffectConfigStores.h"
#include "model/MusicModel.h"
#include "model/SceneModel.h"
#include "modes/EffectModeControllers.h"
#include "modes/ModeControllerRegistry.h"
#include "pages/modes/EffectEditorBase.h"
#include "runtime/RandomSource.h"

#include <QVariantMap>

#include <span>
#include <string_view>

namespace kelto {

// The names that tell one stored effect's editor from the other.
struct EffectDiyNames {
    QString previewKey;      // the preview gate's key, also the state's type name
    QString slotArgument;    // the route argument beside "model" and "isEdit"
    QString pageName;        // the page's object name, also in the log's complaints
    QString nameLabelKey;    // over the name input
    QString effectTitleKey;  // the second picker's title and button label
    std::span<const std::string_view> effectTemplateNames;
};

// The class that declares a pointer to member.
template <class>
struct MemberOwner;
template <class Owner, class Member>
struct MemberOwner<Member Owner::*> {
    using type = Owner;
};

// The rules of a stored effect's editor (music, scene): a new or a user
// effect edited (name, colours, colour and effect templates, speed) and shown
// on the lights as it changes, through the registry's controller of its kind
// (Preview's class) under the kind's preview gate; Save stores it in the
// user's file of its kind (Save's class) and pops the route with true, the
// back button pops with nothing and saves nothing. A new editor starts on
// NewModel's record.
template <class Model, Model (*NewModel)(RandomSource&, const IsIdUsed&), auto Preview, auto Save,
          EffectDiyNames (*Names)()>
class EffectDiyPageState : public EffectEditorBase {
public:
    using Controller = typename MemberOwner<decltype(Preview)>::type;
    using Store = typename MemberOwner<decltype(Save)>::type;

    // The route's arguments: {"model", "isEdit", and the kind's slot}.
    static QVariantMap routeArguments(const Model& model, bool isEdit, int slot) {
        return {{kModelArgument, QVariant::fromValue(model)},
                {kIsEditArgument, isEdit},
                {Names().slotArgument, slot}};
    }

    explicit EffectDiyPageState(QVariantMap arguments, ThreadContext& context)
        : EffectEditorBase(editorTraits(), context),
          m_arguments(std::move(arguments)),
          m_model(NewModel(context.service<RandomSource>(), {})),
          m_controller(registeredModeController<Controller>(context)) {}

    static EffectDiyNames names() { return Names(); }
    QString typeName() const override { return Names().previewKey; }

    void onPageStart() override {
        showBackButton(false);
        // The first frame shows the default effect, the next one the given one.
        after(0, [this] { applyRouteArguments(); });
        after(kStartPreviewDelayMs, [this] { preview(); });
    }

    const Model& model() const { return m_model; }
    bool isFirstBuild() const { return m_isFirstBuild; }
    bool isEdit() const { return m_isEdit; }

    // A refused request is dropped; without a controller a passing one still
    // counts for the gate.
    void preview() {
        if (passesPreviewGate() && m_controller) {
            (m_controller->*Preview)(m_model);
        }
    }

    // Pops the route with true once stored; a write that fails warns and
    // leaves the editor as it is.
    void saveAndClose() {
        Store& store = this->context().template service<Store>();
        popIfSaved((store.*Save)(m_model), store.path());
    }

protected:
    EditedEffect editedEffect() override {
        return {&m_model.name, &m_model.colors, &m_model.colorTransform, &m_model.effectTransform,
                &m_model.speed};
    }

    void onEditEnd(EditEnd) override { preview(); }

private:
    static EffectEditorTraits editorTraits() {
        const EffectDiyNames names = Names();
        EffectEditorTraits traits;
        traits.previewKey = names.previewKey;
        traits.minColours = 1;
        traits.effectTemplateNames = names.effectTemplateNames;
        traits.effectTitleKey = names.effectTitleKey;
        return traits;
    }

    // A missing or mistyped argument is logged and the default effect kept.
    void applyRouteArguments() {
        const EffectDiyNames names = Names();
        const QVariant model = m_arguments.value(kModelArgument);
        const QVariant isEdit = m_arguments.value(kIsEditArgument);
        const QVariant slot = m_arguments.value(names.slotArgument);
        const bool valid = model.canConvert<Model>() && isEdit.typeId() == QMetaType::Bool &&
                           slot.typeId() == QMetaType::Int;
        setState([&] {
            if (valid) {
                m_model = model.value<Model>();
                m_isEdit = isEdit.toBool();
            } else {
                reportError(QStringLiteral("%1: the route's arguments are not {model, isEdit, %2}")
                                .arg(names.pageName, names.slotArgument));
            }
            m_isFirstBuild = false;
        });
    }

    QVariantMap m_arguments;
    Model m_model;
    // The registry's own: an editor-made controller would stay behind in
    // the controller's listeners after the page goes.
    Controller* m_controller;
    bool m_isFirstBuild = true;
    bool m_isEdit = false;
};

// The music editor: colour and music templates, previewed under the gate
// "MusicDiyPageState", stored in the user's musicConfig.json; its slot
// argument is "index".
EffectDiyNames musicEditorNames();
using MusicDiyPageState =
    EffectDiyPageState<MusicModel, &newMusicModel, &MusicModeController::applyMusic,
                       &UserMusicConfigFileProxy::saveMusic, &musicEditorNames>;

// The scene editor: colour and scene templates (never its classify, so a
// scene keeps its tab), previewed under the gate "SceneDiyPageState" (the
// device pages' scene previews share it), stored in the user's
// sceneConfig.json; its slot argument is "id".
EffectDiyNames sceneEditorNames();
using SceneDiyPageState =
    EffectDiyPageState<SceneModel, &newSceneModel, &SceneModeController::applyScene,
                       &UserSceneConfigFileProxy::saveScene, &sceneEditorNames>;

}  // namespace kelto
