/*
 * Turns the page's colours into saved records and saved records back into page colours. A save
 * goes from saveColorConfig through takeColours, which copies the models' colours, then runSave,
 * mergeColours and store. A tap goes the other way: startColorFromList picks a record, startColor
 * writes it into the models and then calls the send function. Both directions work on the objects
 * handed over by setup, which may be null. selectedIndex and hoverIndex are positions in the
 * controller's list, and the delayed steps are tied to m_lifetime.
 */
#include "pages/colour/ColorConfigComponent.h"

#include "core/ErrorLogHandler.h"
#include "core/NewRecords.h"
#include "core/ProductCatalogue.h"
#include "core/ProductColorAreas.h"
#include "core/RunTimeProductVariable.h"
#include "core/WirelessProductColors.h"
#include "core/config/DeviceConfigStores.h"
#include "model/ColorResampling.h"
#include "model/ProductIdentity.h"
#include "model/WirelessColorLists.h"
#include "modes/EffectModeControllers.h"
#include "runtime/RandomSource.h"
#include "ui/Style.h"
#include "ui/base/ClickThrottle.h"

#include <algorithm>

namespace kelto {

namespace {

// buildConfigItems pads a shorter colour list to this size, so an item keeps at least two colours
// even for an empty configuration.
constexpr std::size_t kMinItemColours = 2;

// Gives the first entry with this key, or null. The pointer leads into configuration, so it holds
// only while that object and its list stay unchanged.
const SubdeviceConfigFileModel* findSubdeviceEntry(const ColorModeModel& configuration,
                                                   const QString& macKey) {
    for (const SubdeviceConfigFileModel& entry : configuration.subdeviceConfigFileModelList) {
        if (entry.subdeviceId == macKey) {
            return &entry;
        }
    }
    return nullptr;
}

// A saved LED list of another length fitted to count LEDs: a longer one
// sampled down (stretching would keep only its first and last colours), a
// shorter one stretched.
ColorRgbList fitToLeds(const ColorRgbList& saved, std::size_t count) {
    if (saved.size() == count) {
        return saved;
    }
    // A device without LEDs gets an empty list before either resampling function is asked for zero
    // colours.
    if (count == 0) {
        return {};
    }
    const int leds = static_cast<int>(count);
    // For 20 LEDs, 60 saved colours take the sampling branch and 8 saved colours the stretching
    // one.
    return saved.size() > count ? areaColorToPixelColorList(saved, leds)
                                : stretchColorList(saved, leds);
}

}  // namespace

ColorConfigComponent::ColorConfigComponent(ThreadContext& context) : m_context(context) {}

// Without a source the linkage identity stands in, which makes takeWiredColours take every wired
// product.
QString ColorConfigComponent::operateProductId() const {
    return m_operateProductId ? m_operateProductId() : QString(kLinkageIdentityId);
}

// The pointers are kept, not owned: the objects must stay alive as long as this component may use
// them, and later changes to them are seen here.
void ColorConfigComponent::setup(KeltoStripColorModel* strip, KeltoColorModelList* wiredList,
                                 const WirelessColorModelList* wirelessList,
                                 ColorModeController* controller,
                                 std::function<void(bool)> sendColorFunction) {
    m_strip = strip;
    m_wiredList = wiredList;
    m_wirelessList = wirelessList;
    m_controller = controller;
    m_sendColorFunction = std::move(sendColorFunction);
}

// Gives a reference to m_items, whose contents the next call replaces.
const std::vector<ColorConfigItem>& ColorConfigComponent::buildConfigItems() {
    m_items.clear();
    if (m_controller == nullptr) {
        return m_items;
    }
    // Reloading comes first, so that item positions match the controller's list that taps, saves
    // and deletes index into.
    m_controller->reloadColorConfigList();
    const std::vector<ColorModeModel>& list = m_controller->colorConfigList();
    // With 130 records only the first 100 become items. None is skipped in between, so item i is
    // still record i.
    const std::size_t shown = std::min(list.size(), kMostShownConfigurations);
    m_items.reserve(shown);
    for (std::size_t i = 0; i < shown; ++i) {
        ColorConfigItem item;
        item.name = list[i].name;
        item.colours = getConfigColors(list[i]);
        while (item.colours.size() < kMinItemColours) {
            item.colours.push_back(kDefaultColor);
        }
        const int index = static_cast<int>(i);
        // Selection goes before hover: an item that is both gets the selected ring.
        item.borderColor = index == selectedIndex ? style::kSelectedRing
                           : index == hoverIndex  ? style::kHoveredRing
                                                  : style::kNoRing;
        m_items.push_back(std::move(item));
    }
    return m_items;
}

// Joins the colours in a fixed order: the wired products' own records, or the shared area lists
// when those gave nothing, then the sub-devices in the order of the wireless list. The result may
// be empty; buildConfigItems does the padding.
ColorRgbList ColorConfigComponent::getConfigColors(const ColorModeModel& configuration) const {
    ColorRgbList result;
    const bool hasWired = m_wiredList != nullptr && !m_wiredList->empty();
    if (hasWired) {
        for (const auto& model : *m_wiredList) {
            if (!model) {
                continue;
            }
            const QString identity = model->identity();
            for (const ColorOneProductModel& entry : configuration.colorOneProductModelList) {
                if (entry.name == identity) {
                    const ColorRgbList strip = entry.getProductColorRgbList();
                    result.insert(result.end(), strip.begin(), strip.end());
                }
            }
        }
    }
    const RunTimeProductVariable& registry = runTimeProductVariable(m_context);
    // No wired product had colours of its own in the record, so the shared area lists stand in,
    // each cut to the bound product's cells. An area with 30 saved colours and 20 cells gives 20,
    // and a negative cell count is taken as 0.
    if (result.empty() && hasWired) {
        const AreaCounts cells = productAreaCounts(registry, registry.getBindProductId());
        for (const LightArea area : kStripOrder) {
            const ColorRgbList& list = configuration.lightList(area);
            const auto count =
                std::min(list.size(), static_cast<std::size_t>(std::max(0, cells.of(area))));
            result.insert(result.end(), list.begin(),
                          list.begin() + static_cast<std::ptrdiff_t>(count));
        }
    }
    // Sub-devices count only while the registry reports a wireless manager as current; otherwise
    // the wired colours are the whole result.
    if (registry.isCurrentWirelessManager() && m_wirelessList != nullptr) {
        for (const auto& model : *m_wirelessList) {
            if (!model || !model->subDeviceModel) {
                continue;
            }
            const SubDeviceModel& subDevice = *model->subDeviceModel;
            const SubdeviceConfigFileModel* entry =
                findSubdeviceEntry(configuration, subDevice.getMacKey());
            // A device the record does not know gets colours derived from the configuration
            // instead of being left out.
            if (entry == nullptr) {
                const ColorRgbList derived =
                    getWirelessProductColorRgbList(subDevice, configuration);
                result.insert(result.end(), derived.begin(), derived.end());
                continue;
            }
            std::size_t count = entry->colorRgbList.size();
            // Tree lamps show no more colours than they have lights; other types show their saved
            // list whole.
            if (isTreeLampType(subDevice.pid)) {
                count = std::min(count,
                                 static_cast<std::size_t>(std::max(0, getAllLightNum(subDevice))));
            }
            result.insert(result.end(), entry->colorRgbList.begin(),
                          entry->colorRgbList.begin() + static_cast<std::ptrdiff_t>(count));
        }
    }
    return result;
}

// A leave clears the hover only if it comes from the item still marked. Moving from item 2 to item
// 3 may report entering 3 before leaving 2, and the late leave must not clear 3.
void ColorConfigComponent::hoverItem(int index, bool entered) {
    if (entered) {
        hoverIndex = index;
    } else if (hoverIndex == index) {
        hoverIndex = -1;
    }
    rebuild();
}

// The selection is set and shown before the colours are applied, so the ring does not wait for the
// send.
void ColorConfigComponent::tapItem(int index) {
    selectedIndex = index;
    rebuild();
    startColorFromList(index);
}

// The index is checked against the controller's list as it is now, since that list can have
// changed after the items were built. An index outside it does nothing.
void ColorConfigComponent::startColorFromList(int index) {
    if (m_controller == nullptr || index < 0 ||
        static_cast<std::size_t>(index) >= m_controller->colorConfigList().size()) {
        return;
    }
    // A copy: applying saves, which may reload the list.
    const ColorModeModel configuration =
        m_controller->colorConfigList()[static_cast<std::size_t>(index)];
    startColor(configuration, true);
}

// Fills the strip, the wired models and the wireless models before sending, so the send function
// finds all of them updated. isAutoSave is only passed on to it.
void ColorConfigComponent::startColor(const ColorModeModel& configuration, bool isAutoSave) {
    if (m_controller != nullptr && m_strip != nullptr) {
        const RunTimeProductVariable& registry = runTimeProductVariable(m_context);
        m_strip->colorRgbList = ColorModeController::colorListForBindProduct(
            registry, registry.getBindProductId(), configuration);
    }
    if (m_wiredList != nullptr) {
        for (const auto& model : *m_wiredList) {
            if (!model) {
                continue;
            }
            const QString identity = model->identity();
            // The default source is the configuration itself: a product without an entry of its
            // own takes the shared area lists.
            const AreaColorModel* source = &configuration;
            for (const ColorOneProductModel& entry : configuration.colorOneProductModelList) {
                if (entry.name == identity) {
                    source = &entry;  // the last entry of the identity wins
                }
            }
            // copyFrom needs a model to write into, so a product that has none yet gets one under
            // its identity first.
            if (!model->outPutColorAreaModel) {
                model->outPutColorAreaModel.emplace(identity);
            }
            model->outPutColorAreaModel->copyFrom(*source);
        }
    }
    if (m_wirelessList != nullptr) {
        for (const auto& model : *m_wirelessList) {
            if (!model || !model->subDeviceModel) {
                continue;
            }
            const SubDeviceModel& subDevice = *model->subDeviceModel;
            const SubdeviceConfigFileModel* entry =
                findSubdeviceEntry(configuration, subDevice.getMacKey());
            // Saved colours are fitted to the number of LEDs the model holds now, which may differ
            // from the number at saving time. A device without an entry gets derived colours,
            // which are used at the length they come in.
            ColorRgbList colours = entry != nullptr
                                       ? fitToLeds(entry->colorRgbList, model->colorRgbList.size())
                                       : getWirelessProductColorRgbList(subDevice, configuration);
            // No colours for the device: its LEDs stay as they are.
            if (!colours.empty() || model->colorRgbList.empty()) {
                model->colorRgbList = std::move(colours);
            }
        }
    }
    if (m_sendColorFunction) {
        m_sendColorFunction(isAutoSave);
    }
}

// The colours are taken before the throttle is asked, so a save held back still knows which
// product it was meant for and what that product looked like.
bool ColorConfigComponent::saveColorConfig(ColorModeModel model, ColorConfigSave save) {
    TakenColours taken = takeColours(save);
    ClickThrottle& throttle = clickThrottle(m_context);
    // With no lock the save runs at once, and the caller gets its real result, which the name
    // dialog uses to decide whether to close.
    if (!throttle.isLocked()) {
        bool written = true;
        throttle.run([&] { written = runSave(std::move(model), taken, save); });
        return written;
    }
    // Held back until the lock of an earlier action ends; a newer save of
    // the same kind takes its place. The user's file warns itself then.
    enum Slot { autoSave, userSave };
    // Each kind has its own slot, so a waiting user save is not replaced by the auto-saves that
    // follow it.
    const bool isAutoSave = save == ColorConfigSave::autoSave;
    throttle.runOrDefer(
        m_lifetime.context(), isAutoSave ? autoSave : userSave,
        [this, model = std::move(model), taken = std::move(taken), save, isAutoSave] {
            // The lambda's captures are const, so the record to be changed has to be a copy.
            ColorModeModel record = model;
            // An auto-save writes over the AutoSave record as it is when the lock ends, so it does
            // not put back the older record it was called with.
            if (isAutoSave && m_controller != nullptr) {
                record = m_controller->getAutoSaveColorModel();
            }
            const TakenColours now = takeColours(save);
            // Both the operated product and the send target must be unchanged for the newer
            // colours to be used. If the save was asked for product A and the page now operates B,
            // the colours taken from A are written.
            const bool sameProduct = now.operated == taken.operated && now.bind == taken.bind;
            runSave(std::move(record), sameProduct ? now : taken, save);
        });
    // True means accepted here, not written. A later failure shows up through the toast in store.
    return true;
}

// Collects everything in one ColorModeModel: the strip fills the area lists, the wired step the
// per-product records, and the last step the sub-device list.
ColorConfigComponent::TakenColours ColorConfigComponent::takeColours(ColorConfigSave save) const {
    TakenColours taken;
    takeStripColours(taken.colours);
    takeWiredColours(taken.colours);
    taken.autoSaveColours = takeSubdeviceColours(taken.colours, save);
    taken.operated = operateProductId();
    taken.bind = runTimeProductVariable(m_context).getBindProductId();
    // True only for a single operated product that is not the bound one. For the linkage identity,
    // or when both are the same product, the strip's areas belong to the record itself and
    // mergeColours writes them.
    taken.keepsOwnLists =
        taken.operated != QString(kLinkageIdentityId) && taken.operated != taken.bind;
    return taken;
}

// Changes only the colour lists that were taken; the record's other fields, such as its name, stay
// as they were passed in.
void ColorConfigComponent::mergeColours(ColorModeModel& model, const TakenColours& taken) {
    if (!taken.keepsOwnLists) {
        for (const LightArea area : kStripOrder) {
            model.lightList(area) = taken.colours.lightList(area);
        }
    }
    auto& records = model.colorOneProductModelList;
    for (const ColorOneProductModel& own : taken.colours.colorOneProductModelList) {
        auto record = std::find_if(records.begin(), records.end(),
                                   [&](const auto& entry) { return entry.name == own.name; });
        if (record == records.end()) {
            records.push_back(own);
            continue;
        }
        // Only the area lists are copied into a record already there. Records of products that
        // were not taken are not touched at all.
        for (const LightArea area : kStripOrder) {
            record->lightList(area) = own.lightList(area);
        }
    }
    // The devices shown then first, then the records of devices gone from
    // the page (unplaced ones keep their colours).
    std::vector<SubdeviceConfigFileModel> subdevices = taken.colours.subdeviceConfigFileModelList;
    // With A and B taken and B and C in the record, the result is A, B, C, where B has its new
    // colours and C its old ones.
    for (const SubdeviceConfigFileModel& earlier : model.subdeviceConfigFileModelList) {
        if (std::none_of(subdevices.begin(), subdevices.end(), [&](const auto& entry) {
                return entry.subdeviceId == earlier.subdeviceId;
            })) {
            subdevices.push_back(earlier);
        }
    }
    model.subdeviceConfigFileModelList = std::move(subdevices);
}

// Settles the name and the later selection, merges the colours into the record and hands it to
// store.
bool ColorConfigComponent::runSave(ColorModeModel model, const TakenColours& taken,
                                   ColorConfigSave save) {
    int newIndex = selectedIndex;
    if (save == ColorConfigSave::newConfig) {
        model.name = inputColorName;
        // The list's size before the save is the position an added record gets at its end: with 5
        // stored, the new one is selected as index 5. The other kinds of save keep the selection.
        newIndex =
            m_controller != nullptr ? static_cast<int>(m_controller->colorConfigList().size()) : 0;
    }
    mergeColours(model, taken);
    return store(std::move(model), taken.autoSaveColours, save, newIndex);
}

// Cuts the strip's single colour list into one list per area by the strip's own counts. Without a
// strip all cuts are empty.
void ColorConfigComponent::takeStripColours(ColorModeModel& model) const {
    const ColorRgbList noCells;
    const OutPutColorAreaModel cut =
        splitStripToAreaModel(QString(), m_strip != nullptr ? m_strip->colorRgbList : noCells,
                              m_strip != nullptr ? m_strip->areaCounts() : AreaCounts{});
    for (const LightArea area : kStripOrder) {
        ColorRgbList& list = model.lightList(area);
        list = cut.lightList(area);
        // An area the strip does not have is filled with the default colour up to that area's cap,
        // so the record holds colours for it too.
        if (list.empty()) {
            list.assign(static_cast<std::size_t>(kAreaCellCaps.of(area)), kDefaultColor);
        }
    }
}

void ColorConfigComponent::takeWiredColours(ColorModeModel& model) const {
    if (m_wiredList == nullptr) {
        return;
    }
    const ColorRgbList noCells;
    const QString linkage(kLinkageIdentityId);
    const QString operated = operateProductId();
    for (const auto& wired : *m_wiredList) {
        if (!wired) {
            continue;
        }
        const QString identity = wired->identity();
        // A single operated product takes only its own model; the linkage identity lets every one
        // through.
        if (operated != identity && operated != linkage) {
            continue;
        }
        auto& records = model.colorOneProductModelList;
        auto record = std::find_if(records.begin(), records.end(),
                                   [&](const auto& entry) { return entry.name == identity; });
        // Models with the same identity share one record, and the later one overwrites the lists
        // of the earlier.
        if (record == records.end()) {
            ColorOneProductModel added;
            added.name = identity;
            records.push_back(std::move(added));
            // Adding may move the vector's storage and makes the old end iterator invalid, so the
            // iterator is taken anew.
            record = records.end() - 1;
        }
        // The product's own area model is used when it has one. Otherwise the strip's colours are
        // cut by this product's counts, not by the strip's.
        const AreaColorModel own =
            wired->outPutColorAreaModel
                ? static_cast<const AreaColorModel&>(*wired->outPutColorAreaModel)
                : splitStripToAreaModel(
                      identity, m_strip != nullptr ? m_strip->colorRgbList : noCells,
                      productAreaCounts(runTimeProductVariable(m_context), identity));
        for (const LightArea area : kStripOrder) {
            record->lightList(area) = own.lightList(area);
        }
    }
}

// Replaces the model's sub-device list with the devices shown now and returns the named list that
// the AutoSave record needs. For the other kinds of save the returned list is empty.
std::vector<AutoSaveSubdeviceColors> ColorConfigComponent::takeSubdeviceColours(
    ColorModeModel& model, ColorConfigSave save) const {
    std::vector<SubdeviceConfigFileModel> subdevices;
    std::vector<AutoSaveSubdeviceColors> autoSaveColours;
    if (m_wirelessList != nullptr) {
        SubdeviceConfigFileProxy* names = nullptr;
        for (const auto& wireless : *m_wirelessList) {
            // Stored by address: one not come yet would share the empty key.
            if (!wireless || !wireless->subDeviceModel ||
                !wireless->subDeviceModel->hasKnownMac()) {
                continue;
            }
            const QString key = wireless->subDeviceModel->getMacKey();
            // The first device with a key wins; a second one would give the record two entries for
            // the same id.
            if (std::any_of(subdevices.begin(), subdevices.end(),
                            [&](const auto& entry) { return entry.subdeviceId == key; })) {
                continue;
            }
            SubdeviceConfigFileModel entry;
            entry.subdeviceId = key;
            entry.colorRgbList = wireless->colorRgbList;
            subdevices.push_back(entry);
            if (save == ColorConfigSave::autoSave) {
                // The service is looked up only for an auto-save that has a device to name, and
                // once per call.
                if (names == nullptr) {
                    names = &m_context.service<SubdeviceConfigFileProxy>();
                }
                autoSaveColours.push_back({key,
                                           names->getSubdeviceNickName(*wireless->subDeviceModel),
                                           wireless->colorRgbList});
            }
        }
    }
    model.subdeviceConfigFileModelList = std::move(subdevices);
    return autoSaveColours;
}

// Returns false only when writing the user's file failed. Without a controller nothing is stored
// and the result is still true.
bool ColorConfigComponent::store(ColorModeModel model,
                                 const std::vector<AutoSaveSubdeviceColors>& autoSaveColours,
                                 ColorConfigSave save, int newIndex) {
    if (m_controller == nullptr) {
        return true;
    }
    ColorController& colours = m_controller->colorController();
    if (save == ColorConfigSave::autoSave) {
        // An auto-save leaves the list and the selection alone, and its failure is reported
        // without a toast.
        if (const Expected<void> saved =
                colours.defaultStore().saveAutoSaveColorConfig(std::move(model), autoSaveColours);
            !saved) {
            reportError(saved.error().message);
        }
        return true;
    }
    if (const Expected<void> saved = colours.userStore().saveColorConfig(model); !saved) {
        reportError(saved.error().message);
        warn(kSaveFailedText);
        // Returning here, before selectedIndex is changed, keeps the list and selection as they
        // were.
        return false;
    }
    // The selection must be set before buildConfigItems, which works out the border colours from
    // it; the page is then rebuilt from those items.
    selectedIndex = newIndex;
    buildConfigItems();
    rebuild();
    if (m_page.reloadAllItems) {
        m_page.reloadAllItems();
    }
    return true;
}

void ColorConfigComponent::addNewColorConfig() {
    ColorModeModel model;
    if (m_controller != nullptr) {
        const std::vector<ColorModeModel>& saved = m_controller->colorConfigList();
        // The callback tells which ids are already used by a saved record, so that the new one
        // does not get the id of another.
        model = newColorModeModel(m_context.service<RandomSource>(),
                                  [&saved](int id) { return containsId(saved, id); });
    } else {
        model = newColorModeModel(m_context.service<RandomSource>());
    }
    addOrEditColorConfig(std::move(model), true);
}

// The typed name is cleared first, so a new dialog does not start with the name of an earlier one.
// Without a dialog hook nothing is saved.
void ColorConfigComponent::addOrEditColorConfig(ColorModeModel model, bool isAdd) {
    inputColorName.clear();
    if (!m_page.openNameDialog) {
        return;
    }
    // The dialog's callback keeps its own record and passes a copy at each confirm, so trying
    // again after a failed save starts from the same record.
    m_page.openNameDialog([this, model = std::move(model), isAdd] {
        return saveColorConfig(model,
                               isAdd ? ColorConfigSave::newConfig : ColorConfigSave::storedConfig);
    });
}

void ColorConfigComponent::saveSelectedColorConfig() {
    if (selectedIndex < 0) {
        showNoSelectToast();
        return;
    }
    if (m_controller == nullptr ||
        static_cast<std::size_t>(selectedIndex) >= m_controller->colorConfigList().size()) {
        return;
    }
    // The record is passed by value, so the copy is made before the save reloads the list it comes
    // from.
    saveColorConfig(m_controller->colorConfigList()[static_cast<std::size_t>(selectedIndex)],
                    ColorConfigSave::storedConfig);
}

void ColorConfigComponent::deleteSelectedColorConfig() {
    if (selectedIndex < 0) {
        showNoSelectToast();
        return;
    }
    // The index is fixed now, because the selection may change before the delayed step runs.
    const int index = selectedIndex;
    if (m_page.removeItemAt) {
        m_page.removeItemAt(index);
    }
    // The item's removal starts at once and the file is changed 80 ms later; the step is bound to
    // the component's lifetime.
    m_context.scheduler().after(kDeleteDelayMs, m_lifetime.context(),
                                [this, index] { deleteAt(index); });
}

void ColorConfigComponent::deleteAt(int index) {
    if (m_controller == nullptr) {
        return;
    }
    const std::vector<ColorModeModel>& list = m_controller->colorConfigList();
    // The list may have changed during the delay, so the index is checked again.
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
        return;
    }
    // A copy, so the record does not depend on the controller's list while the store works.
    const ColorModeModel doomed = list[static_cast<std::size_t>(index)];
    if (const Expected<bool> removed =
            m_controller->colorController().userStore().deleteColorConfig(doomed);
        !removed) {
        reportError(removed.error().message);
        warn(kDeleteFailedText);
        // The removed item comes back.
        buildConfigItems();
        rebuild();
        if (m_page.reloadAllItems) {
            m_page.reloadAllItems();
        }
        return;
    }
    // The selection moves to the entry before, but not below the first: 3 becomes 2, and 0 stays
    // 0.
    selectedIndex = std::max(0, selectedIndex - 1);
    buildConfigItems();
    rebuild();
}

void ColorConfigComponent::showNoSelectToast() {
    warn(kNoSelectText);
}

// Waiting for the list uses up calls too. If it is not ready, the tries come at about 0, 100, 200,
// 300 and 400 ms, and the sixth call returns at the limit.
void ColorConfigComponent::startListAnimation() {
    if (animationCalls >= kMaxAnimationCalls) {
        return;
    }
    ++animationCalls;
    // A missing isListReady hook counts as not ready.
    if (!m_page.isListReady || !m_page.isListReady()) {
        m_context.scheduler().after(kAnimationRetryMs, m_lifetime.context(),
                                    [this] { startListAnimation(); });
        return;
    }
    if (m_page.startAnimation) {
        m_page.startAnimation();
    }
}

// The hooks are optional, so the component also works before the page has installed them.
void ColorConfigComponent::rebuild() {
    if (m_page.rebuild) {
        m_page.rebuild();
    }
}

void ColorConfigComponent::warn(const QString& textKey) {
    if (m_page.showWarningToast) {
        m_page.showWarningToast(textKey);
    }
}

}  // namespace kelto
