/*
 * Decides which mode tab the home page shows and switches between the tabs' pages. A tab comes
 * from a tap, the saved index, the current product's mode key or a wireless manager without
 * sub-devices. Both taps and refreshes end in one switch routine, which closes all pages at once
 * and shows the chosen one after a delay; until then m_tabOnItsWay marks the pending tab. Tab
 * indexes and page numbers differ, so a lookup in shownTabs translates between them.
 * initCurrentIndex fills that list and has to run before a tab can be shown.
 */
#include "shell/home/HomePageModel.h"

#include "core/ProductCatalogue.h"
#include "core/RunTimeProductVariable.h"
#include "core/config/ConfigReadWrite.h"
#include "device/DeviceThreadSender.h"
#include "shell/home/HomePageState.h"
#include "ui/AppState.h"
#include "ui/base/BasePage.h"

#include <algorithm>

namespace kelto {

namespace {

// The hooks' order: a tab change closes every mode page, and the chosen one
// shows this much later.
constexpr int kShowTabDelayMs = 200;
constexpr int kApplyTabDelayMs = 30;

// The entry takes ownership of the page that the factory returns. Code that uses the page checks
// it for null first.
ModeTabEntry makeTab(int index, const HomePageModel::TabPageFactory& makePage) {
    ModeTabEntry entry;
    entry.index = index;
    entry.name = QString(modeTabInfo(index)->name);
    entry.page.reset(makePage(index));
    return entry;
}

bool hasSubDevices(const ProductWirelessManagerModel& manager) {
    return !manager.wirelessDeviceList.empty();
}

}  // namespace

// A tip is due only when a manager is involved and no manager has a sub-device. With managers
// alone, a tap leads to the special tab; in a mixed group the tip appears only when leaving the
// special tab, and taps elsewhere switch as usual.
ModeTabTapAction decideModeTabTap(bool anyManager, bool onlyManagers, bool noneHasSubDevices,
                                  int currentIndex) {
    if (!anyManager || !noneHasSubDevices) {
        return ModeTabTapAction::switchTab;
    }
    if (onlyManagers) {
        return ModeTabTapAction::tipToSpecial;
    }
    return currentIndex == modetab::kSpecial ? ModeTabTapAction::tipWithGoToSetting
                                             : ModeTabTapAction::switchTab;
}

// The view starts on the empty page: no tab is chosen yet (-1 is no page).
HomePageModel::HomePageModel(HomePageState& home, const TabPageFactory& makePage)
    : pageController(std::max(0, currentIndex)),
      lastSelectedId(QString(kNoProductIdentityId)),
      m_home(home) {
    for (int index = 0; index < modetab::kModeTabCount; ++index) {
        modeTabs.push_back(makeTab(index, makePage));
    }
    specialTabs.push_back(makeTab(modetab::kSpecial, makePage));
    emptyTab = makeTab(modetab::kEmpty, makePage);
}

// The pages go before the view that shows them.
HomePageModel::~HomePageModel() = default;

void HomePageModel::initCurrentIndex() {
    // The saved index may name a tab that does not exist; after the list is filled, such an index
    // falls back to 0.
    currentIndex = m_home.threadContext().service<ConfigReadWrite>().getModelIndex();
    if (shownTabs.empty()) {
        // The empty page is page 0, so the first mode tab is page 1. The list holds pointers into
        // emptyTab, modeTabs and specialTabs, which therefore must not be moved, grown or shrunk
        // afterwards.
        shownTabs.push_back(&emptyTab);
        for (const ModeTabEntry& entry : modeTabs) {
            shownTabs.push_back(&entry);
        }
        for (const ModeTabEntry& entry : specialTabs) {
            shownTabs.push_back(&entry);
        }
    }
    if (pageOfTab(currentIndex) < 0) {
        currentIndex = 0;
    }
    if (isShowContent) {
        pageController.jumpToPage(pageOfTab(currentIndex));
    }
}

// Gives the special tab when linkage is off and the current product is a wireless manager without
// sub-devices, else -1, which leaves the choice to the caller.
int HomePageModel::specialTabOfEmptyManager() const {
    ThreadContext& context = m_home.threadContext();
    if (runTimeSelectionState(context).isLinkage) {
        return -1;
    }
    const auto manager = std::dynamic_pointer_cast<ProductWirelessManagerModel>(
        runTimeProductVariable(context).getCurrentOneProductModel());
    return manager && isWirelessManagerType(manager->pid) && !hasSubDevices(*manager)
               ? modetab::kSpecial
               : -1;
}

// Picks a tab in order of precedence: the special tab for an empty manager, then the product's
// mode key, then the saved index. The mode key is passed over when a game has just started and on
// the first refresh, so the program opens on the tab that was saved.
void HomePageModel::chooseModeTab(bool isAutoGame) {
    ThreadContext& context = m_home.threadContext();
    int index = specialTabOfEmptyManager();
    if (index < 0) {
        ConfigReadWrite& config = context.service<ConfigReadWrite>();
        const ModeAttribute* attribute = runTimeProductVariable(context).getCurrentModeAttribute();
        if (!isAutoGame && !isFirstRefresh && attribute != nullptr &&
            attribute->modeKey != ModeKey::null) {
            index = config.modeKeyToModelIndex(attribute->modeKey);
        } else {
            index = config.getModelIndex();
        }
        // Cleared only on this path: while an empty manager forces the special tab, the first
        // refresh is still to come.
        isFirstRefresh = false;
    }
    // A tab on its way (a tap, its page not shown yet) is newer than the mode
    // key and the saved index: the refresh keeps it, before and after its
    // delay. A game that has just started is newer still.
    const auto newest = [this, isAutoGame](int read) {
        return !isAutoGame && m_tabOnItsWay >= 0 ? m_tabOnItsWay : read;
    };
    index = newest(index);
    m_home.later(kApplyTabDelayMs,
                 [this, index, isAutoGame, newest] { applyModeTab(newest(index), isAutoGame); });
}

void HomePageModel::applyModeTab(int index, bool isAutoGame) {
    ThreadContext& context = m_home.threadContext();
    // A negative index means no choice and keeps the current tab.
    int tabIndex = index < 0 ? currentIndex : index;
    visibleTabNames.clear();
    isSpecialShown = isCurrentSpecialProduct(context);
    if (isSpecialShown) {
        visibleTabNames.push_back(specialTabs.front().name);
    }
    for (const ModeTabEntry& entry : modeTabs) {
        visibleTabNames.push_back(entry.name);
    }
    if (tabIndex >= visibleTabNames.size()) {
        tabIndex = 0;
    }
    const RunTimeSelectionState& selection = runTimeSelectionState(context);
    const int productCount =
        static_cast<int>(runTimeProductVariable(context).allProductModelList().size());
    // Another linkage state, product or product count forces the switch even to the tab already
    // shown, so that its page is closed and shown again for the new selection. The values are
    // stored below, so the next refresh with the same selection is not forced.
    const bool isMustChange = selection.isLinkage != lastIsLinkage ||
                              selection.currentProductIdentityID != lastSelectedId ||
                              productCount != lastProductCount;
    if (isMustChange) {
        lastIsLinkage = selection.isLinkage;
        lastSelectedId = selection.currentProductIdentityID;
        lastProductCount = productCount;
    }
    switchModeTab(tabIndex, isAutoGame || isMustChange);
}

// Closes the pages now and shows the chosen one later; currentIndex keeps the old tab in between.
// Unless forced, it ignores the current tab, the one already on its way and an index not below the
// number of shown tabs.
void HomePageModel::switchModeTab(int index, bool isMust) {
    if (!isMust && (index == currentIndex || index == m_tabOnItsWay ||
                    index >= static_cast<int>(shownTabs.size()))) {
        return;
    }
    closeAllModePages();
    m_tabOnItsWay = index;
    m_home.later(kShowTabDelayMs, [this, index] {
        // An older switch must not clear the mark of a newer one: after taps on tab 1 and then tab
        // 2, the callback for 1 finds 2 here and leaves it.
        if (m_tabOnItsWay == index) {
            m_tabOnItsWay = -1;
        }
        const int page = pageOfTab(index);
        // The page may have been unmounted during the delay. In that case, or for an index without
        // a page, neither currentIndex nor the saved index changes.
        if (page < 0 || !m_home.isMounted()) {
            return;
        }
        currentIndex = index;
        m_home.update([&] {
            if (BasePage* shown = shownTabs[static_cast<std::size_t>(page)]->page.get()) {
                shown->onPageShow();
            }
            // Saved only once the tab is really shown; initCurrentIndex and later refreshes read
            // this value.
            m_home.threadContext().service<ConfigReadWrite>().setModelIndex(index);
            if (isShowContent) {
                pageController.jumpToPage(page);
            }
        });
    });
}

void HomePageModel::closeAllModePages() {
    for (const ModeTabEntry* entry : shownTabs) {
        if (entry->page) {
            entry->page->onPageClose();
        }
    }
    // Records the count at the close, so the next applyModeTab forces a switch only for products
    // added or removed after it.
    lastProductCount = static_cast<int>(
        runTimeProductVariable(m_home.threadContext()).allProductModelList().size());
}

void HomePageModel::refreshCurrentModePage(bool show) {
    // A tab without a page falls back to page 0, and the bounds check covers a list not filled
    // yet. With show false nothing happens, so turning the light off leaves the page alone.
    const int page = std::max(0, pageOfTab(currentIndex));
    if (show && page < static_cast<int>(shownTabs.size())) {
        if (BasePage* shown = shownTabs[static_cast<std::size_t>(page)]->page.get()) {
            shown->onPageShow();
        }
    }
}

bool HomePageModel::isDynamicLightingActive() const {
    return runTimeProductVariable(m_home.threadContext()).isWin11DlActiveOnCurrent();
}

void HomePageModel::onModeTabTap(int tabIndex) {
    // Tabs do not react while the light is off or the system controls it.
    if (!isPowerOn || isDynamicLightingActive()) {
        return;
    }
    ThreadContext& context = m_home.threadContext();
    RunTimeProductVariable& registry = runTimeProductVariable(context);
    const bool anyManager = registry.isCurrentWirelessManager();
    bool onlyManagers = false;
    if (runTimeSelectionState(context).isLinkage) {
        const LinkageProductModel* group = registry.linkageProductModel();
        // all_of is true for an empty list, so the emptiness check keeps a group without products
        // from counting as managers only.
        onlyManagers =
            group != nullptr && !group->productModelList->empty() &&
            std::all_of(group->productModelList->begin(), group->productModelList->end(),
                        [](const auto& product) {
                            return std::dynamic_pointer_cast<ProductWirelessManagerModel>(
                                       product) != nullptr;
                        });
    } else {
        onlyManagers = anyManager;
    }
    const auto managers = registry.getWirelessManagerList();
    // Also true when there are no managers at all; decideModeTabTap rules that case out by testing
    // anyManager first.
    const bool noneHasSubDevices =
        std::none_of(managers.begin(), managers.end(),
                     [](const auto& manager) { return hasSubDevices(*manager); });
    const QString firstManager = managers.empty() ? QString() : managers.front()->getIdentityID();

    switch (decideModeTabTap(anyManager, onlyManagers, noneHasSubDevices, currentIndex)) {
        case ModeTabTapAction::switchTab:
            switchModeTab(tabIndex, false);
            break;
        case ModeTabTapAction::tipToSpecial:
            if (m_home.showWirelessZeroTip) {
                m_home.showWirelessZeroTip(WirelessZeroTip{false, {}, {}});
            }
            // The special tab is pointed at the first manager before its page is shown.
            registry.currentWirelessManagerIdentityID = firstManager;
            switchModeTab(modetab::kSpecial, false);
            break;
        case ModeTabTapAction::tipWithGoToSetting:
            if (m_home.showWirelessZeroTip) {
                // The tapped tab is not opened here: the choice passes to the two callbacks, one
                // going on to that tab and the other to the special tab. Without a tip handler the
                // tap has no effect.
                m_home.showWirelessZeroTip(
                    WirelessZeroTip{true, [this, tabIndex] { switchModeTab(tabIndex, false); },
                                    [this, firstManager, &registry] {
                                        registry.currentWirelessManagerIdentityID = firstManager;
                                        // Has to be forced: this tip arises only on the special
                                        // tab, where an unforced switch to the same tab would
                                        // return at once.
                                        switchModeTab(modetab::kSpecial, true);
                                        currentIndex = modetab::kSpecial;
                                    }});
            }
            break;
    }
}

void HomePageModel::togglePower() {
    m_home.update([&] {
        if (isDynamicLightingActive()) {
            return;  // the system owns the light
        }
        // The flag flips first, as it is both the state sent to the device and the gate for later
        // tab taps.
        isPowerOn = !isPowerOn;
        setLightPower(isPowerOn);
        refreshCurrentModePage(isPowerOn);
    });
}

void HomePageModel::setLightPower(bool on) {
    ThreadContext& context = m_home.threadContext();
    // Nothing is sent and no listener is told when the light is already in the wanted state.
    if (on == runTimeProductVariable(context).isCurrentLightOpen()) {
        return;
    }
    deviceThreadSender(context).setLightOpen(on);
    appState(context).notifyListeners();
}

// Gives the tab's position in shownTabs, which is also its page number in the view, or -1 when it
// is not in the list.
int HomePageModel::pageOfTab(int tabIndex) const {
    for (std::size_t page = 0; page < shownTabs.size(); ++page) {
        if (shownTabs[page]->index == tabIndex) {
            return static_cast<int>(page);
        }
    }
    return -1;
}

const ModeTabEntry* HomePageModel::tab(int tabIndex) const {
    for (const ModeTabEntry* entry : shownTabs) {
        if (entry->index == tabIndex) {
            return entry;
        }
    }
    return nullptr;
}

// Keeps the order of shownTabs, on which the page numbers rest. The pointers are borrowed; the
// entries still own the pages.
std::vector<BasePage*> HomePageModel::shownPages() const {
    std::vector<BasePage*> pages;
    for (const ModeTabEntry* entry : shownTabs) {
        pages.push_back(entry->page.get());
    }
    return pages;
}

}  // namespace kelto
