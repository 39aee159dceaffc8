/*
 * Joins the wired, wireless, HSV and saved-colour components of a colour page and carries colour
 * changes from the picker to the lamps. The constructor links the components through callbacks;
 * adjustShowAllLight then records which kinds of product are shown, and hsvChangeFunction uses
 * those flags to choose what to recolour. Wired products share one strip of cells that is cut into
 * areas for each product, while each wireless device has its own LED list. Colours are changed in
 * these models first and sent from them afterwards, through a mode controller that may be absent.
 */
#include "pages/colour/ColorPageHelper.h"

#include "core/ErrorLogHandler.h"
#include "core/ProductCatalogue.h"
#include "core/ProductColorAreas.h"
#include "core/RunTimeProductVariable.h"
#include "core/TreeLampHelper.h"
#include "core/config/ConfigReadWrite.h"
#include "model/ColorResampling.h"
#include "model/ProductIdentity.h"
#include "model/WirelessColorLists.h"
#include "modes/ColorController.h"
#include "modes/EffectModeControllers.h"
#include "pages/colour/ColorCardComponent.h"
#include "runtime/TimeGate.h"

#include <QLoggingCategory>

#include <algorithm>

namespace kelto {

namespace {
Q_LOGGING_CATEGORY(lcColourPage, "kelto.pages.colour", QtInfoMsg)
}  // namespace

// Read when the send is due: the page has loaded the product's choice by then.
bool ColorPageHelper::showsColorCard(const BaseProductModel* product) const {
    // The product's own flag is enough for a yes. If it says single colour, or there is no
    // product, the group's flag decides, and only while linkage is on.
    if (product != nullptr && !product->isSingleColorNoColorCard) {
        return true;
    }
    const LinkageProductModel* group = runTimeProductVariable(m_context).linkageProductModel();
    return runTimeSelectionState(m_context).isLinkage && group != nullptr &&
           !group->isSingleColorNoColorCard;
}

// The callbacks set here capture this object and references to its members, so the helper has to
// stay at one address for as long as the components can call them.
ColorPageHelper::ColorPageHelper(ThreadContext& context, ColorModeController* colorModeController)
    : keltoColorComponent(runTimeProductVariable(context)),
      wirelessColorComponent(context),
      hsvColorComponent(context.service<ConfigReadWrite>()),
      colorConfigComponent(context),
      m_context(context),
      m_colorModeController(colorModeController),
      m_timeGate(context.service<TimeGate>()) {
    // A missing controller is logged and accepted: the page still works on its models, and the
    // sends below check the pointer first.
    if (m_colorModeController == nullptr) {
        qCWarning(lcColourPage).noquote()
            << "colour page made without" << ColorModeController::kName
            << "(the mode controller registry has none): its colours go to no lamp";
    }
    KeltoColorComponent& kelto = keltoColorComponent;
    WirelessColorComponent& wireless = wirelessColorComponent;
    HsvColorComponent& hsv = hsvColorComponent;

    kelto.init(getAutoSaveColorModel());
    // Tapping a wired product takes the selection off the wireless devices.
    kelto.productTapCallback = [this] { setWirelessAllSelect(false); };
    // A changed selection takes the picker's present colour at once and is then saved.
    kelto.selectChangeCallback = [this, &kelto, &hsv] {
        kelto.changeKeltoColor(hsv.hue, hsv.sat, hsv.brightness);
        requestAutoSave();
    };
    // Passes true for the gate, so rapid changes are thinned out by passesGate.
    kelto.colorChangeCallback = [this, &kelto, &hsv] {
        changeKeltoSegmentColor(hsv.hue, hsv.sat, hsv.brightness, true, kelto.getBindIdentity());
    };

    wireless.colorModeController = m_colorModeController;
    // Opening a wireless child page clears the wired selection at every level: the all flag, each
    // product and each cell. The flag list keeps its length because it is indexed alongside the
    // strip's colours.
    wireless.onGotoWirelessChildPage = [&kelto] {
        kelto.isAllSelect = false;
        for (const auto& model : kelto.keltoSelectColorModelList) {
            model->isSelect = false;
        }
        std::vector<bool>& flags = kelto.keltoColorModel.selectColorList;
        flags.assign(flags.size(), false);
    };
    wireless.currentColorFunction = [&hsv] { return hsv.currentColor(); };
    wireless.onWirelessColorApplied = [this, &hsv] {
        changeOperateWirelessColor(hsv.hue, hsv.sat, hsv.brightness, true);
    };
    // While a device is operated its colour is written over the shared strip, see
    // changeOperateWirelessColor. Closing the child page puts the saved strip back, fitted to the
    // bound product.
    wireless.onWirelessChildPageClosed = [this, &kelto] {
        kelto.keltoColorModel.colorRgbList = KeltoColorComponent::fittedSavedStrip(
            runTimeProductVariable(m_context), kelto.getBindIdentity(), getAutoSaveColorModel());
    };

    hsv.hsvChangeFunction = [this](double hue, double sat, double brightness, bool gated) {
        hsvChangeFunction(hue, sat, brightness, gated);
    };
    hsv.addAnaEditItemFunction = [this] { requestAutoSave(); };

    // This also sets the auto-save hook; until then requestAutoSave does nothing.
    initColorConfigComponent();
}

// Hands the saved-colour component pointers to the live strip and lists, so those objects may be
// refilled but must not be replaced by others.
void ColorPageHelper::initColorConfigComponent() {
    ColorConfigComponent& configs = colorConfigComponent;
    // The wireless list is seen as the wireless component holds it at each
    // use: every refresh replaces it, and a device placed (or whose address
    // arrived) later is saved and coloured too.
    configs.setup(&keltoColorComponent.keltoColorModel,
                  &keltoColorComponent.keltoSelectColorModelList,
                  &wirelessColorComponent.wirelessColorModelList, m_colorModeController,
                  [this](bool isAutoSave) { sendColorFunction(isAutoSave); });
    // Reads the stored model anew at each save, so settings changed since the page opened are not
    // written back in their old form.
    m_autoSaveHook = [this] {
        colorConfigComponent.saveColorConfig(getAutoSaveColorModel(), ColorConfigSave::autoSave);
    };
    configs.setOperateProductIdSource([this] { return operateProductId(); });
}

// Read at each save: the product the page operates now.
QString ColorPageHelper::operateProductId() const {
    // Wired products alone give the bound identity, and a single operated wireless device gives
    // its own. Anything else, such as both kinds together or several wireless devices, counts as
    // the linkage group.
    if (isShowKelto && !isShowWireless) {
        return keltoColorComponent.getBindIdentity();
    }
    const WirelessColorComponent& wireless = wirelessColorComponent;
    if (!isShowKelto && isShowWireless && wireless.isOperateOneProduct &&
        wireless.operateWirelessColorModel && wireless.operateWirelessColorModel->subDeviceModel) {
        return wireless.operateWirelessColorModel->subDeviceModel->getIdentityID();
    }
    return QString(kLinkageIdentityId);
}

// Defined here because destroying the owned colour-card component needs its full type, which this
// file includes.
ColorPageHelper::~ColorPageHelper() = default;

void ColorPageHelper::requestAutoSave() {
    if (m_autoSaveHook) {
        m_autoSaveHook();
    }
}

// The request is also kept in m_rebuildRequest, since the card component may be created only later
// and then needs it.
void ColorPageHelper::setRebuildRequest(const std::function<void()>& request) {
    keltoColorComponent.rebuildPage = request;
    wirelessColorComponent.rebuildPage = request;
    hsvColorComponent.rebuildPage = request;
    m_rebuildRequest = request;
    if (m_colorCardComponent) {
        m_colorCardComponent->rebuildPage = request;
    }
}

// Creates the card component at first use and hands it the rebuild request already received; later
// calls return the same object.
ColorCardComponent& ColorPageHelper::useColorCardComponent() {
    if (!m_colorCardComponent) {
        m_colorCardComponent = std::make_unique<ColorCardComponent>(*this, m_context);
        m_colorCardComponent->rebuildPage = m_rebuildRequest;
    }
    return *m_colorCardComponent;
}

// Until this has been called m_treeLampHelper stays null, and paintWireless then skips saving tree
// lamps.
TreeLampHelper& ColorPageHelper::useTreeLampHelper() {
    if (m_treeLampHelper == nullptr) {
        m_treeLampHelper = &kelto::treeLampHelper(m_context);
    }
    return *m_treeLampHelper;
}

// With a controller its version is used; without one the settings are loaded through the config
// proxy, so the page can still show saved colours.
ColorModeModel ColorPageHelper::getAutoSaveColorModel() const {
    if (m_colorModeController != nullptr) {
        return m_colorModeController->getAutoSaveColorModel();
    }
    return loadAutoSaveColorModel(m_context.service<DefaultColorConfigFileProxy>());
}

// Sets the two flags that steer hsvChangeFunction and operateProductId. They start false and are
// only switched on, so the order of the group's members does not matter.
void ColorPageHelper::adjustShowAllLight(ColorPageEnum pageMode) {
    isShowKelto = false;
    isShowWireless = false;
    const auto look = [this](const ProductModel& product) {
        if (isWiredProduct(product.pid)) {
            isShowKelto = true;
        }
        // Tested independently of the wired check, so one product can set both flags. A manager
        // with an empty device list does not count as wireless.
        if (const auto* manager = dynamic_cast<const ProductWirelessManagerModel*>(&product);
            manager != nullptr && !manager->wirelessDeviceList.empty()) {
            isShowWireless = true;
        }
    };
    switch (pageMode) {
        case ColorPageEnum::ParentColoPage: {
            const RunTimeProductVariable& registry = runTimeProductVariable(m_context);
            // With linkage on but no group present, both flags stay false and the picker changes
            // nothing.
            if (runTimeSelectionState(m_context).isLinkage) {
                if (const LinkageProductModel* group = registry.linkageProductModel()) {
                    for (const auto& member : *group->productModelList) {
                        if (member) {
                            look(*member);
                        }
                    }
                }
            } else if (const auto current = registry.getCurrentOneProductModel()) {
                look(*current);
            }
            break;
        }
        // Child pages are fixed to one kind, whatever products are connected.
        case ColorPageEnum::ChildrenKeltoColoPage:
            isShowKelto = true;
            break;
        case ColorPageEnum::ChildrenWirelessColoPage:
            isShowWireless = true;
            break;
    }
}

// Rebuilds the wired models: the list comes from the operated product, the linkage group or the
// current product, and each model gets its colours cut to its own areas.
void ColorPageHelper::refreshKeltoList(KeltoColorComponent& component,
                                       const ColorModeModel& savedModel) {
    const RunTimeProductVariable& registry = runTimeProductVariable(m_context);
    ProductModelList products;
    if (runTimeSelectionState(m_context).isLinkage) {
        // This shortcut holds for linkage with one operated product; the strip is not cut again,
        // and the function returns with that single entry.
        if (component.isOperateOneProduct && component.operateKeltoSelectColorModel) {
            // The operated object itself (a child page's is its parent's):
            // the colours it is given are the ones saved.
            KeltoColorModelList operated{component.operateKeltoSelectColorModel};
            component.keltoSelectColorModelList.swap(operated);
            return;
        } else {
            products = component.getKeltoProductList();
        }
    } else if (auto current = registry.getCurrentOneProductModel()) {
        products.push_back(std::move(current));
    }

    // A member without colours of its own takes the strip's, side by side:
    // the group's sides need not have the member's cells.
    const QString bind = component.getBindIdentity();
    // The strip as the bound product's areas show it. It is made once and serves as the fallback
    // for all products in the loop.
    const OutPutColorAreaModel shown = splitStripToAreaModel(
        bind, component.keltoColorModel.colorRgbList, productAreaCounts(registry, bind));
    KeltoColorModelList models;
    for (const auto& product : products) {
        auto led = std::dynamic_pointer_cast<LedProductModel>(product);
        if (!led) {
            continue;  // wireless managers have no strip of their own
        }
        auto model = std::make_shared<KeltoColorModel>();
        model->productModel = std::move(led);
        const QString identity = model->identity();
        // The fallback is fitted to this product before the search, so whichever source supplies
        // the colours, the result can be cut by the product's own counts below.
        const ColorRgbList saved = KeltoColorComponent::findSavedProductColorList(
            registry, identity, KeltoColorComponent::fittedSavedStrip(registry, identity, shown),
            savedModel);
        // Uses the product's identity and counts, not the bound one's, as their cells can differ
        // in number.
        model->outPutColorAreaModel =
            splitStripToAreaModel(identity, saved, productAreaCounts(registry, identity));
        models.push_back(std::move(model));
    }
    // The list object stays: others hold it.
    component.keltoSelectColorModelList.swap(models);
}

// Replaces the wireless list with the devices now placed and returns true if one of them was not
// listed before. With A and B listed and B and C now placed, B keeps its old model, C is new, A is
// gone and the result is true. A removal alone gives false.
bool ColorPageHelper::refreshWirelessList(WirelessColorComponent& component) {
    WirelessColorModelList models;
    for (const auto& manager : wirelessManagersOfPage(m_context)) {
        addPlacedSubDeviceModels(*manager, models);
    }
    // Runs before the old models are matched, so saved colours reach the new devices only; a known
    // device's fresh model is thrown away below.
    if (m_colorModeController != nullptr) {
        m_colorModeController->getAutoSubdeviceColor(models);
    }
    bool arrived = false;
    for (auto& model : models) {
        // Devices are matched by this identity, not by position, since the order may change
        // between refreshes.
        const QString device = model->identityIDMac();
        const auto earlier = std::find_if(
            component.wirelessColorModelList.begin(), component.wirelessColorModelList.end(),
            [&device](const auto& old) { return old && old->identityIDMac() == device; });
        if (earlier != component.wirelessColorModelList.end()) {
            // The same object is put back, not a copy, so others that hold this model go on seeing
            // its changes.
            model = *earlier;  // keeps its colours and selection
        } else {
            arrived = true;
        }
    }
    component.wirelessColorModelList = std::move(models);
    return arrived;
}

// Sends the wireless colours again without saving. Nothing goes out if there are no LEDs, no
// controller or a device whose address is still unknown.
void ColorPageHelper::sendWirelessReplay() {
    const ColorRgbList leds = wirelessColorComponent.getExColorRgbList();
    if (leds.empty() || m_colorModeController == nullptr || !lampAddressesKnown()) {
        return;
    }
    const RunTimeProductVariable& registry = runTimeProductVariable(m_context);
    // Linkage is judged by the group's flag, otherwise by the current product's. Either can be
    // null, and a null product does not stop the send.
    const BaseProductModel* shown =
        runTimeSelectionState(m_context).isLinkage
            ? static_cast<const BaseProductModel*>(registry.linkageProductModel())
            : registry.getCurrentOneProductModel().get();
    if (shown != nullptr && !shown->isSingleColorNoColorCard) {
        return;  // the card view gives the lamps their colours
    }
    m_colorModeController->sendWirelessColors(leds);
}

// Appends one model for each placed device of the manager; null entries and devices not yet given
// an area are passed over.
void ColorPageHelper::addPlacedSubDeviceModels(const ProductWirelessManagerModel& manager,
                                               WirelessColorModelList& models) {
    TreeLampHelper& treeLamps = kelto::treeLampHelper(m_context);
    for (const auto& subDevice : manager.wirelessDeviceList) {
        if (!subDevice || subDevice->areaIndex == kUnplacedAreaIndex) {
            continue;
        }
        // Read before the lights are counted, so the count comes from the device as the handler
        // leaves it.
        if (treeLamps.handles(subDevice->pid)) {
            treeLamps.readHandler(*subDevice);
        }
        // The count the device worker gives the sub-device's frames.
        const auto count = static_cast<std::size_t>(std::max(0, getAllLightNum(*subDevice)));
        auto model = std::make_shared<WirelessColorModel>();
        model->subDeviceModel = subDevice;
        // A new device starts with all LEDs selected and in the default colour. Both lists have
        // the same length, as they are indexed together.
        model->colorSelectList.assign(count, true);
        model->colorRgbList.assign(count, kDefaultColor);
        models.push_back(std::move(model));
    }
}

// True for an empty list too. Entries without a model or device are ignored, so they cannot hold
// up a send.
bool ColorPageHelper::lampAddressesKnown() const {
    const WirelessColorModelList& lamps = wirelessColorComponent.wirelessColorModelList;
    return std::all_of(lamps.begin(), lamps.end(), [](const auto& model) {
        return !model || !model->subDeviceModel || model->subDeviceModel->hasKnownMac();
    });
}

// Sends wireless colours at once in one call and wired ones product by product. The flag marks a
// replay, which leaves out products that show the colour card and waits for known device
// addresses.
void ColorPageHelper::sendEachProductColor(bool skipColorCardProducts) {
    const ColorRgbList leds = wirelessColorComponent.getExColorRgbList();
    if (!leds.empty() && m_colorModeController != nullptr &&
        (!skipColorCardProducts || lampAddressesKnown())) {
        m_colorModeController->sendWirelessColors(leds);
    }
    // The sends are spaced by kKeltoSendStepMs: the first product goes after one step, the third
    // after three.
    const KeltoColorModelList& models = keltoColorComponent.keltoSelectColorModelList;
    for (std::size_t i = 0; i < models.size(); ++i) {
        // The model is taken now: a list rebuilt meanwhile does not change
        // what this send carries.
        m_context.scheduler().after(
            static_cast<int>(i + 1) * kKeltoSendStepMs, m_lifetime.context(),
            [this, model = models[i], skipColorCardProducts] {
                // Tested when the send is due, not when it is planned, so a switch to card mode in
                // between still stops it.
                if (skipColorCardProducts && model && showsColorCard(model->productModel.get())) {
                    return;
                }
                if (m_colorModeController != nullptr && model) {
                    // The strip is read at this moment, so a change made during the wait goes out
                    // too; only the choice of product was fixed earlier.
                    m_colorModeController->sendKeltoStripColor(
                        keltoColorComponent.keltoColorModel.colorRgbList,
                        model->outPutColorAreaModel, model->identity());
                }
            });
    }
}

// isAutoSave reaches sendEachProductColor reversed: a send that saves skips nothing, and one that
// does not save is treated as a replay.
void ColorPageHelper::sendColorFunction(bool isAutoSave) {
    // Sent without a save: the saved colours again.
    sendEachProductColor(!isAutoSave);
    // The wired sends are still waiting at this point; the save does not depend on them.
    if (isAutoSave) {
        requestAutoSave();
    }
}

// Changes the device flags only; the LED selection within each device is left as it was.
void ColorPageHelper::setWirelessAllSelect(bool value) {
    wirelessColorComponent.isAllSelect = value;
    for (const auto& model : wirelessColorComponent.wirelessColorModelList) {
        model->isSelect = value;
    }
}

// The product flags are set first, then the component handles what else follows from selecting
// all.
void ColorPageHelper::setKeltoAllSelect(bool value) {
    keltoColorComponent.isAllSelect = value;
    for (const auto& model : keltoColorComponent.keltoSelectColorModelList) {
        model->isSelect = value;
    }
    keltoColorComponent.onKeltoAllSelectHandle(value);
}

// Routes a picker change by what the page shows. With neither kind shown it does nothing.
void ColorPageHelper::hsvChangeFunction(double hue, double sat, double brightness, bool gated) {
    if (isShowKelto && isShowWireless) {
        // The last argument is false, so on the strip only the selected cells change.
        changeAllProductColor(hue, sat, brightness, gated, false);
    } else if (isShowKelto) {
        changeKeltoSegmentColor(hue, sat, brightness, gated, keltoColorComponent.getBindIdentity());
    } else if (isShowWireless) {
        if (wirelessColorComponent.isOperateOneProduct) {
            changeOperateWirelessColor(hue, sat, brightness, gated);
        } else {
            // This path takes no gate: each change to the whole wireless list is applied and sent.
            changeAllWirelessColor(hue, sat, brightness);
        }
    }
}

// An ungated change passes without asking the gate. Gated ones share a single key, so changes from
// different functions are limited together.
bool ColorPageHelper::passesGate(bool gated) {
    return !gated || m_timeGate.checkTimeGate(kTimeGateKey, kTimeGateMs);
}

// Builds a full colour from a partial change: a part that is not above 0 is taken from the picker.
// Hue 120 with -1 for both others gives 120 with the picker's saturation and brightness.
ColorRgbModel ColorPageHelper::wholeColor(double hue, double sat, double brightness) const {
    const HsvColorComponent& hsv = hsvColorComponent;
    return colorRgbFromHsv(hue > 0 ? hue : hsv.hue, sat > 0 ? sat : hsv.sat,
                           brightness > 0 ? brightness : hsv.brightness);
}

// Paints the whole device without regard to its LED selection. For a tree lamp the single-colour
// choice is also recorded.
void ColorPageHelper::paintWireless(WirelessColorModel& model, const ColorRgbModel& colour) {
    std::fill(model.colorRgbList.begin(), model.colorRgbList.end(), colour);
    SubDeviceModel* subDevice = model.subDeviceModel.get();
    if (subDevice == nullptr || !isTreeLampType(subDevice->pid)) {
        return;
    }
    subDevice->isSingleColorNoColorCard = true;
    // Saved only if the tree lamp helper is in use. A failed save is reported, and the new colour
    // stays in the model.
    if (m_treeLampHelper != nullptr) {
        if (const Expected<void> saved = m_treeLampHelper->save(*subDevice); !saved) {
            reportError(saved.error().message);
        }
    }
}

// Gives strip, wired products and wireless devices one colour and sends them together. A change
// stopped by the gate leaves the models untouched, and no save is requested here.
void ColorPageHelper::changeAllProductColor(double hue, double sat, double brightness, bool gated,
                                            bool selectAll) {
    if (!passesGate(gated)) {
        return;
    }
    const ColorRgbModel colour = wholeColor(hue, sat, brightness);
    KeltoStripColorModel& strip = keltoColorComponent.keltoColorModel;
    // The shorter list sets the limit, so neither is read past its end if their lengths differ for
    // a moment.
    const std::size_t cells = std::min(strip.selectColorList.size(), strip.colorRgbList.size());
    for (std::size_t i = 0; i < cells; ++i) {
        if (selectAll || strip.selectColorList[i]) {
            strip.colorRgbList[i] = colour;
        }
    }
    // Products that have an area model get the colour in every area; the selection applies to the
    // strip alone.
    for (const auto& model : keltoColorComponent.keltoSelectColorModelList) {
        if (model->outPutColorAreaModel) {
            for (const LightArea area : kStripOrder) {
                ColorRgbList& list = model->outPutColorAreaModel->lightList(area);
                std::fill(list.begin(), list.end(), colour);
            }
        }
    }
    for (const auto& model : wirelessColorComponent.wirelessColorModelList) {
        paintWireless(*model, colour);
    }
    // The wireless LEDs are collected after painting, so they carry the new colour.
    sendAllProductColor(strip.colorRgbList, wirelessColorComponent.getExColorRgbList());
}

// Changes only the parts given, and only in selected cells, so cells of different brightness stay
// different when the hue moves. The whole strip is sent afterwards.
void ColorPageHelper::changeKeltoSegmentColor(double hue, double sat, double brightness, bool gated,
                                              const QString& identity) {
    if (!passesGate(gated)) {
        return;
    }
    KeltoStripColorModel& strip = keltoColorComponent.keltoColorModel;
    const std::size_t cells = std::min(strip.selectColorList.size(), strip.colorRgbList.size());
    const ColorRgbModel* first = nullptr;
    for (std::size_t i = 0; i < cells; ++i) {
        if (strip.selectColorList[i]) {
            applyHsvParts(strip.colorRgbList[i], hue, sat, brightness);
            // Remembers the first selected cell after its change. The pointer stays valid because
            // the strip is not resized here.
            first = first != nullptr ? first : &strip.colorRgbList[i];
        }
    }
    // A new hue keeps each cell's saturation and brightness: the sliders
    // show those of the cells (the first selected one) rather than values
    // no cell has.
    if (hue >= 0 && first != nullptr) {
        const HsvColor own = colorRgbToHsv(*first);
        HsvColorComponent& hsv = hsvColorComponent;
        // Limited to the range of the sliders, so a very dark or pale cell cannot push them out of
        // it.
        hsv.sat =
            std::clamp(own.saturation, HsvColorComponent::kMinLevel, HsvColorComponent::kMaxLevel);
        hsv.brightness =
            std::clamp(own.value, HsvColorComponent::kMinLevel, HsvColorComponent::kMaxLevel);
    }
    // The products' own areas are cut from the strip again before sending; otherwise a later send
    // for each product would carry the old colours.
    applyStripToKeltoColorModels();
    if (m_colorModeController != nullptr) {
        m_colorModeController->sendKeltoStripColor(strip.colorRgbList, std::nullopt, identity);
    }
}

// Copies the strip into the product models, each cut by its own identity and counts. With one
// operated product only that one changes and the others keep their colours.
void ColorPageHelper::applyStripToKeltoColorModels() {
    KeltoColorComponent& kelto = keltoColorComponent;
    const ColorRgbList& strip = kelto.keltoColorModel.colorRgbList;
    const RunTimeProductVariable& registry = runTimeProductVariable(m_context);
    const auto cut = [&strip, &registry](KeltoColorModel& model) {
        const QString identity = model.identity();
        model.outPutColorAreaModel =
            splitStripToAreaModel(identity, strip, productAreaCounts(registry, identity));
    };
    if (kelto.isOperateOneProduct && kelto.operateKeltoSelectColorModel) {
        cut(*kelto.operateKeltoSelectColorModel);
        return;
    }
    for (const auto& model : kelto.keltoSelectColorModelList) {
        cut(*model);
    }
}

// Recolours the shared strip and the operated device. The strip returns to its saved colours when
// the wireless child page closes.
void ColorPageHelper::changeOperateWirelessColor(double hue, double sat, double brightness,
                                                 bool gated) {
    // Before the gate: a change the gate drops still recolours the cells.
    ColorRgbList& cells = keltoColorComponent.keltoColorModel.colorRgbList;
    std::fill(cells.begin(), cells.end(), wholeColor(hue, sat, brightness));
    // With no operated device only the strip changes and nothing is sent.
    if (const auto operated = wirelessColorComponent.operateWirelessColorModel) {
        changeOneWirelessColor(*operated, hue, sat, brightness, gated);
    }
}

// Applies a change to one device, LED by LED. An unselected device keeps its colours, but the
// wireless colours are still sent.
void ColorPageHelper::changeOneWirelessColor(WirelessColorModel& model, double hue, double sat,
                                             double brightness, bool gated) {
    if (!passesGate(gated)) {
        return;
    }
    if (model.isSelect) {
        const std::size_t leds = model.colorRgbList.size();
        for (std::size_t i = 0; i < leds; ++i) {
            // A single-colour device changes as a whole. Otherwise an LED without a selection flag
            // counts as unselected: with 10 LEDs and 8 flags, the last two keep their colour.
            if (model.isSingleColor ||
                (i < model.colorSelectList.size() && model.colorSelectList[i])) {
                applyHsvParts(model.colorRgbList[i], hue, sat, brightness);
            }
        }
    }
    sendWirelessColors();
}

// Puts saved colours back into a device and tells the caller whether there were any. False means
// the model was left unchanged, for example because its address is not known yet.
bool ColorPageHelper::restoreSavedSubdeviceColors(
    const std::shared_ptr<WirelessColorModel>& model) const {
    if (m_colorModeController == nullptr || !model || !model->subDeviceModel ||
        !model->subDeviceModel->hasKnownMac()) {
        return false;
    }
    const QString key = model->subDeviceModel->getMacKey();
    const ColorModeModel saved = m_colorModeController->getAutoSaveColorModel();
    // Refers into the local copy above, which therefore has to outlive the search.
    const auto& entries = saved.subdeviceConfigFileModelList;
    // Looked up first because the result must tell a device with saved colours from one without.
    if (std::none_of(entries.begin(), entries.end(),
                     [&key](const auto& entry) { return entry.subdeviceId == key; })) {
        return false;
    }
    m_colorModeController->getAutoSubdeviceColor({model});
    return true;
}

// Sends the LEDs of the whole wireless list, even when only one device has changed.
void ColorPageHelper::sendWirelessColors() {
    if (m_colorModeController != nullptr) {
        m_colorModeController->sendWirelessColors(wirelessColorComponent.getExColorRgbList());
    }
}

// Paints every wireless device in one colour and sends once at the end, not once for each device.
void ColorPageHelper::changeAllWirelessColor(double hue, double sat, double brightness) {
    const ColorRgbModel colour = wholeColor(hue, sat, brightness);
    for (const auto& model : wirelessColorComponent.wirelessColorModelList) {
        paintWireless(*model, colour);
    }
    // The shared strip follows, so it shows the same colour as the devices.
    ColorRgbList& cells = keltoColorComponent.keltoColorModel.colorRgbList;
    std::fill(cells.begin(), cells.end(), colour);
    sendWirelessColors();
}

// Sends strip and LEDs in one message under the bound product's identity. Nothing goes out if the
// registry refuses colours for that product or there is no controller.
void ColorPageHelper::sendAllProductColor(const ColorRgbList& strip, const ColorRgbList& leds) {
    const RunTimeProductVariable& registry = runTimeProductVariable(m_context);
    const QString identity = registry.getBindProductId();
    if (!registry.mayColorGoOut(identity) || m_colorModeController == nullptr) {
        return;
    }
    // The flat strip is cut by the bound product's area counts on the way out; the LEDs go along
    // as they are.
    m_colorModeController->sendColor(
        DeviceLightModelSendType::ALLSEND,
        splitStripToProductAreaModel(registry, identity, strip,
                                     productAreaCounts(registry, identity)),
        leds, {.correction = true, .saturationBoost = true, .bypassProcessing = false});
}

}  // namespace kelto
