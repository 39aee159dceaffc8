/*
 * Hosts the scene tab's nested navigator and builds its pages by route name: the scene editor
 * takes the route's arguments, while the fallback scene page is made without them; either gets
 * onPageShow before it is returned.
 */
#include "pages/modes/ScenePageNavigation.h"

#include "pages/modes/SceneColorPage.h"
#include "pages/modes/SceneDiyPage.h"

namespace kelto {

ScenePageNavigation::ScenePageNavigation(QWidget* parent)
    : NestedNavigatorHost(std::make_unique<ScenePageNavigationState>(ThreadContext::current()),
                          QStringLiteral("sceneNavigator"), parent) {
    setObjectName(kKey);
}

QWidget* ScenePageNavigation::buildRoute(const QString& name, const QVariantMap& arguments) {
    BasePage* page = nullptr;
    if (name == SceneColorPageState::kEditorRoute) {
        page = BasePage::create<SceneDiyPage>(arguments);
    } else {
        page = BasePage::create<SceneColorPage>();
    }
    page->onPageShow();
    return page;
}

}  // namespace kelto
