// The program end to end: from the product page to the home page and through
// the mode tabs, with the demo's two simulated products.
#include "support/KeltoSession.h"

#include <gtest/gtest.h>

#include <functional>

namespace kelto {
namespace {

// One running session is driven by clicks on named widgets, and the outcome is read from widget
// names, title heights and single pixels of window grabs. The steps build on each other: the row
// name found first is clicked to open the home page and looked up again after the return. An
// ASSERT guards what later steps need, while an EXPECT records a failure and lets the tour go on.
constexpr QRgb kModeBarColumn = 0xFF192231;
// Both colours are compared whole with QImage::pixel(), so the alpha byte must be FF and no
// tolerance applies.
constexpr QRgb kAccent = 0xFF475DD5;

// The title bar's tab of that title (the top page of the same name is larger).
bool hasTitle(const test::KeltoSession& session, const QString& title) {
    // The limit is relative to the window: at a height of 800, a rectangle 99 high counts as a tab
    // title and one 100 high does not.
    for (const QRect& rect : session.widgetRects(title)) {
        if (rect.height() < session.windowGeometry().height() / 8) {
            return true;
        }
    }
    return false;
}

// A grab of the window once the test holds for it (the last grab when time
// is up): what a slide or fade ends on.
QImage grabShowing(const test::KeltoSession& session,
                   const std::function<bool(const QImage&)>& test) {
    QImage shot;
    // The wait's result is dropped, so callers must check the grab for null and compare the pixel
    // again, which also makes a failure print the colour found.
    session.waitFor(
        [&] {
            shot = session.grabWindow();
            return !shot.isNull() && test(shot);
        },
        3000);
    return shot;
}

TEST(MainPageX11Test, FromTheProductPageThroughTheModeTabs) {
    test::KeltoSession session(QStringLiteral("MainPageX11Test"));
    ASSERT_TRUE(session.start()) << session.errorText().toStdString();

    SCOPED_TRACE("the product page lists the light bar and the manager");
    QString bar;
    ASSERT_TRUE(session.waitFor(
        [&] {
            // The poll fills bar with the row's full name, which later clicks and waits use; both
            // rows must be present in the same poll.
            bar = session.widgetStartingWith(QStringLiteral("0-"));
            return !bar.isEmpty() && !session.widgetStartingWith(QStringLiteral("10-")).isEmpty();
        },
        20000))
        << session.screenshot(QStringLiteral("00-failed")).toStdString()
        << session.widgetNames().join(u' ').toStdString() << "\nbar frames "
        << session.lightBar().frames().size() << "\n"
        << session.kelto().errors().toStdString();
    ASSERT_TRUE(session.waitForWidget(QStringLiteral("SelectProductHelper")));
    // The title must be absent before the choice, or the wait for it after the click would prove
    // nothing.
    EXPECT_FALSE(hasTitle(session, QStringLiteral("HomePage"))) << "two titles";
    EXPECT_TRUE(session.waitForSteadyWidget(bar)) << "the list's entry animation ends";
    EXPECT_FALSE(session.screenshot(QStringLiteral("01-product-page")).isEmpty());

    // Traces in the test's own scope pile up, so a later failure prints this one too; those in the
    // tab loop end with their round.
    SCOPED_TRACE("choosing the light bar opens the home page on the SYNC tab");
    ASSERT_TRUE(session.click(bar));
    ASSERT_TRUE(session.waitForWidget(QStringLiteral("syncMode")));
    ASSERT_TRUE(session.waitForWidget(QStringLiteral("SyncPage")));
    EXPECT_TRUE(
        session.waitFor([&] { return hasTitle(session, QStringLiteral("HomePage")); }, 3000))
        << "the third title";
    const QRect syncItem = *session.widgetRect(QStringLiteral("syncMode"));
    QImage shot = grabShowing(session, [&](const QImage& picture) {
        // Both pixels must match in one grab: the column three quarters down (y 600 of 800) and
        // the strip at the item's left edge.
        return picture.pixel(5, picture.height() * 3 / 4) == kModeBarColumn &&
               picture.pixel(syncItem.left() + 2, syncItem.center().y()) == kAccent;
    });
    EXPECT_FALSE(session.screenshot(QStringLiteral("02-home-sync")).isEmpty());
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(shot.pixel(5, shot.height() * 3 / 4), kModeBarColumn);
    EXPECT_EQ(shot.pixel(syncItem.left() + 2, syncItem.center().y()), kAccent)
        << "the selected item's strip";

    struct Tab {
        const char* item;
        const char* page;
    };
    // SYNC is already selected, so it comes last and every click in the loop changes the tab.
    const Tab tabs[] = {{"movieMode", "MoviePage"},
                        {"gameMode", "GamePageNavigation"},
                        {"whiteMode", "WhitePage"},
                        {"colorMode", "ColorPageNavigation"},
                        {"sceneMode", "ScenePageNavigation"},
                        {"musicMode", "MusicPageNavigation"},
                        {"syncMode", "SyncPage"}};
    // Numbers 00 to 02 are used above; the seven tabs take 03 to 09, the settings 10 and the last
    // page 11, padded to two digits.
    int step = 3;
    for (const Tab& tab : tabs) {
        SCOPED_TRACE(tab.item);
        ASSERT_TRUE(session.click(QLatin1String(tab.item)));
        EXPECT_TRUE(session.waitForWidget(QLatin1String(tab.page)))
            << session.widgetNames().join(u' ').toStdString();
        const QRect item = *session.widgetRect(QLatin1String(tab.item));
        const QImage tabShot = grabShowing(session, [&](const QImage& picture) {
            return picture.pixel(item.left() + 2, item.center().y()) == kAccent;
        });
        ASSERT_FALSE(tabShot.isNull());
        EXPECT_EQ(tabShot.pixel(item.left() + 2, item.center().y()), kAccent);
        session.screenshot(QStringLiteral("%1-%2")
                               .arg(step++, 2, 10, QLatin1Char('0'))
                               .arg(QLatin1String(tab.item)));
        if (QLatin1String(tab.item) == QLatin1String("gameMode")) {
            // GAME sends the screen's colours to the bar.
            session.lightBar().clearFrames();
            // The frames were cleared after the tab was shown, so only ones arriving since then
            // can end this wait.
            EXPECT_TRUE(session.waitFor(
                [&] { return !session.lightBar().framesWithCommand(0x01).empty(); }, 5000));
        }
    }

    SCOPED_TRACE("the settings and back to the product page");
    ASSERT_TRUE(session.click(QStringLiteral("SettingHomePage")));
    // The mode bar's item disappearing is the sign that the settings have replaced the home page.
    EXPECT_TRUE(session.waitFor(
        [&] { return !session.widgetRect(QStringLiteral("syncMode")).has_value(); }, 5000));
    session.screenshot(QStringLiteral("%1-settings").arg(step++, 2, 10, QLatin1Char('0')));
    ASSERT_TRUE(session.click(QStringLiteral("SelectProductHelper")));
    EXPECT_TRUE(session.waitForWidget(QStringLiteral("productShowNavigationBar")));
    EXPECT_TRUE(session.waitForSteadyWidget(bar)) << "the list's entry animation ends";
    session.screenshot(
        QStringLiteral("%1-product-page-again").arg(step++, 2, 10, QLatin1Char('0')));
    EXPECT_TRUE(hasTitle(session, QStringLiteral("HomePage")))
        << "the chosen product keeps its title";
}

}  // namespace
}  // namespace kelto
