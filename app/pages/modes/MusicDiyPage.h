#pragma once

#include "pages/modes/EffectEditorPage.h"
#include "pages/modes/MusicDiyPageState.h"

#include <QVariantMap>

namespace kelto {

// The route "/musicDiyPage" of the music tab: the editor of a new or a user
// music effect.
class MusicDiyPage final : public EffectEditorPage {
    Q_OBJECT

public:
    explicit MusicDiyPage(QVariantMap arguments = {}, QWidget* parent = nullptr);

    MusicDiyPageState& state() const { return static_cast<MusicDiyPageState&>(pageState()); }

protected:
    void save() override { state().saveAndClose(); }
};

}  // namespace kelto
