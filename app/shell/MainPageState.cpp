/*
 * Holds the logic of the top page: which page is current, which titles are visible, and how
 * device, game and file events change that. startPages builds the page table and registers the
 * listeners, and it has to run before any switch. Switches go through onClickTabView, which
 * updates the page code at once but shows the page and refreshes its content by timers. Events
 * from the product list and the running-game watcher change the shared selection and then use that
 * same path. onBuild tells the widget what to show.
 */
#include "shell/MainPageState.h"

#include "core/RunTimeProductVariable.h"
#include "core/config/ConfigReadWrite.h"
#include "core/threads/ThreadHandler.h"
#include "core/threads/ThreadManager.h"
#include "modes/GameController.h"
#include "modes/ListenExeRunningThread.h"
#include "modes/ModeControllerRegistry.h"
#include "modes/MusicController.h"
#include "modes/SynController.h"
#include "shell/AppExitController.h"
#include "shell/home/HomePage.h"
#include "shell/home/ModeTabPages.h"
#include "shell/update/UpdateManager.h"
#include "ui/AppState.h"
#include "ui/AppText.h"
#include "ui/ModeTabs.h"
#include "ui/Style.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

#include <algorithm>

namespace kelto {

namespace {

// Off unless QT_LOGGING_RULES asks for "kelto.keys.debug=true".
Q_LOGGING_CATEGORY(lcKeys, "kelto.keys", QtInfoMsg)

// A top-page switch shows the page this much later; the home page's
// refresh follows 10 ms after that, its column switch 100 ms later still.
constexpr int kShowPageDelayMs = 100;
constexpr int kHomeRefreshDelayMs = 10;
constexpr int kColumnSwitchDelayMs = 100;
constexpr int kListEventRefreshDelayMs = 10;
constexpr int kUpdateFlowDelayMs = 3000;
constexpr int kUpdatePendingMs = 500;
// A refresh of what the home page shows, its column left as it is.
constexpr HomeRefreshOptions kRefreshContentOnly{};

}  // namespace

MainPageState::MainPageState(MainPageParts parts, ThreadContext& context)
    : BasePageState(context), m_parts(std::move(parts)) {}

MainPageState::~MainPageState() {
    // The notice listener and the device notifier below capture this state, so they are detached
    // before it goes. findService may yield null, hence the checks.
    if (auto* notices = context().findService<UserFileNotices>()) {
        notices->setListener({});
    }
    if (auto* controller = context().findService<SerialPortListController>()) {
        controller->removeListener(kListenerName);
        controller->setNewSubDeviceNotifier({});
    }
    if (auto* capture = context().findService<SynController>()) {
        capture->onCaptureStateChanged = {};
    }
    if (auto* music = context().findService<MusicController>()) {
        music->onSoundStatusChanged = {};
    }
    m_pageController.reset();
    // Destroying this state ends the program, so a top page cannot be dropped and rebuilt within
    // one run.
    appExitController(context()).exitApp();
}

void MainPageState::onPageStart() {
    // The splash time runs from here, independently of when the pages are built.
    after(style::kSplashMs, [this] { setState([&] { m_isSplashShown = false; }); });
    if (m_parts.pagesAfterFirstFrame) {
        // The top pages are most of what the start builds (the home page with
        // its mode tab, the settings): the splash is on the screen first.
        after(kPagesLatestMs, [this] { startPages(); });
    } else {
        startPages();
    }
}

void MainPageState::onFirstFrame() {
    // The splash may paint several times before the timer fires; the pending flag keeps that to
    // one scheduled start. If the pages were already started there is nothing left to do.
    if (m_arePagesStarted || m_isPagesStartPending) {
        return;
    }
    // Out of the paint, after the frame has reached the window.
    m_isPagesStartPending = true;
    after(0, [this] { startPages(); });
}

void MainPageState::startPages() {
    if (m_arePagesStarted) {
        return;
    }
    // Set before the work, so the first-frame timer and the latest-time timer cannot both build
    // the pages, whichever comes first.
    m_arePagesStarted = true;
    ThreadContext& ctx = context();
    // The table comes first: the lines below look up the product entry and use its page index, 0,
    // to create the controller and pick the page.
    buildPageTable();
    m_current = m_pageTable.value(kProductTitle);
    m_pageController = std::make_unique<PageController>(m_current.pageIndex);
    m_currentPage = m_pages[static_cast<std::size_t>(m_current.pageIndex)];
    serialPortListController(ctx).addProductListListener(
        kListenerName, m_lifetime.context(), [this](const QString& source, AreaChangeResult value) {
            onSerialPortListEvent(source, value);
        });
    setPageCode(kProductTitle);
    modeControllerRegistry(ctx);
    // The screen pages say why the screen cannot be captured: each change of
    // the capture's state has the shown pages look again.
    synController(ctx).onCaptureStateChanged = [&ctx] { appState(ctx).notifyListeners(); };
    // The music page says so while no sound server serves the capture.
    musicController(ctx).onSoundStatusChanged = [&ctx] { appState(ctx).notifyListeners(); };

    // In the program the switch to GAME goes through the pages; the mode
    // engine's own reaction to the watcher is for hosts without them.
    gameController(ctx).stopListeningToRunningGames();
    ctx.service<ThreadManager>().worker<ListenExeRunningThread>().addListener(
        std::make_shared<CallbackThreadListener>(
            kListenerName, m_lifetime.context(), [this](const MessageValue& message) {
                // Messages of other types yield null and are ignored.
                if (const auto* game = message.get<GamePreferenceModel>()) {
                    handleAutoGame(*game);
                }
            }));
    // The member is read at each call, so the page can set or clear its callback at any time
    // without registering again.
    serialPortListController(ctx).setNewSubDeviceNotifier([this](const ProductModelList& list) {
        if (m_newSubDeviceNotifier) {
            m_newSubDeviceNotifier(list);
        }
    });
    // onClickTabView tests the size of this list, so it is filled before the first build as well.
    m_visiblePageNames = computeVisiblePageNames();
    // Start-up may have raised some before the page was there.
    ctx.service<UserFileNotices>().setListener([this] { setState([] {}); });
}

std::optional<UserFileNotice> MainPageState::takeFileNotice() {
    // During the splash the notices stay with the service, and nothing is taken or lost.
    if (m_isSplashShown) {
        return std::nullopt;
    }
    UserFileNotices& notices = context().service<UserFileNotices>();
    // Pending notices join a queue that outlives this call, because just one is returned each
    // time. A notice equal to a waiting one is dropped; one that was already returned may be
    // queued again.
    for (UserFileNotice& notice : notices.takePending()) {
        if (std::find(m_fileNotices.begin(), m_fileNotices.end(), notice) == m_fileNotices.end()) {
            m_fileNotices.push_back(std::move(notice));
        }
    }
    // A later save may have made a waiting notice untrue.
    std::erase_if(m_fileNotices,
                  [&](const UserFileNotice& notice) { return !notices.isCurrent(notice); });
    if (m_fileNotices.empty()) {
        return std::nullopt;
    }
    UserFileNotice next = std::move(m_fileNotices.front());
    m_fileNotices.pop_front();
    return next;
}

bool MainPageState::isFileNoticeCurrent(const UserFileNotice& notice) {
    return context().service<UserFileNotices>().isCurrent(notice);
}

QString userFileNoticeText(const UserFileNotice& notice) {
    const QString name = QFileInfo(notice.path).fileName();
    if (notice.kind == UserFileNotice::Kind::writeFailed) {
        return appText(QStringLiteral("userFileWriteFailed")).arg(name);
    }
    QString keptAs = notice.keptAsPath;
    const QString home = QDir::homePath();
    // The slash keeps sibling folders apart: with home "/home/u", "/home/u/a.json" becomes
    // "~/a.json", while "/home/u2/a.json" stays whole. An empty or root home is not shortened.
    if (!home.isEmpty() && home != QStringLiteral("/") && keptAs.startsWith(home + u'/')) {
        keptAs = u'~' + keptAs.mid(home.size());
    }
    // Both values go into one arg call, which replaces the markers in a single pass, so a "%2"
    // inside a file name is left as it is.
    return appText(notice.kind == UserFileNotice::Kind::partlyKeptAside
                       ? QStringLiteral("userFilePartlyKeptAside")
                       : QStringLiteral("userFileKeptAside"))
        .arg(name, keptAs);
}

void MainPageState::buildPageTable() {
    m_home.reset(m_parts.makeHomePage ? m_parts.makeHomePage() : BasePage::create<HomePage>());
    m_settings.reset(m_parts.makeSettingHomePage ? m_parts.makeSettingHomePage()
                                                 : createSettingHomePage());
    m_home->state().onTabRequest = [this](const QString& name, const QString&) {
        onClickTabView(name, false, false);
    };
    // The first number of each table entry below is the title's position in this list, and the
    // second is the index into m_pages.
    m_pageNames = {kProductTitle, kHomeTitle, kSettingTitle};
    m_pages = {m_home.get(), m_settings.get()};
    // The product and home titles share page 0 and the same widget. A switch between them changes
    // the left column, not the stack page; settings is title 2 on page 1.
    m_pageTable.insert(kProductTitle, {0, 0, kProductTitle, m_home.get()});
    m_pageTable.insert(kHomeTitle, {1, 0, kHomeTitle, m_home.get()});
    m_pageTable.insert(kSettingTitle, {2, 1, kSettingTitle, m_settings.get()});
}

// Settings leaves the page code as it was, so the code still tells which side of the home page was
// shown last. Other unknown names give -2.
void MainPageState::setPageCode(const QString& name) {
    RunTimeSelectionState& selection = runTimeSelectionState(context());
    if (name == kProductTitle) {
        selection.pageCode = 0;
    } else if (name == kHomeTitle) {
        selection.pageCode = 1;
    } else if (name != kSettingTitle) {
        selection.pageCode = -2;
    }
}

void MainPageState::onClickTabView(const QString& name, bool isMust, bool isAutoGame) {
    const auto found = m_pageTable.constFind(name);
    if (found == m_pageTable.constEnd()) {
        return;
    }
    const MainPageEntry entry = *found;
    // A repeated request for the current entry is dropped only while all three titles are visible.
    // With two titles, or with isMust, the switch runs again and refreshes the page.
    if (entry.sameAs(m_current) && !isMust && m_visiblePageNames.size() > 2) {
        return;
    }
    // Leaving the home page does not close it: its lights keep their mode
    // while the settings are open.
    if (entry.pageIndex != m_current.pageIndex && m_currentPage != m_home.get() &&
        m_currentPage != nullptr) {
        m_currentPage->onPageClose();
    }
    // The page code changes now, but m_current and m_currentPage follow after the delay. A second
    // call within that time still compares against the old page.
    setPageCode(name);
    if (name == kHomeTitle) {
        m_hadSelection = true;
    }
    after(kShowPageDelayMs, [this, entry, name, isAutoGame] {
        entry.page->onPageShow();
        m_currentPage = entry.page;
        setState([&] {
            m_current = entry;
            if (m_stackAttached && m_pageController) {
                // Without an attached stack there is no view to move, so just m_current records
                // the switch.
                m_pageController->jumpToPage(m_current.pageIndex);
            }
            if (entry.page == m_home.get()) {
                refreshHomePage({.switchColumn = true,
                                 .showProductList = name == kProductTitle,
                                 .isAutoGame = isAutoGame});
            }
        });
    });
}

void MainPageState::refreshHomePage(HomeRefreshOptions options) {
    after(kHomeRefreshDelayMs, [this, options] {
        if (options.switchColumn) {
            // Despite the order in the code, the refresh below runs first: after a title tap the
            // page shows at 100 ms, the content refreshes at 110 ms and the column switches at 210
            // ms. By then the home page may be gone or unmounted, hence the test.
            after(kColumnSwitchDelayMs, [this, showProductList = options.showProductList] {
                if (m_home && m_home->pageState().isMounted()) {
                    m_home->state().switchLeftColumn(showProductList);
                }
            });
        }
        // While a detected game waits to be applied, this refresh would show the mode from before
        // it. applyAutoGame asks for another one through goToAutoPage after the flag is cleared.
        // The column switch above is not affected.
        if (options.isAutoGame && m_isAutoGamePending) {
            return;
        }
        m_home->state().externalRefresh(options.isAutoGame);
    });
}

void MainPageState::onStackPageChanged() {
    setState([&] {
        if (canShowHomePage()) {
            refreshHomePage(kRefreshContentOnly);
        }
    });
}

void MainPageState::goToAutoPage(bool isAutoGame, bool isLinkage,
                                 const QString& productIdentityID) {
    ThreadContext& ctx = context();
    RunTimeSelectionState& selection = runTimeSelectionState(ctx);
    selection.isLinkage = isLinkage;
    RunTimeProductVariable& registry = runTimeProductVariable(ctx);
    // Linkage selects the whole product list, so the identity is stored only for a single product
    // and is ignored in linkage.
    if (isLinkage) {
        registry.enterLinkage(registry.sharedAllProductModelList());
    } else {
        selection.currentProductIdentityID = productIdentityID;
    }
    // Forced, because the home page may already be current and still has to show the new
    // selection.
    onClickTabView(kHomeTitle, true, isAutoGame);
    modeControllerRegistry(ctx).onLinkageChanged();
}

// Unlike goToAutoPage, this leaves the selection as it is.
void MainPageState::openHomePageForced() {
    onClickTabView(kHomeTitle, true, false);
    modeControllerRegistry(context()).onLinkageChanged();
}

void MainPageState::onSerialPortListEvent(const QString&, AreaChangeResult) {
    ThreadContext& ctx = context();
    RunTimeSelectionState& selection = runTimeSelectionState(ctx);
    RunTimeProductVariable& registry = runTimeProductVariable(ctx);
    // In linkage the selection is lost once no product remains. Otherwise it is lost when the
    // chosen product cannot be found or no identity is chosen, even if other products are present.
    const bool lostSelection = selection.isLinkage
                                   ? serialPortListController(ctx).productModelList().empty()
                                   : registry.getCurrentOneProductModel() == nullptr ||
                                         selection.currentProductIdentityID == kNoProductIdentityId;
    // Read before m_hadSelection is overwritten, so it tells about the time before this event.
    // With settings open and nothing chosen, the first report after a loss gives true and the
    // following ones false.
    const bool leave = m_hadSelection || m_current.title == kHomeTitle;
    m_hadSelection = !lostSelection;
    if (lostSelection) {
        selection.isLinkage = false;
        selection.currentProductIdentityID = QString(kNoProductIdentityId);
        // With nothing chosen, the list's reports (a wireless manager sends
        // one every 1.2 s) must not pull the user out of the settings or
        // replay the product list.
        if (leave) {
            // onClickTabView does not close the home page when leaving it, so a lost product needs
            // this explicit close.
            m_home->onPageClose();
            onClickTabView(kProductTitle, false, false);
        }
    } else {
        // The state is read again when the timer fires, since the user may have left linkage or
        // page 0 in the meantime.
        after(kListEventRefreshDelayMs, [this] {
            if (runTimeSelectionState(context()).isLinkage && m_current.pageIndex == 0) {
                refreshHomePage(kRefreshContentOnly);
            }
        });
    }
    refreshPage();
}

void MainPageState::handleAutoGame(const GamePreferenceModel& game) {
    after(kAutoGameDelayMs, [this, game] {
        // Without a product there is nothing to light, so the game is dropped and the current page
        // stays.
        if (runTimeProductVariable(context()).allProductModelList().empty()) {
            return;
        }
        // Raised before the switch, because the refresh which that switch schedules has to find
        // the flag set. The home page thus comes up first, and the game mode is applied after the
        // second delay.
        m_isAutoGamePending = true;
        onClickTabView(kHomeTitle, true, true);
        after(kAutoGameApplyDelayMs, [this, game] {
            m_isAutoGamePending = false;
            applyAutoGame(game);
        });
        refreshPage();
    });
}

void MainPageState::applyAutoGame(const GamePreferenceModel& game) {
    ThreadContext& ctx = context();
    ConfigReadWrite& config = ctx.service<ConfigReadWrite>();
    // The shared config is written even if the last product disappeared during the wait; only the
    // page switch at the end depends on a product.
    config.setModelIndex(modetab::kGame);
    config.setIsGameSyncMusic(game.isMusicSync);
    config.setGameId(game.gameModeId);
    RunTimeProductVariable& registry = runTimeProductVariable(ctx);
    if (ModeAttribute* attribute = registry.getCurrentModeAttribute()) {
        GameModeAttribute& gameAttribute = attribute->gameAttribute;
        // A product that uses the config defaults takes the values from the config written above,
        // so its own attribute is left alone.
        if (!gameAttribute.useConfigDefaults) {
            gameAttribute.isMusicSyn = game.isMusicSync;
            // A copy: the mode record may be one of the game list's own.
            auto mode = gameAttribute.gameModeModel
                            ? std::make_shared<GameModeModel>(*gameAttribute.gameModeModel)
                            : std::make_shared<GameModeModel>();
            mode->id = game.gameModeId;
            gameAttribute.gameModeModel = std::move(mode);
        }
    }
    const ProductModelList& products = registry.allProductModelList();
    if (products.empty()) {
        return;  // unplugged during the wait
    }
    // Two or more products switch to linkage; a single one is selected by its identity.
    goToAutoPage(true, products.size() > 1, products.front()->getIdentityID());
}

bool MainPageState::canShowHomePage() const {
    ThreadContext& ctx = context();
    const RunTimeSelectionState& selection = runTimeSelectionState(ctx);
    const bool hasProducts = !serialPortListController(ctx).productModelList().empty();
    if (selection.isLinkage) {
        return hasProducts;
    }
    // A stored identity is not enough: the product must be found, the port list must be non-empty
    // and the identity must not be the "none" value.
    return runTimeProductVariable(ctx).getCurrentOneProductModel() != nullptr && hasProducts &&
           selection.currentProductIdentityID != kNoProductIdentityId;
}

QStringList MainPageState::computeVisiblePageNames() const {
    QStringList names;
    for (const QString& name : m_pageNames) {
        if (name != kHomeTitle || canShowHomePage()) {
            names.push_back(name);
        }
    }
    return names;
}

MainPageBuild MainPageState::onBuild() {
    m_visiblePageNames = computeVisiblePageNames();
    // Several builds fall within the pending time; the flow runs once.
    if (m_isUpdatePending && !m_isUpdateScheduled) {
        m_isUpdateScheduled = true;
        after(kUpdateFlowDelayMs, [this] {
            if (m_parts.runUpdateFlow) {
                m_parts.runUpdateFlow();
            } else {
                updateManager(context()).showUpdateDialog();
            }
        });
        after(kUpdatePendingMs, [this] { setState([&] { m_isUpdatePending = false; }); });
    }
    // Returned before the first-build flag is touched, so builds under the splash do not use up
    // the permission check. The first build after it returns {false, true}, later ones {false,
    // false}.
    if (m_isSplashShown) {
        return {true, false};
    }
    const bool first = m_isFirstBuild;
    m_isFirstBuild = false;
    return {false, first};
}

// True means that the top page accepts the key and it goes no further; for other keys the page
// ignores the event, and Qt offers it to the parent widget.
bool MainPageState::mainKeyFilter(int key) {
    switch (key) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            return true;
        default:
            // Debug output only: a key code never goes to a log file.
            qCDebug(lcKeys, "key event %d", key);
            return false;
    }
}

}  // namespace kelto
