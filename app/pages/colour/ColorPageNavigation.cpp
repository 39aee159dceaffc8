/*
 * Turns a route name of the colour tab into a page. The name first becomes a ColorPageEnum, or
 * none for the card editor, and buildRoute creates the matching page with the route's arguments.
 */
#include "pages/colour/ColorPageNavigation.h"

#include "pages/colour/ColorPage.h"
#include "pages/colour/ColorPageRoutes.h"
#include "pages/modes/ColorCardDiyPage.h"

namespace kelto {

std::optional<ColorPageEnum> colorPageModeForRoute(const QString& name) {
    if (name == kChildrenKeltoColoPageRoute) {
        return ColorPageEnum::ChildrenKeltoColoPage;
    }
    if (name == kChildrenWirelessColoPageRoute) {
        return ColorPageEnum::ChildrenWirelessColoPage;
    }
    if (name == kColorCardDiyPageRoute) {
        return std::nullopt;
    }
    return ColorPageEnum::ParentColoPage;
}

ColorPageNavigation::ColorPageNavigation(QWidget* parent)
    : NestedNavigatorHost(std::make_unique<ColorPageNavigationState>(ThreadContext::current()),
                          QStringLiteral("colorNavigator"), parent) {
    setObjectName(kKey);
}

QWidget* ColorPageNavigation::buildRoute(const QString& name, const QVariantMap& arguments) {
    BasePage* page = nullptr;
    if (const std::optional<ColorPageEnum> mode = colorPageModeForRoute(name)) {
        page = BasePage::create<ColorPage>(*mode, arguments);
    } else {
        page = BasePage::create<ColorCardDiyPage>(arguments);
    }
    // The show call comes last, on the finished page of either kind. Creating a page does not
    // start its show steps here, so without this call they would not begin.
    page->onPageShow();
    return page;
}

}  // namespace kelto
