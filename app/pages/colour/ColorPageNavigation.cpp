#include "pages/colour/ColorPageNavigation.h"

#include "pages/colour/ColorPage.h"
#include "pages/colour/ColorPageRoutes.h"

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
    : NestedNavigatorHost(std::make_unique<ColorPageNavigationState>(),
                          QStringLiteral("colorNavigator"), parent) {
    setObjectName(kKey);
}

QWidget* ColorPageNavigation::buildRoute(const QString& name, const QVariantMap& arguments) {
    // The colour-card editor has its place here once it exists; until then
    // its route gives the parent page as every unknown name does.
    const ColorPageEnum mode = colorPageModeForRoute(name).value_or(ColorPageEnum::ParentColoPage);
    BasePage* page = BasePage::create<ColorPage>(mode, arguments);
    page->onPageShow();
    return page;
}

}  // namespace kelto
