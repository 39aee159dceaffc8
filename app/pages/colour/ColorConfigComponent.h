#pragma once

#include "model/ColorModeModel.h"
#include "model/ColorSelectModel.h"
#include "runtime/Lifetime.h"
#include "runtime/ThreadContext.h"

#include <QObject>
#include <QRgb>
#include <QString>

#include <functional>
#include <vector>

namespace kelto {

class ColorModeController;
struct AutoSaveSubdeviceColors;

// Where a save of the colour page's colours goes: the AutoSave record, or
// the user's file as a new configuration (named by the name dialog) or over
// a stored one; the list then shows the saved one selected.
enum class ColorConfigSave { autoSave, newConfig, storedConfig };

// One saved configuration as the list shows it.
struct ColorConfigItem {
    QString name;
    ColorRgbList colours;  // at least two
    QRgb borderColor = 0;

    friend bool operator==(const ColorConfigItem&, const ColorConfigItem&) = default;
};

// The colour page's saved colour configurations: turning the page's colours
// into a record (the AutoSave record after every change, or one the user
// names), the list of the user's records with its add, save and delete, and
// applying a record to the page's products. Its rules only; the page installs
// the hooks that reach its widgets. Main thread; lives as long as its page
// controller.
class ColorConfigComponent {
public:
    static constexpr int kDeleteDelayMs = 80;
    // The items: more than a user saves by hand only comes from a made file,
    // and each costs a widget.
    static constexpr std::size_t kMostShownConfigurations = 100;
    static constexpr int kAnimationRetryMs = 100;
    static constexpr int kMaxAnimationCalls = 5;
    static inline const QString kNoSelectText = QStringLiteral("color_no_select");
    static inline const QString kSaveFailedText = QStringLiteral("color_config_save_failed");
    static inline const QString kDeleteFailedText = QStringLiteral("color_config_delete_failed");

    // What the component asks of its page's widgets.
    struct PageHooks {
        std::function<void()> rebuild;
        // The list's entry animation; the list shows its items anew; one
        // item leaves with the removal animation.
        std::function<void()> startAnimation;
        std::function<void()> reloadAllItems;
        std::function<void(int)> removeItemAt;
        // The list widget is there to animate.
        std::function<bool()> isListReady;
        // The name dialog: its field reports to setInputColorName, its
        // confirm button calls onConfirm and closes the dialog when that
        // gives true (false: the save failed, the typed name stays).
        std::function<void(std::function<bool()> onConfirm)> openNameDialog;
        // A warning toast with the text of a translation key.
        std::function<void(const QString& textKey)> showWarningToast;
    };

    explicit ColorConfigComponent(ThreadContext& context);
    ColorConfigComponent(const ColorConfigComponent&) = delete;
    ColorConfigComponent& operator=(const ColorConfigComponent&) = delete;

    int selectedIndex = -1;
    int hoverIndex = -1;
    bool isFirstShow = true;
    QString inputColorName;
    // Whose per-product record a save writes: one product's identity (or a
    // sub-device's key), or every wired product's for "999999-linkName".
    // Asked at each save, so a product chosen later is the one saved.
    QString operateProductId() const;
    void setOperateProductIdSource(std::function<QString()> source) {
        m_operateProductId = std::move(source);
    }
    int animationCalls = 0;

    // The page controller's objects, seen as they change: the cells of the
    // edited product or group, one model per wired product, one per placed
    // sub-device.
    void setup(KeltoStripColorModel* strip, KeltoColorModelList* wiredList,
               const WirelessColorModelList* wirelessList, ColorModeController* controller,
               std::function<void(bool isAutoSave)> sendColorFunction);
    void setPageHooks(PageHooks hooks) { m_page = std::move(hooks); }
    ColorModeController* colorModeController() const { return m_controller; }

    // The items of the user's configurations, read again from the user file.
    const std::vector<ColorConfigItem>& buildConfigItems();
    const std::vector<ColorConfigItem>& items() const { return m_items; }
    bool showsSaveAndDelete() const { return !m_items.empty(); }
    // The colours that stand for a configuration with the current products.
    ColorRgbList getConfigColors(const ColorModeModel& configuration) const;

    void hoverItem(int index, bool entered);
    // Selects the item and applies its configuration (which auto-saves).
    void tapItem(int index);
    void startColorFromList(int index);
    // The configuration's colours into the page's models, then sent.
    void startColor(const ColorModeModel& configuration, bool isAutoSave);

    // The page's colours into model, stored behind the click throttle as
    // save says. False when the user's file was not written: the
    // page has warned and keeps its list and selection. A failed AutoSave
    // is only logged (the store tells the user once per file). A save the
    // throttle holds back runs when it releases, with the colours of then
    // while the page still operates the product it was asked for (else with
    // the colours that product had then), written over the record of then.
    bool saveColorConfig(ColorModeModel model, ColorConfigSave save);
    // The name dialog for a new configuration.
    void addNewColorConfig();
    void addOrEditColorConfig(ColorModeModel model, bool isAdd);
    void setInputColorName(const QString& text) { inputColorName = text; }
    void saveSelectedColorConfig();
    void deleteSelectedColorConfig();
    void showNoSelectToast();
    // Replays the list's entry animation; at most five calls ever take effect.
    void startListAnimation();

private:
    // What a save takes from the page. A save held back by the throttle
    // writes the colours of the product it was asked for, also when the page
    // shows another one by then.
    struct TakenColours {
        // The strip's colours by area, the operated wired products' own
        // records and the shown sub-devices' colours.
        ColorModeModel colours;
        std::vector<AutoSaveSubdeviceColors> autoSaveColours;
        // One product's page under a group or a manager: the record's own
        // area lists are the group's, not this product's.
        bool keepsOwnLists = false;
        // Whose colours they are: the operated product and the send target.
        QString operated;
        QString bind;
    };
    TakenColours takeColours(ColorConfigSave save) const;
    static void mergeColours(ColorModeModel& model, const TakenColours& taken);
    bool runSave(ColorModeModel model, const TakenColours& taken, ColorConfigSave save);
    // The steps of taking: the strip's colours by area, the wired products'
    // own records, the sub-devices' colours (what the AutoSave record names
    // of them is returned).
    void takeStripColours(ColorModeModel& model) const;
    void takeWiredColours(ColorModeModel& model) const;
    std::vector<AutoSaveSubdeviceColors> takeSubdeviceColours(ColorModeModel& model,
                                                              ColorConfigSave save) const;
    bool store(ColorModeModel model, const std::vector<AutoSaveSubdeviceColors>& autoSaveColours,
               ColorConfigSave save, int newIndex);
    void deleteAt(int index);
    void rebuild();
    void warn(const QString& textKey);

    ThreadContext& m_context;
    KeltoStripColorModel* m_strip = nullptr;
    KeltoColorModelList* m_wiredList = nullptr;
    const WirelessColorModelList* m_wirelessList = nullptr;
    ColorModeController* m_controller = nullptr;
    std::function<void(bool)> m_sendColorFunction;
    std::function<QString()> m_operateProductId;
    PageHooks m_page;
    std::vector<ColorConfigItem> m_items;
    // Delayed steps end with the component.
    Lifetime m_lifetime;
};

}  // namespace kelto
