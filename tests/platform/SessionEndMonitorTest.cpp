/*
 * Checks that the end of a session is reported once, whether it is announced by logind over D-Bus
 * or by a signal to the process. Each case runs on a private bus, with a mocked logind or with
 * none. The first test also follows the shutdown inhibitor from start until the monitor is gone.
 */
#include "platform/sessionend/LinuxSessionEndMonitor.h"

#include "support/PrivateBus.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>

namespace kelto {
namespace {

// The inhibitors the mocked logind holds, as (what, who, why, mode).
std::vector<QStringList> inhibitors(const QDBusConnection& bus) {
    const QDBusMessage reply = bus.call(QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("ListInhibitors")));
    std::vector<QStringList> found;
    // An error reply gives an empty list, the same answer as no inhibitors.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return found;
    }
    const QDBusArgument list = reply.arguments().constFirst().value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        QString what, who, why, mode;
        uint uid = 0, pid = 0;
        list.beginStructure();
        // The uid and pid aren't used, but are read so that the whole structure is consumed before
        // the next one.
        list >> what >> who >> why >> mode >> uid >> pid;
        list.endStructure();
        found.push_back({what, who, why, mode});
    }
    list.endArray();
    return found;
}

void emitPrepareForShutdown(const QDBusConnection& bus, bool starting) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("EmitSignal"));
    // EmitSignal takes the interface, the signal name, its signature and an array of variants. The
    // bool is therefore wrapped in a QDBusVariant inside a list, and the "b" gives its type.
    call << QStringLiteral("org.freedesktop.login1.Manager") << QStringLiteral("PrepareForShutdown")
         << QStringLiteral("b")
         << QVariant::fromValue(QVariantList{QVariant::fromValue(QDBusVariant(starting))});
    const QDBusMessage reply = bus.call(call);
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
}

TEST(SessionEndMonitorTest, LogindsShutdownIsHeldBackAndReportedOnce) {
    test::PrivateBus bus;
    ASSERT_TRUE(bus.isUp());
    ASSERT_TRUE(bus.startMock(
        {QStringLiteral("--system"), QStringLiteral("--template"), QStringLiteral("logind")},
        QStringLiteral("org.freedesktop.login1")));
    const QDBusConnection testSide = bus.connect(QStringLiteral("test"));
    int reports = 0;
    {
        // The inner block ends the monitor's life before the last check, while the bus and the
        // test's own connection stay up.
        LinuxSessionEndMonitor monitor(bus.connect(QStringLiteral("monitor")));
        monitor.start([&reports]() { ++reports; });
        EXPECT_TRUE(monitor.holdsShutdownInhibitor());
        EXPECT_EQ(inhibitors(testSide),
                  (std::vector<QStringList>{{"shutdown", "Kelto", "Please wait...", "delay"}}));

        // A cancelled shut-down is no end.
        emitPrepareForShutdown(testSide, false);
        QTest::qWait(200);  // proves an absence: no report
        EXPECT_EQ(reports, 0);

        emitPrepareForShutdown(testSide, true);
        // qWaitFor runs the event loop, without which the D-Bus signal wouldn't be delivered.
        EXPECT_TRUE(QTest::qWaitFor([&reports]() { return reports == 1; }, 5000));
        emitPrepareForShutdown(testSide, true);
        QTest::qWait(200);  // proves an absence: no second report
        EXPECT_EQ(reports, 1);
    }
    // The inhibitor goes with the process (here: with the monitor).
    EXPECT_TRUE(QTest::qWaitFor([&]() { return inhibitors(testSide).empty(); }, 5000));
}

TEST(SessionEndMonitorTest, EndSignalsAreReportedOnceAndABusWithoutLogindIsNoFault) {
    const int signals[] = {SIGTERM, SIGINT, SIGHUP};
    for (const int signal : signals) {
        SCOPED_TRACE(signal);
        // A new bus and monitor for each signal, so a report already made in one round can't
        // silence the next.
        test::PrivateBus bus;  // no logind on it
        ASSERT_TRUE(bus.isUp());
        LinuxSessionEndMonitor monitor(bus.connect(QStringLiteral("monitor")));
        int reports = 0;
        monitor.start([&reports]() { ++reports; });
        EXPECT_FALSE(monitor.holdsShutdownInhibitor());
        // By default each of these signals ends the process, so start has to come first. Both are
        // raised before the event loop runs again.
        std::raise(signal);
        std::raise(signal);
        // Waiting for more than zero rather than exactly one lets a double report reach the check
        // below.
        EXPECT_TRUE(QTest::qWaitFor([&reports]() { return reports > 0; }, 5000));
        QTest::qWait(50);  // proves an absence: no second report
        EXPECT_EQ(reports, 1);
    }
}

}  // namespace
}  // namespace kelto
