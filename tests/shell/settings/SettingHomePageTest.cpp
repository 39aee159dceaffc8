#include "shell/settings/SettingHomePage.h"

#include "core/AppConfig.h"
#include "shell/settings/AboutPage.h"
#include "shell/settings/SettingHomePageState.h"
#include "support/TestContext.h"
#include "ui/base/LayoutScale.h"
#include "ui/widgets/MyKeepAlivePageView.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kelto {
namespace {

// A tab page that writes its hooks into the shared journal with the tab the
// settings show at that moment.
class JournalElement final : public PageElement {
public:
    JournalElement(int index, const SettingHomePageState& home, std::vector<QString>& journal)
        : m_index(index), m_home(home), m_journal(journal) {}
    void onPageShow() override { note(QStringLiteral("show")); }
    void onPageClose() override { note(QStringLiteral("close")); }

private:
    // The tab is read from the state at the moment of the hook, so the text records order as well
    // as the event: "show 1 (on 0)" means page 1 was shown while the current index was still 0.
    void note(const QString& hook) {
        m_journal.push_back(
            QStringLiteral("%1 %2 (on %3)").arg(hook).arg(m_index).arg(m_home.currentIndex()));
    }
    int m_index;
    const SettingHomePageState& m_home;
    std::vector<QString>& m_journal;
};

class SettingHomePageTest : public ::testing::Test {
protected:
    SettingHomePageTest() {
        for (int i = 0; i < 4; ++i) {
            elements.push_back(std::make_unique<JournalElement>(i, state, journal));
        }
        // The state receives plain pointers while the fixture keeps ownership in elements. The
        // pages are set before the state is started.
        state.setPages(
            {elements[0].get(), elements[1].get(), elements[2].get(), elements[3].get()});
        state.initBasePageState(nullptr);
    }
    // Disposing in the destructor body matters: the members are still alive there, whereas
    // elements, declared last, is destroyed before the state that points to its pages.
    ~SettingHomePageTest() override { state.disposeBasePageState(); }

    // Empties the journal as it returns it, so each step is compared with its own hooks and not
    // with those of earlier steps.
    std::vector<QString> take() { return std::exchange(journal, {}); }

    test::TestContext env;
    std::vector<QString> journal;
    SettingHomePageState state{env.context()};
    std::vector<std::unique_ptr<JournalElement>> elements;
};

// Each step, then the hooks it gives: the chosen tab's page is shown 100 ms
// after the screen, a tab change closes the old page and shows the new one
// before the view moves, and closing the screen closes all four in order.
TEST_F(SettingHomePageTest, TheTabPagesHooksFollowTheScreenAndTheTabChanges) {
    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<QString> hooks;
        int currentIndex;
    };
    // The steps build on one another and cannot be reordered: the game tab leaves index 1, which
    // closing keeps and the next showing uses. Closing reaches pages 2 and 3 too, though they were
    // never shown.
    const std::vector<Step> steps = {
        {"the screen shown: nothing within 100 ms",
         [&] {
             state.onPageShow();
             env.scheduler().advance(99);
         },
         {},
         0},
        {"100 ms after it the general page",
         [&] { env.scheduler().advance(1); },
         {"show 0 (on 0)"},
         0},
        {"the chosen tab again", [&] { state.onClickTabView(0); }, {}, 0},
        {"a tab off the list", [&] { state.onClickTabView(4); }, {}, 0},
        {"the game tab", [&] { state.onClickTabView(1); }, {"close 0 (on 0)", "show 1 (on 0)"}, 1},
        {"the screen closed",
         [&] { state.onPageClose(); },
         {"close 0 (on 1)", "close 1 (on 1)", "close 2 (on 1)", "close 3 (on 1)"},
         1},
        {"shown again: the last tab's page, 100 ms later",
         [&] {
             state.onPageShow();
             env.scheduler().advance(100);
         },
         {"show 1 (on 1)"},
         1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(take(), step.hooks);
        EXPECT_EQ(state.currentIndex(), step.currentIndex);
    }
}

TEST_F(SettingHomePageTest, LeavingATabClearsTheHoverOnlyWhileThatTabHasIt) {
    // A leave clears the hover only if it names the tab that holds it. After 2 and then 3 are
    // entered the hover is 3; the leave of 2 changes nothing, the leave of 3 gives -1, and a leave
    // of 1 with no hover stays at -1.
    const struct {
        int index;
        bool entered;
        int hoverIndex;
    } moves[] = {
        {2, true, 2},   {3, true, 3},  // from one tab straight into the next
        {2, false, 3},                 // the late leave of the first keeps the second
        {3, false, -1}, {1, false, -1},
    };
    for (const auto& move : moves) {
        SCOPED_TRACE(testing::Message() << move.index << (move.entered ? " in" : " out"));
        state.onTabHover(move.index, move.entered);
        EXPECT_EQ(state.hoverIndex(), move.hoverIndex);
    }
}

TEST(SettingHomePageWidgetTest, ATabClickShowsItsPageAndMarksItsTab) {
    test::TestContext env;
    layoutScaling(ThreadContext::current()).setScreenMetrics({1920, 1080, 1.0});
    AppPaths paths = appConfig().paths();
    paths.installDirectory = AppConfig::executableDirectory();
    appConfig().setPaths(paths);
    // The page is declared after env, so it is destroyed while the context is still there.
    std::unique_ptr<SettingHomePage> page(BasePage::create<SettingHomePage>());
    page->resize(1363, 767);
    page->show();
    env.scheduler().runDue();
    EXPECT_EQ(page->pageView()->currentIndex(), 0);
    EXPECT_TRUE(page->tab(0)->isSelected());

    QTest::mouseClick(page->findChild<SettingTabItem*>(QStringLiteral("settingTab_aboutKelto")),
                      Qt::LeftButton);
    // Runs the work that is due after the click before the view's index is read.
    env.scheduler().runDue();
    EXPECT_EQ(page->pageView()->currentIndex(), 3);
    EXPECT_EQ(page->pageView()->page(3), static_cast<QWidget*>(page->aboutPage()));
    EXPECT_FALSE(page->tab(0)->isSelected());
    EXPECT_TRUE(page->tab(3)->isSelected());
    EXPECT_EQ(page->tab(3)->title(), QStringLiteral("aboutKelto")) << "no table: the key";
}

}  // namespace
}  // namespace kelto
