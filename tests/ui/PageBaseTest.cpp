/*
 * Tests what pages share: the order of hooks and builds, the joining of refresh requests, the
 * result a back button returns, and the overlay that covers a page when its light is off. Most
 * tests mount a JournalPage, whose page and state write into one vector, so the whole sequence can
 * be compared at once. After the first build, a rebuild waits for the scheduler, so a test makes
 * its change, calls runDue and only then looks. The journal belongs to the fixture and outlives
 * the pages, which still write to it while they are destroyed.
 */
#include "ui/AppState.h"
#include "ui/base/BackgroundPictureView.h"
#include "ui/base/BasePage.h"
#include "ui/base/LayoutScale.h"
#include "ui/base/LightPageState.h"
#include "ui/base/LightStateOverlay.h"
#include "ui/base/PageNavigator.h"
#include "ui/widgets/QvImageView.h"

#include "core/AppConfig.h"
#include "core/ProductModelFactory.h"
#include "core/config/ConfigReadWrite.h"
#include "platform/dynamiclighting/FakeDynamicLightingProbe.h"
#include "support/TestContext.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kelto {
namespace {

// Records the hooks and the start, in order, into a shared journal.
class JournalState : public LightPageState {
public:
    // Holds the journal by reference, so the vector must outlive the state, up to and including
    // its last close hook.
    explicit JournalState(std::vector<QString>& journal)
        : LightPageState(ThreadContext::current()), m_journal(journal) {}
    void onPageShow() override { m_journal.push_back(QStringLiteral("show")); }
    void onPageClose() override { m_journal.push_back(QStringLiteral("close")); }
    void onPageStart() override { m_journal.push_back(QStringLiteral("start")); }

    // A later step of the page, as the hooks of many pages schedule.
    void refreshLater(int ms) {
        // The callback uses a bare this, so it must not run once the state is gone. A test below
        // deletes the page while such a step is pending and expects no entry.
        after(ms, [this] {
            m_journal.push_back(QStringLiteral("late step"));
            refreshPage();
        });
    }

private:
    std::vector<QString>& m_journal;
};

class JournalPage : public StatefulPage<JournalState> {
public:
    explicit JournalPage(std::vector<QString>& journal)
        : StatefulPage(std::make_unique<JournalState>(journal)), m_journal(journal) {}

    // Includes the build made at mounting, so a page just created stands at 1.
    int builds = 0;

protected:
    void updatePage() override {
        ++builds;
        m_journal.push_back(QStringLiteral("build"));
    }

private:
    std::vector<QString>& m_journal;
};

// Logs the calls a state makes on its element: show when the state is initialised and close when
// it is disposed.
class RecordingElement final : public PageElement {
public:
    void onPageShow() override { calls.push_back(QStringLiteral("show")); }
    void onPageClose() override { calls.push_back(QStringLiteral("close")); }
    std::vector<QString> calls;
};

// Both a widget and a navigator, so a page reaches it by being its child. It only records each pop
// and leaves the page in place, which lets a test count the pops of one click.
class NavigatorWidget final : public QWidget, public PageNavigator {
public:
    void popRoute(const std::optional<QVariant>& result) override { pops.push_back(result); }
    std::vector<std::optional<QVariant>> pops;
};

class PageBaseTest : public ::testing::Test {
protected:
    // The env member is constructed before this body runs, which already needs
    // ThreadContext::current(). The paths are read, changed in one field and set again, so the
    // other directories stay as they were.
    PageBaseTest() {
        layoutScaling(ThreadContext::current()).setScreenMetrics({1920, 1080, 1.0});
        AppPaths paths = appConfig().paths();
        paths.installDirectory = AppConfig::executableDirectory();  // the real pictures
        appConfig().setPaths(paths);
    }

    // Publishes a list of this one product and selects it. The pid and the port name, such as
    // "tty31", are filled in before the identity is read for the selection. The caller shares the
    // object, so changing its light later changes what the pages see.
    std::shared_ptr<ProductModel> addProduct(int pid) {
        auto product = createProductModel(pid);
        product->pid = pid;
        product->portName = QStringLiteral("tty") + QString::number(pid);
        runTimeProductVariable(env.context()).updateAllProductModelList({product});
        runTimeSelectionState(env.context()).currentProductIdentityID = product->getIdentityID();
        return product;
    }

    test::TestContext env;
    std::vector<QString> journal;
};

TEST_F(PageBaseTest, HooksRunInOrderAroundTheFirstBuildAndAtTheEnd) {
    auto page = std::unique_ptr<JournalPage>(BasePage::create<JournalPage>(journal));
    EXPECT_EQ(journal, (std::vector<QString>{"show", "start", "build"}))
        << "show and start run before the first build";
    page->onPageShow();
    page->onPageClose();
    // Destroying the page closes it although the host has just done so. A close hook must
    // therefore bear being run twice in a row.
    page.reset();
    EXPECT_EQ(journal, (std::vector<QString>{"show", "start", "build", "show", "close", "close"}))
        << "hosts' hooks reach the state; the end closes once more";
}

TEST_F(PageBaseTest, AStateWhoseElementIsNoPageGetsNoHooks) {
    JournalState state(journal);
    // Without an element the state still starts, but neither show nor close reaches it.
    state.initBasePageState(nullptr);
    state.disposeBasePageState();
    EXPECT_EQ(journal, std::vector<QString>{"start"});

    RecordingElement element;
    BasePageState plain(env.context());
    plain.initBasePageState(&element);
    plain.disposeBasePageState();
    EXPECT_EQ(element.calls, (std::vector<QString>{"show", "close"}));
}

TEST_F(PageBaseTest, RefreshRequestsAreCoalescedIntoOneZeroDelayBuild) {
    auto page = std::unique_ptr<JournalPage>(BasePage::create<JournalPage>(journal));
    page->state().refreshPage();
    page->state().refreshPage();
    // The third request of the same event: two refreshes and this notification together raise the
    // count only from 1 to 2.
    appState(ThreadContext::current()).notifyListeners();
    EXPECT_EQ(page->builds, 1) << "nothing rebuilds inside the current event";
    env.scheduler().runDue();
    EXPECT_EQ(page->builds, 2);
    appState(ThreadContext::current()).setLanguageKey(1);
    env.scheduler().runDue();
    EXPECT_EQ(page->builds, 3) << "a language change rebuilds every page";
}

TEST_F(PageBaseTest, ALateStepOrRefreshAfterThePageIsGoneDoesNothing) {
    // Held by a raw pointer, as the test deletes it at a chosen moment, with the late step and a
    // refresh both still waiting.
    auto* page = BasePage::create<JournalPage>(journal);
    JournalState& state = page->state();
    state.refreshLater(100);
    page->refresh();
    delete page;
    // Mounting and closing have written entries by now; clearing them means that whatever turns up
    // later came from a page that is gone.
    journal.clear();
    // Goes well past the 100 ms of the late step. The notification that follows checks the other
    // way in, through the listeners.
    env.scheduler().advance(1000);
    appState(ThreadContext::current()).notifyListeners();
    env.scheduler().runDue();
    EXPECT_TRUE(journal.empty());

    JournalState unmounted(journal);
    // With no element there is nothing to rebuild, and the flag keeps its starting value.
    unmounted.refreshPage();
    EXPECT_TRUE(unmounted.refreshFlag()) << "no flip while not mounted";
}

TEST_F(PageBaseTest, TheBackButtonCompletesTheRouteByTheResultRule) {
    struct Case {
        const char* name;
        bool popWithResult;
        QVariant pageResult;
        std::optional<QVariant> expected;
    };
    // The flag decides first: in the first row a result of 5 is set and still dropped. With the
    // flag on, a valid result is passed on, and an unset one becomes true, so the caller can tell
    // this pop from a plain one.
    const std::vector<Case> cases = {
        {"no popWithResult", false, QVariant(5), std::nullopt},
        {"popWithResult, no result", true, QVariant(), QVariant(true)},
        {"popWithResult and a result", true, QVariant(QStringLiteral("saved")),
         QVariant(QStringLiteral("saved"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavigatorWidget navigator;
        auto* page = BasePage::create<JournalPage>(journal);
        // The navigator now owns the page and deletes it at the end of each round, so the raw
        // pointer needs no delete.
        page->setParent(&navigator);
        page->state().showBackButton(c.popWithResult);
        page->state().setPageResult(c.pageResult);
        // The button is looked up after the pending build has run, since showing it is a change
        // like any other.
        env.scheduler().runDue();
        auto* back = page->findChild<QvImageView*>(QStringLiteral("backButton"));
        ASSERT_NE(back, nullptr);
        EXPECT_TRUE(back->isVisibleTo(page));
        EXPECT_EQ(back->pos(), QPoint(qRound(scaleWidth(35)), qRound(scaleHeight(150))));
        QTest::mouseClick(back, Qt::LeftButton);
        ASSERT_EQ(navigator.pops.size(), 1u);
        EXPECT_EQ(navigator.pops[0], c.expected);
    }
}

TEST_F(PageBaseTest, TheOverlayFollowsTheLightAndDynamicLighting) {
    // Only a thread whose probe finds Dynamic Lighting can show that overlay.
    env.context().setService<DynamicLightingProbe>(
        std::make_unique<FakeDynamicLightingProbe>(true));
    EXPECT_EQ(lightOverlayFor(runTimeProductVariable(env.context())), LightOverlay::none)
        << "no product and no linkage";
    auto product = addProduct(31);
    // An unchecked cast: it holds only while createProductModel gives an LedProductModel for 31.
    auto& led = static_cast<LedProductModel&>(*product);
    struct Case {
        const char* name;
        bool lightOpen;
        bool win11Dl;
        bool linked;
        bool groupLightOpen;
        LightOverlay expected;
    };
    // Without linkage a dark product gives powerOff even with Dynamic Lighting on, so the light is
    // judged first. With linkage only the group's light counts: the row "linked, group lit" has a
    // dark product with Dynamic Lighting and still gives none.
    const std::vector<Case> cases = {
        {"light on", true, false, false, true, LightOverlay::none},
        {"Dynamic Lighting on a lit product", true, true, false, true,
         LightOverlay::dynamicLighting},
        {"Dynamic Lighting on a dark product", false, true, false, true, LightOverlay::powerOff},
        {"light off", false, false, false, true, LightOverlay::powerOff},
        {"linked, group lit", false, true, true, true, LightOverlay::none},
        {"linked, group dark", true, true, true, false, LightOverlay::powerOff},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        led.isLightOpen = c.lightOpen;
        led.isWin11DL = c.win11Dl;
        if (c.linked) {
            runTimeProductVariable(env.context())
                .enterLinkage(runTimeProductVariable(env.context()).sharedAllProductModelList())
                .isLightOpen = c.groupLightOpen;
        } else {
            // The rounds share one context, so the linkage of an earlier row would otherwise carry
            // over if the rows were reordered.
            runTimeSelectionState(env.context()).isLinkage = false;
        }
        EXPECT_EQ(lightOverlayFor(runTimeProductVariable(env.context())), c.expected);
    }
}

TEST_F(PageBaseTest, ALightPageShowsItsOverlayAtTheNextBuild) {
    auto product = addProduct(22);
    auto page = std::unique_ptr<JournalPage>(BasePage::create<JournalPage>(journal));
    page->resize(1363, 767);
    auto* overlay = page->findChild<LightStateOverlay*>(QStringLiteral("lightStateOverlay"));
    ASSERT_NE(overlay, nullptr);
    // The page itself is never shown, so isVisible() would be false in any case; isVisibleTo()
    // asks whether the overlay would appear along with the page.
    EXPECT_FALSE(overlay->isVisibleTo(page.get()));

    // Setting the field tells nobody; the page learns of it through the notification and rebuilds
    // when the scheduler runs.
    product->isLightOpen = false;
    appState(ThreadContext::current()).notifyListeners();  // the home page's light switch does this
    env.scheduler().runDue();
    EXPECT_TRUE(overlay->isVisibleTo(page.get()));
    EXPECT_EQ(overlay->overlay(), LightOverlay::powerOff);
    EXPECT_EQ(overlay->textKey(), QStringLiteral("color_power_off_tip"));
    EXPECT_EQ(overlay->geometry(), page->rect());

    // The layer lies above the page's own widgets, so it takes their taps.
    auto* below = new QvImageView(UiContext(env.context()), ImageSourceType::asset, QString(),
                                  QSizeF(200, 200), ImageFit::contain,
                                  page->findChild<QWidget*>("pageContent"));
    below->show();
    // childAt gives the topmost visible child at a point. The picture was added last, but inside
    // pageContent, so it stays under the overlay.
    EXPECT_EQ(page->childAt(100, 100), overlay);

    product->isLightOpen = true;
    // This time the page is asked directly, without a notification; either way leads to the same
    // check of the light.
    page->refresh();
    env.scheduler().runDue();
    EXPECT_FALSE(overlay->isVisibleTo(page.get()));
}

TEST_F(PageBaseTest, APlainPageHasNoOverlay) {
    class PlainPage : public BasePage {
    public:
        PlainPage() : BasePage(std::make_unique<BasePageState>(ThreadContext::current())) {}
    };
    auto page = std::unique_ptr<PlainPage>(BasePage::create<PlainPage>());
    EXPECT_FALSE(page->hasLightOverlay());
    // The overlay is not merely hidden: a page on a plain BasePageState has no such widget at all.
    EXPECT_EQ(page->findChild<LightStateOverlay*>(), nullptr);
}

TEST_F(PageBaseTest, AppStateStartsFromTheStoredLanguageAndNotifiesItsChange) {
    // Written before the test first asks for the AppState, which takes its starting value from the
    // store.
    configReadWrite().setLanguageKey(2);
    AppState& state = appState(ThreadContext::current());
    EXPECT_EQ(state.languageKey(), 2);
    int notified = 0;
    QObject::connect(&state, &AppState::changed, [&] { ++notified; });
    state.setLanguageKey(-1);
    EXPECT_EQ(state.languageKey(), -1);
    EXPECT_EQ(notified, 1);
}

TEST_F(PageBaseTest, TheBackgroundStartsDarkeningAfterItsDelay) {
    auto view = std::make_unique<BackgroundPictureView>(env.context(), QStringLiteral("MainPage"));
    EXPECT_EQ(view->state().hostName(), QStringLiteral("MainPage"));
    EXPECT_EQ(view->state().fadeMs(), 500);
    // The two steps meet at 1000 ms after construction: at 999 nothing moves, one more millisecond
    // starts the animation. The 500 above is the length of the fade and not part of this wait.
    env.scheduler().advance(999);
    EXPECT_FALSE(view->state().isAnimating());
    env.scheduler().advance(1);
    EXPECT_TRUE(view->state().isAnimating());
}

}  // namespace
}  // namespace kelto
