// Screen sync end to end: the test display painted one colour per edge,
// devlink --mode sync --linked against two simulated products with different
// light directions, and the colour frames they record.
#include "DeviceSimulator.h"
#include "core/ProductModelFactory.h"
#include "device/LedColorFrames.h"
#include "model/ProductEnums.h"
#include "support/TestContext.h"
#include "support/X11Painter.h"
#include "support/XvfbServer.h"
#include "tools/support/DevlinkProcess.h"
#include "tools/support/SyncFrames.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace kelto {
namespace {

using test::allNear;
using test::expectScreenEdges;
using test::kBottom;
using test::kLeft;
using test::kRight;
using test::kTop;
using test::near;

using devsim::DeviceSimulator;
using devsim::LedProductProfile;

TEST(DevlinkSyncX11Test, EachProductShowsTheScreenEdgesOnItsOwnSides) {
    test::X11Painter painter;
    ASSERT_TRUE(painter.isConnected()) << "no test display";
    test::TestContext env;
    const int w = painter.screenWidth();
    const int h = painter.screenHeight();
    // Clears the shared display first, so that nothing painted there earlier shows between the
    // edge areas.
    painter.paintRoot(0, 0, 0);
    // The areas are fractions of the screen, so the test does not depend on the display's size. At
    // 1920 x 1080, h / 3 is 360, 2 * h / 3 is 720, w / 4 is 480 and 3 * w / 4 is 1440.
    painter.fillRect(0, 0, w, h / 3, kTop.r, kTop.g, kTop.b);
    painter.fillRect(0, 2 * h / 3, w, h, kBottom.r, kBottom.g, kBottom.b);
    painter.fillRect(0, h / 3, w / 4, 2 * h / 3, kLeft.r, kLeft.g, kLeft.b);
    painter.fillRect(3 * w / 4, h / 3, w, 2 * h / 3, kRight.r, kRight.g, kRight.b);

    LedProductProfile bar;  // all sides, in the default order
    bar.leftBottomLightNum = 8;
    bar.rightBottomLightNum = 8;
    bar.rightLightNum = 10;
    bar.topLightNum = 20;
    bar.leftLightNum = 10;
    // Starts as a copy and keeps the bottom and left counts. With its own top and right it has 8 +
    // 8 + 4 + 16 + 10 = 46 LEDs against the bar's 56, so the two products need different frames
    // for the same screen.
    LedProductProfile strip = bar;
    strip.direction = static_cast<int>(LightEffectDirectionEnum::leftTop);
    strip.topLightNum = 16;
    strip.rightLightNum = 4;

    DeviceSimulator sims[2];
    // Runs parallel to sims: the same index picks a simulator and its profile here and in the
    // final check.
    const LedProductProfile* profiles[2] = {&bar, &strip};
    QStringList ports;
    for (int i = 0; i < 2; ++i) {
        sims[i].setLedProduct(*profiles[i]);
        // Both simulators are plugged in at the same time under one root, so each needs a link
        // name of its own: ttySYNC0 and ttySYNC1.
        sims[i].setLinkPath(env.root() + QStringLiteral("/ttySYNC%1").arg(i));
        ASSERT_TRUE(sims[i].plug()) << sims[i].errorText().toStdString();
        ports << sims[i].portPath();
    }

    QProcess devlink;
    // One devlink process gets both ports, joined with a colon.
    test::prepareDevlink(devlink, ports.join(u':'), env.root());
    devlink.setStandardOutputFile(QProcess::nullDevice());
    devlink.start(test::devlinkPath(), {QStringLiteral("--only-listed"), QStringLiteral("--mode"),
                                        QStringLiteral("sync"), QStringLiteral("--linked"),
                                        QStringLiteral("--exit-after"), QStringLiteral("20000")});
    ASSERT_TRUE(devlink.waitForStarted(5000));

    // Screen frames start 600 ms after the mode is applied; then wait for
    // enough frames for the blend to settle.
    const auto settled = [&](const DeviceSimulator& sim) {
        const auto frames = sim.framesWithCommand(0x01);
        if (frames.size() < 20) {
            return false;
        }
        const std::vector<ColorRgbModel> leds = test::wiredLeds<ColorRgbModel>(frames.back().bytes);
        // One LED near the top colour is enough to end the wait. Whether each side has its right
        // colour is checked once, on the last frames.
        return std::any_of(leds.begin(), leds.end(),
                           [](const ColorRgbModel& c) { return near(c, kTop); });
    };
    // Both products must be settled in the same poll. The 15 s limit stays below the 20 s after
    // which devlink would end by itself.
    const bool bothSettled =
        QTest::qWaitFor([&] { return settled(sims[0]) && settled(sims[1]); }, 15000);
    // Taken before terminate(), because devlink darkens the product on SIGTERM and the last frame
    // would then be black.
    const auto lastFrames = {sims[0].framesWithCommand(0x01), sims[1].framesWithCommand(0x01)};
    devlink.terminate();
    ASSERT_TRUE(devlink.waitForFinished(5000));
    // Checked only after devlink has ended, but before the loop: it guarantees at least 20 frames
    // per product, so back() below has a frame to return.
    ASSERT_TRUE(bothSettled) << "no screen colours reached both products";

    int i = 0;
    for (const auto& frames : lastFrames) {
        SCOPED_TRACE(i == 0 ? "bar" : "strip");
        expectScreenEdges(frames.back().bytes, *profiles[i]);
        ++i;
    }
}

// The display goes and comes back under devlink --mode sync: meanwhile the
// product keeps the last screen colours, the loss and the return are each
// logged once, and then the screen is followed again.
TEST(DevlinkSyncX11Test, TheProductKeepsItsColoursWhileTheDisplayIsGone) {
    // A server of its own, since killing the shared test display would disturb the tests running
    // alongside.
    test::XvfbServer xvfb(1920, 1080, {}, test::XvfbServer::Numbering::Restartable);
    ASSERT_TRUE(xvfb.isRunning());
    test::TestContext env;
    // Held by pointer because the connection has to be dropped before the server is killed and a
    // new one made after the restart.
    auto painter = std::make_unique<test::X11Painter>(xvfb.display().constData());
    ASSERT_TRUE(painter->isConnected());
    // One colour over the whole screen, so every LED must show it whatever its side.
    painter->paintRoot(kTop.r, kTop.g, kTop.b);

    LedProductProfile bar;
    bar.leftBottomLightNum = 4;
    bar.rightBottomLightNum = 4;
    bar.rightLightNum = 6;
    bar.topLightNum = 10;
    bar.leftLightNum = 6;
    DeviceSimulator sim;
    sim.setLedProduct(bar);
    sim.setLinkPath(env.root() + QStringLiteral("/ttyLOSS0"));
    ASSERT_TRUE(sim.plug()) << sim.errorText().toStdString();

    QProcess devlink;
    test::prepareDevlink(devlink, sim.portPath(), env.root());
    // Changes only DISPLAY and keeps the rest of the environment the process already has. It must
    // be set before start(), as a running process doesn't see later changes.
    QProcessEnvironment environment = devlink.processEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(xvfb.display()));
    devlink.setProcessEnvironment(environment);
    // Standard error has to arrive on its own channel, since the log messages checked below are
    // read from it.
    devlink.setProcessChannelMode(QProcess::SeparateChannels);
    devlink.setStandardOutputFile(QProcess::nullDevice());
    QString errors;
    QObject::connect(&devlink, &QProcess::readyReadStandardError,
                     [&] { errors += QString::fromLocal8Bit(devlink.readAllStandardError()); });
    // The 60 s leave room for the waits up to the last colour check, 15 + 5 + 1.5 + 15 = 36.5 s,
    // and for the server's restart.
    devlink.start(test::devlinkPath(), {QStringLiteral("--only-listed"), QStringLiteral("--mode"),
                                        QStringLiteral("sync"), QStringLiteral("--exit-after"),
                                        QStringLiteral("60000")});
    ASSERT_TRUE(devlink.waitForStarted(5000));
    const auto lastLeds = [&sim] { return test::newestWiredLeds<ColorRgbModel>(sim); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return allNear(lastLeds(), kTop); }, 15000))
        << errors.toStdString();

    // Closes the test's own connection first, as kill() cuts off every client of the server.
    painter.reset();
    xvfb.kill();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return errors.contains(QStringLiteral("display is gone")); }, 5000))
        << errors.toStdString();
    // Frames from this index on came after the loss was logged. Earlier ones may still belong to
    // the start, before the colour had settled.
    const std::size_t atLoss = sim.framesWithCommand(0x01).size();
    // Proves an absence: while the capture tries again (about 15 times) no
    // frame changes.
    QTest::qWait(1500);
    const auto frames = sim.framesWithCommand(0x01);
    // If no frame came during the wait, the loop does nothing and the check holds as well: the
    // product then simply keeps its last colours.
    for (std::size_t i = atLoss; i < frames.size(); ++i) {
        EXPECT_TRUE(allNear(test::wiredLeds<ColorRgbModel>(frames[i].bytes), kTop))
            << "frame " << i << " changed";
    }
    // Losing the display must not end devlink, or the unchanged colours above would prove nothing.
    ASSERT_EQ(devlink.state(), QProcess::Running);

    // Comes back under the same display name, so the DISPLAY value given to devlink at its start
    // is still right.
    ASSERT_TRUE(xvfb.restart());
    painter = std::make_unique<test::X11Painter>(xvfb.display().constData());
    ASSERT_TRUE(painter->isConnected());
    // A different colour from before the loss, so the frames kept meanwhile can't pass for a
    // screen that is followed again.
    painter->paintRoot(kLeft.r, kLeft.g, kLeft.b);
    EXPECT_TRUE(QTest::qWaitFor([&] { return allNear(lastLeds(), kLeft); }, 15000))
        << "the screen is followed again\n"
        << errors.toStdString();
    // The text has been collected since devlink started, so a message repeated at each new capture
    // attempt would raise the count above 1.
    EXPECT_EQ(errors.count(QStringLiteral("display is gone")), 1) << errors.toStdString();
    EXPECT_EQ(errors.count(QStringLiteral("display is back")), 1) << errors.toStdString();
    devlink.terminate();
    EXPECT_TRUE(devlink.waitForFinished(5000));
}

}  // namespace
}  // namespace kelto
