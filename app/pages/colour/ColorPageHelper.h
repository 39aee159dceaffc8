#pragma once

#include "model/ColorModeModel.h"
#include "model/ColorSelectModel.h"
#include "model/ProductWirelessManagerModel.h"
#include "pages/colour/ColorConfigComponent.h"
#include "pages/colour/HsvColorComponent.h"
#include "pages/colour/KeltoColorComponent.h"
#include "pages/colour/WirelessColorComponent.h"
#include "runtime/Lifetime.h"
#include "runtime/ThreadContext.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace kelto {

class ColorCardComponent;
class ColorModeController;
class TimeGate;
class TreeLampHelper;

// The colour tab's pages.
enum class ColorPageEnum { ParentColoPage, ChildrenKeltoColoPage, ChildrenWirelessColoPage };

// The page controller of one colour page: its colour components wired to
// each other, the wired and wireless model lists kept in step with the
// connected products, and every colour change on its way to the lamps
// (KELTO for wired products only, WIRELESS for sub-devices only, ALLSEND for
// both). Lives as long as its page; main thread.
class ColorPageHelper {
public:
    // Gated changes: at most one per 50 ms, shared by every colour page.
    static inline const QString kTimeGateKey = QStringLiteral("ColorPage");
    static constexpr int kTimeGateMs = 50;
    // The wired products are sent one after another, this far apart.
    static constexpr int kKeltoSendStepMs = 500;

    // colorModeController: the registry's. Without one (a wiring mistake,
    // logged) the page shows its colours but sends nothing.
    ColorPageHelper(ThreadContext& context, ColorModeController* colorModeController);
    ColorPageHelper(const ColorPageHelper&) = delete;
    ColorPageHelper& operator=(const ColorPageHelper&) = delete;
    ~ColorPageHelper();

    // None when the registry has no colour controller: nothing is sent then.
    ColorModeController* colorModeController() const { return m_colorModeController; }

    bool isShowKelto = false;
    bool isShowWireless = false;
    // A child page has not taken over its route arguments yet.
    bool isFirstArgs = true;
    // The first product view built by this controller applies the shown
    // product's stored colour-card choice once.
    bool isFirstShow = true;
    // The first build of the card select view applies the stored card once.
    bool isFirstCard = true;

    KeltoColorComponent keltoColorComponent;
    WirelessColorComponent wirelessColorComponent;
    HsvColorComponent hsvColorComponent;
    ColorConfigComponent colorConfigComponent;

    // Where every automatic save of the page goes: a cell tap, a hue tap, a
    // slider release, and a send of applied colours that asks for it. It is
    // the saved-configuration component's AutoSave save until replaced.
    void setAutoSaveHook(std::function<void()> hook) { m_autoSaveHook = std::move(hook); }
    void requestAutoSave();
    // The components' rebuild requests.
    void setRebuildRequest(const std::function<void()>& request);

    // The colour-card part, made by the first build of the card select view.
    ColorCardComponent* colorCardComponent() const { return m_colorCardComponent.get(); }
    ColorCardComponent& useColorCardComponent();

    // The tree-lamp store, held from the first product view on: until then
    // recolouring a tree lamp marks it single-colour but stores nothing.
    TreeLampHelper& useTreeLampHelper();
    TreeLampHelper* treeLampHelper() const { return m_treeLampHelper; }

    ColorModeModel getAutoSaveColorModel() const;
    // Whose per-product record a save writes now: the operated product (or
    // sub-device), else every wired product ("999999-linkName").
    QString operateProductId() const;

    // Which product kinds the page shows.
    void adjustShowAllLight(ColorPageEnum pageMode);
    // One new model per wired product of the page, its area lists from the
    // configuration's entry of its identity, else the component's strip.
    void refreshKeltoList(KeltoColorComponent& component, const ColorModeModel& savedModel);
    // One model per placed sub-device of the page's managers, AutoSave
    // colours replayed; devices already listed keep their model object.
    // True when a device came that the list did not hold.
    bool refreshWirelessList(WirelessColorComponent& component);
    void addPlacedSubDeviceModels(const ProductWirelessManagerModel& manager,
                                  WirelessColorModelList& models);
    // One WIRELESS message at once, then each wired product's KELTO message,
    // one every 500 ms, the first after 500 ms. A replay of saved colours
    // skips wired products in colour-card mode (or a linked group in it):
    // they show their card, which the card view applies. It sends the lamps
    // nothing while one's address has not come: without it its saved entry
    // is not found, and it would show the default colour until then.
    void sendEachProductColor(bool skipColorCardProducts = false);
    // The sub-devices' colours in one WIRELESS message, unless the page's
    // product or group shows a colour card or a lamp's address is missing.
    void sendWirelessReplay();
    // Every listed sub-device's address has come.
    bool lampAddressesKnown() const;
    // After a configuration was applied: every product's colours, then the
    // AutoSave save when asked for.
    void sendColorFunction(bool isAutoSave);

    void setWirelessAllSelect(bool value);
    void setKeltoAllSelect(bool value);

    // The picker's changes (-1 for a part that does not change), routed by
    // the kinds shown.
    void hsvChangeFunction(double hue, double sat, double brightness, bool gated);
    void changeAllProductColor(double hue, double sat, double brightness, bool gated,
                               bool selectAll);
    void changeKeltoSegmentColor(double hue, double sat, double brightness, bool gated,
                                 const QString& identity);
    void changeOperateWirelessColor(double hue, double sat, double brightness, bool gated);
    void changeAllWirelessColor(double hue, double sat, double brightness);
    void changeOneWirelessColor(WirelessColorModel& model, double hue, double sat,
                                double brightness, bool gated);
    // The sub-device's own AutoSave colours back on its model; false (the
    // model unchanged) when the AutoSave record has no entry for it or its
    // address has not come.
    bool restoreSavedSubdeviceColors(const std::shared_ptr<WirelessColorModel>& model) const;
    // Every listed sub-device's colours in one WIRELESS message.
    void sendWirelessColors();
    // The strip cut by each product's cells into its area lists (only the
    // operated product's while one is operated).
    void applyStripToKeltoColorModels();
    // One ALLSEND message for the send target; nothing while its light is off.
    void sendAllProductColor(const ColorRgbList& strip, const ColorRgbList& leds);

    // The colour of a change: each part given above 0, else the picker's.
    ColorRgbModel wholeColor(double hue, double sat, double brightness) const;

private:
    void initColorConfigComponent();
    bool passesGate(bool gated);
    bool showsColorCard(const BaseProductModel* product) const;
    void paintWireless(WirelessColorModel& model, const ColorRgbModel& colour);

    ThreadContext& m_context;
    ColorModeController* m_colorModeController = nullptr;
    TimeGate& m_timeGate;
    TreeLampHelper* m_treeLampHelper = nullptr;
    std::function<void()> m_autoSaveHook;
    std::function<void()> m_rebuildRequest;
    std::unique_ptr<ColorCardComponent> m_colorCardComponent;
    // The staggered sends end with the page.
    Lifetime m_lifetime;
};

}  // namespace kelto
