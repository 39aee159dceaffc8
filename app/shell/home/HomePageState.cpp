/*
 * Keeps the home page's rules and joins the product list, the mode tabs' model and the widget.
 * Starting the page makes the model and the list; port events refresh both list and page, a click
 * on a product is handed on through onTabRequest, and externalRefresh has the model choose a tab.
 * Each build works out anew whether there is a product to show and keeps the answer in
 * m_hasDevice, which externalRefresh and noDeviceNote then read.
 */
#include "shell/home/HomePageState.h"

#include "core/RunTimeProductVariable.h"
#include "device/SerialPortListController.h"
#include "shell/home/ModeTabPages.h"
#include "ui/base/BasePage.h"

namespace kelto {

HomePageState::HomePageState(TabPageFactory makePage, ThreadContext& context)
    : BasePageState(context), m_makePage(std::move(makePage)) {
    // An empty std::function throws when it is called, so the default goes in before the model
    // gets a copy. The lambda leaves createModeTabPage's parent at its default, null.
    if (!m_makePage) {
        m_makePage = [](int tabIndex) { return createModeTabPage(tabIndex); };
    }
}

HomePageState::~HomePageState() {
    if (m_productList) {
        m_productList->dispose();
    }
}

void HomePageState::onPageStart() {
    // The model comes first, as the list's callbacks registered below work on it.
    m_model = std::make_unique<HomePageModel>(*this, m_makePage);
    m_productList =
        std::make_unique<SelectProductHelper>(runTimeSelectionState(context()), context());
    m_productList->init([this](const QString& identity) { onClickProduct(identity); });
    m_productList->registerHomePage(*this, [this](const QString& source, AreaChangeResult value) {
        onSerialPortListEvent(source, value);
    });
}

void HomePageState::onPageShow() {
    if (m_model) {
        // isPowerOn is the model's own copy of the light state, so it is read again at each show.
        m_model->isPowerOn = runTimeProductVariable(context()).isCurrentLightOpen();
    }
    if (m_productList) {
        m_productList->startListAnimation();
    }
}

void HomePageState::onPageClose() {
    if (m_model) {
        m_model->closeAllModePages();
        // Every tab page is closed now: the next choice shows its tab anew,
        // even a product that comes back under the identity it left with.
        m_model->lastSelectedId = QString(kNoProductIdentityId);
    }
}

void HomePageState::externalRefresh(bool isAutoGame) {
    if (!m_model) {
        return;
    }
    if (isAutoGame) {
        m_model->initCurrentIndex();
        // Set by hand so that the check below passes at once; the next build works it out again
        // from the selection.
        m_hasDevice = true;
        m_model->isShowContent = true;
    }
    if (!m_hasDevice) {
        return;
    }
    // Opened before any product was chosen here (the new-sub-device
    // notice): the tabs are filled first, or the page would stay blank.
    if (m_model->currentIndex < 0) {
        m_model->initCurrentIndex();
    }
    m_model->chooseModeTab(isAutoGame);
}

void HomePageState::onClickProduct(const QString& identity) {
    setState([&] {
        if (m_model && m_model->currentIndex < 0) {
            m_model->initCurrentIndex();
        }
        m_isProductShowNav = false;
    });
    // Asked for after the state change, so the mode bar has already replaced the product list when
    // the other page opens.
    if (onTabRequest) {
        onTabRequest(QStringLiteral("HomePage"), identity);
    }
}

void HomePageState::onSerialPortListEvent(const QString&, AreaChangeResult) {
    if (m_productList) {
        m_productList->refreshProductShowList(*this);
    }
    refreshPage();
}

void HomePageState::switchLeftColumn(bool showProductList) {
    setState([&] {
        if (m_productList) {
            m_productList->startListAnimation();
        }
        m_isProductShowNav = showProductList;
    });
}

void HomePageState::onBuild() {
    m_hasDevice = hasDeviceNow();
    if (m_model) {
        m_model->isShowContent = m_hasDevice;
    }
}

HomePageState::NoDeviceNote HomePageState::noDeviceNote() const {
    if (m_hasDevice) {
        return {};
    }
    if (runTimeProductVariable(context()).allProductModelList().empty()) {
        const auto* ports = context().findService<SerialPortListController>();
        // The denial's path and group fill %1 and %2 of the tip. With the status text alone and no
        // denial recorded, the general "noDeviceTip" is given instead.
        if (ports != nullptr && ports->statusText() == FindStatusMessage::kUsbNoPermission &&
            ports->accessDenial()) {
            return {QStringLiteral("noPermissionTitle"),
                    FindStatusMessage::kUsbNoPermission,
                    {ports->accessDenial()->devicePath, ports->accessDenial()->group}};
        }
        if (ports != nullptr && ports->statusText() == FindStatusMessage::kUsbOccupy) {
            return {QStringLiteral("noDeviceTitle"), FindStatusMessage::kUsbOccupy, {}};
        }
        return {QStringLiteral("noDeviceTitle"), QStringLiteral("noDeviceTip"), {}};
    }
    return {{}, QStringLiteral("chooseDeviceTip"), {}};
}

bool HomePageState::hasDeviceNow() const {
    RunTimeProductVariable& registry = runTimeProductVariable(context());
    // With linkage on only the group counts: an empty one means no device, even if a single
    // product is still current.
    if (runTimeSelectionState(context()).isLinkage) {
        const LinkageProductModel* group = registry.linkageProductModel();
        return group != nullptr && !group->productModelList->empty();
    }
    return registry.getCurrentOneProductModel() != nullptr;
}

}  // namespace kelto
