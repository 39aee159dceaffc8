#include "support/KeltoSession.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace kelto {
namespace {

// A desktop user outside the group of the serial devices: Kelto, run as
// nobody, may open neither product's pty (dialout's, mode 0660). The window
// says so, where to look and what to run, not that another program holds
// them; once the user may open them, the products come without a restart.
TEST(PortPermissionX11Test, AUserOutsideTheDevicesGroupIsToldTheDeviceTheGroupAndTheCommand) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "running Kelto as another user and giving ptys away need root";
    }
    test::KeltoSession::Options options;
    options.user = QStringLiteral("nobody");
    options.portGroup = QStringLiteral("dialout");
    test::KeltoSession session(QStringLiteral("PortPermissionX11Test"), options);
    ASSERT_TRUE(session.start()) << session.errorText().toStdString();

    ASSERT_TRUE(session.waitForWidget(QStringLiteral("usbNoPermission"), 15000))
        << session.widgetNames().join(u' ').toStdString();
    EXPECT_TRUE(session.widgetRect(QStringLiteral("noPermissionTitle")));
    EXPECT_FALSE(session.widgetRect(QStringLiteral("usbOccupy")));
    EXPECT_EQ(session.widgetStartingWith(QStringLiteral("0-")), QString()) << "nothing listed";
    EXPECT_FALSE(session.screenshot(QStringLiteral("permission-note")).isEmpty());

    // The user joined the group and logged in again: the next scans open them.
    for (const QString& device : session.productDevices()) {
        ASSERT_EQ(::chmod(QFile::encodeName(device).constData(), 0666), 0);
    }
    EXPECT_TRUE(test::KeltoSession::waitFor(
        [&] { return !session.widgetStartingWith(QStringLiteral("0-")).isEmpty(); }, 15000))
        << session.widgetNames().join(u' ').toStdString();
    EXPECT_FALSE(session.widgetRect(QStringLiteral("usbNoPermission")));
}

}  // namespace
}  // namespace kelto
