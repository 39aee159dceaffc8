// The desktop's light or dark preference from a stand-in portal on a bus of
// the test's: watching it waits for nothing, and the preference of now
// comes once the portal answers (this one takes 400 ms, as a portal that is
// started on the first call does).
#include "platform/colorscheme/LinuxColorSchemeService.h"
#include "support/PrivateBus.h"

#include <QDBusMessage>
#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace kelto {
namespace {

TEST(ColorSchemeServiceTest, WatchingWaitsForNoPortalAndHandsOverThePreferenceOfNow) {
    test::PrivateBus bus;
    ASSERT_TRUE(bus.isUp());
    ASSERT_TRUE(bus.startMock(
        {QStringLiteral("--session"), QStringLiteral("org.freedesktop.portal.Desktop"),
         QStringLiteral("/org/freedesktop/portal/desktop"),
         QStringLiteral("org.freedesktop.portal.Settings")},
        QStringLiteral("org.freedesktop.portal.Desktop")));
    const QDBusConnection testSide = bus.connect(QStringLiteral("test"));
    QDBusMessage add = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"),
        QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("AddMethod"));
    add << QString() << QStringLiteral("Read") << QStringLiteral("ss") << QStringLiteral("v")
        << QStringLiteral("import time; time.sleep(0.4); ret = dbus.UInt32(1)");
    const QDBusMessage added = testSide.call(add);
    ASSERT_EQ(added.type(), QDBusMessage::ReplyMessage) << added.errorMessage().toStdString();

    LinuxColorSchemeService service(bus.connect(QStringLiteral("kelto")));
    std::optional<ColorScheme> told;
    QElapsedTimer watching;
    watching.start();
    service.watch([&told](ColorScheme scheme) { told = scheme; });
    EXPECT_LT(watching.elapsed(), 200) << "watch waited for the portal";
    EXPECT_FALSE(told.has_value()) << "never before watch returns";
    ASSERT_TRUE(QTest::qWaitFor([&] { return told.has_value(); }, 5000));
    EXPECT_EQ(*told, ColorScheme::dark);
    EXPECT_EQ(service.colorScheme(), ColorScheme::dark) << "the waiting query answers the same";
}

}  // namespace
}  // namespace kelto
