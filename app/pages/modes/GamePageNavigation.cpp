/*
 * Builds the pages of the GAME tab's navigator by route name: the editor route is given the pushed
 * arguments, while every other name, known or not, falls through to a new game page without them.
 */
#include "pages/modes/GamePageNavigation.h"

#include "pages/modes/GameKeyDiyPage.h"
#include "pages/modes/GameKeyDiyRoute.h"
#include "pages/modes/GamePage.h"

namespace kelto {

GamePageNavigation::GamePageNavigation(QWidget* parent)
    : NestedNavigatorHost(std::make_unique<GamePageNavigationState>(ThreadContext::current()),
                          kNavigatorKey, parent) {
    setObjectName(QStringLiteral("GamePageNavigation"));
}

QWidget* GamePageNavigation::buildRoute(const QString& name, const QVariantMap& arguments) {
    if (name == kGameKeyDiyRoute) {
        return BasePage::create<GameKeyDiyPage>(arguments);
    }
    return BasePage::create<GamePage>();
}

}  // namespace kelto
