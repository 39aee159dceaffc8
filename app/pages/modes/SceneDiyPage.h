#pragma once

#include "pages/modes/EffectEditorPage.h"
#include "pages/modes/SceneDiyPageState.h"

#include <QVariantMap>

namespace kelto {

// The route "/sceneDiyPage" of the scene tab: the editor of a new or a user
// scene.
class SceneDiyPage final : public EffectEditorPage {
    Q_OBJECT

public:
    explicit SceneDiyPage(QVariantMap arguments = {}, QWidget* parent = nullptr);

    SceneDiyPageState& state() const { return static_cast<SceneDiyPageState&>(pageState()); }

protected:
    void save() override { state().saveAndClose(); }
};

}  // namespace kelto
