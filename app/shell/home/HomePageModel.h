#pragma once

#include "ui/ModeTabs.h"
#include "ui/widgets/MyKeepAlivePageView.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace kelto {

class BasePage;
class HomePageState;

struct ModeTabEntry {
    int index = 0;
    QString name;
    std::unique_ptr<BasePage> page;  // made with the model, kept for the run
    bool flag = false;
};

// What a tap on a mode item does when a wireless manager is among the current
// products.
enum class ModeTabTapAction {
    switchTab,          // to the tapped tab
    tipToSpecial,       // the tip with "cancel" only, then the special tab
    tipWithGoToSetting  // the tip with "cancel" and "goToSetting"; the tab stays
};

// anyManager: some current product is a wireless manager; onlyManagers: all
// are; noneHasSubDevices: no manager among them has a sub-device in place.
ModeTabTapAction decideModeTabTap(bool anyManager, bool onlyManagers, bool noneHasSubDevices,
                                  int currentIndex);

// The wireless tip the home page asks its widget to show.
struct WirelessZeroTip {
    bool withGoToSetting = false;
    std::function<void()> onCancel;       // after the dialogs are dismissed
    std::function<void()> onGoToSetting;  // only withGoToSetting
};

// The mode tabs of the home page: which tab is chosen and shown, the order of
// the pages' hooks, the power switch and the mode items' taps. Its delayed
// steps are bound to the home page's state.
class HomePageModel {
public:
    using TabPageFactory = std::function<BasePage*(int tabIndex)>;

    HomePageModel(HomePageState& home, const TabPageFactory& makePage);
    ~HomePageModel();
    HomePageModel(const HomePageModel&) = delete;
    HomePageModel& operator=(const HomePageModel&) = delete;

    void initCurrentIndex();
    void chooseModeTab(bool isAutoGame);
    void applyModeTab(int index, bool isAutoGame);
    void switchModeTab(int index, bool isMust);
    void closeAllModePages();
    void refreshCurrentModePage(bool show);
    void onModeTabTap(int tabIndex);
    void togglePower();

    // 7 for a lone wireless manager without sub-devices, else -1.
    int specialTabOfEmptyManager() const;
    // The position of the tab in shownTabs; -1 when it is not there.
    int pageOfTab(int tabIndex) const;
    const ModeTabEntry* tab(int tabIndex) const;
    std::vector<BasePage*> shownPages() const;
    // The Dynamic Lighting flag of the current product, when it is one
    // (linkage off); the mode items and the power button then ignore taps.
    bool isDynamicLightingActive() const;

    int currentIndex = -1;
    int hoveredIndex = -1;
    bool isPowerOn = true;
    PageController pageController;

    std::vector<ModeTabEntry> modeTabs;     // 0 to 6
    std::vector<ModeTabEntry> specialTabs;  // [7]
    ModeTabEntry emptyTab;                  // 99
    std::vector<const ModeTabEntry*> shownTabs;
    QStringList visibleTabNames;

    bool isSpecialShown = false;
    bool lastIsLinkage = false;
    QString lastSelectedId;
    int lastProductCount = 0;
    bool isFirstRefresh = true;
    bool isShowContent = true;

private:
    void setLightPower(bool on);

    HomePageState& m_home;
    int m_tabOnItsWay = -1;  // the tab a switch shows after its delay; -1: none
};

}  // namespace kelto
