#pragma once

#include "pages/modes/EffectDiyPageState.h"
#include "pages/modes/EffectEditorPage.h"

#include <QVariantMap>

namespace kelto {

// The page of a stored effect's editor over its EffectDiyPageState: Save
// stores the effect and closes the page.
template <class State>
class EffectDiyPage final : public EffectEditorPage {
public:
    explicit EffectDiyPage(QVariantMap arguments = {}, QWidget* parent = nullptr)
        : EffectEditorPage(std::make_unique<State>(std::move(arguments), ThreadContext::current()),
                           {State::names().nameLabelKey, State::names().effectTitleKey}, parent) {
        setObjectName(State::names().pageName);
    }

    State& state() const { return static_cast<State&>(pageState()); }

protected:
    void save() override { state().saveAndClose(); }
};

// The route "/musicDiyPage" of the music tab: the editor of a new or a user
// music effect.
using MusicDiyPage = EffectDiyPage<MusicDiyPageState>;
// The route "/sceneDiyPage" of the scene tab: the editor of a new or a user
// scene.
using SceneDiyPage = EffectDiyPage<SceneDiyPageState>;

}  // namespace kelto
