// Kelto on its display hears the sound server: with the sync page's music
// switch on, the bar's screen colours hold still in silence and pulse while
// a tone plays.
#include "support/KeltoSession.h"
#include "support/TonePlayer.h"
#include "support/WiredFrames.h"
#include "support/X11Painter.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace kelto {
namespace {

// The spread of the first LED's green over the bar's frames since then (the
// frames carry one screen colour, so only a pulse moves it).
int greenSpread(const devsim::DeviceSimulator& bar, std::int64_t sinceMs) {
    int low = 255;
    int high = 0;
    for (const devsim::ReceivedFrame& frame : bar.framesWithCommand(test::kWiredColourCommand)) {
        const std::vector<devsim::Rgb> leds = test::wiredLeds(frame.bytes);
        if (frame.atMs >= sinceMs && !leds.empty()) {
            const int green = leds.front()[1];
            low = std::min(low, green);
            high = std::max(high, green);
        }
    }
    return high - low;
}

TEST(MusicSyncX11AudioTest, AToneMakesTheSyncedBarPulse) {
    ASSERT_FALSE(qgetenv("PULSE_SERVER").isEmpty()) << "no audio test host";
    test::KeltoSession session(QStringLiteral("MusicSyncX11AudioTest"));
    ASSERT_TRUE(session.start()) << session.errorText().toStdString();
    test::X11Painter painter(session.display().constData());
    ASSERT_TRUE(painter.isConnected());
    painter.paintRoot(40, 160, 60);

    ASSERT_TRUE(session.chooseProduct(QStringLiteral("0-")));
    ASSERT_TRUE(session.click(QStringLiteral("syncMusicSwitch")));
    ASSERT_TRUE(session.waitForUserFile(QStringLiteral("config.json"), [](const QString& config) {
        return config.contains(QStringLiteral("\"isSyncMusic\":true"));
    }));

    // The time of the frame count frames before the newest; -1 before there are so many.
    const auto frameBackMs = [&](std::size_t count) -> std::int64_t {
        const auto frames = session.lightBar().framesWithCommand(0x01);
        return frames.size() > count ? frames[frames.size() - 1 - count].atMs : -1;
    };
    // The blend settles on the screen's colour: twenty frames in a row hold it.
    session.waitFor(
        [&] {
            const std::int64_t since = frameBackMs(20);
            return since >= 0 && greenSpread(session.lightBar(), since) <= 4;
        },
        5000);
    std::int64_t since = frameBackMs(0);
    QTest::qWait(2000);  // proves an absence: in silence the colour holds
    const int silent = greenSpread(session.lightBar(), since);
    EXPECT_LE(silent, 4) << "silence: the colour holds";

    test::TonePlayer tone;
    ASSERT_TRUE(tone.play(0.8, 440.0, 8.0));
    since = frameBackMs(0);
    session.waitFor([&] { return greenSpread(session.lightBar(), since) >= 30; }, 3500);
    const int loud = greenSpread(session.lightBar(), since);
    tone.stop();
    session.screenshot(QStringLiteral("01-tone"));
    EXPECT_GE(loud, 30) << "a tone: the colour pulses (silence " << silent << ")";
}

}  // namespace
}  // namespace kelto
