#include "pages/modes/GamePageNavigation.h"

#include "pages/modes/GameKeyDiyStandInPage.h"
#include "pages/modes/GamePage.h"

namespace kelto {

GamePageNavigation::GamePageNavigation(QWidget* parent)
    : NestedNavigatorHost(std::make_unique<GamePageNavigationState>(), kNavigatorKey, parent) {
    setObjectName(QStringLiteral("GamePageNavigation"));
}

QWidget* GamePageNavigation::buildRoute(const QString& name, const QVariantMap& arguments) {
    if (name == kGameKeyDiyRoute) {
        return BasePage::create<GameKeyDiyStandInPage>(gameKeyDiyArguments(arguments));
    }
    return BasePage::create<GamePage>();
}

}  // namespace kelto
