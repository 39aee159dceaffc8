/*
 * Shows the splash, then swaps it for the frame with the page stack, following what MainPageState
 * reports at each build. updatePage drives this: while the state asks for the splash it stops
 * there, and later builds create the frame once and refresh its titles. User input goes the other
 * way, from title taps and stack changes back into the state. Notices about the user's files are
 * drawn from the state one by one and shown as toasts.
 */
#include "shell/MainPage.h"

#include "core/config/ConfigReadWrite.h"
#include "core/config/TrayIconControl.h"
#include "pages/devices/NewSubDeviceNotifier.h"
#include "shell/InstallFolderPermissionDialog.h"
#include "shell/MainFrame.h"
#include "shell/home/HomePage.h"
#include "ui/KeyboardFocus.h"
#include "ui/base/BackgroundPictureView.h"
#include "ui/base/ToastView.h"
#include "ui/widgets/MyKeepAlivePageView.h"

#include <QKeyEvent>

namespace kelto {

namespace {
// The install-folder check follows the first build that shows the pages.
constexpr int kPermissionCheckDelayMs = 100;
// A notice about the user's files says more than a usual toast.
constexpr int kFileNoticeDisplayMs = 6000;
}  // namespace

MainPage::MainPage(MainPageParts parts, QWidget* parent)
    : StatefulPage(std::make_unique<MainPageState>(std::move(parts), ThreadContext::current()),
                   parent) {
    setObjectName(QStringLiteral("MainPage"));
    setFocusPolicy(Qt::StrongFocus);
    MainPageState& main = state();
    m_newSubDeviceNotifier = std::make_unique<NewSubDeviceNotifier>(
        NewSubDeviceNotifierHost{
            [&main] { return main.isHomePageShowing(); },
            [&main](bool isAutoGame, bool isLinkage, const QString& identity) {
                main.goToAutoPage(isAutoGame, isLinkage, identity);
            },
            [&main] { main.onClickTabView(MainPageState::kHomeTitle, true, false); }},
        main.context());
    main.setNewSubDeviceNotifier(
        [notifier = m_newSubDeviceNotifier.get()](const ProductModelList& list) {
            notifier->onProductList(list);
        });
}

MainPage::~MainPage() {
    // The callback holds a plain pointer to m_newSubDeviceNotifier. That member is destroyed
    // before the base class and the state it was given, so the callback is cleared while both
    // still exist.
    state().setNewSubDeviceNotifier({});
}

void MainPage::updatePage() {
    MainPageState& main = state();
    ThreadContext& context = state().context();
    if (auto* tray = context.findService<TrayIconControl>()) {
        tray->setupTray(context.service<ConfigReadWrite>().getIsSysTray(), this);
    }
    m_newSubDeviceNotifier->setBuildContext(this);
    // onBuild changes the state: it uses up the first-build flag and may schedule the update flow.
    // Call it once per build and keep the result.
    const MainPageBuild build = main.onBuild();
    if (build.showSplash) {
        if (!m_splash) {
            m_splash =
                new BackgroundPictureView(state().context(), QStringLiteral("MainPage"), content());
            m_splash->setObjectName(QStringLiteral("splash"));
            m_splash->installEventFilter(this);
        }
        m_splash->setGeometry(content()->rect());
        m_splash->show();
        m_splash->raise();
        // Until the splash is over there is no frame to set titles on, and file notices keep
        // waiting.
        return;
    }
    if (m_splash) {
        m_splash->hide();
        m_splash->deleteLater();
        // deleteLater leaves the widget alive until the event loop runs, so the pointer is cleared
        // now to keep layOut and eventFilter off it.
        m_splash = nullptr;
    }
    if (build.runPermissionCheck) {
        context.scheduler().after(kPermissionCheckDelayMs, this, [this, &context] {
            checkInstallFolderPermission(context, this);
        });
    }
    buildFrame();
    // The count covers hidden titles too: without a usable product two titles are visible, yet the
    // count is 3. Taps are passed on by title, since settings then sits at index 1 instead of 2.
    m_frame->setTitles(main.visiblePageNames(), static_cast<int>(main.pageNames().size()),
                       main.selectedTitleIndex(), [this](int, const QString& title) {
                           state().onClickTabView(title, false, false);
                       });
    layOut();
    showNextFileNotice();
}

void MainPage::showNextFileNotice() {
    if (m_fileNoticeToast && m_fileNoticeToast->isShown()) {
        // A save that worked since takes back what a failed one told.
        if (m_shownFileNotice && !state().isFileNoticeCurrent(*m_shownFileNotice)) {
            // Clearing the record first means that further builds do not dismiss the same toast
            // again while it is still shown.
            m_shownFileNotice.reset();
            m_fileNoticeToast->dismiss();
        }
        return;
    }
    const std::optional<UserFileNotice> notice = state().takeFileNotice();
    if (!notice) {
        return;
    }
    m_shownFileNotice = notice;
    ToastOptions options = initErrorToastOptions(userFileNoticeText(*notice));
    options.displayMs = kFileNoticeDisplayMs;
    m_fileNoticeToast = showToast(ui(), options, this);
    if (m_fileNoticeToast) {
        m_fileNoticeToast->setObjectName(QStringLiteral("userFileNotice"));
        connect(m_fileNoticeToast, &ToastView::removed, this, [this] {
            // The toast object may still exist while it emits removed, so the pointer is dropped
            // before asking for the next notice.
            m_fileNoticeToast = nullptr;
            showNextFileNotice();
        });
    }
}

void MainPage::buildFrame() {
    if (m_frame) {
        return;
    }
    MainPageState& main = state();
    std::vector<QWidget*> pages(main.pages().begin(), main.pages().end());
    // Needs the pages and the controller that MainPageState::startPages creates.
    m_stack = new MyKeepAlivePageView(main.pageController(), pages,
                                      [this](int) { state().onStackPageChanged(); });
    m_frame = new MainFrame(m_stack, content());
    // From here on a switch in the state also moves the page controller; before this it just
    // records the current entry.
    main.setStackAttached(true);
    m_frame->show();
    // The page itself holds the focus when the window comes up, so the first
    // Tab goes to the first control rather than past one the toolkit chose.
    if (window()->focusWidget() == nullptr) {
        setFocus(Qt::OtherFocusReason);
    }
}

void MainPage::resizeEvent(QResizeEvent* event) {
    StatefulPage::resizeEvent(event);
    layOut();
}

void MainPage::layOut() {
    if (m_frame) {
        m_frame->setGeometry(content()->rect());
    }
    if (m_splash) {
        m_splash->setGeometry(content()->rect());
    }
}

bool MainPage::eventFilter(QObject* watched, QEvent* event) {
    // The event is watched, not consumed, so the splash still paints. Later paints arrive here
    // too, and onFirstFrame ignores the repeats.
    if (watched == m_splash && event->type() == QEvent::Paint) {
        state().onFirstFrame();
    }
    return StatefulPage::eventFilter(watched, event);
}

void MainPage::keyPressEvent(QKeyEvent* event) {
    if (MainPageState::mainKeyFilter(event->key())) {
        event->accept();
    } else {
        event->ignore();
    }
}

bool MainPage::focusNextPrevChild(bool next) {
    return moveKeyboardFocus(this, next) || StatefulPage::focusNextPrevChild(next);
}

}  // namespace kelto
