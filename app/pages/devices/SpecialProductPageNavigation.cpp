#include "pages/devices/SpecialProductPageNavigation.h"

#include "pages/devices/SubDeviceAreaPage.h"
#include "ui/base/EmptyPage.h"
#include "ui/base/RouteStack.h"

namespace kelto {

namespace {

PageElement* pageElementOf(QWidget* page) {
    return dynamic_cast<PageElement*>(page);
}

// The model pages of the bar lights and the lamp come with their own work;
// until then their types open the blank page.
BasePage* createSpecialPage(SpecialPageKind kind) {
    switch (kind) {
        case SpecialPageKind::subDeviceArea:
            return BasePage::create<SubDeviceAreaPage>();
        default:
            return BasePage::create<EmptyPage>();
    }
}

}  // namespace

SpecialProductPageNavigation::SpecialProductPageNavigation(QString navigatorKey, QWidget* parent)
    : NestedNavigatorHost(std::make_unique<SpecialProductPageNavigationState>(),
                          std::move(navigatorKey), parent) {
    setObjectName(kKey);
}

void SpecialProductPageNavigation::goToPage(const QString& name, const SpecialViewModel& model,
                                            bool force) {
    if (!force && m_currentPageName == name && m_currentIdentity == model.productIdentityID) {
        return;
    }
    navigator()->pushNamed(name, {{SpecialViewModel::kRouteArgument, QVariant::fromValue(model)}});
}

void SpecialProductPageNavigation::resetToEmptyPage() {
    NestedNavigatorHost::resetToEmptyPage();
    m_currentPageName = kEmptyPageName;
    m_currentIdentity.clear();
}

QWidget* SpecialProductPageNavigation::buildRoute(const QString& name,
                                                  const QVariantMap& arguments) {
    if (PageElement* previous = pageElementOf(m_currentPage)) {
        previous->onPageClose();
    }
    // The navigator's own first route carries no product: the blank page.
    const QVariant argument = arguments.value(SpecialViewModel::kRouteArgument);
    const SpecialViewModel model =
        argument.canConvert<SpecialViewModel>() ? argument.value<SpecialViewModel>()
                                                : SpecialViewModel{};
    BasePage* page = createSpecialPage(specialPageKindOf(model.productType));
    m_currentPageName = name;
    m_currentIdentity = model.productIdentityID;
    page->onPageShow();
    m_currentPage = page;
    return page;
}

}  // namespace kelto
