// The PulseAudio capture against the test host's null sink: what plays into
// the sink is what the capture measures. Sound runs in real time here, so
// the tests wait for a level, with a time-out.
#include "platform/audiolevel/LinuxSoundCapture.h"

#include "support/TonePlayer.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace kelto {
namespace {

// Bounds a failing wait only: a wait ends as soon as its condition holds, so a passing test seldom
// uses the whole time.
constexpr int kWaitMs = 8000;

// True once a level read in [low, high]; the last level read goes to `last`.
bool waitForLevel(SoundCapture& capture, int low, int high, int* last = nullptr) {
    int level = kNoSoundLevel;
    // qWaitFor keeps this thread's event loop running between reads, which a plain sleep would
    // block.
    const bool reached = QTest::qWaitFor(
        [&]() {
            level = capture.getSoundFftValue();
            return level >= low && level <= high;
        },
        kWaitMs);
    // Written after a time-out too, so a failure message can show the level the wait ended on.
    if (last != nullptr) {
        *last = level;
    }
    return reached;
}

bool pactl(const QStringList& arguments) {
    // execute() blocks until pactl ends and gives a negative code when it can't be started or
    // crashes, so a missing pactl reads as false, like a refused command.
    return QProcess::execute(QStringLiteral("pactl"), arguments) == 0;
}

// The recording streams the server holds.
int sourceOutputCount() {
    QProcess process;
    process.start(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("short"),
                                            QStringLiteral("source-outputs")});
    if (!process.waitForFinished(5000) || process.exitCode() != 0) {
        // Minus one matches neither the 0 nor the 1 the tests wait for, so a failed pactl keeps a
        // wait polling and can't pass for "no streams".
        return -1;
    }
    // The short list has one line per stream, so the line ends are the count and empty output is
    // 0.
    return static_cast<int>(process.readAllStandardOutput().count('\n'));
}

// The test host's sink stops rendering, and with it its monitor.
class SuspendedSink {
public:
    // A constructor can't fail a test, so the result is kept for the caller to assert.
    SuspendedSink() : m_suspended(suspend(true)) {}
    // A copy's destructor would resume the sink while the original still counts on it being
    // suspended.
    SuspendedSink(const SuspendedSink&) = delete;
    SuspendedSink& operator=(const SuspendedSink&) = delete;
    // Resumes the sink even when a failed ASSERT leaves the scope early, so that later tests find
    // it rendering.
    ~SuspendedSink() { suspend(false); }
    bool isSuspended() const { return m_suspended; }

private:
    static bool suspend(bool on) {
        return pactl({QStringLiteral("suspend-sink"), QStringLiteral("kelto_null"),
                      on ? QStringLiteral("1") : QStringLiteral("0")});
    }
    bool m_suspended;
};

// GoogleTest builds a new fixture for each test, so each one begins with a capture that isn't
// started.
class SoundCaptureAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Without PULSE_SERVER a client falls back to its default server, which may be the
        // desktop's own. A fatal failure here skips the test body.
        ASSERT_FALSE(qgetenv("PULSE_SERVER").isEmpty()) << "no audio test host";
    }

    LinuxSoundCapture capture;
    test::TonePlayer tone;
};

TEST_F(SoundCaptureAudioTest, SilenceReadsZeroAndATonesLevelFollowsItsAmplitude) {
    ASSERT_EQ(capture.startSoundCapture(), kSoundCaptureStarted);
    int level = 0;
    // Zero is a reading of silence, distinct from kNoSoundLevel, so this also shows that the
    // capture is running.
    EXPECT_TRUE(waitForLevel(capture, 0, 0, &level)) << "nothing plays, yet " << level;

    const struct {
        double amplitude;
        // The third tone changes the pitch as well, since the level has to follow the amplitude
        // and not the frequency.
        double hz;
    } tones[] = {{0.8, 440.0}, {0.2, 440.0}, {0.5, 3000.0}};
    for (const auto& t : tones) {
        SCOPED_TRACE(testing::Message() << t.amplitude << " at " << t.hz << " Hz");
        ASSERT_TRUE(tone.play(t.amplitude, t.hz, 20.0));
        // If full scale is 5000, amplitude 0.8 expects 4000 and accepts 3600 to 4400, while 0.2
        // accepts 900 to 1100 and 0.5 accepts 2250 to 2750. The bands don't overlap, so a level
        // left from the tone before can't pass.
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
    // Ten percent either side of 2500, half of a full scale of 5000. The capture has to be
    // measuring before the stop, or the readings after it would prove nothing.
    ASSERT_TRUE(waitForLevel(capture, 2250, 2750));

    capture.stopSoundCapture();
    // Read once without waiting: the level has to be gone by the time stopSoundCapture() returns.
    EXPECT_EQ(capture.getSoundFftValue(), kNoSoundLevel);
    capture.reStartSoundCapture();
    EXPECT_TRUE(waitForLevel(capture, 2250, 2750));

    capture.killSoundCapture();
    EXPECT_EQ(capture.getSoundFftValue(), kNoSoundLevel);
    // The server drops a stream in its own time after the client lets go, so the count is polled.
    // A kill must free the stream, not just hide the level.
    EXPECT_TRUE(QTest::qWaitFor([]() { return sourceOutputCount() == 0; }, kWaitMs));
    capture.reStartSoundCapture();  // after a kill: a new start
    EXPECT_TRUE(waitForLevel(capture, 2250, 2750));
}

TEST_F(SoundCaptureAudioTest, ACaptureDroppedWhileStoppedLeavesNoStreamAtTheServer) {
    {
        // A local capture, not the fixture's, so that its destructor runs at the closing brace and
        // the server can be asked afterwards. The fixture's capture is never started here and adds
        // nothing to the count.
        LinuxSoundCapture stopped;
        ASSERT_EQ(stopped.startSoundCapture(), kSoundCaptureStarted);
        // Without first seeing the stream, the final wait for 0 could pass because none had
        // appeared yet.
        EXPECT_TRUE(QTest::qWaitFor([]() { return sourceOutputCount() == 1; }, kWaitMs));
        stopped.stopSoundCapture();
    }
    EXPECT_TRUE(QTest::qWaitFor([]() { return sourceOutputCount() == 0; }, kWaitMs));
}

TEST_F(SoundCaptureAudioTest, ASourceThatStopsSendingReadsSilenceNotItsLastLevel) {
    ASSERT_TRUE(tone.play(0.5, 1000.0, 30.0));
    ASSERT_EQ(capture.startSoundCapture(), kSoundCaptureStarted);
    ASSERT_TRUE(waitForLevel(capture, 2250, 2750));
    int level = 0;
    {
        // The block ends the suspension before the last wait. While it lasts the monitor sends no
        // samples at all, so the 0 has to come from their absence and not from measured silence.
        const SuspendedSink suspended;
        ASSERT_TRUE(suspended.isSuspended());
        EXPECT_TRUE(waitForLevel(capture, 0, 0, &level)) << level;
    }
    EXPECT_TRUE(waitForLevel(capture, 2250, 2750));
}

// The sound server goes away under a running capture and comes back: the
// capture takes it up again by itself and reads silence, not "no level",
// meanwhile.
TEST_F(SoundCaptureAudioTest, ACaptureComesBackByItselfAfterTheServerRestarts) {
    const QString hosts = qEnvironmentVariable("KELTO_TEST_HOSTS");
    // Keeps the test from restarting a server other than the one ctest set up.
    ASSERT_FALSE(hosts.isEmpty()) << "needs the ctest sound server, which it restarts";
    ASSERT_TRUE(tone.play(0.5, 1000.0, 30.0));
    ASSERT_EQ(capture.startSoundCapture(), kSoundCaptureStarted);
    ASSERT_TRUE(waitForLevel(capture, 2250, 2750));

    // Runs beside the test, not through a blocking execute(), so the capture can be read while the
    // server is away.
    QProcess restart;
    restart.start(QStringLiteral(KELTO_TEST_SOURCE_DIR "/../../scripts/test-hosts"),
                  {QStringLiteral("pulseaudio"), QStringLiteral("start"),
                   hosts + QStringLiteral("/pulseaudio")});
    ASSERT_TRUE(restart.waitForStarted(5000));
    // Starts at the top so that any lower reading replaces it. Ending at exactly 0 then proves two
    // things: silence was read at least once, and no negative level ever was.
    int lowest = kFullScaleSoundLevel;
    int reads = 0;
    // The 20 ms wait also paces the reads, so the limit of 1000 reads gives the script about 20
    // seconds.
    while (!restart.waitForFinished(20)) {
        const int level = capture.getSoundFftValue();
        lowest = std::min(lowest, level);
        ++reads;
        ASSERT_LT(reads, 1000) << "the server did not come back";
    }
    ASSERT_EQ(restart.exitCode(), 0) << restart.readAllStandardError().toStdString();
    EXPECT_EQ(lowest, 0) << "while the server is gone the level reads silence, never none";

    QElapsedTimer sinceBack;
    sinceBack.start();
    // The first tone played to the server that went away, so the new one needs its own.
    ASSERT_TRUE(tone.play(0.5, 1000.0, 30.0));
    int level = kNoSoundLevel;
    // Allows 2 seconds instead of kWaitMs, so a slow reconnection fails as well. The check inside
    // is an EXPECT because an ASSERT can't be used in a lambda that returns a value.
    const bool isBack = QTest::qWaitFor(
        [&]() {
            level = capture.getSoundFftValue();
            EXPECT_GE(level, 0);
            return level >= 2250 && level <= 2750;
        },
        2000);
    EXPECT_TRUE(isBack) << "last level " << level << " after " << sinceBack.elapsed() << " ms";
    EXPECT_EQ(sourceOutputCount(), 1) << "one stream, the old one gone";
}

// A second null sink for one test; the test host's default comes back after.
class SecondSink {
public:
    SecondSink() {
        // Hides the pactl() helper inside this constructor. The helper reports only success, and
        // here the output is needed.
        QProcess pactl;
        pactl.start(QStringLiteral("pactl"),
                    {QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                     QStringLiteral("sink_name=") + kName});
        if (pactl.waitForFinished(5000) && pactl.exitCode() == 0) {
            // load-module prints the new module's index, which unload-module takes later. It stays
            // empty on failure, so isLoaded() is false and nothing is unloaded.
            m_module = QString::fromUtf8(pactl.readAllStandardOutput()).trimmed();
        }
    }
    SecondSink(const SecondSink&) = delete;
    SecondSink& operator=(const SecondSink&) = delete;
    ~SecondSink() {
        // The default goes back before the module is unloaded, so the server needn't pick a
        // replacement for a default that vanishes.
        makeDefault(kHostSink);
        if (!m_module.isEmpty()) {
            pactl({QStringLiteral("unload-module"), m_module});
        }
    }

    bool isLoaded() const { return !m_module.isEmpty(); }
    static bool makeDefault(const QString& sink) {
        return pactl({QStringLiteral("set-default-sink"), sink});
    }

    static inline const QString kName = QStringLiteral("kelto_second");
    static inline const QString kHostSink = QStringLiteral("kelto_null");

private:
    QString m_module;
};

TEST_F(SoundCaptureAudioTest, TheCaptureFollowsTheDefaultSink) {
    // Started while the host's sink is still the default, so the change happens under a running
    // capture.
    ASSERT_EQ(capture.startSoundCapture(), kSoundCaptureStarted);
    SecondSink second;
    ASSERT_TRUE(second.isLoaded());
    // As a microphone would: the default source stays where it was, so the
    // server has no reason of its own to move the capture.
    ASSERT_TRUE(pactl({QStringLiteral("set-default-source"),
                       SecondSink::kHostSink + QStringLiteral(".monitor")}));
    ASSERT_TRUE(SecondSink::makeDefault(SecondSink::kName));

    ASSERT_TRUE(tone.play(0.5, 440.0, 20.0, SecondSink::kName));
    EXPECT_TRUE(waitForLevel(capture, 2250, 2750)) << "what the new default sink plays";

    // The same tone on the old sink: a capture that heard both sinks would pass the wait above but
    // fail this one.
    ASSERT_TRUE(tone.play(0.5, 440.0, 20.0, SecondSink::kHostSink));
    EXPECT_TRUE(waitForLevel(capture, 0, 0)) << "the former default sink is not heard";
}

TEST_F(SoundCaptureAudioTest, NoServerOrNoSuchSourceFailsTheStartAndReadsNoLevel) {
    SoundCaptureOptions noServer;
    // A socket path that doesn't exist is refused at once, while the second case reaches the test
    // server and fails on the source name.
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
        // A restart after a failed start has to fail the same way, and the stop and kill below
        // must cope with a capture that never ran.
        failing.reStartSoundCapture();
        EXPECT_EQ(failing.getSoundFftValue(), kNoSoundLevel);
        failing.stopSoundCapture();
        failing.killSoundCapture();
    }
}

}  // namespace
}  // namespace kelto
