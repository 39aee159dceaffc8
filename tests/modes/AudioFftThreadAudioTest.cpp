// The audio worker on its own thread with the PulseAudio capture, started
// and paused through the thread registry as the mode controllers do: the
// levels its listener gets follow what plays into the test host's sink.
#include "modes/AudioFftThread.h"

#include "core/threads/ThreadManager.h"
#include "platform/audiolevel/SoundCapture.h"

#include "shell/PlatformServices.h"
#include "support/TestContext.h"
#include "support/TonePlayer.h"

#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace kelto {
namespace {

constexpr int kWaitMs = 8000;

TEST(AudioFftThreadAudioTest, TheListenerGetsTheLevelOfWhatPlaysWhileTheWorkerRuns) {
    ASSERT_FALSE(qgetenv("PULSE_SERVER").isEmpty()) << "no audio test host";
    test::TestContext env;
    std::vector<int> levels;
    test::TonePlayer tone;
    ThreadManager manager(env.context());
    auto worker = std::make_unique<AudioFftThread>();
    worker->setServiceInstaller(&installSoundCaptureServices);
    manager.registerThread(std::move(worker));
    manager.addThreadListener(AudioFftThread::kThreadName,
                              makeThreadListener<int>(QStringLiteral("MusicController"), nullptr,
                                                      [&](int level) { levels.push_back(level); }));
    const ThreadHandle& handle = *manager.findHandle(AudioFftThread::kThreadName);
    ASSERT_TRUE(QTest::qWaitFor([&]() { return handle.hasWorkerPort(); }, kWaitMs));
    const auto lastLevelIn = [&](int low, int high) {
        return QTest::qWaitFor(
            [&]() { return !levels.empty() && levels.back() >= low && levels.back() <= high; },
            kWaitMs);
    };

    manager.startThread(AudioFftThread::kThreadName);
    env.scheduler().advance(kStartThreadDelayMs);
    EXPECT_TRUE(lastLevelIn(0, 0)) << "silence";

    ASSERT_TRUE(tone.play(0.5, 440.0, 30.0));
    EXPECT_TRUE(lastLevelIn(2250, 2750)) << "half of full scale";

    // Paused, then resumed: the capture is restarted and the levels go on.
    manager.pauseThread(AudioFftThread::kThreadName);
    manager.startThread(AudioFftThread::kThreadName);
    env.scheduler().advance(kStartThreadDelayMs);
    levels.clear();
    ASSERT_TRUE(tone.play(0.2, 440.0, 30.0));
    EXPECT_TRUE(lastLevelIn(900, 1100));
    for (const int level : levels) {
        EXPECT_LE(level, kFullScaleSoundLevel);
        EXPECT_GE(level, 0);
    }
    manager.endAllThreads();
}

}  // namespace
}  // namespace kelto
