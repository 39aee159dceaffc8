// The audio worker on the test thread and virtual time, with a fake
// sound-capture library: the calls its hooks and tick make and what it sends.
#include "modes/AudioFftThread.h"

#include "core/threads/ThreadMessages.h"
#include "modes/SoundCaptureNative.h"
#include "platform/audiolevel/FakeSoundCapture.h"

#include "support/TestContext.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelto {
namespace {

using State = SoundCaptureNative;

// Runs an AudioFftThread on the test thread and plays the main side for it. The worker first sends
// its SendPort; the fixture then sends pause and kill messages through that port and sorts what
// comes back by type, levels into sent and sound status into statuses. Messages wait as posted
// events until deliver() runs, and virtual time moves through ticks(). capture is a bare pointer
// to the fake handed over to the context, so it must not be used after test is gone.
class AudioFftThreadTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto fake = std::make_unique<FakeSoundCapture>();
        capture = fake.get();
        test.context().setService<SoundCapture>(std::move(fake));
        // The level a read gives once the levels script is used up: after {0, 4800} the third tick
        // reads 1200.
        capture->level = 1200;
        mainPort = std::make_unique<ReceivePort>([this](const MessageValue& message) {
            if (const auto* port = message.get<SendPort>()) {
                workerPort = *port;
            } else if (const int* level = message.get<int>()) {
                sent.push_back(*level);
            } else if (const auto* status = message.get<SoundCaptureStatus>()) {
                statuses.push_back(status->hearsSound);
            } else {
                // A message of another type fails the test, so a worker that begins to send
                // something new is noticed.
                ADD_FAILURE() << "unexpected message " << message.type().name();
            }
        });
        // The fake and mainPort have to be in place before this: the worker gets the port to
        // answer on at its start, and the deliver() after it brings the worker's own port back.
        worker = AudioFftThread().startOnCurrentThread(mainPort->sendPort());
        deliver();
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on an
        // open port.
        ASSERT_TRUE(workerPort.isOpen());
    }

    static void deliver() { QCoreApplication::sendPostedEvents(); }
    void control(const QString& name, bool value) {
        workerPort.send(ThreadControlMessage{name, value});
        deliver();
    }
    void resume() { control(kPauseHandlerName, false); }
    void pause() { control(kPauseHandlerName, true); }
    void kill() { control(kKillHandlerName, true); }
    // Advances one period at a time and delivers after it, so the messages of a tick are in before
    // the next one. 25 ticks of 40 ms make a second.
    void ticks(int count) {
        for (int i = 0; i < count; ++i) {
            test.scheduler().advance(AudioFftThread::kPeriodMs);
            deliver();
        }
    }
    int captureState() { return test.context().service<SoundCaptureNative>().captureState(); }

    test::TestContext test;
    FakeSoundCapture* capture = nullptr;
    std::unique_ptr<ReceivePort> mainPort;
    SendPort workerPort;
    std::unique_ptr<BaseThread> worker;
    std::vector<int> sent;
    std::vector<bool> statuses;  // hearsSound of each status sent
};

TEST_F(AudioFftThreadTest, StartsPausedAndAFirstResumeStartsCaptureWithoutARestart) {
    ticks(3);
    EXPECT_TRUE(capture->calls.isEmpty()) << "nothing is read before the first resume";
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(captureState(), State::kNotStarted);

    resume();
    EXPECT_EQ(capture->calls, QStringList{QStringLiteral("start")});
    EXPECT_EQ(captureState(), State::kCapturing);
    EXPECT_TRUE(sent.empty()) << "levels come with the ticks";

    capture->levels = {0, 4800};
    ticks(3);
    EXPECT_EQ(sent, (std::vector<int>{0, 4800, 1200})) << "one level per tick, 0 included";
    EXPECT_EQ(capture->controlCalls(), QStringList{QStringLiteral("start")});
}

// A result of the library's start, with the calls that must follow from it and the state it
// leaves.
struct StartCase {
    int result;
    QStringList calls;
    int state;
};

class AudioFftThreadStartTest : public AudioFftThreadTest,
                                public ::testing::WithParamInterface<StartCase> {};

TEST_P(AudioFftThreadStartTest, WhatAFirstResumeDoesFollowsTheStartResult) {
    capture->startResults = {GetParam().result};
    resume();
    EXPECT_EQ(capture->calls, GetParam().calls);
    EXPECT_EQ(captureState(), GetParam().state);
}

// 0 is a running capture; 1 and 2 make the worker call restart at once; -1 leaves it not started,
// so a later try is open; a result it doesn't know, here 7, is kept as the state itself.
INSTANTIATE_TEST_SUITE_P(Results, AudioFftThreadStartTest,
                         ::testing::Values(StartCase{0, {"start"}, State::kCapturing},
                                           StartCase{1, {"start", "restart"}, State::kRestarted},
                                           StartCase{2, {"start", "restart"}, State::kRestarted},
                                           StartCase{-1, {"start"}, State::kNotStarted},
                                           StartCase{7, {"start"}, 7}),
                         [](const ::testing::TestParamInfo<StartCase>& param) {
                             // Test names may hold letters, digits and underscores but no minus
                             // sign, so -1 becomes "Minus1".
                             const int result = param.param.result;
                             return (result < 0 ? "Minus" : "") +
                                    std::to_string(result < 0 ? -result : result);
                         });

TEST_F(AudioFftThreadTest, AFailedStartIsTriedAgainOnTheNextResumeAndSendsNothingMeanwhile) {
    capture->startResults = {-1};
    resume();
    // Two ticks are 80 ms, well short of the second after which the ticks try again, so the second
    // start below comes from the resume.
    ticks(2);
    EXPECT_TRUE(sent.empty());
    pause();
    resume();
    EXPECT_EQ(capture->calls, (QStringList{"start", "start"})) << "no read, stop or restart";
    ticks(1);
    EXPECT_EQ(sent, std::vector<int>{1200});
}

// No sound server: the main side hears so once, the start is tried again
// once a second while the worker runs, and the main side hears when the
// sound is back; a capture that loses its server says so too.
TEST_F(AudioFftThreadTest, WithoutASoundServerTheStartIsTriedEverySecondAndTheMainSideIsTold) {
    // Two failures are scripted: the starts at 0 and 1000 ms fail, the third at 2000 ms works, and
    // the same tick already sends a level. The second failure adds no status, since the main side
    // knows.
    capture->startResults = {-1, -1};
    resume();
    ticks(1);
    EXPECT_EQ(statuses, std::vector<bool>{false});
    ticks(24);  // 1000 ms after the first start
    EXPECT_EQ(capture->controlCalls(), (QStringList{"start", "start"}));
    ticks(24);
    EXPECT_EQ(capture->controlCalls(), (QStringList{"start", "start"})) << "not before a second";
    EXPECT_TRUE(sent.empty());
    ticks(1);
    EXPECT_EQ(capture->controlCalls(), (QStringList{"start", "start", "start"}));
    EXPECT_EQ(statuses, (std::vector<bool>{false, true}));
    EXPECT_EQ(sent, std::vector<int>{1200});

    // Three ticks without a server add one false, not three: while the worker runs, a status goes
    // out on a change.
    capture->soundServer = false;
    ticks(3);
    capture->soundServer = true;
    ticks(1);
    EXPECT_EQ(statuses, (std::vector<bool>{false, true, false, true}));

    SCOPED_TRACE("a resume tells the main side again; a paused worker tries nothing");
    pause();
    ticks(50);
    resume();
    ticks(1);
    EXPECT_EQ(statuses, (std::vector<bool>{false, true, false, true, true}));
}

// A library that throws at its start is not tried again by the ticks: it
// would write the error log once a second.
TEST_F(AudioFftThreadTest, AStartThatThrowsIsNotRetriedByTheTicks) {
    capture->failing = true;
    resume();
    // 60 ticks are 2400 ms, room for two retries if a throw were treated like a result of -1.
    // calls holds reads as well, so the ticks didn't read either.
    ticks(60);
    EXPECT_EQ(capture->calls, QStringList{QStringLiteral("start")});
}

// The worker acts on no state it doesn't know: pause, resume, kill and ticks make no library call,
// and the 7 stays as it is.
TEST_F(AudioFftThreadTest, AnUnknownStartResultLeavesTheLibraryAloneUntilTheEnd) {
    capture->startResults = {7};
    resume();
    ticks(2);
    pause();
    resume();
    kill();
    EXPECT_EQ(capture->calls, QStringList{QStringLiteral("start")});
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(captureState(), 7);
}

// Once the capture has been started, a resume goes through restart instead of start. kRestarted
// must count as running just like kCapturing, or the second pause would give no stop.
TEST_F(AudioFftThreadTest, PauseStopsOnceAndResumeRestarts) {
    resume();
    pause();
    EXPECT_EQ(captureState(), State::kStopped);
    pause();  // changes no flag, calls no hook
    resume();
    EXPECT_EQ(captureState(), State::kRestarted);
    pause();
    resume();
    EXPECT_EQ(capture->controlCalls(),
              (QStringList{"start", "stop", "restart", "stop", "restart"}));
    EXPECT_EQ(captureState(), State::kRestarted);
}

TEST_F(AudioFftThreadTest, WhilePausedTheTimerRunsButNothingIsReadOrSent) {
    resume();
    ticks(2);
    pause();
    // Takes the full list rather than controlCalls(), which leaves the reads out, so a read in a
    // paused tick would show.
    const QStringList before = capture->calls;
    ticks(5);
    EXPECT_EQ(capture->calls, before);
    EXPECT_EQ(sent.size(), 2u);
    resume();
    ticks(1);
    EXPECT_EQ(sent.size(), 3u) << "the same timer serves the resumed worker";
}

// A value below zero is dropped while 0 is a level like others: four reads give two messages.
TEST_F(AudioFftThreadTest, NegativeLevelsAreNotSent) {
    resume();
    capture->levels = {300, -1, -42, 0};
    ticks(4);
    EXPECT_EQ(sent, (std::vector<int>{300, 0}));
}

// A kill reaches the library while the capture runs and sets the state back to kNotStarted. sent
// stays empty because no tick ran between the resume and the kill.
TEST_F(AudioFftThreadTest, KillWhileCapturingKillsTheCaptureAndEndsTheTick) {
    resume();
    kill();
    EXPECT_EQ(capture->controlCalls(), (QStringList{"start", "kill"}));
    EXPECT_EQ(captureState(), State::kNotStarted);
    ticks(3);
    resume();  // reaches a killed worker
    EXPECT_EQ(capture->controlCalls(), (QStringList{"start", "kill"}));
    EXPECT_TRUE(sent.empty());
}

// The pause has already stopped the capture, so the kill has nothing to end and the state stays
// kStopped instead of going back to kNotStarted.
TEST_F(AudioFftThreadTest, KillAfterAPauseCallsNothingInTheLibrary) {
    resume();
    pause();
    kill();
    EXPECT_EQ(capture->controlCalls(), (QStringList{"start", "stop"}));
    EXPECT_EQ(captureState(), State::kStopped);
}

TEST_F(AudioFftThreadTest, ALibraryThatFailsIsLoggedUnderTheWorkersNameAndTheWorkerGoesOn) {
    capture->failing = true;
    resume();
    EXPECT_EQ(captureState(), State::kNotStarted) << "a start that threw started nothing";
    EXPECT_EQ(test.errorLogEntryCount(), 1);
    EXPECT_TRUE(test.errorLog().contains("Thread-AudioFftThread"));
    EXPECT_TRUE(test.errorLog().contains("sound capture library not available"));

    capture->failing = false;
    // The state is still kNotStarted, so the pause has nothing to stop and the resume goes through
    // start, not restart.
    pause();
    resume();
    EXPECT_EQ(captureState(), State::kCapturing) << "the next resume starts it";

    // A read that throws costs its own tick the level and nothing more: the next tick reads again,
    // which is why sent ends with a single 1200.
    capture->failing = true;
    ticks(1);
    EXPECT_EQ(test.errorLogEntryCount(), 2) << "a failed read is logged";
    capture->failing = false;
    ticks(1);
    EXPECT_EQ(sent, std::vector<int>{1200}) << "and the tick goes on";
}

}  // namespace
}  // namespace kelto
