#pragma once

#include "pages/modes/EffectDiyPage.h"
#include "pages/modes/MusicPage.h"
#include "pages/modes/MusicPageState.h"
#include "pages/modes/SceneColorPage.h"
#include "ui/base/NestedNavigatorHost.h"

namespace kelto {

// The names of a mode tab with a list and an editor.
struct EffectTabNames {
    QString key;           // the tab's object name and its state's type name
    QString navigatorKey;  // the tab's navigator
    QString editorRoute;   // the route of the editor
};

template <EffectTabNames (*Names)()>
class EffectTabNavigationState final : public BasePageState {
public:
    using BasePageState::BasePageState;
    QString typeName() const override { return Names().key; }
};

// A mode tab of stored effects (music, scene): its own navigator, with the
// list page first and the editor pushed above it.
template <class ListPage, class EditorPage, EffectTabNames (*Names)()>
class EffectTabNavigation final : public NestedNavigatorHost {
public:
    explicit EffectTabNavigation(QWidget* parent = nullptr)
        : NestedNavigatorHost(
              std::make_unique<EffectTabNavigationState<Names>>(ThreadContext::current()),
              Names().navigatorKey, parent) {
        setObjectName(Names().key);
    }

protected:
    // The editor's route gives the editor, every other name the list page;
    // either is shown once more when made.
    QWidget* buildRoute(const QString& name, const QVariantMap& arguments) override {
        BasePage* page = nullptr;
        if (name == Names().editorRoute) {
            page = BasePage::create<EditorPage>(arguments);
        } else {
            page = BasePage::create<ListPage>();
        }
        page->onPageShow();
        return page;
    }
};

inline EffectTabNames musicTabNames() {
    return {QStringLiteral("MusicPageNavigation"), QStringLiteral("musicNavigator"),
            MusicPageState::kEditorRoute};
}
inline EffectTabNames sceneTabNames() {
    return {QStringLiteral("ScenePageNavigation"), QStringLiteral("sceneNavigator"),
            SceneColorPageState::kEditorRoute};
}

// The MUSIC tab: the music page first, the music editor pushed above it.
using MusicPageNavigation = EffectTabNavigation<MusicPage, MusicDiyPage, &musicTabNames>;
// The SCENE tab: the scene page first ("/scenePage" and every other name),
// the scene editor pushed above it.
using ScenePageNavigation = EffectTabNavigation<SceneColorPage, SceneDiyPage, &sceneTabNames>;

}  // namespace kelto
