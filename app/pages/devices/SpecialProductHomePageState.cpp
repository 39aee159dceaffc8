/*
 * Decides which special products the tab offers and which one's page is open. A show rebuilds the
 * list, blanks the navigator and starts a delayed selection, which opens the remembered product's
 * page or else the first one's. A close cancels that selection and blanks the navigator again. The
 * remembered identity is kept in the runtime product variable rather than here, and each selection
 * overwrites it.
 */
#include "pages/devices/SpecialProductHomePageState.h"

#include "core/ProductCatalogue.h"
#include "core/RunTimeProductVariable.h"
#include "pages/devices/SpecialProductPageNavigation.h"
#include "ui/base/EmptyPage.h"
#include "ui/base/RouteStack.h"

namespace kelto {

void SpecialProductHomePageState::buildBarItemList() {
    setState([this] {
        m_models.clear();
        RunTimeProductVariable& registry = runTimeProductVariable(context());
        if (runTimeSelectionState(context()).isLinkage) {
            for (const auto& product : registry.allProductModelList()) {
                addSpecialViewModel(*product);
            }
        } else if (const auto current = registry.getCurrentOneProductModel()) {
            addSpecialViewModel(*current);
        }
    });
}

void SpecialProductHomePageState::addSpecialViewModel(const ProductModel& product) {
    // A product without a page of its own is left out: four linked products of which two have one
    // give two models.
    if (auto model = specialViewModelOf(product)) {
        m_models.push_back(std::move(*model));
    }
}

void SpecialProductHomePageState::selectSpecialViewModel(const SpecialViewModel& model,
                                                         bool force) {
    setState([&] {
        runTimeProductVariable(context()).currentWirelessManagerIdentityID =
            model.productIdentityID;
        m_selectedIdentityID = model.productIdentityID;
    });
    if (m_navigation) {
        m_navigation->goToPage(getProductName(model.productType), model, force);
    }
}

void SpecialProductHomePageState::setHoverIdentityID(const QString& identity) {
    setState([&] { m_hoverIdentityID = identity; });
}

void SpecialProductHomePageState::clearHoverIdentityID(const QString& identity) {
    // If the mouse has already entered item B when item A reports its leave, the hover holds B and
    // stays.
    if (m_hoverIdentityID == identity) {
        setState([&] { m_hoverIdentityID.clear(); });
    }
}

void SpecialProductHomePageState::onPageShow() {
    if (isMounted()) {
        buildBarItemList();
    }
    if (m_navigation) {
        m_navigation->onPageShow();  // its first show makes the navigator's first route
        m_navigation->showModelPage(BasePage::create<EmptyPage>());
    }
    // Only the key: no controller is told and no effect stops.
    if (ModeAttribute* attribute = runTimeProductVariable(context()).getCurrentModeAttribute()) {
        attribute->modeKey = ModeKey::specialDeviceScene;
    }
    // Two shows within the delay leave one timer running, so the page is opened once.
    cancel(m_pendingSelection);
    m_pendingSelection = after(kSelectDelayMs, [this] {
        // The timer has fired, so its id is dropped before the selection runs and no later cancel
        // uses it.
        m_pendingSelection = kNoTimer;
        selectRemembered();
    });
}

void SpecialProductHomePageState::onPageClose() {
    cancel(m_pendingSelection);
    m_pendingSelection = kNoTimer;
    if (m_navigation) {
        m_navigation->resetToEmptyPage();
    }
}

// The last view model of the remembered product, else the first one.
void SpecialProductHomePageState::selectRemembered() {
    const QString& remembered = runTimeProductVariable(context()).currentWirelessManagerIdentityID;
    const SpecialViewModel* target = nullptr;
    if (remembered != kNoProductIdentityId) {
        for (const SpecialViewModel& model : m_models) {
            if (model.productIdentityID == remembered) {
                target = &model;
            }
        }
    }
    if (target == nullptr && !m_models.empty()) {
        target = &m_models.front();
    }
    if (target != nullptr) {
        // The target points into m_models, which a rebuild clears. The copy stays valid for the
        // whole selection, whatever happens to the list meanwhile.
        const SpecialViewModel chosen = *target;
        // Forced, because the navigator may still record this product as current although a blank
        // page covers it.
        selectSpecialViewModel(chosen, true);
    }
}

}  // namespace kelto
