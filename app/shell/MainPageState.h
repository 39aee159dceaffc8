#pragma once

#include "core/UserFileNotices.h"
#include "device/SerialPortListController.h"
#include "model/GamePreferenceModel.h"
#include "runtime/Lifetime.h"
#include "ui/base/BasePageState.h"
#include "ui/widgets/MyKeepAlivePageView.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kelto {

class BasePage;
class HomePage;

// One top page of the main page.
struct MainPageEntry {
    int topTitleIndex = 0;
    int pageIndex = 0;
    QString title;
    BasePage* page = nullptr;

    bool sameAs(const MainPageEntry& other) const {
        return topTitleIndex == other.topTitleIndex && pageIndex == other.pageIndex &&
               title == other.title;
    }
};

// What the main page makes its top pages with; tests hand in their own.
struct MainPageParts {
    std::function<HomePage*()> makeHomePage;
    std::function<BasePage*()> makeSettingHomePage;
    // The update dialog flow (by default the update manager's).
    std::function<void()> runUpdateFlow;
    // The window's root: the first frame shows the splash alone, and the top
    // pages and the listeners follow it (onFirstFrame), at the latest
    // kPagesLatestMs after the start. Otherwise they are made at the start.
    bool pagesAfterFirstFrame = false;
};

// What a build of the main page shows and starts.
struct MainPageBuild {
    bool showSplash = true;
    bool runPermissionCheck = false;  // the first build past the splash
};

// How a refresh of the home page goes.
struct HomeRefreshOptions {
    bool switchColumn = false;     // the left column switches first
    bool showProductList = false;  // to the product list (else away from it)
    bool isAutoGame = false;       // asked by the automatic GAME switch
};

// The main page's rules: the table of top pages and which one is open, the
// splash, the product-list and running-program listeners, the automatic
// GAME switch and the key filter.
class MainPageState final : public BasePageState {
public:
    static inline const QString kProductTitle = QStringLiteral("SelectProductHelper");
    static inline const QString kHomeTitle = QStringLiteral("HomePage");
    static inline const QString kSettingTitle = QStringLiteral("SettingHomePage");
    static inline const QString kListenerName = QStringLiteral("MainPage");
    // After a watched program starts: the wait before the home page opens,
    // then the step to the GAME preferences and the selection.
    static constexpr int kAutoGameDelayMs = 3000;
    static constexpr int kAutoGameApplyDelayMs = 500;
    // The latest start of the top pages when they wait for a first frame
    // that does not come (a window that is never exposed).
    static constexpr int kPagesLatestMs = 200;

    MainPageState(MainPageParts parts, ThreadContext& context);
    ~MainPageState() override;
    QString typeName() const override { return QStringLiteral("MainPageState"); }

    void onPageStart() override;
    // The page has painted its first frame.
    void onFirstFrame();
    bool arePagesStarted() const { return m_arePagesStarted; }

    void onClickTabView(const QString& name, bool isMust, bool isAutoGame);
    void goToAutoPage(bool isAutoGame, bool isLinkage, const QString& productIdentityID);
    void openHomePageForced();
    void onSerialPortListEvent(const QString& sourceName, AreaChangeResult value);
    // The watcher's report of a program that has just started.
    void handleAutoGame(const GamePreferenceModel& game);
    void applyAutoGame(const GamePreferenceModel& game);
    bool canShowHomePage() const;
    // The home page's stack entry (the product page or the home page), not
    // the settings, is the current one.
    bool isHomePageShowing() const {
        return m_current.pageIndex == m_pageTable.value(kHomeTitle).pageIndex;
    }
    // Arrow keys, Enter and Escape are taken; every other key goes on.
    static bool mainKeyFilter(int key);

    // The later notifier of new sub-devices; the product list calls it with
    // every non-empty list.
    void setNewSubDeviceNotifier(SerialPortListController::ProductListHook notifier) {
        m_newSubDeviceNotifier = std::move(notifier);
    }

    // Each build: the visible titles, the update flow's timers (once).
    MainPageBuild onBuild();
    bool isUpdatePending() const { return m_isUpdatePending; }

    const QStringList& pageNames() const { return m_pageNames; }
    const QStringList& visiblePageNames() const { return m_visiblePageNames; }
    const std::vector<BasePage*>& pages() const { return m_pages; }
    const MainPageEntry& currentMainPageModel() const { return m_current; }
    BasePage* currentPage() const { return m_currentPage; }
    HomePage* homePage() const { return m_home.get(); }
    BasePage* settingHomePage() const { return m_settings.get(); }
    PageController* pageController() const { return m_pageController.get(); }
    bool isSplashShown() const { return m_isSplashShown; }
    // The selected title as the title bar counts it.
    int selectedTitleIndex() const { return m_current.topTitleIndex; }

    // The next notice about a user file to tell (past the splash), each once;
    // a notice raised later rebuilds the page.
    std::optional<UserFileNotice> takeFileNotice();
    // False once a later save has made the notice untrue.
    bool isFileNoticeCurrent(const UserFileNotice& notice);

    // The page view of the stack reports a page change.
    void onStackPageChanged();
    void setStackAttached(bool attached) { m_stackAttached = attached; }

private:
    // The rest of the state's start, once: the page table, the page
    // controller and the listeners.
    void startPages();
    void buildPageTable();
    void setPageCode(const QString& name);
    void refreshHomePage(HomeRefreshOptions options);
    QStringList computeVisiblePageNames() const;

    MainPageParts m_parts;
    Lifetime m_lifetime;
    std::unique_ptr<HomePage> m_home;
    std::unique_ptr<BasePage> m_settings;
    QStringList m_pageNames;
    std::vector<BasePage*> m_pages;
    QHash<QString, MainPageEntry> m_pageTable;
    MainPageEntry m_current;
    BasePage* m_currentPage = nullptr;
    std::unique_ptr<PageController> m_pageController;
    QStringList m_visiblePageNames;
    SerialPortListController::ProductListHook m_newSubDeviceNotifier;
    std::deque<UserFileNotice> m_fileNotices;
    bool m_isSplashShown = true;
    bool m_isUpdatePending = true;
    bool m_isFirstBuild = true;
    bool m_isUpdateScheduled = false;
    bool m_arePagesStarted = false;
    bool m_isPagesStartPending = false;
    bool m_stackAttached = false;
    // Between the first opening of an automatic switch and its GAME step: the
    // home page's tab waits, so the old tab is not closed and shown again.
    bool m_isAutoGamePending = false;
    // Whether a product or the linked group was chosen at the last look: only
    // losing a choice sends the user back to the product list.
    bool m_hadSelection = false;
};

// What the toast of a notice says: the file's name and, for one kept aside,
// where it was kept (the home folder as "~").
QString userFileNoticeText(const UserFileNotice& notice);

}  // namespace kelto
