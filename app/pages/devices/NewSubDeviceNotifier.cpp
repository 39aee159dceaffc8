/*
 * Turns each product-list report into at most one dialog about a wireless scan, and carries out
 * the jump to the sub-device settings when the user asks for it. onProductList gathers the page
 * and mode, decideSubDeviceNotice picks the notice without touching any state, and a show method
 * builds the card and hands it to the dialog manager. The card's go button leads back to
 * goToSubDeviceSetting, which changes the current manager and the stored mode index. The page
 * functions come from the host and may be unset, so they are tested before use.
 */
#include "pages/devices/NewSubDeviceNotifier.h"

#include "core/RunTimeProductVariable.h"
#include "core/config/ConfigReadWrite.h"
#include "model/ProductWirelessManagerModel.h"
#include "model/WirelessColorLists.h"
#include "modes/ModeControllerRegistry.h"
#include "pages/devices/SubDeviceAreaPageState.h"
#include "ui/AppText.h"
#include "ui/ModeTabs.h"
#include "ui/Style.h"
#include "ui/base/BaseAlertDialog.h"
#include "ui/base/DialogManager.h"
#include "ui/widgets/DialogButton.h"

namespace kelto {

// One unplaced sub-device gives findSubDevices off the home page and none on it. With nothing
// unplaced, a flagged manager gives unFindSubDevices only on the home page with the special tab
// chosen; elsewhere the result is none. An empty list also gives none.
SubDeviceNotice decideSubDeviceNotice(const ProductModelList& list, bool isHomePageShowing,
                                      int modeIndex) {
    bool hasUnplaced = false;
    bool isNeedNotify = false;
    for (const auto& product : list) {
        const auto* manager = dynamic_cast<const ProductWirelessManagerModel*>(product.get());
        // The cast skips products that are not wireless managers, and the flag skips managers
        // without a scan to report, so sub-devices left unplaced from earlier cause no notice by
        // themselves.
        if (manager == nullptr || !manager->isNeedFindNotify) {
            continue;
        }
        for (const auto& found : manager->findWirelessDeviceList) {
            if (found->areaIndex == kUnplacedAreaIndex) {
                hasUnplaced = true;
                isNeedNotify = true;
            }
        }
        // Sits inside the loop, after the flag test, so being on the special tab is not enough:
        // some manager must also have a result to announce.
        if (isHomePageShowing && modeIndex == modetab::kSpecial) {
            isNeedNotify = true;
        }
    }
    if (!isNeedNotify) {
        return SubDeviceNotice::none;
    }
    if (hasUnplaced) {
        // On the home page the special tab's own page shows them.
        return isHomePageShowing ? SubDeviceNotice::none : SubDeviceNotice::findSubDevices;
    }
    return SubDeviceNotice::unFindSubDevices;
}

NewSubDeviceNotifier::NewSubDeviceNotifier(NewSubDeviceNotifierHost host, ThreadContext& context)
    : m_context(context), m_host(std::move(host)) {}

void NewSubDeviceNotifier::onProductList(const ProductModelList& list) {
    // m_buildContext is a QPointer and turns null when the widget is destroyed, so reports
    // arriving after that are dropped as well as those before the first build.
    if (m_buildContext == nullptr || list.empty()) {
        return;
    }
    // A host without this function counts as not being on the home page, which rules out
    // unFindSubDevices.
    const bool isHome = m_host.isHomePageShowing && m_host.isHomePageShowing();
    const int modeIndex = m_context.service<ConfigReadWrite>().getModelIndex();
    switch (decideSubDeviceNotice(list, isHome, modeIndex)) {
        case SubDeviceNotice::findSubDevices:
            showFindSubDevicesDialog(m_buildContext, [this] { goToSubDeviceSetting(); });
            break;
        case SubDeviceNotice::unFindSubDevices:
            showUnFindSubDevicesDialog(m_buildContext);
            break;
        case SubDeviceNotice::none:
            break;
    }
}

void NewSubDeviceNotifier::showFindSubDevicesDialog(QWidget* context,
                                                    std::function<void()> goToSetting) {
    isScanClicked(m_context) = false;
    // The callback from onProductList holds a plain this, and the dialog may still be open when
    // the notifier is gone. The watch is captured by value and tested before the call, so that
    // pointer is not used after destruction.
    const Lifetime::Watch alive = m_lifetime.watch();
    dialogManager(m_context).showAppDialog(
        context, createFindSubDevicesCard(UiContext(m_context),
                                          [alive, goToSetting = std::move(goToSetting)] {
                                              if (alive && goToSetting) {
                                                  goToSetting();
                                              }
                                          }));
}

void NewSubDeviceNotifier::showUnFindSubDevicesDialog(QWidget* context) {
    isScanClicked(m_context) = false;
    dialogManager(m_context).showAppDialog(context,
                                           createUnFindSubDevicesCard(UiContext(m_context)));
}

BaseAlertDialog* createFindSubDevicesCard(const UiContext& ui, std::function<void()> goToSetting) {
    // The callback copies ui because callers pass a temporary UiContext that is gone by the time
    // of the click. The dialogs are dismissed even when goToSetting is empty.
    auto* goButton = dialogButton(ui, appText(QStringLiteral("goToSetting")), style::kAccent,
                                  [ui, goToSetting = std::move(goToSetting)] {
                                      if (goToSetting) {
                                          goToSetting();
                                      }
                                      ui.dismissDialogs();
                                  });
    goButton->setObjectName(QStringLiteral("goToSetting"));
    auto* cancel = dialogButton(ui, appText(QStringLiteral("cancel")), style::kDismissButton,
                                [ui] { ui.dismissDialogs(); });
    cancel->setObjectName(QStringLiteral("findSubDevicesCancel"));
    BaseAlertDialog* card = createTextDialogCard(
        ui, appText(QStringLiteral("findSubDevicesNumber")), QString(), {cancel, goButton});
    card->setObjectName(QStringLiteral("findSubDevicesDialog"));
    return card;
}

BaseAlertDialog* createUnFindSubDevicesCard(const UiContext& ui) {
    auto* cancel = dialogButton(ui, appText(QStringLiteral("cancel")), style::kDismissButton,
                                [ui] { ui.dismissDialogs(); });
    cancel->setObjectName(QStringLiteral("unFindSubDevicesCancel"));
    BaseAlertDialog* card = createTextDialogCard(
        ui, appText(QStringLiteral("unFindSubDevicesNumber")), QString(), {cancel});
    card->setObjectName(QStringLiteral("unFindSubDevicesDialog"));
    return card;
}

void NewSubDeviceNotifier::goToSubDeviceSetting() {
    RunTimeProductVariable& registry = runTimeProductVariable(m_context);
    const bool isLinkage = runTimeSelectionState(m_context).isLinkage;
    // With no current product the cast yields null, so that case takes the linked route below, as
    // does a current product of another kind.
    const bool isManagerAlone =
        !isLinkage && dynamic_cast<const ProductWirelessManagerModel*>(
                          registry.getCurrentOneProductModel().get()) != nullptr;
    if (isManagerAlone) {
        if (m_host.openHomePage) {
            m_host.openHomePage();
        }
        modeControllerRegistry(m_context).onLinkageChanged();
    } else if (m_host.goToAutoPage) {
        // Not an automatic game switch, linked, and with no identity, since linking does not
        // single out one product.
        m_host.goToAutoPage(false, true, QString());
    }
    const auto managers = registry.getWirelessManagerList();
    // With several managers the front one becomes current; with none the earlier identity stays,
    // and the special tab is still stored below.
    if (!managers.empty()) {
        registry.currentWirelessManagerIdentityID = managers.front()->getIdentityID();
    }
    m_context.service<ConfigReadWrite>().setModelIndex(modetab::kSpecial);
}

}  // namespace kelto
