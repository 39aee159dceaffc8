#include "DeviceSimulator.h"
#include "core/Json.h"
#include "platform/serialports/SerialPortLister.h"
#include "support/TestContext.h"
#include "support/WiredFrames.h"
#include "tools/support/DevlinkProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace kelto {
namespace {

using devsim::DeviceSimulator;
using devsim::LedProductProfile;

// devlink started on one simulated port; its output read line by line.
class DevlinkDeviceTest : public ::testing::Test {
protected:
    void start(DeviceSimulator& sim, const QStringList& options = {}) {
        sim.setLinkPath(env.root() + QStringLiteral("/ttyKELTO0"));
        ASSERT_TRUE(sim.plug()) << sim.errorText().toStdString();
        test::prepareDevlink(devlink, sim.portPath(), env.root());
        ASSERT_TRUE(QDir().mkpath(workingFolder()));
        devlink.setWorkingDirectory(workingFolder());
        devlink.start(test::devlinkPath(),
                      QStringList{QStringLiteral("--only-listed"), QStringLiteral("--exit-after"),
                                  QStringLiteral("8000")} +
                          options);
        ASSERT_TRUE(devlink.waitForStarted(5000));
    }

    // The first printed line that satisfies done, or null. The simulator
    // answers on this thread's event loop while we wait.
    Json waitForLine(const std::function<bool(const Json&)>& done, int timeoutMs) {
        Json listed;
        const bool found = QTest::qWaitFor(
            [&] {
                pending += devlink.readAllStandardOutput();
                while (pending.contains('\n')) {
                    const qsizetype end = pending.indexOf('\n');
                    const Json line = Json::parse(pending.left(end).toStdString(), nullptr, false);
                    pending.remove(0, end + 1);
                    if (line.is_object() && done(line)) {
                        listed = line;
                        return true;
                    }
                }
                return false;
            },
            timeoutMs);
        return found ? listed : Json();
    }

    QString workingFolder() const { return env.root() + QStringLiteral("/cwd"); }
    // The program's own user folder under the XDG data folder of the test.
    QString ownUserFolder() const { return env.root() + QStringLiteral("/data/Kelto/user"); }

    // The files devlink left in a folder (once it has ended).
    QStringList filesIn(const QString& folder) {
        devlink.terminate();
        EXPECT_TRUE(devlink.waitForFinished(3000));
        return QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot);
    }

    void TearDown() override {
        devlink.terminate();
        EXPECT_TRUE(QTest::qWaitFor([&] { return devlink.state() == QProcess::NotRunning; }, 3000));
        EXPECT_EQ(devlink.exitStatus(), QProcess::NormalExit) << "SIGTERM ends it cleanly";
    }

    test::TestContext env;
    QProcess devlink;
    QByteArray pending;
};

TEST_F(DevlinkDeviceTest, PrintsTheProductListWithinTwoAndAHalfSeconds) {
    DeviceSimulator sim;
    LedProductProfile profile;
    profile.typeId = 0;
    profile.leftBottomLightNum = 6;
    profile.rightBottomLightNum = 6;
    profile.topLightNum = 12;
    profile.leftLightNum = 6;
    profile.rightLightNum = 6;
    sim.setLedProduct(profile);
    start(sim);

    // The time is counted by devlink from its start. Loading the program
    // comes before that: under the sanitizers, with the rest of the suite
    // alongside, it can take seconds, so the wait only bounds a start that
    // hangs.
    const Json listed =
        waitForLine([](const Json& line) { return !line["products"].empty(); }, 7000);
    ASSERT_FALSE(listed.is_null()) << "no product list printed";
    EXPECT_LT(listed["uptimeMs"].get<int>(), 2500);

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
    EXPECT_FALSE(product.contains("wirelessDeviceList")) << "only managers list sub-devices";
}

// The worker reports a scan every second; devlink prints a list only when
// it changes.
TEST_F(DevlinkDeviceTest, AProductListIsPrintedOnceUntilItChanges) {
    DeviceSimulator sim;
    sim.setLedProduct(LedProductProfile{});
    start(sim, {QStringLiteral("--exit-after"), QStringLiteral("3500")});  // the last one counts
    ASSERT_TRUE(QTest::qWaitFor([&] { return devlink.state() == QProcess::NotRunning; }, 10000));
    std::vector<Json> reports;
    for (const QByteArray& text : devlink.readAllStandardOutput().split('\n')) {
        Json line = Json::parse(text.toStdString(), nullptr, false);
        if (line.is_object()) {
            line.erase("uptimeMs");
            reports.push_back(std::move(line));
        }
    }
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back()["products"].size(), 1u) << "listed by the second scan";
    for (std::size_t i = 1; i < reports.size(); ++i) {
        EXPECT_NE(reports[i], reports[i - 1]) << "line " << i << " repeats the one before";
    }
    EXPECT_LE(reports.size(), 2u) << "three scans, at most two different lists";
}

TEST_F(DevlinkDeviceTest, ListsAManagerWithItsSubDevices) {
    DeviceSimulator sim;
    devsim::WirelessManagerProfile profile;
    profile.subDevices = {{34, 1, 2, 30, {6, 5, 4, 3, 2, 1}, true},
                          {14, 2, 255, 3, {6, 5, 4, 3, 2, 2}, false}};
    sim.setWirelessManager(profile);
    start(sim);

    // The MAC is asked for after the first device list; the found device
    // comes with the automatic scan. Identified at the second scan (2 s),
    // listed by the query at 2.5 s, the MAC read by the 800 ms read poll and
    // reported by the scan at 4 s: start-up and a loaded machine come on top.
    const Json listed = waitForLine(
        [](const Json& line) {
            const Json& products = line["products"];
            return !products.empty() && products[0]["pid"] == 10 &&
                   !products[0]["wirelessDeviceList"].empty() &&
                   products[0]["wirelessDeviceList"][0]["mac"][0] == 6 &&
                   !products[0]["findWirelessDeviceList"].empty();
        },
        10000);
    ASSERT_FALSE(listed.is_null()) << "no manager with known sub-devices printed";
    const Json& manager = listed["products"][0];
    ASSERT_EQ(manager["wirelessDeviceList"].size(), 1u);
    const Json& lamp = manager["wirelessDeviceList"][0];
    EXPECT_EQ(lamp["pid"], 34);
    EXPECT_EQ(lamp["deviceIndex"], 1);
    EXPECT_EQ(lamp["areaIndex"], 2);
    EXPECT_EQ(lamp["mac"], Json::parse("[6, 5, 4, 3, 2, 1]"));
    EXPECT_EQ(lamp["allLightNum"], 30);
    EXPECT_TRUE(QString::fromStdString(lamp["identity"].get<std::string>())
                    .endsWith(QStringLiteral("-[6, 5, 4, 3, 2, 1]")))
        << lamp["identity"];
    ASSERT_EQ(manager["findWirelessDeviceList"].size(), 1u);
    EXPECT_EQ(manager["findWirelessDeviceList"][0]["deviceIndex"], 2);

    EXPECT_TRUE(filesIn(ownUserFolder()).contains(QStringLiteral("subdeviceConfig.json")));
    EXPECT_TRUE(QDir(workingFolder()).isEmpty()) << "nothing in the working directory";
}

TEST_F(DevlinkDeviceTest, KeepsItsFilesInTheFolderGivenWithTheOption) {
    DeviceSimulator sim;
    devsim::WirelessManagerProfile profile;
    profile.subDevices = {{14, 1, 2, 30, {6, 5, 4, 3, 2, 1}, true}};
    sim.setWirelessManager(profile);
    const QString documents = env.root() + QStringLiteral("/documents");
    start(sim, {QStringLiteral("--documents-folder"), documents});
    ASSERT_FALSE(
        waitForLine([](const Json& line) { return !line["products"].empty(); }, 7000).is_null());
    EXPECT_TRUE(filesIn(documents + QStringLiteral("/user"))
                    .contains(QStringLiteral("subdeviceConfig.json")));
    EXPECT_FALSE(QDir(ownUserFolder()).exists());
    EXPECT_TRUE(QDir(workingFolder()).isEmpty());
}

TEST_F(DevlinkDeviceTest, WhiteModeLightsTheProductInWhiteAtTheBrightness) {
    DeviceSimulator sim;
    sim.setLedProduct(LedProductProfile{});
    start(sim, {QStringLiteral("--mode"), QStringLiteral("white:4600,40")});
    // White at 40 %: HSV value 0.4 of (255, 255, 255), neither corrected nor post-processed.
    const devsim::Rgb grey{0x66, 0x66, 0x66};
    const bool lit = QTest::qWaitFor(
        [&] {
            const std::vector<devsim::Rgb> leds = test::newestWiredLeds(sim);
            return !leds.empty() && leds.front() == grey && leds.back() == grey;
        },
        6000);
    EXPECT_TRUE(lit) << "no white frame reached the product";
}

// SIGTERM: the product goes dark before devlink ends, as the program does.
TEST_F(DevlinkDeviceTest, SigtermLeavesTheProductDark) {
    DeviceSimulator sim;
    sim.setLedProduct(LedProductProfile{});
    start(sim, {QStringLiteral("--color"), QStringLiteral("ff0000")});
    const auto lastColours = [&] { return test::newestWiredLeds(sim); };
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const std::vector<devsim::Rgb> leds = lastColours();
            return !leds.empty() && leds.front() == devsim::Rgb{0xFF, 0, 0};
        },
        6000))
        << "no red frame reached the product";
    devlink.terminate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return devlink.state() == QProcess::NotRunning; }, 5000));
    QTest::qWait(100);  // the simulator reads what was written last
    const std::vector<devsim::Rgb> colours = lastColours();
    ASSERT_FALSE(colours.empty());
    EXPECT_EQ(colours, std::vector<devsim::Rgb>(colours.size(), devsim::Rgb{0, 0, 0}))
        << sim.framesWithCommand(test::kWiredColourCommand).back().bytes.toHex(' ').toStdString();
}

TEST(DevlinkModeOptionTest, AModeItDoesNotKnowIsRefused) {
    for (const char* mode : {"game", "white:4600", "white:4600,140", "sync:3"}) {
        QProcess devlink;
        devlink.start(test::devlinkPath(), {QStringLiteral("--mode"), QString::fromLatin1(mode)});
        ASSERT_TRUE(devlink.waitForFinished(5000)) << mode;
        EXPECT_EQ(devlink.exitCode(), 2) << mode;
    }
}

}  // namespace
}  // namespace kelto
