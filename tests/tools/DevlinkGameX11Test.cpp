// Game mode end to end: devlink --mode game on the test display, a simulated
// product, and a registered key typed with xdotool.
#include "DeviceSimulator.h"
#include "model/ColorRgbModel.h"
#include "support/TestContext.h"
#include "support/WiredFrames.h"
#include "support/X11Painter.h"
#include "support/XInputTyping.h"
#include "tools/support/DevlinkProcess.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace kelto {
namespace {

using devsim::DeviceSimulator;
using devsim::LedProductProfile;

// The first LED of the last colour frame; none before a frame came.
std::optional<ColorRgbModel> firstLed(const DeviceSimulator& sim) {
    const std::vector<ColorRgbModel> leds = test::newestWiredLeds<ColorRgbModel>(sim);
    if (leds.empty()) {
        return std::nullopt;
    }
    return leds.front();
}

bool isScreenRed(const ColorRgbModel& c) {
    return c.r > 200 && c.g < 40 && c.b < 40;
}
// The built-in "Keyboard" mode's space bar flashes blue and white.
bool isKeyEffect(const ColorRgbModel& c) {
    return c.b > 150;
}

TEST(DevlinkGameX11Test, ARegisteredKeyShowsItsEffectInPlaceOfTheScreen) {
    test::X11Painter painter;
    ASSERT_TRUE(painter.isConnected()) << "no test display";
    const test::XInputTyping typing;
    ASSERT_TRUE(typing.isLocked());
    painter.paintRoot(255, 0, 0);

    test::TestContext env;
    DeviceSimulator sim;
    sim.setLedProduct(LedProductProfile{});
    sim.setLinkPath(env.root() + QStringLiteral("/ttyGAME0"));
    ASSERT_TRUE(sim.plug()) << sim.errorText().toStdString();
    QProcess devlink;
    test::prepareDevlink(devlink, sim.portPath(), env.root());
    devlink.setStandardOutputFile(QProcess::nullDevice());
    devlink.start(test::devlinkPath(), {QStringLiteral("--only-listed"), QStringLiteral("--mode"),
                                        QStringLiteral("game:80"), QStringLiteral("--exit-after"),
                                        QStringLiteral("30000")});
    ASSERT_TRUE(devlink.waitForStarted(5000));

    const auto shows = [&sim](bool (*colour)(const ColorRgbModel&), int timeoutMs) {
        return QTest::qWaitFor(
            [&] {
                const auto led = firstLed(sim);
                return led && colour(*led);
            },
            timeoutMs);
    };
    EXPECT_TRUE(shows(&isScreenRed, 10000)) << "the screen's colour first";

    // Until the key worker listens, a key may pass unseen: type again.
    const bool keyShown = QTest::qWaitFor(
        [&] {
            test::XInputTyping::xdotool({QStringLiteral("key"), QStringLiteral("space")});
            return shows(&isKeyEffect, 700);
        },
        8000);
    EXPECT_TRUE(keyShown) << "the space bar's effect did not reach the product";
    EXPECT_TRUE(shows(&isScreenRed, 5000)) << "the screen again after the effect";

    devlink.terminate();
    EXPECT_TRUE(devlink.waitForFinished(5000));
}

}  // namespace
}  // namespace kelto
