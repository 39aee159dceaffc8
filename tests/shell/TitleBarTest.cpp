/*
 * Checks how the title bar closes, minimises, drags, selects tabs and shows its logo, with a fake
 * native host in place of the window system. Most tests build a TitleBarState on a TestContext,
 * call its handlers and read the outcome from the fake's recorded window calls and position, or
 * from the exit controller. The last two build the TitleBar widget itself, and they run the due
 * scheduler work and Qt's events before looking at its children. In both cases the host has to be
 * in the AppHost service first, and the throttle's time moves by the scheduler's advance().
 */
#include "shell/TitleBar.h"

#include "core/ProductCatalogue.h"
#include "core/ProductModelFactory.h"
#include "core/RunTimeProductVariable.h"
#include "core/config/ConfigReadWrite.h"
#include "core/i18n/AppLocalizations.h"
#include "platform/plugins/FakeNativeHost.h"
#include "shell/AppExitController.h"
#include "shell/AppHost.h"
#include "shell/TrayController.h"
#include "support/TestContext.h"
#include "ui/Style.h"
#include "ui/base/LayoutScale.h"

#include <QCoreApplication>
#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

namespace kelto {
namespace {

class TitleBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        env.context().service<AppHost>().host = &host;
        // The window size follows from the screen metrics, so the metrics go in first.
        layoutScaling(env.context()).setScreenMetrics({1920, 1080, 1.0});
        layoutScaling(env.context()).computeWindowSize();
    }

    // Declared before env so that it is destroyed after it: env's AppHost service holds this
    // object's address.
    FakeNativeHost host;
    test::TestContext env;
};

TEST_F(TitleBarTest, CloseHidesToTheTrayOnlyWithBothPreferencesAndAnIconToComeBackFrom) {
    struct Case {
        const char* config;
        bool trayAvailable;
        bool hides;
    };
    // The first case has no keys at all and still hides, so a missing preference counts as on. One
    // preference set to false is enough to turn the close into an exit.
    const std::vector<Case> cases = {
        {"{}", true, true},
        {R"({"isSysTray": true, "sysTrayHandleOption": true})", true, true},
        {R"({"isSysTray": true, "sysTrayHandleOption": false})", true, false},
        {R"({"isSysTray": false, "sysTrayHandleOption": true})", true, false},
        {R"({"isSysTray": false, "sysTrayHandleOption": false})", true, false},
        // No notification area: hiding would leave no way back.
        {R"({"isSysTray": true, "sysTrayHandleOption": true})", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.config) + (c.trayAvailable ? " tray" : " no tray"));
        // Each case gets its own host and context, because recorded calls and the exiting state
        // would otherwise carry over into the next case. The host comes first here too, to outlive
        // the context that points to it.
        FakeNativeHost localHost;
        localHost.trayIcon.available = c.trayAvailable;
        test::TestContext local;
        local.context().service<AppHost>().host = &localHost;
        layoutScaling(local.context()).setScreenMetrics({1920, 1080, 1.0});
        // Written before getIsSysTray() below asks for the preference, so that the tray is set up
        // from this case's config.
        local.writeUserFile(QStringLiteral("config.json"), c.config);
        trayController(local.context())
            .setupTray(local.context().service<ConfigReadWrite>().getIsSysTray(), nullptr);

        TitleBarState state(local.context());
        state.onTitleBarClose();
        // An exit may leave no window call behind, and back() on an empty list is undefined, hence
        // the empty() test first.
        const bool hid = !localHost.window.calls.empty() && localHost.window.calls.back() == "hide";
        EXPECT_EQ(hid, c.hides);
        // A close has one of two outcomes: where the window did not hide, the program must be
        // exiting, and a hidden window must not exit.
        EXPECT_EQ(appExitController(local.context()).isExiting(), !c.hides);
    }
}

// The throttle runs 500 ms from the last call it let through. The second minimise at 0 ms and the
// close at 499 ms are dropped, and the minimise at 500 ms passes. Dropped calls do not restart the
// wait: had the close at 499 ms done so, the last minimise would be lost as well.
TEST_F(TitleBarTest, MinimiseAndCloseShareOneThrottle) {
    TitleBarState state(env.context());
    state.onTitleBarMinimise();
    state.onTitleBarMinimise();
    env.scheduler().advance(499);
    state.onTitleBarClose();
    EXPECT_EQ(host.window.calls, std::vector<QString>{"minimize"});
    // A close that got through would either hide, which adds a window call, or exit, so both are
    // checked.
    EXPECT_FALSE(appExitController(env.context()).isExiting());
    env.scheduler().advance(1);
    state.onTitleBarMinimise();
    EXPECT_EQ(host.window.calls, (std::vector<QString>{"minimize", "minimize"}));
}

TEST_F(TitleBarTest, TheSelectedTabSkipsTheHiddenHomeEntry) {
    struct Case {
        int titles;
        int selectedIndex;
        int selectedPosition;
    };
    // The selected index keeps counting the home entry even when it is not among the titles. With
    // two titles, index 2 (SettingHomePage) therefore sits at position 1, as in the last case.
    const std::vector<Case> cases = {{3, 0, 0}, {3, 1, 1}, {3, 2, 2}, {2, 0, 0}, {2, 2, 1}};
    const QStringList all = {"SelectProductHelper", "HomePage", "SettingHomePage"};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.titles << " titles, index " << c.selectedIndex);
        TitleBarState state(env.context());
        const QStringList titles = c.titles == 3 ? all : QStringList{all[0], all[2]};
        state.setTitles(titles, 3, c.selectedIndex, nullptr);
        // Goes over each position, so that a second tab marked as selected fails too.
        for (int position = 0; position < c.titles; ++position) {
            EXPECT_EQ(state.isTabSelected(position), position == c.selectedPosition) << position;
        }
    }
}

TEST_F(TitleBarTest, ATabTapReportsItsPositionAndTitle) {
    TitleBarState state(env.context());
    std::vector<std::pair<int, QString>> taps;
    state.setTitles(
        {"SelectProductHelper", "HomePage"}, 3, 0,
        [&taps](int position, const QString& title) { taps.emplace_back(position, title); });
    state.onTabSelected(1);
    // Position 7 lies beyond the two titles: it neither reaches the callback nor changes the
    // selected index, which stays at 1.
    state.onTabSelected(7);
    EXPECT_EQ(taps, (std::vector<std::pair<int, QString>>{{1, "HomePage"}}));
    EXPECT_EQ(state.selectedIndex(), 1);
}

TEST_F(TitleBarTest, ADragIsTheWindowSystemsMoveWhereItTakesIt) {
    host.window.systemMoves = true;
    host.window.topLeft = QPointF(300, 200);
    TitleBarState state(env.context());
    // Once the fake accepts startSystemMove, the updates that follow must leave the window alone:
    // no further call and no new position.
    state.onTitleBarPanStart(QPointF(100, 20));
    state.onTitleBarPanUpdate(QPointF(130, 25));
    state.onTitleBarPanUpdate(QPointF(160, 40));
    // A Wayland compositor ignores positions: asking for one would fight its move.
    EXPECT_EQ(host.window.calls, std::vector<QString>{"startSystemMove"});
    EXPECT_EQ(host.window.topLeft, QPointF(300, 200));
}

TEST_F(TitleBarTest, WhereTheWindowSystemRefusesTheDragKeepsTheGrabPointUnderThePointer) {
    host.window.topLeft = QPointF(300, 200);
    TitleBarState state(env.context());
    // The pan positions are relative to the window, and the grab point (100, 20) stays the
    // reference for the whole drag.
    state.onTitleBarPanStart(QPointF(100, 20));
    EXPECT_EQ(host.window.calls, std::vector<QString>{"startSystemMove"});
    // The pointer is (30, 5) away from the grab point, so the window goes from (300, 200) to (330,
    // 205).
    state.onTitleBarPanUpdate(QPointF(130, 25));
    EXPECT_EQ(host.window.topLeft, QPointF(330, 205));
    // The window moved, so the same screen point is now back at the grab point.
    state.onTitleBarPanUpdate(QPointF(100, 20));
    EXPECT_EQ(host.window.topLeft, QPointF(330, 205));
    // (90, 30) is (-10, 10) from the grab point, which takes (330, 205) to (320, 215). Measuring
    // from the previous event instead would already have moved the window in the step before.
    state.onTitleBarPanUpdate(QPointF(90, 30));
    EXPECT_EQ(host.window.topLeft, QPointF(320, 215));
}

TEST_F(TitleBarTest, TheLogoBlockShowsTheLinkTheProductNameOrTheLogoAlone) {
    TitleBarState state(env.context());
    EXPECT_EQ(state.logoBlock().kind, LogoBlock::Kind::logoOnly);

    auto product = createProductModel(1);
    product->pid = 1;
    product->portName = QStringLiteral("ttyKELTO0");
    runTimeProductVariable(env.context()).updateAllProductModelList({product});
    // The selection is held as an identity, which is looked up in the product list, so the list is
    // filled before the block is read.
    runTimeSelectionState(env.context()).currentProductIdentityID = product->getIdentityID();
    ASSERT_NE(getProductName(1), QStringLiteral("Kelto-Product"));
    const LogoBlock named = state.logoBlock();
    EXPECT_EQ(named.kind, LogoBlock::Kind::logoWithName);
    EXPECT_EQ(named.productName, getProductName(1));

    // A second product of the type: its name carries the number its row shows.
    auto second = createProductModel(1);
    second->pid = 1;
    // Type and pid equal the first product's; the port name is what differs. The first one keeps
    // its plain name even with two in the list, and the second gets " (2)".
    second->portName = QStringLiteral("ttyKELTO1");
    runTimeProductVariable(env.context()).updateAllProductModelList({product, second});
    EXPECT_EQ(state.logoBlock().productName, getProductName(1));
    runTimeSelectionState(env.context()).currentProductIdentityID = second->getIdentityID();
    EXPECT_EQ(state.logoBlock().productName, getProductName(1) + QStringLiteral(" (2)"));

    // The second product is still selected here, so this also shows that linkage goes before the
    // product name.
    runTimeSelectionState(env.context()).isLinkage = true;
    EXPECT_EQ(state.logoBlock().kind, LogoBlock::Kind::linked);
}

// The product name's pill has round ends at every window size: at the
// default 1363 x 767 the style sheet's radius came out above half the
// label's height and Qt drew square corners instead.
TEST_F(TitleBarTest, TheProductNameLabelIsRoundAtEveryWindowSize) {
    auto product = createProductModel(1);
    product->pid = 1;
    product->portName = QStringLiteral("ttyKELTO0");
    for (const QSize screen : {QSize(1920, 1080), QSize(1366, 768), QSize(2560, 1440),
                               QSize(1600, 900), QSize(3840, 2160), QSize(1280, 720)}) {
        SCOPED_TRACE(std::to_string(screen.width()) + "x" + std::to_string(screen.height()));
        test::TestContext local;
        local.context().service<AppHost>().host = &host;
        layoutScaling(local.context()).setScreenMetrics({screen.width(), screen.height(), 1.0});
        layoutScaling(local.context()).computeWindowSize();
        runTimeProductVariable(local.context()).updateAllProductModelList({product});
        runTimeSelectionState(local.context()).currentProductIdentityID = product->getIdentityID();
        // Declared after the local context, so the bar is destroyed while that context still
        // exists.
        std::unique_ptr<TitleBar> bar(BasePage::create<TitleBar>());
        bar->setTitles({"SelectProductHelper"}, 3, 0, nullptr);
        bar->show();
        // The label is looked up and measured below, so the bar's pending build and layout have to
        // run first.
        local.scheduler().runDue();
        QCoreApplication::processEvents();
        auto* name = bar->findChild<QLabel*>(QStringLiteral("product-name"));
        ASSERT_NE(name, nullptr);
        ASSERT_TRUE(name->isVisible());
        name->setText(QString());  // the fill alone, no glyph over it
        // Without the window background: the style sheet's fill is the
        // palette's too, which would paint the corners.
        QImage pill(name->size(), QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined pixels; without the fill the corner checks would read
        // garbage.
        pill.fill(Qt::transparent);
        name->render(&pill, QPoint(), QRegion(), QWidget::DrawChildren);
        const QColor accent = style::color(style::kAccent);
        const int h = pill.height();
        // With round ends of radius h / 2 this point is the centre of the left end. For h = 20 it
        // is (10, 10), and the corner pixel lies about 13 pixels away, outside the radius of 10,
        // so it stays transparent. Square corners would have the accent colour there.
        EXPECT_EQ(pill.pixelColor(h / 2, h / 2), accent) << "the pill's body";
        for (const QPoint corner : {QPoint(0, 0), QPoint(pill.width() - 1, 0), QPoint(0, h - 1),
                                    QPoint(pill.width() - 1, h - 1)}) {
            EXPECT_NE(pill.pixelColor(corner), accent)
                << "corner " << corner.x() << "," << corner.y() << " of " << pill.width() << "x"
                << h;
        }
    }
}

TEST_F(TitleBarTest, TabsShowTheirTranslationOrTheTitleAsWritten) {
    // Installed before the bar is created, so that its tabs are built with the English texts.
    AppLocalizationsDelegate::install(env.context(), AppLocale{QStringLiteral("en"), {}, {}});
    auto* bar = BasePage::create<TitleBar>();
    bar->setTitles({"SelectProductHelper", "HomePage", "NoSuchTitle"}, 3, 1, nullptr);
    env.scheduler().runDue();
    QCoreApplication::processEvents();
    ASSERT_EQ(bar->tabs().size(), 3u);
    EXPECT_EQ(bar->tabs()[0]->text(), QStringLiteral("Product"));
    EXPECT_EQ(bar->tabs()[1]->text(), QStringLiteral("Home"));
    EXPECT_EQ(bar->tabs()[2]->text(), QStringLiteral("NoSuchTitle"));
    EXPECT_FALSE(bar->tabs()[0]->isSelected());
    EXPECT_TRUE(bar->tabs()[1]->isSelected());
    EXPECT_NE(bar->findChild<QWidget*>(QStringLiteral("logo-row-1")), nullptr);
    // The bar was created without a parent, so the test deletes it, while the fixture's context is
    // still there.
    delete bar;
}

}  // namespace
}  // namespace kelto
