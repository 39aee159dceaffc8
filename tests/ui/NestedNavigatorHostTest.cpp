/*
 * Drives a host page that carries its own route stack, through the host's show, close and reset
 * calls and through pushes and pops on the stack. The host's buildRoute turns a route name into a
 * page, and an editor hands its result back through the callback given with the push. The list
 * page's state logs its hooks, so a test can see which of the host's calls reach it. The stack
 * stays empty until the host is first shown, so onPageShow has to come before a test looks for a
 * page.
 */
#include "support/TestContext.h"
#include "ui/base/EmptyPage.h"
#include "ui/base/LayoutScale.h"
#include "ui/base/NestedNavigatorHost.h"
#include "ui/base/RouteStack.h"
#include "ui/widgets/QvImageView.h"

#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace kelto {
namespace {

// The hooks the first page got, in order: '+' show, 's' start, '-' close
// (a state is shown as it is mounted, then started).
class ListState final : public BasePageState {
public:
    using BasePageState::BasePageState;
    void onPageStart() override { hooks += 's'; }
    void onPageShow() override { hooks += '+'; }
    void onPageClose() override { hooks += '-'; }
    std::string hooks;
};
class ListPage final : public StatefulPage<ListState> {
public:
    ListPage() : StatefulPage(std::make_unique<ListState>(ThreadContext::current())) {
        setObjectName("listPage");
    }
};

// An editor as the list pages push them: the arguments it got, and a back
// button that pops with the result once the editor saved.
class EditorState final : public BasePageState {
public:
    explicit EditorState(QVariantMap given)
        : BasePageState(ThreadContext::current()), arguments(std::move(given)) {}
    // With false, a click on the button pops without a result; save() changes that later.
    void onPageStart() override { showBackButton(false); }
    // Only sets how the next pop ends; the page stays open until something pops it. No page result
    // is set here, so that pop hands back true.
    void save() { setPopWithResult(); }
    QVariantMap arguments;
};
class EditorPage final : public StatefulPage<EditorState> {
public:
    explicit EditorPage(QVariantMap arguments)
        : StatefulPage(std::make_unique<EditorState>(std::move(arguments))) {
        setObjectName("editorPage");
    }
};

class HostState final : public BasePageState {
public:
    using BasePageState::BasePageState;
};
class TestHost final : public NestedNavigatorHost {
public:
    TestHost()
        : NestedNavigatorHost(std::make_unique<HostState>(ThreadContext::current()),
                              QStringLiteral("testNavigator")) {}

protected:
    // Makes a new page at each call. Only "/editor" is told apart, so the initial route and
    // unknown names both get a list page, and the arguments matter to the editor alone.
    QWidget* buildRoute(const QString& name, const QVariantMap& arguments) override {
        if (name == QLatin1String("/editor")) {
            return BasePage::create<EditorPage>(arguments);
        }
        return BasePage::create<ListPage>();
    }
};

TEST(NestedNavigatorHostTest, RoutesResultsAndTheEmptyPage) {
    test::TestContext env;
    layoutScaling(ThreadContext::current()).setScreenMetrics({1920, 1080, 1.0});
    std::unique_ptr<TestHost> host(BasePage::create<TestHost>());
    // One stack serves the host throughout, the reset included, so this reference is used to the
    // end of the test.
    RouteStack& navigator = *host->navigator();
    EXPECT_EQ(navigator.objectName(), QStringLiteral("testNavigator"));
    // Runs what the creation may have left due, so the zero below also rules out a page made a
    // little later.
    env.scheduler().runDue();
    EXPECT_EQ(navigator.routeCount(), 0) << "no page before the host's first show";
    host->onPageShow();
    ASSERT_EQ(navigator.routeCount(), 1);
    EXPECT_EQ(navigator.currentPage()->objectName(), QStringLiteral("listPage"))
        << "the initial route is the default page";
    navigator.popRoute(true);
    EXPECT_EQ(navigator.routeCount(), 1) << "the first route stays";

    std::vector<std::optional<QVariant>> results;
    // Keeps one entry for each completed push; an empty optional means the route ended without a
    // result, which differs from a push that has not ended.
    const auto keep = [&results](const std::optional<QVariant>& result) {
        results.push_back(result);
    };
    navigator.pushNamed(QStringLiteral("/editor"), {{QStringLiteral("index"), 3}}, keep);
    auto* editor = dynamic_cast<EditorPage*>(navigator.currentPage());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->state().arguments.value(QStringLiteral("index")), QVariant(3));
    env.scheduler().runDue();
    auto* back = editor->findChild<QvImageView*>(QStringLiteral("backButton"));
    ASSERT_NE(back, nullptr);

    SCOPED_TRACE("back without saving: no result");
    QTest::mouseClick(back, Qt::LeftButton);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].has_value());
    EXPECT_EQ(navigator.currentPage()->objectName(), QStringLiteral("listPage"));

    SCOPED_TRACE("saved: popped with true through the nearest navigator");
    navigator.pushNamed(QStringLiteral("/editor"), {}, keep);
    editor = dynamic_cast<EditorPage*>(navigator.currentPage());
    // save() comes first, as the pop reads the rule at the moment it runs; the other way round
    // would give an empty result as in the first round.
    editor->state().save();
    editor->popPage();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[1], std::optional<QVariant>(true));

    SCOPED_TRACE("an unknown name gives the default page");
    // Pushed without a callback, so results stays at two entries through the reset below.
    navigator.pushNamed(QStringLiteral("/noSuchPage"));
    EXPECT_EQ(navigator.currentPage()->objectName(), QStringLiteral("listPage"));
    EXPECT_EQ(navigator.routeCount(), 2);

    SCOPED_TRACE("reset: the empty page alone");
    host->resetToEmptyPage();
    ASSERT_EQ(navigator.routeCount(), 1);
    EXPECT_NE(dynamic_cast<EmptyPage*>(navigator.currentPage()), nullptr);
    EXPECT_EQ(navigator.currentRouteName(), QStringLiteral("EmptyPage"));
    // routeCount() tells what the stack has on record, this count which widgets it still holds; a
    // reset that left old pages behind would show only here.
    EXPECT_EQ(navigator.findChild<QStackedWidget*>()->count(), 1) << "the other routes went";
    EXPECT_EQ(results.size(), 2u);
}

TEST(NestedNavigatorHostTest, ShowsAndClosesReachTheFirstPageUnderAPushedOne) {
    test::TestContext env;
    layoutScaling(ThreadContext::current()).setScreenMetrics({1920, 1080, 1.0});
    std::unique_ptr<TestHost> host(BasePage::create<TestHost>());
    host->onPageShow();
    RouteStack& navigator = *host->navigator();
    auto* list = dynamic_cast<ListPage*>(navigator.firstPage());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->state().hooks, "+s") << "made at the first show, shown once";

    navigator.pushNamed(QStringLiteral("/editor"));
    QWidget* editor = navigator.currentPage();
    // Each host call adds one sign to "+s": close gives '-', the two shows give "++". Shows are
    // passed on without being paired with closes, and no second 's' appears because the page is
    // not mounted again.
    host->onPageClose();
    host->onPageShow();
    host->onPageShow();
    EXPECT_EQ(list->state().hooks, "+s-++");
    EXPECT_EQ(navigator.routeCount(), 2);
    EXPECT_EQ(navigator.currentPage(), editor) << "the pushed page stays open";
    EXPECT_EQ(navigator.firstPage(), list) << "the first page is made once";
}

}  // namespace
}  // namespace kelto
