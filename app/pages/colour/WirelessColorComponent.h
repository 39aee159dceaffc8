#pragma once

#include "model/ColorSelectModel.h"
#include "model/ProductWirelessManagerModel.h"
#include "pages/colour/ColorPageRoutes.h"
#include "runtime/Lifetime.h"
#include "runtime/ThreadContext.h"

#include <functional>
#include <memory>
#include <vector>

namespace kelto {

class ColorModeController;
class ConfigReadWrite;

// The wireless managers whose sub-devices a colour page shows: the linked
// group's managers in linkage, else the current product when it is one. In
// the device worker's product order (its last product list), which the
// messages' colour lists follow; managers it has not listed yet come last.
std::vector<std::shared_ptr<ProductWirelessManagerModel>> wirelessManagersOfPage(
    ThreadContext& context);

// What one colour page knows of the wireless sub-devices: one
// WirelessColorModel per placed sub-device, which one is operated, and what
// a tap on a device does. Main thread.
class WirelessColorComponent {
public:
    static constexpr int kRefreshPeriodMs = 2400;
    // The sub-device type whose LEDs are coloured one by one.
    static constexpr int kPerLedDeviceType = 14;

    explicit WirelessColorComponent(ThreadContext& context);
    WirelessColorComponent(const WirelessColorComponent&) = delete;
    WirelessColorComponent& operator=(const WirelessColorComponent&) = delete;

    bool isAllSelect = false;
    bool isOperateOneProduct = false;
    std::shared_ptr<WirelessColorModel> viewedWirelessColorModel;
    // Replaced by every refresh; the models of devices still placed stay.
    WirelessColorModelList wirelessColorModelList;
    ColorModeController* colorModeController = nullptr;
    std::shared_ptr<WirelessColorModel> operateWirelessColorModel;
    // Installed by the page controller: recolour and send the operated
    // device; the child page was closed; the current picker colour; a child
    // page is being opened.
    std::function<void()> onWirelessColorApplied;
    std::function<void()> onWirelessChildPageClosed;
    std::function<ColorRgbModel()> currentColorFunction;
    std::function<void()> onGotoWirelessChildPage;
    // Asks the page for a rebuild.
    std::function<void()> rebuildPage;

    // A tap on a device: without select-all it becomes the only selected one;
    // then its child page opens, or it takes the current colour at once.
    void onClickWirelessProducts(const ChildPageOpener& opener,
                                 const std::shared_ptr<WirelessColorModel>& model,
                                 bool isGotoChildrenPage);
    // The operated device's LEDs (its flagged ones unless single-colour) take
    // the current colour, then onWirelessColorApplied.
    void applyCurrentColorToDevice(const std::shared_ptr<WirelessColorModel>& model);
    // The first LED's hue, saturation and value into config.json, for the
    // child page's picker; nothing for a device without LED colours.
    void storeDeviceColorAsHsv(const WirelessColorModel& model);
    // Opens the device's child page; when it pops with a model, the models of
    // the same device take its colours, then onWirelessChildPageClosed.
    void gotoChildrenPage(const ChildPageOpener& opener,
                          const std::shared_ptr<WirelessColorModel>& model);

    // The operated device's view shows model (a per-LED device stops being
    // single-colour for good).
    void showOperatedDevice(const std::shared_ptr<WirelessColorModel>& model);
    // Every LED flag of the viewed device set (an empty list counts as all).
    bool isAllLedSelected() const;
    // All LED flags on, or off when all were on; nothing is sent.
    void toggleAllLedSelection();
    // A tap on LED index with its new state: at most that LED stays
    // selected, then the tap takes the current colour and sends.
    void onTesk4LedTap(int index, bool isSelected);

    // The colour list of a WIRELESS message: every shown manager's whole
    // sub-device list laid out with the models' colours, black where no
    // model is; empty while the page shows no sub-device.
    ColorRgbList getExColorRgbList() const;

private:
    void rebuild();

    ThreadContext& m_context;
    ConfigReadWrite& m_config;
    Lifetime m_lifetime;
};

}  // namespace kelto
