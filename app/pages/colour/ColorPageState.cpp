/*
 * Runs one colour page from its first show to the result it pops with. Showing it starts delayed
 * steps that replay saved colours, refill the product lists and start a repeating lamp refresh,
 * and these steps end in refreshPage. buildPage then turns the helper's lists and flags into one
 * view and the product whose card or single-colour choice counts. The query methods answer from
 * that view, so their answers hold for the last build only. Taps change the helper's components,
 * which the next build reads again.
 */
#include "pages/colour/ColorPageState.h"

#include "core/ProductCatalogue.h"
#include "core/ProductColorAreas.h"
#include "core/RunTimeProductVariable.h"
#include "modes/EffectModeControllers.h"
#include "modes/ModeControllerRegistry.h"
#include "pages/colour/ColorProductViews.h"

#include <QLoggingCategory>

#include <algorithm>
#include <utility>

namespace kelto {

namespace {
// Off by default; the end-to-end tests switch it on to wait for a show's
// delayed steps instead of for a fixed time.
Q_LOGGING_CATEGORY(lcColourPageShow, "kelto.pages.colour", QtInfoMsg)
}  // namespace

ColorPageState::ColorPageState(ColorPageEnum pageMode, QVariantMap arguments,
                               ThreadContext& context)
    : LightPageState(context),
      m_pageMode(pageMode),
      m_arguments(std::move(arguments)),
      m_helper(context, registeredModeController<ColorModeController>(context)) {
    // The callback can hold a plain this because m_helper is a member and goes when the page state
    // goes.
    m_helper.setRebuildRequest([this] { refreshPage(); });
}

// A page destroyed while still shown has had no onPageClose, so the repeating refresh is cancelled
// here as well.
ColorPageState::~ColorPageState() {
    if (m_refreshTimer) {
        context().scheduler().cancel(*m_refreshTimer);
    }
}

void ColorPageState::onPageStart() {
    // The first list animation waits for this delay. Clearing isFirstShow only afterwards keeps
    // onPageShow from starting it early on the first show, while later shows start it at once.
    after(kListAnimationDelayMs, [this] {
        ColorConfigComponent& configs = m_helper.colorConfigComponent;
        configs.startListAnimation();
        configs.isFirstShow = false;
    });
    if (isParent()) {
        return;
    }
    showBackButton(true);
    // Until the take-over the child works on the object it was given, so
    // going back at once hands that object back.
    if (auto kelto = colorModelOf<KeltoColorModel>(m_arguments.value(kModelArgument))) {
        setPageResult(QVariant::fromValue(kelto));
    } else if (auto wireless =
                   colorModelOf<WirelessColorModel>(m_arguments.value(kModelArgument))) {
        setPageResult(QVariant::fromValue(wireless));
    }
}

void ColorPageState::onPageShow() {
    m_isShown = true;
    // Showing the page is enough to enter colour mode and stop the linked and bound effects, on
    // child pages too. Without a controller this is skipped and the remaining steps still run.
    if (ColorModeController* controller = m_helper.colorModeController()) {
        controller->setProductModeKey(ModeKey::color);
        controller->stopLinkedAndBoundEffects();
    }
    if (!m_helper.colorConfigComponent.isFirstShow) {
        m_helper.colorConfigComponent.startListAnimation();
    }
    // The delayed steps test the page's state again when they run, because it may have been closed
    // in the meantime. Only the parent replays saved colours; a child returning them to the lamps
    // would undo the edits it was opened for.
    after(kReplayDelayMs, [this] {
        if (isMounted() && m_isShown && isParent()) {
            replayAutoSave();
            refreshPage();
            qCDebug(lcColourPageShow) << "colour page: the saved colours are replayed";
        }
    });
    after(kAdjustDelayMs, [this] {
        if (!isMounted() || !m_isShown) {
            return;
        }
        m_helper.adjustShowAllLight(m_pageMode);
        // The wired list is rebuilt from the AutoSave record, and wirelessRefresh then fills the
        // sub-device list. The controller is asked for the sub-device colours only after that,
        // since it works on the models in the list.
        m_helper.refreshKeltoList(m_helper.keltoColorComponent, m_helper.getAutoSaveColorModel());
        wirelessRefresh();
        if (ColorModeController* controller = m_helper.colorModeController()) {
            controller->getAutoSubdeviceColor(
                m_helper.wirelessColorComponent.wirelessColorModelList);
        }
        // A second pass picks up lamps that were not yet listed in the first one. It tests only
        // m_isShown because wirelessRefresh itself returns when the page is not mounted.
        after(kSecondRefreshDelayMs, [this] {
            if (!m_isShown) {
                return;
            }
            wirelessRefresh();
            qCDebug(lcColourPageShow) << "colour page: the show's delayed steps are done";
        });
        // One timer per shown period: a second show without a close between finds the timer set
        // and adds no other. onPageClose resets it, so the next show makes a new one.
        if (!m_refreshTimer) {
            m_refreshTimer =
                context().scheduler().every(WirelessColorComponent::kRefreshPeriodMs,
                                            m_lifetime.context(), [this] { wirelessRefresh(); });
        }
        refreshPage();
    });
}

// Clearing m_isShown also holds back the steps still waiting from onPageShow, which return without
// doing anything when the flag is off. The timer must be reset as well as cancelled, or the next
// show would take it for a running one.
void ColorPageState::onPageClose() {
    m_isShown = false;
    if (m_refreshTimer) {
        context().scheduler().cancel(*m_refreshTimer);
        m_refreshTimer.reset();
    }
}

// Runs from the show steps and from the repeating timer. The list is refreshed before the shown
// kinds are worked out again, and the rebuild comes last so that it sees both results.
void ColorPageState::wirelessRefresh() {
    if (!isMounted()) {
        return;
    }
    const bool arrived = m_helper.refreshWirelessList(m_helper.wirelessColorComponent);
    m_helper.adjustShowAllLight(m_pageMode);
    // Lamps that reported after the page was shown (a manager chosen, found
    // or plugged in again) get their saved colours now, not at the next show.
    if (arrived && isParent()) {
        m_helper.sendWirelessReplay();
    }
    refreshPage();
}

// The AutoSave colours sent again to what the page shows, without saving.
void ColorPageState::replayAutoSave() {
    ColorModeController* controller = m_helper.colorModeController();
    if (controller == nullptr) {
        return;
    }
    // One copy of the AutoSave record serves the whole replay, so the wired list and the strip
    // below come from the same saved state.
    const ColorModeModel saved = m_helper.getAutoSaveColorModel();
    KeltoColorComponent& kelto = m_helper.keltoColorComponent;
    // The lamps of the product shown now, which may have just been chosen.
    m_helper.refreshWirelessList(m_helper.wirelessColorComponent);
    controller->getAutoSubdeviceColor(m_helper.wirelessColorComponent.wirelessColorModelList);
    m_helper.refreshKeltoList(kelto, saved);
    const RunTimeProductVariable& registry = runTimeProductVariable(context());
    const QString bind = registry.getBindProductId();
    // The shared strip is set after the list refresh. The linkage identity gets a strip fitted
    // from the saved record, while a single product's lookup is also handed the strip held now.
    kelto.keltoColorModel.colorRgbList =
        bind == QString(kLinkageIdentityId)
            ? KeltoColorComponent::fittedSavedStrip(registry, bind, saved)
            : KeltoColorComponent::findSavedProductColorList(
                  registry, bind, kelto.keltoColorModel.colorRgbList, saved);
    // Products in colour-card mode are left out of this send. Their card is applied by the next
    // buildPage, which is told so through m_cardReplayPending.
    m_helper.sendEachProductColor(true);
    m_cardReplayPending = true;
}

// Works in a fixed order: clear the results of the last build, choose the view, find the product
// that view stands for, then load that product's card choice. The card choice decides whether the
// card view or the single-lamp colours are set up, so it cannot be read earlier.
void ColorPageState::buildPage() {
    KeltoColorComponent& kelto = m_helper.keltoColorComponent;
    WirelessColorComponent& wireless = m_helper.wirelessColorComponent;
    kelto.reSetColorAreaNum();
    kelto.adjustSideFlags();
    m_helper.colorConfigComponent.buildConfigItems();
    // These are filled again below only where the chosen view needs them. A value left from the
    // last build would make queries such as isTwoLampProduct answer for a product no longer shown.
    m_keltoModel.reset();
    m_wirelessModel.reset();
    m_switchProduct = nullptr;

    if (isParent()) {
        m_view = chooseParentView();
    } else {
        // The page may be built several times before the delay ends, and m_argumentsPending lets
        // only the first of these builds schedule the take-over. Until it has run, the operated
        // model is whatever the component holds, possibly null, and the code below allows for
        // that.
        if (m_helper.isFirstArgs && !m_argumentsPending) {
            m_argumentsPending = true;
            after(kArgumentsDelayMs, [this] {
                takeOverArguments();
                refreshPage();
            });
        }
        if (m_pageMode == ColorPageEnum::ChildrenKeltoColoPage) {
            wireless.isOperateOneProduct = false;
            kelto.isOperateOneProduct = true;
            m_keltoModel = kelto.operateKeltoSelectColorModel;
            m_view = View::oneKelto;
        } else {
            wireless.isOperateOneProduct = true;
            kelto.isOperateOneProduct = false;
            m_wirelessModel = wireless.operateWirelessColorModel;
            m_view = View::oneWireless;
        }
        updatePopResult();
    }

    switch (m_view) {
        case View::oneKelto:
            if (m_keltoModel) {
                kelto.operateKeltoSelectColorModel = m_keltoModel;
                // m_switchProduct is a plain pointer that owns nothing. In this view m_keltoModel
                // keeps the product alive, and the pointer is found anew in each build.
                m_switchProduct = m_keltoModel->productModel.get();
            }
            break;
        case View::oneWireless:
            if (m_wirelessModel) {
                wireless.operateWirelessColorModel = m_wirelessModel;
                m_wirelessModel->isSelect = true;
                m_switchProduct = m_wirelessModel->subDeviceModel.get();
            }
            break;
        case View::keltoProducts:
        case View::allProducts:
            m_switchProduct = runTimeProductVariable(context()).linkageProductModel();
            break;
        case View::wirelessProducts: {
            const RunTimeProductVariable& registry = runTimeProductVariable(context());
            // Several sub-devices can belong to a linked group or to one product, so the selection
            // state decides which of the two holds the card choice.
            m_switchProduct = runTimeSelectionState(context()).isLinkage
                                  ? static_cast<BaseProductModel*>(registry.linkageProductModel())
                                  : registry.getCurrentOneProductModel().get();
            break;
        }
        case View::background:
            break;
    }
    // The request is taken and cleared even when this build has no card to show. Otherwise a
    // later, unrelated build would send the card again.
    const bool replayCard = std::exchange(m_cardReplayPending, false);
    if (m_switchProduct != nullptr) {
        // Read before the calls below, because both flags stand for something done once and may be
        // used up by them. Read afterwards, a first build could look like a later one and the card
        // would be applied twice.
        const bool firstCard = m_helper.isFirstShow || m_helper.isFirstCard;
        loadColorCardChoice(m_helper, m_switchProduct);
        if (isColorCardMode()) {
            m_helper.useColorCardComponent().buildSelectView(*m_switchProduct);
            // The first card view applies the card itself.
            if (replayCard && !firstCard) {
                handleColorCard(m_helper, *m_switchProduct);
            }
        }
    }
    // The single lamp's own colours are shown only when no card is in use, which is known only
    // after loadColorCardChoice.
    if (m_view == View::oneWireless && m_wirelessModel && !isColorCardMode()) {
        wireless.showOperatedDevice(m_wirelessModel);
    }
}

// The tests run from the widest view to the narrowest. Both kinds shown give the combined list
// whatever the counts are; wired only gives a list from 2 products and the product itself at 1;
// wireless only does the same with its list entries. For example, wired only with 3 products gives
// keltoProducts, and wireless only with 1 entry gives oneWireless. What is left, such as a kind
// shown with no products, gives the background.
ColorPageState::View ColorPageState::chooseParentView() {
    KeltoColorComponent& kelto = m_helper.keltoColorComponent;
    WirelessColorComponent& wireless = m_helper.wirelessColorComponent;
    const bool showKelto = m_helper.isShowKelto;
    const bool showWireless = m_helper.isShowWireless;
    const int wired = kelto.getKeltoProductCount();
    const std::size_t entries = wireless.wirelessColorModelList.size();
    const auto operateNone = [&] {
        wireless.isOperateOneProduct = false;
        kelto.isOperateOneProduct = false;
    };
    if (showKelto && showWireless) {
        operateNone();
        return View::allProducts;
    }
    if (showKelto && wired > 1) {
        operateNone();
        return View::keltoProducts;
    }
    if (showWireless && !showKelto && entries >= 2) {
        operateNone();
        return View::wirelessProducts;
    }
    if (showKelto && wired == 1) {
        wireless.isOperateOneProduct = false;
        kelto.isOperateOneProduct = true;
        // The count and the list have different sources: a product may be counted before
        // refreshKeltoList has made its model. The empty list must be caught here because front()
        // needs an entry.
        if (kelto.keltoSelectColorModelList.empty()) {
            return View::background;
        }
        kelto.operateKeltoSelectColorModel = kelto.keltoSelectColorModelList.front();
        m_keltoModel = kelto.operateKeltoSelectColorModel;
        return View::oneKelto;
    }
    if (showWireless && !showKelto && entries == 1) {
        wireless.isAllSelect = false;
        wireless.isOperateOneProduct = true;
        kelto.isAllSelect = false;
        kelto.isOperateOneProduct = true;
        m_wirelessModel = wireless.wirelessColorModelList.front();
        return View::oneWireless;
    }
    return View::background;
}

// Runs once, after kArgumentsDelayMs, and puts the parent's model object into the child's own
// list. From then on both pages hold the same object, so the child's edits need no copying back.
// An argument of neither model type changes no list.
void ColorPageState::takeOverArguments() {
    if (!isMounted()) {
        return;
    }
    const QVariant value = m_arguments.value(kModelArgument);
    KeltoColorComponent& kelto = m_helper.keltoColorComponent;
    WirelessColorComponent& wireless = m_helper.wirelessColorComponent;
    if (auto given = colorModelOf<WirelessColorModel>(value)) {
        const QString identity = given->identityIDMac();
        // A tile made before the manager reported the lamp's address hands
        // over a lamp without it: found then by type and index, it takes the
        // listed lamp's record, so its colours reach that lamp.
        const SubDeviceModel* lamp = given->subDeviceModel.get();
        // The fallback match is used only for a lamp without an address. A lamp with a known
        // address must match by identityIDMac, so that another lamp of the same type and index is
        // not taken for it.
        const bool noAddress = lamp != nullptr && !lamp->hasKnownMac();
        const QString lampId = lamp != nullptr ? lamp->getIdentityID() : QString();
        for (auto& entry : wireless.wirelessColorModelList) {
            if (!entry) {
                continue;
            }
            const bool sameLamp = entry->identityIDMac() == identity ||
                                  (noAddress && entry->subDeviceModel &&
                                   entry->subDeviceModel->getIdentityID() == lampId);
            if (sameLamp) {
                if (noAddress) {
                    // The listed lamp's record has to be taken before the entry is replaced, since
                    // the assignment after it drops the entry's own model from the list.
                    given->subDeviceModel = entry->subDeviceModel;
                }
                entry = given;
                wireless.operateWirelessColorModel = given;
                given->isSelect = true;
                break;
            }
        }
    } else if (auto model = colorModelOf<KeltoColorModel>(value)) {
        // The given object in the place of the child's own one of that
        // product: a save then reads the colours the child changes.
        const QString identity = model->identity();
        for (auto& entry : kelto.keltoSelectColorModelList) {
            if (entry && entry->identity() == identity) {
                entry = model;
            }
        }
        // Unlike a sub-device, a wired model becomes the operated one even when the list has no
        // product of its identity. init comes after the flag and the operated model are set, so it
        // starts from the state of a single operated product.
        kelto.operateKeltoSelectColorModel = model;
        model->isSelect = true;
        kelto.isOperateOneProduct = true;
        kelto.init(m_helper.getAutoSaveColorModel());
    }
    // The flag is cleared first because updatePopResult returns at once while it is set. It is
    // cleared even when no entry matched, so the take-over is not tried again.
    m_helper.isFirstArgs = false;
    updatePopResult();
}

// What the back button hands to the parent: read at the press, so every
// edit made until then goes back with it.
void ColorPageState::updatePopResult() {
    if (m_helper.isFirstArgs) {
        return;  // still the given object (onPageStart)
    }
    const KeltoColorComponent& kelto = m_helper.keltoColorComponent;
    const WirelessColorComponent& wireless = m_helper.wirelessColorComponent;
    // A model is handed back only when exactly one kind is shown and has an operated model. In
    // other cases the result is an empty QVariant, for which colorModelOf gives null.
    if (m_helper.isShowKelto && !m_helper.isShowWireless && kelto.operateKeltoSelectColorModel) {
        setPageResult(QVariant::fromValue(kelto.operateKeltoSelectColorModel));
    } else if (!m_helper.isShowKelto && m_helper.isShowWireless &&
               wireless.operateWirelessColorModel) {
        setPageResult(QVariant::fromValue(wireless.operateWirelessColorModel));
    } else {
        setPageResult(QVariant());
    }
}

// No product counts as not being in card mode, so callers that got true may use m_switchProduct
// without a null test of their own.
bool ColorPageState::isColorCardMode() const {
    return m_switchProduct != nullptr && !m_switchProduct->isSingleColorNoColorCard;
}

// Card mode hides the picker in every view. Otherwise a list view shows it only while everything
// listed is selected, and the combined view needs both kinds selected. The single wired view also
// needs its model, which can be missing before the take-over.
bool ColorPageState::showsHsvPanel() const {
    if (isColorCardMode()) {
        return false;
    }
    const KeltoColorComponent& kelto = m_helper.keltoColorComponent;
    const WirelessColorComponent& wireless = m_helper.wirelessColorComponent;
    switch (m_view) {
        case View::oneKelto:
            return m_keltoModel != nullptr;
        case View::oneWireless:
            return true;
        case View::keltoProducts:
            return kelto.isAllSelect;
        case View::wirelessProducts:
            return wireless.isAllSelect;
        case View::allProducts:
            return kelto.isAllSelect && wireless.isAllSelect;
        case View::background:
            return false;
    }
    return false;
}

bool ColorPageState::showsSavedColors() const {
    return isParent() && m_view != View::background;
}

bool ColorPageState::isTwoLampProduct() const {
    return m_keltoModel && m_keltoModel->productModel &&
           m_keltoModel->productModel->pid == kTwoLampType;
}

// A two-lamp product has the button whatever its area counts say. Other products need at least one
// area: counts adding up to 0 leave no cells to select.
bool ColorPageState::showsCellSelectAll() const {
    if (m_view != View::oneKelto || !m_keltoModel) {
        return false;
    }
    return isTwoLampProduct() || productAreaCounts(runTimeProductVariable(context()),
                                                   m_helper.keltoColorComponent.getBindIdentity())
                                         .sum() > 0;
}

bool ColorPageState::isCellSelectAllOn() const {
    return m_helper.keltoColorComponent.isAllSegmentSelected();
}

void ColorPageState::tapCellSelectAll() {
    setState([&] {
        KeltoColorComponent& kelto = m_helper.keltoColorComponent;
        // The new value is the opposite of the present one, so a partly selected strip, which does
        // not count as all selected, becomes fully selected.
        kelto.onKeltoAllSelectHandle(!kelto.isAllSegmentSelected());
    });
}

void ColorPageState::tapCell(int globalIndex) {
    m_helper.keltoColorComponent.onSelectChange(globalIndex);
}

bool ColorPageState::isHalfSelected(int tile) const {
    const std::vector<bool>& flags = m_helper.keltoColorComponent.keltoColorModel.selectColorList;
    if (flags.empty()) {
        return false;
    }
    // One end cell answers for its half: the last for tile 1, the first for any other tile. With
    // flags {true, true, false, false}, tile 0 is selected and tile 1 is not. The empty test above
    // is needed because front() and back() require an element.
    return tile == 1 ? flags.back() : flags.front();
}

void ColorPageState::tapHalf(int tile) {
    if (!isLightOnForTaps()) {
        showPowerOffTip();
        return;
    }
    setState([&] { m_helper.keltoColorComponent.selectHalf(tile); });
}

bool ColorPageState::isListSelectAllOn() const {
    const bool wired = m_helper.keltoColorComponent.isAllSelect;
    const bool wireless = m_helper.wirelessColorComponent.isAllSelect;
    switch (m_view) {
        case View::keltoProducts:
            return wired;
        case View::wirelessProducts:
            return wireless;
        case View::allProducts:
            return wired && wireless;
        default:
            return false;
    }
}

QString ColorPageState::listSelectAllKey() const {
    switch (m_view) {
        case View::keltoProducts:
            return QStringLiteral("ColorPage-buildKeltoProductsAllSelect");
        case View::wirelessProducts:
            return QStringLiteral("ColorPage-buildWirelessProductsAllSelect");
        default:
            return QStringLiteral("ColorPage-buildAllProductsAllSelect");
    }
}

void ColorPageState::tapListSelectAll() {
    setState([&] {
        // The value is worked out once, before either kind changes. In the combined view with
        // wired on and wireless off, the button counts as off, so the tap sets both to on instead
        // of swapping them.
        const bool value = !isListSelectAllOn();
        switch (m_view) {
            case View::keltoProducts:
                m_helper.setKeltoAllSelect(value);
                break;
            case View::wirelessProducts:
                m_helper.setWirelessAllSelect(value);
                break;
            case View::allProducts:
                m_helper.setKeltoAllSelect(value);
                m_helper.setWirelessAllSelect(value);
                break;
            default:
                break;
        }
    });
}

void ColorPageState::tapWiredCard(const std::shared_ptr<KeltoColorModel>& model) {
    if (!model) {
        return;
    }
    if (!isLightOnForTaps()) {
        showPowerOffTip();
        return;
    }
    setState([&] {
        KeltoColorComponent& kelto = m_helper.keltoColorComponent;
        // All wired models are deselected before the tapped one is selected, since it is normally
        // in this list itself and would lose its mark in the other order. A single selection also
        // ends the select-all state.
        for (const auto& entry : kelto.keltoSelectColorModelList) {
            entry->isSelect = false;
        }
        model->isSelect = true;
        kelto.isAllSelect = false;
        // Without an opener the card is still selected and the tap callback still runs; only the
        // child page is not opened.
        if (m_opener) {
            kelto.gotoChildrenPage(m_opener, model);
        }
        if (kelto.productTapCallback) {
            kelto.productTapCallback();
        }
    });
}

void ColorPageState::tapWirelessCard(const std::shared_ptr<WirelessColorModel>& model) {
    if (!model) {
        return;
    }
    if (!isLightOnForTaps()) {
        showPowerOffTip();
        return;
    }
    setState(
        [&] { m_helper.wirelessColorComponent.onClickWirelessProducts(m_opener, model, true); });
}

void ColorPageState::switchColorMode(bool isSingleColor) {
    if (m_switchProduct == nullptr) {
        return;
    }
    // The namespace is needed: inside this method the plain name would find the member with its
    // different parameters, not the free function. The text that function returns goes to warn.
    setState([&] { warn(kelto::switchColorMode(m_helper, *m_switchProduct, isSingleColor)); });
}

bool ColorPageState::showsColorCardEditAndDelete() const {
    // The order matters: isColorCardMode is false for a null product, so colorCardId is read only
    // when there is one.
    return isColorCardMode() && ColorCardComponent::isEditableCardId(m_switchProduct->colorCardId);
}

void ColorPageState::tapColorCard(const ColorCardModel& card) {
    ColorCardComponent* cards = colorCardComponent();
    if (cards == nullptr || m_switchProduct == nullptr) {
        return;
    }
    setState([&] { warn(cards->selectColorCard(*m_switchProduct, card)); });
}

void ColorPageState::tapAddColorCard() {
    if (ColorCardComponent* cards = colorCardComponent()) {
        // A new card opens with the edit flag off and an empty callback, so nothing is applied
        // again from here afterwards, unlike in tapEditColorCard.
        cards->openColorCardEditor(m_opener, cards->newColorCard(context().service<RandomSource>()),
                                   false, {});
    }
}

void ColorPageState::tapEditColorCard() {
    ColorCardComponent* cards = colorCardComponent();
    if (cards == nullptr || m_switchProduct == nullptr) {
        return;
    }
    // cardToEdit may give none, and then no editor opens. The callback waits kEditReapplyDelayMs
    // before the card is applied again.
    if (const std::optional<ColorCardModel> card = cards->cardToEdit(*m_switchProduct)) {
        cards->openColorCardEditor(m_opener, *card, true, [this] {
            // The page's product at that moment: the list may have changed.
            after(ColorCardComponent::kEditReapplyDelayMs, [this] {
                if (m_switchProduct != nullptr) {
                    handleColorCard(m_helper, *m_switchProduct);
                }
            });
        });
    }
}

void ColorPageState::tapDeleteColorCard() {
    ColorCardComponent* cards = colorCardComponent();
    if (cards == nullptr || m_switchProduct == nullptr) {
        return;
    }
    // deleteColorCard gives an optional text; when it gives none, an empty string is passed on so
    // that warn has a value to take.
    setState([&] { warn(cards->deleteColorCard(*m_switchProduct).value_or(QString())); });
}

// Asks about the bound product, not the tapped one, so in a list every card gets the same answer.
bool ColorPageState::isLightOnForTaps() const {
    const RunTimeProductVariable& registry = runTimeProductVariable(context());
    return registry.mayColorGoOut(registry.getBindProductId());
}

void ColorPageState::warn(const QString& text) {
    showWarning(text);
}

void ColorPageState::showPowerOffTip() {
    if (m_powerOffTip) {
        m_powerOffTip();
    }
}

}  // namespace kelto
