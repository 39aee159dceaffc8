// Music end to end: devlink --mode music against a simulated product, with
// a tone played into the test host's null sink and then silence.
#include "DeviceSimulator.h"
#include "support/TestContext.h"
#include "support/TonePlayer.h"
#include "support/WiredFrames.h"
#include "tools/support/DevlinkProcess.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace kelto {
namespace {

using devsim::DeviceSimulator;
using devsim::LedProductProfile;

// The share of the last colour frame's LEDs that are lit.
double litShare(const DeviceSimulator& sim) {
    const std::vector<devsim::Rgb> leds = test::newestWiredLeds(sim);
    const auto lit = std::count_if(leds.begin(), leds.end(), [](const devsim::Rgb& led) {
        // An LED counts as lit when its brightest channel is above 24 of 255: (24, 24, 24) is
        // still dark, (0, 0, 25) is lit.
        return std::max({led[0], led[1], led[2]}) > 24;
    });
    // Without a colour frame the result is -1.0, below the lowest bound the waits use, so "nothing
    // received yet" can't pass for "all dark".
    return leds.empty() ? -1.0 : static_cast<double>(lit) / static_cast<double>(leds.size());
}

TEST(DevlinkMusicAudioTest, ALoudToneLightsTheMusicEffectAndSilenceCalmsIt) {
    // Fails at once when no sound server is set, instead of running into the timeouts below.
    ASSERT_FALSE(qgetenv("PULSE_SERVER").isEmpty()) << "no audio test host";
    test::TestContext env;
    DeviceSimulator sim;
    sim.setLedProduct(LedProductProfile{});
    sim.setLinkPath(env.root() + QStringLiteral("/ttyMUSIC0"));
    ASSERT_TRUE(sim.plug()) << sim.errorText().toStdString();

    // Declared after env and sim, so it is destroyed before them: when an ASSERT leaves the test
    // early, QProcess kills devlink while its port still exists.
    QProcess devlink;
    test::prepareDevlink(devlink, sim.portPath(), env.root());
    devlink.setStandardOutputFile(QProcess::nullDevice());
    // A built-in music effect whose lit zone grows with the level.
    devlink.start(test::devlinkPath(), {QStringLiteral("--only-listed"), QStringLiteral("--mode"),
                                        QStringLiteral("music:Scrolling"),
                                        QStringLiteral("--exit-after"), QStringLiteral("30000")});
    ASSERT_TRUE(devlink.waitForStarted(5000));

    const auto litFor = [&sim](double low, double high, int timeoutMs) {
        return QTest::qWaitFor(
            [&] {
                const double share = litShare(sim);
                // The count covers the whole run, so it only holds back the first wait, until more
                // than 10 frames have come. The later waits depend on the share alone.
                return sim.framesWithCommand(0x01).size() > 10 && share >= low && share <= high;
            },
            timeoutMs);
    };
    // The dark start is the baseline: without it, LEDs lit from the beginning would pass for the
    // tone's effect.
    EXPECT_TRUE(litFor(0.0, 0.2, 10000)) << "silence: nearly dark, last " << litShare(sim);

    test::TonePlayer tone;
    ASSERT_TRUE(tone.play(0.8, 440.0, 15.0));
    EXPECT_TRUE(litFor(0.7, 1.0, 6000)) << "a loud tone: nearly all lit, last " << litShare(sim);

    tone.stop();
    // The two ranges don't overlap: of 40 LEDs at most 8 may be lit here, while the tone needed at
    // least 28. A frame left over from the tone therefore can't satisfy this wait.
    EXPECT_TRUE(litFor(0.0, 0.2, 6000)) << "silence again, last " << litShare(sim);

    devlink.terminate();
    EXPECT_TRUE(devlink.waitForFinished(5000));
    // A normal exit means that devlink handled SIGTERM and ended by itself rather than being
    // killed by the signal.
    EXPECT_EQ(devlink.exitStatus(), QProcess::NormalExit);
}

TEST(DevlinkMusicAudioTest, RecordsItDoesNotHaveAreRefused) {
    test::TestContext env;
    for (const char* mode : {"music:No such tune", "scene:nowhere", "game:12345", "music:"}) {
        QProcess devlink;
        test::prepareDevlink(devlink, QStringLiteral("/nonexistent"), env.root());
        // No --exit-after here: devlink has to end by itself within the 5 s below, with exit code
        // 2.
        devlink.start(test::devlinkPath(), {QStringLiteral("--only-listed"),
                                            QStringLiteral("--mode"), QString::fromLatin1(mode)});
        ASSERT_TRUE(devlink.waitForFinished(5000)) << mode;
        EXPECT_EQ(devlink.exitCode(), 2) << mode;
    }
}

}  // namespace
}  // namespace kelto
