/*
 * Joins the shared effect editor page to the scene editor's state, which takes over the route
 * arguments.
 */
#include "pages/modes/SceneDiyPage.h"

namespace kelto {

SceneDiyPage::SceneDiyPage(QVariantMap arguments, QWidget* parent)
    : EffectEditorPage(std::make_unique<SceneDiyPageState>(std::move(arguments), ThreadContext::current()),
                       {QStringLiteral("sceneName"), QStringLiteral("sceneChange")}, parent) {
    setObjectName(QStringLiteral("SceneDiyPage"));
}

}  // namespace kelto
