#pragma once

#include "model/SceneModel.h"
#include "pages/modes/EffectEditorBase.h"

#include <QVariantMap>

namespace kelto {

class SceneModeController;

// The scene editor's rules: a new or a user scene edited (name, colours,
// colour and scene templates, speed; never its classify) and shown on the
// lights as it changes, through the registry's scene controller under the
// preview gate "SceneDiyPageState"; Save stores it in the user's
// sceneConfig.json and pops the route with true, the back button pops with
// nothing and saves nothing.
class SceneDiyPageState : public EffectEditorBase {
public:
    // The gate key is shared with the device pages' scene previews: a name
    // of its own, not this class's.
    static inline const QString kPreviewKey = QStringLiteral("SceneDiyPageState");
    static inline const QString kIdArgument = QStringLiteral("id");

    // The route's arguments: {"model", "isEdit", "id"}.
    static QVariantMap routeArguments(const SceneModel& model, bool isEdit, int id);

    explicit SceneDiyPageState(QVariantMap arguments,
                               ThreadContext& context);

    QString typeName() const override { return QStringLiteral("SceneDiyPageState"); }
    void onPageStart() override;

    const SceneModel& model() const { return m_model; }
    bool isFirstBuild() const { return m_isFirstBuild; }
    bool isEdit() const { return m_isEdit; }

    void previewScene();
    // Pops the route with true once stored; a write that fails warns and
    // leaves the editor as it is.
    void saveAndClose();

protected:
    EditedEffect editedEffect() override;
    void onEditEnd(EditEnd end) override;

private:
    void applyRouteArguments();

    QVariantMap m_arguments;
    SceneModel m_model;
    SceneModeController* m_controller;
    bool m_isFirstBuild = true;
    bool m_isEdit = false;
};

}  // namespace kelto
