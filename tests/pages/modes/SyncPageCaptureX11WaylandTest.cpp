// The sync page on a Wayland session, end to end: Kelto with the session's
// variables and the test's portal stand-in. Each way the share fails puts
// its own words on the page (read from the notice as a screen reader reads
// it); a share that works takes the notice away and the light bar follows
// the shared screen; a share the desktop ends is asked again by itself once,
// and a second end soon after leaves the notice.
#include "support/KeltoSession.h"
#include "support/ScreenCastHost.h"
#include "tools/support/SyncFrames.h"

#include <gtest/gtest.h>

namespace kelto {
namespace {

using test::ScreenCastHost;

const QString kNotice = QStringLiteral("syncCaptureNotice");

test::KeltoSession::Options waylandSession(const QString& busAddress) {
    test::KeltoSession::Options options;
    options.environment = {
        {QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland")},
        {QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress},
        {QStringLiteral("PIPEWIRE_RUNTIME_DIR"), qEnvironmentVariable("PIPEWIRE_RUNTIME_DIR")},
    };
    return options;
}

bool hasWidget(const test::KeltoSession& session, const QString& name) {
    return session.widgetNames().contains(name);
}

// Waits for the notice to say reason; the last words it said otherwise.
::testing::AssertionResult noticeSays(const test::KeltoSession& session, const char* reason) {
    const QString expected = QString::fromUtf8(reason);
    if (session.waitFor([&] { return session.widgetAccessibleName(kNotice) == expected; }, 15000)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "the notice says \""
           << session.widgetAccessibleName(kNotice).value_or(QStringLiteral("(none)")).toStdString()
           << "\"";
}

bool barShows(test::KeltoSession& session, const ColorRgbModel& colour) {
    return session.waitFor(
        [&] {
            return test::allNear(test::newestWiredLeds<ColorRgbModel>(session.lightBar()), colour);
        },
        15000);
}

bool comeBackToSync(test::KeltoSession& session) {
    return session.click(QStringLiteral("whiteMode")) &&
           session.waitForWidget(QStringLiteral("WhitePage")) &&
           session.click(QStringLiteral("syncMode")) &&
           session.waitForWidget(QStringLiteral("SyncPage"));
}

TEST(SyncPageCaptureX11WaylandTest, EachFailedShareSaysWhyAndTheDesktopsEndIsAskedAgainOnce) {
    ScreenCastHost::Options cast;
    cast.firstColour = QColor(255, 0, 0);
    cast.portal = ScreenCastHost::PortalMode::refuse;
    ScreenCastHost host(cast);
    ASSERT_TRUE(host.start()) << host.errorText().toStdString();

    test::KeltoSession session(QStringLiteral("SyncPageCaptureX11WaylandTest"),
                               waylandSession(qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS")));
    ASSERT_TRUE(session.start()) << session.errorText().toStdString();
    EXPECT_TRUE(host.calls().empty()) << "nothing is asked before a screen mode";

    ASSERT_TRUE(session.chooseProduct(QStringLiteral("0-")))
        << session.kelto().errors().toStdString();
    ASSERT_TRUE(session.waitForWidget(QStringLiteral("SyncPage")));
    ASSERT_TRUE(host.waitForCalls(QStringLiteral("Start"), 1, 10000));
    EXPECT_TRUE(noticeSays(session,
                           "Kelto has no permission to see the screen: screen sharing was not "
                           "allowed."))
        << session.kelto().errors().toStdString();
    EXPECT_EQ(session.widgetAccessibleName(QStringLiteral("syncCaptureNotice"))
                  .value_or(QString())
                  .toStdString(),
              "Kelto has no permission to see the screen: screen sharing was not allowed.")
        << "the notice says why: the share was refused";
    EXPECT_FALSE(session.screenshot(QStringLiteral("01-refused")).isEmpty());

    // The desktop fails at Start (its screen copy found no format).
    ASSERT_TRUE(host.setResponse(2));
    ASSERT_TRUE(comeBackToSync(session));
    ASSERT_TRUE(host.waitForCalls(QStringLiteral("Start"), 2, 10000));
    EXPECT_TRUE(noticeSays(
        session, "The desktop could not share the screen, so the lights do not follow it."));
    EXPECT_FALSE(session.screenshot(QStringLiteral("02-desktop-failed")).isEmpty());

    // The user allows it the next time, after coming back to the mode.
    ASSERT_TRUE(host.setResponse(0));
    ASSERT_TRUE(comeBackToSync(session));
    ASSERT_TRUE(host.waitForCalls(QStringLiteral("Start"), 3, 10000));
    EXPECT_TRUE(session.waitFor([&] { return !hasWidget(session, kNotice); }, 10000));
    EXPECT_TRUE(barShows(session, test::kTop)) << "the light bar follows the shared screen";
    EXPECT_FALSE(session.screenshot(QStringLiteral("03-shared")).isEmpty());

    // The desktop ends the share (a monitor that changed): asked again by
    // itself with the kept token, the colours come back without a notice.
    ASSERT_EQ(host.closeSessions(), 1);
    ASSERT_GT(host.fill(QColor(0, 255, 0)), 0);
    ASSERT_TRUE(host.waitForCalls(QStringLiteral("Start"), 4, 15000));
    EXPECT_TRUE(barShows(session, test::kRight)) << session.kelto().errors().toStdString();
    EXPECT_FALSE(hasWidget(session, kNotice));

    // Ended again soon after: the notice stays, nothing more is asked.
    ASSERT_EQ(host.closeSessions(), 1);
    EXPECT_TRUE(noticeSays(
        session, "Screen sharing was stopped, so the lights no longer follow the screen."));
    EXPECT_FALSE(session.screenshot(QStringLiteral("04-ended")).isEmpty());
    EXPECT_FALSE(host.waitForCalls(QStringLiteral("Start"), 5, 6000))
        << "never asked twice by itself";  // proves an absence: twice the few seconds
}

TEST(SyncPageCaptureX11WaylandTest, WithoutASessionBusThePageSaysSo) {
    test::KeltoSession session(
        QStringLiteral("SyncPageCaptureX11WaylandTestNoBus"),
        waylandSession(QStringLiteral("unix:path=/nonexistent/kelto-session-bus")));
    ASSERT_TRUE(session.start()) << session.errorText().toStdString();
    ASSERT_TRUE(session.chooseProduct(QStringLiteral("0-")))
        << session.kelto().errors().toStdString();
    ASSERT_TRUE(session.waitForWidget(QStringLiteral("SyncPage")));
    EXPECT_TRUE(noticeSays(session,
                           "Kelto cannot reach your desktop's session bus, so it cannot ask to see "
                           "the screen."))
        << session.kelto().errors().toStdString();
    EXPECT_TRUE(session.kelto().errors().contains(QStringLiteral("no session bus")))
        << session.kelto().errors().toStdString();
}

}  // namespace
}  // namespace kelto
