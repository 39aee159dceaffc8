// Kelto on its display hears the sound server: with the sync page's music
// switch on, the bar's screen colours hold still in silence and pulse while
// a tone plays.
#include "support/KeltoSession.h"
#include "support/TonePlayer.h"
#include "support/X11Painter.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace kelto {
namespace {

// The spread of the first LED's green over the bar's frames since then (the
// frames carry one screen colour, so only a pulse moves it).
int greenSpread(const devsim::DeviceSimulator& bar, std::int64_t sinceMs) {
    int low = 255;
    int high = 0;
    for (const devsim::ReceivedFrame& frame : bar.framesWithCommand(0x01)) {
        if (frame.atMs >= sinceMs && frame.bytes.size() > 8) {
            const int green = static_cast<std::uint8_t>(frame.bytes[7]);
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
    ASSERT_TRUE(session.waitFor(
        [&] {
            return session.readUserFile(QStringLiteral("config.json"))
                .contains(QStringLiteral("\"isSyncMusic\":true"));
        },
        5000));

    const auto spreadOver = [&](int ms) {
        const auto frames = session.lightBar().framesWithCommand(0x01);
        const std::int64_t since = frames.empty() ? 0 : frames.back().atMs;
        QTest::qWait(ms);
        return greenSpread(session.lightBar(), since);
    };
    QTest::qWait(1500);  // the blend settles on the screen's colour
    const int silent = spreadOver(2000);
    EXPECT_LE(silent, 4) << "silence: the colour holds";

    test::TonePlayer tone;
    ASSERT_TRUE(tone.play(0.8, 440.0, 8.0));
    QTest::qWait(500);
    const int loud = spreadOver(3000);
    tone.stop();
    session.screenshot(QStringLiteral("01-tone"));
    EXPECT_GE(loud, 30) << "a tone: the colour pulses (silence " << silent << ")";
}

}  // namespace
}  // namespace kelto
