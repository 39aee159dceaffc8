/*
 * Tests the controls with which a user picks something: key caps, dropdowns, switches, segment
 * bars and category tabs. Where a control has a state object of its own, its rules are checked
 * there first, without a widget, and the widget is then driven with simulated clicks and keys. The
 * widgets report through a callback given at construction; the tests collect the reports in a
 * vector, whose size also proves that a tap reported nothing. The dropdown and the switch only ask
 * for a value and leave it to their owner to set, while the segment bar and the tabs move by
 * themselves.
 */
#include "core/i18n/AppLocalizations.h"
#include "ui/base/LayoutScale.h"
#include "ui/base/ToastView.h"
#include "ui/widgets/CategoryTabView.h"
#include "ui/widgets/DropdownField.h"
#include "ui/widgets/KeyCapView.h"
#include "ui/widgets/SegmentTabBar.h"
#include "ui/widgets/SwitchButton.h"

#include "support/TestContext.h"
#include "ui/support/Animations.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace kelto {
namespace {

// Sets the screen before a test makes its widgets, because their sizes are scaled from it.
class SelectionControlsTest : public ::testing::Test {
protected:
    SelectionControlsTest() {
        layoutScaling(ThreadContext::current()).setScreenMetrics({1920, 1080, 1.0});
    }
    test::TestContext env;
};

// The rules apply in this order: a disabled cap ignores the tap; a select-only cap can be turned
// on, whatever the limit, but not off; a selected key can be turned off even when the limit is
// reached; only then does the limit refuse a new key, and showToast merely picks the kind of
// refusal. Whenever the result is not changed, the selection stays as it was.
TEST_F(SelectionControlsTest, KeyCapTapsFollowSelectOnlyTheLimitAndTheToastSetting) {
    struct Case {
        const char* name;
        bool enabled, selectOnly, selected, limitReached, showToast;
        KeyCapTap result;
        bool selectedAfter;
    };
    const Case cases[] = {
        {"tab selects", true, true, false, false, true, KeyCapTap::changed, true},
        {"selected tab ignores the tap", true, true, true, false, true, KeyCapTap::ignored, true},
        {"select-only ignores the limit", true, true, false, true, true, KeyCapTap::changed, true},
        {"key selects below the limit", true, false, false, false, true, KeyCapTap::changed, true},
        {"key deselects below the limit", true, false, true, false, true, KeyCapTap::changed,
         false},
        {"full: a selected key still deselects", true, false, true, true, true, KeyCapTap::changed,
         false},
        {"full: another key is refused with a toast", true, false, false, true, true,
         KeyCapTap::refusedToast, false},
        {"full: refused quietly without the toast", true, false, false, true, false,
         KeyCapTap::refused, false},
        {"disabled ignores the tap", false, false, false, false, true, KeyCapTap::ignored, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyCapOptions o;
        o.label = QStringLiteral("A");
        o.enabled = c.enabled;
        o.selectOnly = c.selectOnly;
        o.selected = c.selected;
        o.limitReached = c.limitReached;
        o.showLimitToast = c.showToast;
        KeyCapState state(o);
        EXPECT_EQ(state.tap(), c.result);
        EXPECT_EQ(state.options().selected, c.selectedAfter);
    }
}

TEST_F(SelectionControlsTest, KeyCapBackgroundAndLabelFollowItsState) {
    KeyCapOptions o;
    o.label = QStringLiteral("Q");
    KeyCapState state(o);
    EXPECT_EQ(state.background(), style::kControlFill);
    state.setHovered(true);
    EXPECT_EQ(state.background(), style::kInactive);
    EXPECT_EQ(state.tap(), KeyCapTap::changed);
    EXPECT_EQ(state.background(), style::kAccent);  // selected wins over hover

    o.enabled = false;
    state.setOptions(o);
    // A disabled cap does not take the hover, so its background cannot turn to the hover colour.
    // Its label is blank as well, though the options still carry "Q".
    state.setHovered(true);
    EXPECT_FALSE(state.isHovered());
    EXPECT_EQ(state.background(), style::kPageBlocker);
    EXPECT_TRUE(state.shownLabel().isEmpty());
}

TEST_F(SelectionControlsTest, KeyCapViewReportsAClickAndAsksForTheLimitToast) {
    std::vector<bool> reports;
    KeyCapOptions o;
    o.label = QStringLiteral("W");
    o.limitText = QStringLiteral("Two keys at most");
    QWidget window;
    window.resize(600, 400);
    auto* cap = new KeyCapView(
        UiContext(env.context()), o, [&](bool selected) { reports.push_back(selected); }, &window);
    // No layout manages the cap, so it has to be given its size by hand before it is clicked.
    cap->resize(cap->sizeHint());
    window.show();
    // Searches the window anew at each call, as toasts come up while the test runs.
    const auto toasts = [&] { return window.findChildren<ToastView*>(); };

    QTest::mouseClick(cap, Qt::LeftButton);
    EXPECT_EQ(reports, std::vector<bool>{true});
    EXPECT_TRUE(toasts().isEmpty());

    o.limitReached = true;
    cap->setOptions(o);  // the owner's rebuild: unselected, and the selection is full
    QTest::mouseClick(cap, Qt::LeftButton);
    EXPECT_EQ(reports.size(), 1u);
    ASSERT_EQ(toasts().size(), 1);
    EXPECT_EQ(toasts().front()->options().message, o.limitText);
    EXPECT_EQ(toasts().front()->options().icon, ToastIcon::information);

    o.showLimitToast = false;
    cap->setOptions(o);
    QTest::mouseClick(cap, Qt::LeftButton);
    // Still the toast of the tap before; the quiet refusal added none.
    EXPECT_EQ(toasts().size(), 1);

    // A press that leaves the cap before the release is no click.
    o.limitReached = false;
    cap->setOptions(o);
    // The limit was lifted first, so a full click here would report. Otherwise the count would
    // stay at 1 because of the limit, and the test would prove nothing about the release.
    QTest::mousePress(cap, Qt::LeftButton);
    // The point (-5, -5) is counted from the cap's own corner and so lies outside it.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(-5, -5), QPointF(-5, -5),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(cap, &release);
    EXPECT_EQ(reports.size(), 1u);
}

// An index outside the list chooses nothing and leaves the list open, so a stray tap does not
// close it; a valid one returns the item and closes. A list opens with the current value
// highlighted, or with -1 when that value is not among the items.
TEST_F(SelectionControlsTest, DropdownChoiceReportsTheChosenItemOrNothing) {
    const QStringList items{QStringLiteral("English"), QStringLiteral("Français"),
                            QStringLiteral("中文")};
    struct Case {
        const char* name;
        int index;
        std::optional<QString> chosen;
        bool openAfter;
    };
    const Case cases[] = {
        {"first", 0, items[0], false},
        {"last", 2, items[2], false},
        {"below the list", -1, std::nullopt, true},
        {"past the list", 3, std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DropdownChoice choice;
        choice.open(items, items[1]);
        EXPECT_EQ(choice.highlighted(), 1);
        EXPECT_EQ(choice.choose(c.index), c.chosen);
        EXPECT_EQ(choice.isOpen(), c.openAfter);
    }

    DropdownChoice keys;
    keys.open(items, QStringLiteral("not listed"));
    EXPECT_EQ(keys.highlighted(), -1);
    // From -1 one step down reaches the first item; the move by 5 then runs past the three items
    // and ends on the last.
    keys.moveHighlight(1);
    keys.moveHighlight(5);
    EXPECT_EQ(keys.chooseHighlighted(), items[2]);
    DropdownChoice closed;
    EXPECT_EQ(closed.choose(0), std::nullopt);  // nothing is open
}

TEST_F(SelectionControlsTest, DropdownFieldChoosesFromItsListAndAClickOutsideChoosesNothing) {
    std::vector<QString> chosen;
    const QStringList items{QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")};
    DropdownField field(
        UiContext(env.context()), QStringLiteral("One"), items,
        [&](const QString& value) { chosen.push_back(value); }, scaleWidth(380), scaleHeight(50));
    field.show();

    QTest::mouseClick(&field, Qt::LeftButton);
    QWidget* menu = field.menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(field.choice().isOpen());
    const double row = scaleHeight(style::kMenuItemHeight);
    // The middle of the third row: the padding, two full rows and half of the next. With rows 40
    // high that is 100 below the padding. Working it out from the row height keeps the click on
    // target if the style changes.
    const QPoint third(menu->width() / 2, static_cast<int>(style::kMenuPadding + 2.5 * row));
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, third);
    EXPECT_EQ(chosen, std::vector<QString>{QStringLiteral("Three")});
    EXPECT_EQ(field.menu(), nullptr);
    EXPECT_EQ(field.value(), QStringLiteral("One"));  // the owner sets the value

    QTest::mouseClick(&field, Qt::LeftButton);
    // The first menu went with the choice, so the pointer has to be fetched again before use.
    menu = field.menu();
    ASSERT_NE(menu, nullptr);
    // A press alone, to the left of the menu and below it, is enough to close it; no release is
    // sent.
    QTest::mousePress(menu, Qt::LeftButton, Qt::NoModifier, QPoint(-20, menu->height() + 40));
    EXPECT_EQ(field.menu(), nullptr);
    EXPECT_FALSE(field.choice().isOpen());
    EXPECT_EQ(chosen.size(), 1u);

    // Keys: Down opens, Down moves, Enter chooses; Escape closes with nothing.
    field.setFocus();
    // The owner never took over "Three", so the list opens at "One" again and a single Down leads
    // to "Two".
    QTest::keyClick(&field, Qt::Key_Down);
    ASSERT_NE(field.menu(), nullptr);
    QTest::keyClick(field.menu(), Qt::Key_Down);
    QTest::keyClick(field.menu(), Qt::Key_Return);
    EXPECT_EQ(chosen.back(), QStringLiteral("Two"));
    QTest::keyClick(&field, Qt::Key_Down);
    ASSERT_NE(field.menu(), nullptr);
    QTest::keyClick(field.menu(), Qt::Key_Escape);
    EXPECT_EQ(field.menu(), nullptr);
    EXPECT_EQ(chosen.size(), 2u);
}

TEST_F(SelectionControlsTest, ADropdownWithNoItemsOpensNothing) {
    // The callback fails the test, so a choice reported from an empty list could not go unnoticed.
    DropdownField field(
        UiContext(env.context()), QString(), {}, [](const QString&) { FAIL(); }, 100, 30);
    QTest::mouseClick(&field, Qt::LeftButton);
    EXPECT_EQ(field.menu(), nullptr);
}

TEST_F(SelectionControlsTest, SwitchAsksForTheOtherValueAndMovesOnlyWhenThePageSetsIt) {
    std::vector<bool> asked;
    SwitchButton toggle(
        false, [&](bool v) { asked.push_back(v); }, 60, 30, 26);
    QTest::mouseClick(&toggle, Qt::LeftButton);
    EXPECT_EQ(asked, std::vector<bool>{true});
    EXPECT_FALSE(toggle.value());  // a page that ignores the change
    EXPECT_EQ(toggle.knobPosition(), 0.0);

    // The value changes at once, but the knob travels there by an animation, which has to be
    // finished before its position is compared with 1.0.
    toggle.setValue(true);
    EXPECT_TRUE(toggle.value());
    test::finishAnimations(toggle);
    EXPECT_EQ(toggle.knobPosition(), 1.0);
    toggle.setFocus();
    QTest::keyClick(&toggle, Qt::Key_Space);
    // Space asks for false, as the value is now true. The list also shows that setValue() itself
    // reported nothing, or there would be a third entry.
    EXPECT_EQ(asked, (std::vector<bool>{true, false}));
}

TEST_F(SelectionControlsTest, SegmentTapsReportOnlyAChangeOfHalf) {
    struct Case {
        bool firstSelected;
        bool tapFirst;
        // Three outcomes: empty means the tapped half was already selected, while true and false
        // are reports that name the new half. In the second row false is therefore a report, not
        // the lack of one.
        std::optional<bool> report;
    };
    const Case cases[] = {
        {true, true, std::nullopt},
        {true, false, false},
        {false, true, true},
        {false, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.firstSelected << c.tapFirst);
        SegmentSelection s(c.firstSelected);
        EXPECT_EQ(s.tap(c.tapFirst), c.report);
        EXPECT_EQ(s.isFirstSelected(), c.tapFirst);
    }
    SegmentSelection followed(true);
    // follow() takes over a value from outside and returns whether that changed anything, so the
    // same value again gives false.
    EXPECT_TRUE(followed.follow(false));
    EXPECT_FALSE(followed.follow(false));

    std::vector<bool> reports;
    SegmentTabBar bar(
        UiContext(env.context()), 400, 60, QStringLiteral("a"), QStringLiteral("b"),
        [&](bool first) { reports.push_back(first); }, true);
    // The bar is 400 wide and its halves meet at 200. The tap at 100 hits the half already
    // selected, 300 changes to the second and reports false, and 350 lies in that same half, so
    // one report remains.
    QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(100, 30));
    QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(300, 30));
    QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(350, 30));
    EXPECT_EQ(reports, std::vector<bool>{false});
}

TEST_F(SelectionControlsTest, CategoryTabsStartAtTheNamedTabOrTheFirst) {
    const std::vector<MyTabModel> tabs{{QStringLiteral("scene_time"), {}, {}},
                                       {QStringLiteral("scene_scene"), {}, {}},
                                       {QStringLiteral("scene_game"), {}, {}}};
    EXPECT_EQ(CategoryTabState(QStringLiteral("scene_game"), tabs).index(), 2);
    EXPECT_EQ(CategoryTabState(QStringLiteral("nothing"), tabs).index(), 0);

    CategoryTabState state(QStringLiteral("scene_scene"), tabs);
    // The last number counts the changes of tab. Selecting 1 again and selecting 3, past the end
    // of three tabs, are refused and leave it at 0; the change to tab 0 makes it 1. The 1 before
    // it stays although the index moves, so it is not the index.
    EXPECT_EQ(state.pageKey(), QStringLiteral("tab_refresh1_0"));
    EXPECT_FALSE(state.select(1));
    EXPECT_FALSE(state.select(3));
    EXPECT_TRUE(state.select(0));
    EXPECT_EQ(state.pageKey(), QStringLiteral("tab_refresh1_1"));
}

TEST_F(SelectionControlsTest, TheIndicatorInsetDependsOnTheScreen) {
    struct Case {
        int width, height;
        double inset;
    };
    // Lengths at the default window share 0.71: the tab spacing is
    // 30 x width / 1920 x 0.71, the indicator 5 x the same.
    const Case cases[] = {
        {1920, 1080, -17.0},                               // ceil(3.55 - 21.3)
        {1280, 720, -11.0 * 2.0 / 3.0},                    // ceil(2.3667 - 14.2) x 2/3
        {2560, 1440, -28.4 - 4.733333 * 4.0 / 3.0 / 2.0},  // from 1440 high
        {2560, 1439, std::ceil(4.733333 - 28.4) * 1439.0 / 1080.0},
    };
    // The last two rows lie on either side of the height where the formula changes. At 1439 the
    // difference of -23.67 is rounded up to -23 and multiplied by 1.3324, which gives about
    // -30.65. At 1440 nothing is rounded: -28.4 less about 3.16 gives about -31.56.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        // Each round gets a context of its own, so the metrics set next belong to that round
        // alone.
        test::TestContext local;
        layoutScaling(ThreadContext::current()).setScreenMetrics({c.width, c.height, 1.0});
        const CategoryTabState state(QString(), {{QStringLiteral("a"), {}, {}}});
        // The smaller ratio wins: 2560 x 1439 gives 1439 / 1080, just below the 4 / 3 of its
        // width.
        const double scaleFactor = std::min(c.width / 1920.0, c.height / 1080.0);
        EXPECT_NEAR(state.calculateBottomInset(scaleFactor, c.height), c.inset, 1e-4);
    }
}

TEST_F(SelectionControlsTest, EveryTabChangeBuildsThePageAreaAnew) {
    int built = 0;
    std::vector<CategoryTabView::PageFactory> pages;
    for (int i = 0; i < 3; ++i) {
        // i is captured by value because the factories run after the loop has ended; built is
        // captured by reference so that all three count together.
        pages.push_back([&built, i] {
            ++built;
            auto* page = new QWidget;
            page->setObjectName(QStringLiteral("page%1").arg(i));
            return page;
        });
    }
    CategoryTabView view(UiContext(env.context()), QStringLiteral("scene_scene"),
                         {{QStringLiteral("scene_time"), {}, {}},
                          {QStringLiteral("scene_scene"), {}, {}},
                          {QStringLiteral("scene_game"), {}, {}}},
                         pages);
    view.resize(1200, 600);
    view.show();
    // Only the page of the selected tab is made. The factories are matched to the tabs by
    // position, so "scene_scene", the second tab, gives page1.
    EXPECT_EQ(built, 1);
    EXPECT_NE(view.pageView()->findChild<QWidget*>(QStringLiteral("page1")), nullptr);

    auto* tab = view.findChild<QWidget*>(QStringLiteral("buildTab-myTabModel-scene_game"));
    ASSERT_NE(tab, nullptr);
    QTest::mouseClick(tab, Qt::LeftButton);
    EXPECT_EQ(view.state().index(), 2);
    EXPECT_EQ(built, 2);
    EXPECT_EQ(view.pageView()->objectName(), QStringLiteral("tab_refresh1_1"));
    EXPECT_NE(view.pageView()->findChild<QWidget*>(QStringLiteral("page2")), nullptr);

    // The tab pointer is still good here: a change replaces the page area, not the row of tabs.
    QTest::mouseClick(tab, Qt::LeftButton);  // the selected tab: nothing new
    EXPECT_EQ(built, 2);
    auto* row = view.findChild<QWidget*>(QStringLiteral("categoryTabRow"));
    ASSERT_NE(row, nullptr);
    QTest::keyClick(row, Qt::Key_Left);
    EXPECT_EQ(view.state().index(), 1);
    // Going back to the second tab is a change too, so the area gets the next key, 2, and not the
    // one it had at first.
    EXPECT_EQ(view.pageView()->objectName(), QStringLiteral("tab_refresh1_2"));
}

// Made in English and switched to French while shown, the tabs and the row
// are as wide as tabs made in French.
TEST_F(SelectionControlsTest, ALanguageChangeMeasuresTheTabsAgain) {
    const std::vector<MyTabModel> tabs = {{QStringLiteral("scene_time"), {}, {}},
                                          {QStringLiteral("scene_emotion"), {}, {}},
                                          {QStringLiteral("scene_customize"), {}, {}}};
    // Lists the width of each tab in order and then that of the whole row, so one comparison
    // covers both.
    const auto widths = [&tabs](const CategoryTabView& view) {
        std::vector<int> shown;
        for (const MyTabModel& tab : tabs) {
            shown.push_back(view.findChild<QWidget*>(CategoryTabState::tabKey(tab.name))->width());
        }
        shown.push_back(view.findChild<QWidget*>(QStringLiteral("categoryTabRow"))->width());
        return shown;
    };
    const auto install = [this](const char* language) {
        AppLocalizationsDelegate::install(env.context(),
                                          AppLocale{QString::fromLatin1(language), {}, {}});
    };
    install("en");
    CategoryTabView switched(UiContext(env.context()), QString(), tabs, {});
    switched.show();
    // Read before French is installed, since the same view is measured again at the end.
    const std::vector<int> english = widths(switched);
    install("fr");
    CategoryTabView french(UiContext(env.context()), QString(), tabs, {});
    // Guards the last check: if both languages gave equal widths, it would pass even without any
    // new measuring.
    ASSERT_NE(widths(french), english) << "the French names are longer";

    QEvent change(QEvent::LanguageChange);
    // sendEvent delivers the event before it returns, so the new widths can be read straight away.
    QCoreApplication::sendEvent(&switched, &change);
    EXPECT_EQ(widths(switched), widths(french));
}

}  // namespace
}  // namespace kelto
