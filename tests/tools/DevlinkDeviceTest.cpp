#include "DeviceSimulator.h"
#include "core/Json.h"
#include "platform/serialports/SerialPortLister.h"
#include "support/TestContext.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

namespace kelto {
namespace {

using devsim::DeviceSimulator;
using devsim::LedProductProfile;

TEST(DevlinkDeviceTest, PrintsTheProductListWithinTwoAndAHalfSeconds) {
    test::TestContext env;
    DeviceSimulator sim;
    sim.setLinkPath(env.root() + QStringLiteral("/ttyKELTO0"));
    ASSERT_TRUE(sim.plug()) << sim.errorText().toStdString();
    LedProductProfile profile;
    profile.typeId = 0;
    profile.leftBottomLightNum = 6;
    profile.rightBottomLightNum = 6;
    profile.topLightNum = 12;
    profile.leftLightNum = 6;
    profile.rightLightNum = 6;
    sim.setLedProduct(profile);

    QProcess devlink;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KELTO_SERIAL_PORTS"), sim.portPath());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), env.root() + QStringLiteral("/data"));
    devlink.setProcessEnvironment(environment);
    devlink.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer sinceStart;
    sinceStart.start();
    devlink.start(
        QCoreApplication::applicationDirPath() + QStringLiteral("/devlink"),
        {QStringLiteral("--only-listed"), QStringLiteral("--exit-after"), QStringLiteral("6000")});
    ASSERT_TRUE(devlink.waitForStarted(5000));

    // The simulator answers on this thread's event loop while we wait.
    Json listed;
    QByteArray pending;
    const bool found = QTest::qWaitFor(
        [&] {
            pending += devlink.readAllStandardOutput();
            while (pending.contains('\n')) {
                const qsizetype end = pending.indexOf('\n');
                const Json line = Json::parse(pending.left(end).toStdString(), nullptr, false);
                pending.remove(0, end + 1);
                if (line.is_object() && !line["products"].empty()) {
                    listed = line;
                    return true;
                }
            }
            return false;
        },
        5000);
    const qint64 elapsedMs = sinceStart.elapsed();
    ASSERT_TRUE(found) << "no product list printed";
    // Counted by devlink from its start; loading the program (slow under the
    // sanitizers) comes before that and is bounded loosely.
    EXPECT_LT(listed["uptimeMs"].get<int>(), 2500);
    EXPECT_LT(elapsedMs, 4000);

    ASSERT_EQ(listed["products"].size(), 1u);
    const Json& product = listed["products"][0];
    const QString portName = portNameForDevicePath(sim.portPath());
    EXPECT_EQ(product["identity"], (QStringLiteral("0-") + portName + "-Kelto 3").toStdString());
    EXPECT_EQ(product["pid"], 0);
    EXPECT_EQ(product["productName"], "Kelto 3");
    EXPECT_EQ(product["portName"], portName.toStdString());
    EXPECT_EQ(product["topLightNum"], 12);
    EXPECT_EQ(product["leftLightNum"], 6);
    EXPECT_EQ(product["rightLightNum"], 6);
    EXPECT_EQ(product["leftBottomLightNum"], 6);
    EXPECT_EQ(product["rightBottomLightNum"], 6);
    EXPECT_EQ(listed["statusText"], "");

    devlink.terminate();
    EXPECT_TRUE(QTest::qWaitFor([&] { return devlink.state() == QProcess::NotRunning; }, 3000));
    EXPECT_EQ(devlink.exitStatus(), QProcess::NormalExit) << "SIGTERM ends it cleanly";
}

}  // namespace
}  // namespace kelto
