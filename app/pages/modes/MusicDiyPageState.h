#pragma once

#include "model/MusicModel.h"
#include "pages/modes/EffectEditorBase.h"

#include <QVariantMap>

namespace kelto {

class MusicModeController;

// The music editor's rules: a new or a user music effect edited (name,
// colours, colour and music templates, speed) and shown on the lights as it
// changes, through the registry's music controller under the preview gate
// "MusicDiyPageState"; Save stores it in the user's musicConfig.json and
// pops the route with true, the back button pops with nothing and saves
// nothing.
class MusicDiyPageState : public EffectEditorBase {
public:
    static inline const QString kPreviewKey = QStringLiteral("MusicDiyPageState");
    static inline const QString kIndexArgument = QStringLiteral("index");

    // The route's arguments: {"model", "isEdit", "index"}.
    static QVariantMap routeArguments(const MusicModel& model, bool isEdit, int index);

    explicit MusicDiyPageState(QVariantMap arguments,
                               ThreadContext& context);

    QString typeName() const override { return kPreviewKey; }
    void onPageStart() override;

    const MusicModel& model() const { return m_model; }
    bool isFirstBuild() const { return m_isFirstBuild; }
    bool isEdit() const { return m_isEdit; }

    void previewMusic();
    // Pops the route with true once stored; a write that fails warns and
    // leaves the editor as it is.
    void saveAndClose();

protected:
    EditedEffect editedEffect() override;
    void onEditEnd(EditEnd end) override;

private:
    void applyRouteArguments();

    QVariantMap m_arguments;
    MusicModel m_model;
    MusicModeController* m_controller;
    bool m_isFirstBuild = true;
    bool m_isEdit = false;
};

}  // namespace kelto
