// The sync page on a Wayland session, end to end: Kelto with the session's
// variables and the test's portal stand-in, which first refuses to share
// the screen. The page says so; a later share, asked when the user comes
// back to the mode, takes the notice away and the light bar follows the
// shared screen.
#include "support/KeltoSession.h"
#include "support/ScreenCastHost.h"
#include "tools/support/SyncFrames.h"

#include <gtest/gtest.h>

namespace kelto {
namespace {

using test::ScreenCastHost;

bool hasWidget(const test::KeltoSession& session, const QString& name) {
    return session.widgetNames().contains(name);
}

TEST(SyncPageCaptureX11WaylandTest, ARefusedShareShowsTheNoticeAndALaterShareTakesItAway) {
    ScreenCastHost::Options cast;
    cast.firstColour = QColor(255, 0, 0);
    cast.portal = ScreenCastHost::PortalMode::refuse;
    ScreenCastHost host(cast);
    ASSERT_TRUE(host.start()) << host.errorText().toStdString();

    test::KeltoSession::Options options;
    options.environment = {
        {QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland")},
        {QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
         qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS")},
        {QStringLiteral("PIPEWIRE_RUNTIME_DIR"), qEnvironmentVariable("PIPEWIRE_RUNTIME_DIR")},
    };
    test::KeltoSession session(QStringLiteral("SyncPageCaptureX11WaylandTest"), options);
    ASSERT_TRUE(session.start()) << session.errorText().toStdString();
    EXPECT_TRUE(host.calls().empty()) << "nothing is asked before a screen mode";

    ASSERT_TRUE(session.chooseProduct(QStringLiteral("0-")))
        << session.kelto().errors().toStdString();
    ASSERT_TRUE(session.waitForWidget(QStringLiteral("SyncPage")));
    ASSERT_TRUE(host.waitForCalls(QStringLiteral("Start"), 1, 10000));
    ASSERT_TRUE(session.waitForWidget(QStringLiteral("syncCaptureNotice")))
        << session.kelto().errors().toStdString();
    EXPECT_EQ(session.widgetText(QStringLiteral("syncCaptureNotice")).toStdString(),
              "Kelto has no permission to see the screen: screen sharing was not allowed.")
        << "the notice says why: the share was refused";
    EXPECT_FALSE(session.screenshot(QStringLiteral("01-refused")).isEmpty());

    // The user allows it the next time, after coming back to the mode.
    ASSERT_TRUE(host.setResponse(0));
    ASSERT_TRUE(session.click(QStringLiteral("whiteMode")));
    ASSERT_TRUE(session.waitForWidget(QStringLiteral("WhitePage")));
    ASSERT_TRUE(session.click(QStringLiteral("syncMode")));
    ASSERT_TRUE(session.waitForWidget(QStringLiteral("SyncPage")));
    ASSERT_TRUE(host.waitForCalls(QStringLiteral("Start"), 2, 10000));
    EXPECT_TRUE(session.waitFor(
        [&] { return !hasWidget(session, QStringLiteral("syncCaptureNotice")); }, 10000));
    EXPECT_TRUE(session.waitFor(
        [&] {
            return test::allNear(test::newestWiredLeds<ColorRgbModel>(session.lightBar()),
                                 test::kTop);
        },
        15000))
        << "the light bar follows the shared screen";
    EXPECT_FALSE(session.screenshot(QStringLiteral("02-shared")).isEmpty());
}

}  // namespace
}  // namespace kelto
