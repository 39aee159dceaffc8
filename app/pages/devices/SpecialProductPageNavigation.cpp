/*
 * Turns a chosen product into a page of the nested navigator. goToPage pushes a route that carries
 * the view model, and buildRoute unpacks it, closes the page built before, makes the new one by
 * type id and records its name and identity. goToPage compares against that record to skip a
 * repeated request.
 */
#include "pages/devices/SpecialProductPageNavigation.h"

#include "pages/devices/BarFamilyPage.h"
#include "pages/devices/NolvaVantuPage.h"
#include "pages/devices/Plim310Page.h"
#include "pages/devices/SubDeviceAreaPage.h"
#include "ui/base/EmptyPage.h"
#include "ui/base/RouteStack.h"

namespace kelto {

namespace {

PageElement* asPageElement(QWidget* page) {
    // Gives null both for a null page and for a widget that is no PageElement; buildRoute then has
    // nothing to close.
    return dynamic_cast<PageElement*>(page);
}

// A new page with a new state for every route.
BasePage* createSpecialPage(SpecialPageKind kind, const QVariantMap& arguments) {
    switch (kind) {
        case SpecialPageKind::subDeviceArea:
            return BasePage::create<SubDeviceAreaPage>();
        case SpecialPageKind::nolvaVantu:
            return BasePage::create<NolvaVantuPage>(arguments);
        case SpecialPageKind::nolvaVantu2:
            return BasePage::create<NolvaVantu2Page>(arguments);
        case SpecialPageKind::nolvaVantu3:
            return BasePage::create<NolvaVantu3_27_Page>(arguments);
        case SpecialPageKind::nolvaVantu4:
            return BasePage::create<NolvaVantu4_24_Page>(arguments);
        case SpecialPageKind::nolvaVantu5:
            return BasePage::create<NolvaVantu5Page>(arguments);
        case SpecialPageKind::nolvaTesk2Usb:
            return BasePage::create<NolvaTesk2UsbPage>(arguments);
        case SpecialPageKind::plim310:
            return BasePage::create<Plim310Page>(arguments);
        case SpecialPageKind::empty:
            break;
    }
    // Reached by the empty kind and by a value that matches no case, so the caller gets a page
    // either way.
    return BasePage::create<EmptyPage>();
}

}  // namespace

SpecialProductPageNavigation::SpecialProductPageNavigation(QString navigatorKey, QWidget* parent)
    : NestedNavigatorHost(
          std::make_unique<SpecialProductPageNavigationState>(ThreadContext::current()),
          std::move(navigatorKey), parent) {
    setObjectName(kKey);
}

void SpecialProductPageNavigation::goToPage(const QString& name, const SpecialViewModel& model,
                                            bool force) {
    // Both parts must match: two products of one type share the name, and the identity alone tells
    // their pages apart.
    if (!force && m_currentPageName == name && m_currentIdentity == model.productIdentityID) {
        return;
    }
    navigator()->pushNamed(name, {{SpecialViewModel::kRouteArgument, QVariant::fromValue(model)}});
}

void SpecialProductPageNavigation::resetToEmptyPage() {
    NestedNavigatorHost::resetToEmptyPage();
    // Clearing the record lets a later unforced request for the same product push its page again
    // instead of being taken for a repeat.
    m_currentPageName = kEmptyPageName;
    m_currentIdentity.clear();
}

QWidget* SpecialProductPageNavigation::buildRoute(const QString& name,
                                                  const QVariantMap& arguments) {
    // m_currentPage turns null by itself when its widget is deleted, so a page that is already
    // gone is not closed here.
    if (PageElement* previous = asPageElement(m_currentPage)) {
        previous->onPageClose();
    }
    // The navigator's own first route carries no product: the blank page.
    const QVariant argument = arguments.value(SpecialViewModel::kRouteArgument);
    // The default model has type 0, which specialPageKindOf maps to the empty kind.
    const SpecialViewModel model = argument.canConvert<SpecialViewModel>()
                                       ? argument.value<SpecialViewModel>()
                                       : SpecialViewModel{};
    BasePage* page = createSpecialPage(specialPageKindOf(model.productType), arguments);
    m_currentPageName = name;
    m_currentIdentity = model.productIdentityID;
    // The page is told of its show here, before the navigator receives it, so its onPageShow
    // cannot count on being in the navigator yet.
    page->onPageShow();
    m_currentPage = page;
    return page;
}

}  // namespace kelto
