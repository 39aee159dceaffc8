// The PulseAudio capture against the test host's null sink: what plays into
// the sink is what the capture measures. Sound runs in real time here, so
// the tests wait for a level, with a time-out.
#include "platform/audiolevel/LinuxSoundCapture.h"

#include "support/TonePlayer.h"

#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

namespace kelto {
namespace {

constexpr int kWaitMs = 8000;

// True once a level read in [low, high]; the last level read goes to `last`.
bool waitForLevel(SoundCapture& capture, int low, int high, int* last = nullptr) {
    int level = kNoSoundLevel;
    const bool reached = QTest::qWaitFor(
        [&]() {
            level = capture.getSoundFftValue();
            return level >= low && level <= high;
        },
        kWaitMs);
    if (last != nullptr) {
        *last = level;
    }
    return reached;
}

class SoundCaptureAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(qgetenv("PULSE_SERVER").isEmpty()) << "no audio test host";
    }

    LinuxSoundCapture capture;
    test::TonePlayer tone;
};

TEST_F(SoundCaptureAudioTest, SilenceReadsZeroAndATonesLevelFollowsItsAmplitude) {
    ASSERT_EQ(capture.startSoundCapture(), kSoundCaptureStarted);
    int level = 0;
    EXPECT_TRUE(waitForLevel(capture, 0, 0, &level)) << "nothing plays, yet " << level;

    const struct {
        double amplitude;
        double hz;
    } tones[] = {{0.8, 440.0}, {0.2, 440.0}, {0.5, 3000.0}};
    for (const auto& t : tones) {
        SCOPED_TRACE(testing::Message() << t.amplitude << " at " << t.hz << " Hz");
        ASSERT_TRUE(tone.play(t.amplitude, t.hz, 20.0));
        const int expected = static_cast<int>(t.amplitude * kFullScaleSoundLevel);
        EXPECT_TRUE(waitForLevel(capture, expected * 9 / 10, expected * 11 / 10, &level))
            << "last level " << level;
    }

    tone.stop();
    EXPECT_TRUE(waitForLevel(capture, 0, 0, &level)) << "after the tone, " << level;
}

TEST_F(SoundCaptureAudioTest, AStoppedCaptureReadsNoLevelUntilItIsRestarted) {
    ASSERT_TRUE(tone.play(0.5, 1000.0, 30.0));
    ASSERT_EQ(capture.startSoundCapture(), kSoundCaptureStarted);
    ASSERT_TRUE(waitForLevel(capture, 2250, 2750));

    capture.stopSoundCapture();
    EXPECT_EQ(capture.getSoundFftValue(), kNoSoundLevel);
    capture.reStartSoundCapture();
    EXPECT_TRUE(waitForLevel(capture, 2250, 2750));

    capture.killSoundCapture();
    EXPECT_EQ(capture.getSoundFftValue(), kNoSoundLevel);
    capture.reStartSoundCapture();  // after a kill: a new start
    EXPECT_TRUE(waitForLevel(capture, 2250, 2750));
}

TEST_F(SoundCaptureAudioTest, NoServerOrNoSuchSourceFailsTheStartAndReadsNoLevel) {
    SoundCaptureOptions noServer;
    noServer.server = QByteArrayLiteral("unix:/nonexistent/kelto/native");
    SoundCaptureOptions noSource;
    noSource.source = QByteArrayLiteral("kelto_no_such_source");
    for (const SoundCaptureOptions& options : {noServer, noSource}) {
        SCOPED_TRACE(options.server.isEmpty() ? "no source" : "no server");
        LinuxSoundCapture failing(options);
        QElapsedTimer timer;
        timer.start();
        EXPECT_EQ(failing.startSoundCapture(), kSoundCaptureFailed);
        EXPECT_LT(timer.elapsed(), options.connectTimeoutMs) << "refused, not timed out";
        EXPECT_EQ(failing.getSoundFftValue(), kNoSoundLevel);
        failing.reStartSoundCapture();
        EXPECT_EQ(failing.getSoundFftValue(), kNoSoundLevel);
        failing.stopSoundCapture();
        failing.killSoundCapture();
    }
}

}  // namespace
}  // namespace kelto
