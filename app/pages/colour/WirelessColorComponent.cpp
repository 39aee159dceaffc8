/*
 * Applies the picker's colour to wireless devices and collects their colours for output. A tap
 * marks a device as selected, then either opens its child page or writes the current colour into
 * the operated device's LED list. The viewed model drives the per-LED column and the operated
 * model receives the colours, so the page has to set both to the same device for LED taps to
 * recolour what is shown. Models are shared pointers and are changed in place. getExColorRgbList()
 * finally lays the listed models' colours out in the order of wirelessManagersOfPage().
 */
#include "pages/colour/WirelessColorComponent.h"

#include "core/RunTimeProductVariable.h"
#include "core/config/ConfigReadWrite.h"
#include "device/SerialPortListController.h"
#include "device/WirelessColorLayout.h"

#include <algorithm>

namespace kelto {

namespace {

// Gives null for a null product and for a product of another type, which is how the callers
// filter.
std::shared_ptr<ProductWirelessManagerModel> asManager(const std::shared_ptr<ProductModel>& p) {
    return std::dynamic_pointer_cast<ProductWirelessManagerModel>(p);
}

}  // namespace

std::vector<std::shared_ptr<ProductWirelessManagerModel>> wirelessManagersOfPage(
    ThreadContext& context) {
    const RunTimeProductVariable& registry = runTimeProductVariable(context);
    std::vector<std::shared_ptr<ProductWirelessManagerModel>> managers;
    if (runTimeSelectionState(context).isLinkage) {
        if (const LinkageProductModel* group = registry.linkageProductModel()) {
            for (const auto& member : *group->productModelList) {
                if (auto manager = asManager(member)) {
                    managers.push_back(std::move(manager));
                }
            }
        }
    } else if (auto manager = asManager(registry.getCurrentOneProductModel())) {
        managers.push_back(std::move(manager));
    }
    // Nothing to order with fewer than two managers, so the controller is not looked up.
    if (managers.size() < 2) {
        return managers;
    }
    // The registry keeps the order products were first listed in; the worker
    // lists them by port again after a re-plug. The worker's order decides.
    const SerialPortListController* controller = context.findService<SerialPortListController>();
    // Without a controller the registry's order stands.
    if (controller == nullptr) {
        return managers;
    }
    const ProductModelList& workerOrder = controller->productModelList();
    const auto positionOf = [&workerOrder](const ProductWirelessManagerModel& manager) {
        const QString identity = manager.getIdentityID();
        const auto found = std::find_if(
            workerOrder.begin(), workerOrder.end(),
            [&](const auto& product) { return product && product->getIdentityID() == identity; });
        // A manager the worker does not list gets the list's size as its position and so sorts
        // last.
        return found - workerOrder.begin();
    };
    // Stable, so managers unknown to the worker keep their registry order. With A, C, B in the
    // registry and B, A in the worker, the positions are 1, 2, 0 and the result is B, A, C.
    std::stable_sort(managers.begin(), managers.end(),
                     [&](const auto& a, const auto& b) { return positionOf(*a) < positionOf(*b); });
    return managers;
}

WirelessColorComponent::WirelessColorComponent(ThreadContext& context)
    : m_context(context), m_config(context.service<ConfigReadWrite>()) {}

void WirelessColorComponent::onClickWirelessProducts(
    const ChildPageOpener& opener, const std::shared_ptr<WirelessColorModel>& model,
    bool isGotoChildrenPage) {
    if (!model) {
        return;
    }
    // While all devices are selected, a tap leaves the selection as it is.
    if (!isAllSelect) {
        for (const auto& entry : wirelessColorModelList) {
            if (entry) {
                entry->isSelect = false;
            }
        }
        model->isSelect = true;
    }
    if (isGotoChildrenPage) {
        // Stored before the page opens, because an HsvColorComponent reads its start values from
        // the config when it is made.
        storeDeviceColorAsHsv(*model);
        gotoChildrenPage(opener, model);
        if (onGotoWirelessChildPage) {
            onGotoWirelessChildPage();
        }
    } else {
        // The colour goes to the operated device, whichever model was tapped; see
        // applyCurrentColorToDevice().
        applyCurrentColorToDevice(model);
    }
}

void WirelessColorComponent::applyCurrentColorToDevice(
    const std::shared_ptr<WirelessColorModel>& /*model*/) {
    // Without a colour source nothing is applied and onWirelessColorApplied is not called. With a
    // source but no operated device, the callback still runs.
    if (!currentColorFunction) {
        return;
    }
    const ColorRgbModel colour = currentColorFunction();
    // Every view that gets here has made the tapped device the operated one.
    if (WirelessColorModel* operated = operateWirelessColorModel.get()) {
        ColorRgbList& leds = operated->colorRgbList;
        if (operated->isSingleColor) {
            std::fill(leds.begin(), leds.end(), colour);
        } else {
            // In per-LED mode only the flagged LEDs take the colour; the shorter of the two lists
            // bounds the loop.
            const std::size_t count = std::min(leds.size(), operated->colorSelectList.size());
            for (std::size_t i = 0; i < count; ++i) {
                if (operated->colorSelectList[i]) {
                    leds[i] = colour;
                }
            }
        }
    }
    if (onWirelessColorApplied) {
        onWirelessColorApplied();
    }
}

void WirelessColorComponent::storeDeviceColorAsHsv(const WirelessColorModel& model) {
    // The first LED stands for the whole device. Without LEDs the stored hue, saturation and
    // brightness stay as they are.
    if (model.colorRgbList.empty()) {
        return;
    }
    const HsvColor hsv = colorRgbToHsv(model.colorRgbList.front());
    m_config.setColorHue(hsv.hue);
    m_config.setColorSat(hsv.saturation);
    m_config.setColorBrightness(hsv.value);
}

void WirelessColorComponent::gotoChildrenPage(const ChildPageOpener& opener,
                                              const std::shared_ptr<WirelessColorModel>& model) {
    if (!opener || !model) {
        return;
    }
    const Lifetime::Watch alive = m_lifetime.watch();
    opener(kChildrenWirelessColoPageRoute, modelArguments(model),
           [this, alive](const std::optional<QVariant>& result) {
               const auto returned = colorModelOf<WirelessColorModel>(result);
               if (!alive || !returned) {
                   // The child page may close after this component is gone, so the watch is tested
                   // before the list is used.
                   return;
               }
               const QString device = returned->identityIDMac();
               // Matched by device identity, not by pointer, since the list may hold other objects
               // by then. The loop does not stop at the first match: each entry of the device
               // takes the colours.
               for (const auto& entry : wirelessColorModelList) {
                   if (entry && entry->identityIDMac() == device) {
                       entry->colorRgbList = returned->colorRgbList;
                   }
               }
               if (onWirelessChildPageClosed) {
                   onWirelessChildPageClosed();
               }
           });
}

void WirelessColorComponent::showOperatedDevice(const std::shared_ptr<WirelessColorModel>& model) {
    viewedWirelessColorModel = model;
    // A per-LED device leaves single-colour mode here, so that applyCurrentColorToDevice()
    // respects its LED flags instead of filling the whole list. A null model just clears the view.
    if (model && model->subDeviceModel && model->subDeviceModel->pid == kPerLedDeviceType) {
        model->isSingleColor = false;
    }
}

bool WirelessColorComponent::isAllLedSelected() const {
    if (!viewedWirelessColorModel) {
        return false;
    }
    const std::vector<bool>& flags = viewedWirelessColorModel->colorSelectList;
    // True for a device without flags, as all_of is for an empty list.
    return std::all_of(flags.begin(), flags.end(), [](bool flag) { return flag; });
}

void WirelessColorComponent::toggleAllLedSelection() {
    if (!viewedWirelessColorModel) {
        return;
    }
    // A partial selection becomes a full one; only a full one is cleared.
    const bool select = !isAllLedSelected();
    std::vector<bool>& flags = viewedWirelessColorModel->colorSelectList;
    flags.assign(flags.size(), select);
    rebuild();
}

void WirelessColorComponent::onTesk4LedTap(int index, bool isSelected) {
    // A copy of the pointer, so the model stays alive even if a callback below replaces the viewed
    // one.
    const std::shared_ptr<WirelessColorModel> model = viewedWirelessColorModel;
    if (!model || index < 0 || static_cast<std::size_t>(index) >= model->colorSelectList.size()) {
        return;
    }
    std::vector<bool>& flags = model->colorSelectList;
    // Read before the flags are cleared. From a full selection a tap narrows to the tapped LED,
    // even though it arrives as a deselection; otherwise isSelected decides, and false leaves no
    // LED selected.
    const bool allWereSelected = std::all_of(flags.begin(), flags.end(), [](bool f) { return f; });
    flags.assign(flags.size(), false);
    flags[static_cast<std::size_t>(index)] = allWereSelected || isSelected;
    // The flags must be set by now, because this call colours the selected LEDs. The empty opener
    // is not used when no child page is asked for.
    onClickWirelessProducts({}, model, false);
    rebuild();
}

ColorRgbList WirelessColorComponent::getExColorRgbList() const {
    if (wirelessColorModelList.empty()) {
        return {};
    }
    // The lookup returns a pointer into the model's own list, so the list must not change during
    // the call. A sub-device without a model gives null.
    return layOutWirelessColors(wirelessManagersOfPage(m_context),
                                [this](const SubDeviceModel& subDevice) -> const ColorRgbList* {
                                    const QString device = subDevice.getIdentityIDMac();
                                    for (const auto& model : wirelessColorModelList) {
                                        if (model && model->identityIDMac() == device) {
                                            return &model->colorRgbList;
                                        }
                                    }
                                    return nullptr;
                                });
}

void WirelessColorComponent::rebuild() {
    if (rebuildPage) {
        rebuildPage();
    }
}

}  // namespace kelto
