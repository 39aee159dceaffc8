/*
 * Checks the path from a captured screen to the list of cell colours that a worker sends. The
 * first fixture calls captureOnce on the test thread: it picks scale rate and capture path from
 * the screen size, passes the scaled cell list to the ScreenCapture service and gives back one
 * colour per cell. The binding behind it is made when capture is available and then kept in the
 * context. The second fixture runs the same class as a worker under a ThreadManager, where colours
 * and capture states arrive as two kinds of message, and the fake reports back from the worker
 * thread through atomics.
 */
#include "modes/ScreenThemeColorThread.h"

#include "core/threads/ThreadHandle.h"
#include "core/threads/ThreadManager.h"
#include "modes/ScreenCaptureLayout.h"
#include "modes/ScreenThemeColorNative.h"
#include "platform/screencapture/FakeScreenCapture.h"
#include "support/TestContext.h"

#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace kelto {
namespace {

// An upper limit for each wait, not a fixed delay: qWaitFor returns as soon as its condition holds
// and handles events meanwhile, which lets messages from the worker arrive.
constexpr int kWaitMs = 10000;
const ColorRgbModel kGrey{10, 10, 10};
const ColorRgbModel kBlue{0, 0, 200};
const ColorRgbModel kGreen{0, 255, 0};

class ScreenThemeColorThreadTest : public ::testing::Test {
protected:
    FakeScreenCapture& installFake(int width = 1920, int height = 1080) {
        auto fake = std::make_unique<FakeScreenCapture>(width, height);
        // Taken before the move. The context owns the fake from then on, and the reference stays
        // good as long as the service remains installed.
        FakeScreenCapture& screen = *fake;
        env.context().setService<ScreenCapture>(std::move(fake));
        return screen;
    }

    test::TestContext env;
    ScreenThemeColorThread thread;
};

// Grey screen, green right column from x 1680, blue band over the top 135
// rows (over the green too).
void paintBands(FakeScreenCapture& screen) {
    screen.fillRect(0, 0, 1920, 1080, kGrey.r, kGrey.g, kGrey.b);
    screen.fillRect(1680, 0, 1920, 1080, kGreen.r, kGreen.g, kGreen.b);
    // Has to be painted last: the mixed colour expected for the top right cell needs blue over
    // green in that corner.
    screen.fillRect(0, 0, 1920, 135, kBlue.r, kBlue.g, kBlue.b);
}

// The mixed cell 9 shows how colours are averaged. Of its 18 reduced rows 13 are blue and 5 green,
// so green is 5 * 255 / 18 = 70.8, given as 71, and blue is 13 * 200 / 18 = 144.4, given as 144:
// the mean is rounded to the nearest int, unlike the cell borders, which are cut.
TEST_F(ScreenThemeColorThreadTest, OneCaptureAveragesThe132CellsOfTheScaledList) {
    FakeScreenCapture& screen = installFake();
    paintBands(screen);
    const ColorRgbList& colours = thread.captureOnce();

    ASSERT_EQ(colours.size(), static_cast<std::size_t>(kCaptureCellCount));
    std::vector<int> scaled = buildCaptureAreaList(1920, 1080);
    scaleCaptureAreaList(scaled, 0.1);
    EXPECT_EQ(thread.areaList(), scaled);
    // The capture has to get the scaled rectangles, because it samples an image already reduced by
    // the same rate.
    EXPECT_EQ(screen.lastAreas(), scaled);
    EXPECT_FLOAT_EQ(screen.lastScaleRate(), 0.1f);
    EXPECT_EQ(screen.lastPath(), ScreenCapturePath::Default);

    // multiGrid: top cells 10..21 lie in the blue band, right cells 4..8 in
    // the green column, the left and bottom cells on grey.
    for (int cell = 10; cell <= 21; ++cell) {
        EXPECT_EQ(colours[static_cast<std::size_t>(cell)], kBlue) << "top cell " << cell;
    }
    for (int cell = 4; cell <= 8; ++cell) {
        EXPECT_EQ(colours[static_cast<std::size_t>(cell)], kGreen) << "right cell " << cell;
    }
    // Cell 22, the first on the left, begins at y 0 and so touches the blue band; cell 23 covers y
    // 180 to 360 and is pure grey.
    EXPECT_EQ(colours[23], kGrey) << "second left cell, below the band";
    EXPECT_EQ(colours[31], kGrey);
    EXPECT_EQ(colours[128], kGrey) << "centre-bottom";
    // The top right cell [168, 0, 192, 18]: reduced rows 0..12 sample blue,
    // rows 13..17 green.
    EXPECT_EQ(colours[9], (ColorRgbModel{0, 71, 144}));
    // movie_4_3's right column ends at x 1680, left of the green.
    EXPECT_EQ(colours[3 * 32 + 5], kGrey);
}

TEST_F(ScreenThemeColorThreadTest, ScreenSizeChoosesTheScaleRateAndTheCapturePath) {
    struct Case {
        int width;
        int height;
        double rate;
        ScreenCapturePath path;
    };
    // The path depends on the shape: portrait and square screens use Cpu, the two that are wider
    // than high use Default.
    const Case cases[] = {
        {1366, 768, 0.6, ScreenCapturePath::Default},
        {1080, 1920, 0.1, ScreenCapturePath::Cpu},
        {1000, 1000, 0.1, ScreenCapturePath::Cpu},
        {2555, 1440, 0.25, ScreenCapturePath::Default},
    };
    // One fake is resized between captures, so each pass shows that captureOnce reads the screen
    // size again and does not keep the list built for the size before.
    FakeScreenCapture& screen = installFake();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        screen.setScreenSize(c.width, c.height);
        // Painted again after each change of size. With a single colour on the whole screen each
        // cell must average to it, wherever its borders fall.
        screen.fillRect(0, 0, c.width, c.height, 1, 2, 3);
        const ColorRgbList& colours = thread.captureOnce();
        // Compared exactly: the capture takes a float, so the expected double is converted in the
        // same way first.
        EXPECT_EQ(screen.lastScaleRate(), static_cast<float>(c.rate));
        EXPECT_EQ(screen.lastPath(), c.path);
        EXPECT_DOUBLE_EQ(ScreenThemeColorOutPut::scaleRate(), c.rate);
        const ScreenThemeColorOutPut& outPut = env.context().service<ScreenThemeColorOutPut>();
        EXPECT_EQ(outPut.screenWidth(), c.width);
        EXPECT_EQ(outPut.screenHeight(), c.height);
        std::vector<int> scaled = buildCaptureAreaList(c.width, c.height);
        scaleCaptureAreaList(scaled, c.rate);
        EXPECT_EQ(screen.lastAreas(), scaled);
        EXPECT_EQ(colours, ColorRgbList(kCaptureCellCount, ColorRgbModel{1, 2, 3}));
    }
}

TEST_F(ScreenThemeColorThreadTest, AnAnswerWithoutColoursGivesAnEmptyListAndNoError) {
    FakeScreenCapture& screen = installFake();
    // An answer without colours is a normal result, unlike a failure: the list is empty and the
    // log stays untouched.
    screen.setNoColours(true);
    EXPECT_TRUE(thread.captureOnce().empty());
    EXPECT_EQ(env.errorLogEntryCount(), 0);
    screen.setNoColours(false);
    // The same binding goes on working, and the next full answer gives the full list again.
    EXPECT_EQ(thread.captureOnce().size(), static_cast<std::size_t>(kCaptureCellCount));
}

TEST_F(ScreenThemeColorThreadTest, AShortAnswerGivesTheWholeColoursItHolds) {
    FakeScreenCapture& screen = installFake();
    screen.setAnswer(std::vector<int>{1, 2, 3, 4, 5, 6, 7});
    // Three ints make a colour, so 7 ints give 7 / 3 = 2 colours and the last int is dropped.
    EXPECT_EQ(thread.captureOnce(), (ColorRgbList{{1, 2, 3}, {4, 5, 6}}));
}

TEST_F(ScreenThemeColorThreadTest, ACaptureFailureIsLoggedUnderTheBindingsName) {
    // Sets the log up under the worker's name, so that the binding's name expected below cannot
    // come from this setting.
    ErrorLogHandler().init(ScreenThemeColorThread::kThreadName);
    FakeScreenCapture& screen = installFake();
    screen.setCaptureFailure("capture broke");
    // The binding catches and logs this failure itself, so the caller sees an empty list and no
    // exception.
    EXPECT_TRUE(thread.captureOnce().empty());
    const QString log = QString::fromUtf8(env.errorLog());
    EXPECT_TRUE(log.contains(QStringLiteral("capture broke"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Thread-class ScreenThemeColorNative->")))
        << log.toStdString();
}

TEST_F(ScreenThemeColorThreadTest, WithoutCaptureTheBindingFailsUntilCaptureIsThere) {
    FakeScreenCapture& screen = installFake();
    screen.setUnavailable(QStringLiteral("not available: no X11 display"));
    // Written out instead of using EXPECT_THROW because the text is checked too: the service's
    // reason with "screen capture" put in front.
    try {
        thread.captureOnce();
        ADD_FAILURE() << "a capture without a screen must fail";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "screen capture not available: no X11 display");
    }
    // The failed attempt must leave no binding behind in the context, or the next call would use
    // it instead of trying again.
    EXPECT_EQ(env.context().findService<ScreenThemeColorNative>(), nullptr);
    EXPECT_EQ(screen.captureCount(), 0);

    screen.setUnavailable(std::nullopt);
    // The same thread object recovers by itself: its next call makes the binding and captures.
    EXPECT_EQ(thread.captureOnce().size(), static_cast<std::size_t>(kCaptureCellCount));
}

// The worker on its own thread; its fake capture is made there.
class ScreenThemeColorWorkerTest : public ::testing::Test {
protected:
    // Ends the worker before the members go. The listeners write to received and states, which are
    // declared after manager and so are destroyed before it.
    void TearDown() override { manager.endAllThreads(); }

    // Registers one worker whose capture may be unavailable or waiting, and returns when its port
    // is there. The worker is not started yet, so a test can look at it before the first tick.
    void spawn(std::optional<QString> unavailable = std::nullopt,
               std::optional<ScreenCaptureState> state = std::nullopt) {
        auto worker = std::make_unique<ScreenThemeColorThread>();
        // Runs for the worker's context, so it captures copies of the shared pointers and not the
        // fixture. The counters are atomic because the hooks count on the worker thread while the
        // test reads them.
        worker->setServiceInstaller([released = m_released, starts = m_starts, pauses = m_pauses,
                                     made = m_made, unavailable, state](ThreadContext& context) {
            auto screen = std::make_unique<FakeScreenCapture>(1920, 1080);
            screen->fillRect(0, 0, 1920, 1080, 7, 8, 9);
            screen->setUnavailable(unavailable);
            screen->setState(state);
            screen->onRelease = [released]() { ++*released; };
            screen->onStart = [starts]() { ++*starts; };
            screen->onPause = [pauses]() { ++*pauses; };
            *made = screen.get();
            // The pointer stored above stays valid after this move, as the fake itself does not
            // change its place, but only until the worker's context lets go of it.
            context.setService<ScreenCapture>(std::move(screen));
        });
        manager.registerThread(std::move(worker));
        // Two listeners on one worker, told apart by the type they accept: colour lists go to
        // received and state changes to states.
        manager.addThreadListener(
            ScreenThemeColorThread::kThreadName,
            makeThreadListener<ColorRgbList>(
                QStringLiteral("SynController"), nullptr,
                [this](const ColorRgbList& list) { received.push_back(list); }));
        manager.addThreadListener(
            ScreenThemeColorThread::kThreadName,
            makeThreadListener<ScreenCaptureState>(
                QStringLiteral("CaptureStates"), nullptr,
                [this](const ScreenCaptureState& told) { states.push_back(told); }));
        const ThreadHandle& handle = *manager.findHandle(ScreenThemeColorThread::kThreadName);
        ASSERT_TRUE(QTest::qWaitFor([&]() { return handle.hasWorkerPort(); }, kWaitMs));
    }

    // The fake the worker made on its thread (set from there).
    FakeScreenCapture* capture() const { return *m_made; }
    int starts() const { return *m_starts; }
    int pauses() const { return *m_pauses; }
    int released() const { return *m_released; }

    test::TestContext env;
    ThreadManager manager{env.context()};
    std::vector<ColorRgbList> received;
    std::vector<ScreenCaptureState> states;

private:
    // Held by shared_ptr because the hooks inside the worker's fake keep their own copies.
    std::shared_ptr<std::atomic<int>> m_released = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<std::atomic<int>> m_starts = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<std::atomic<int>> m_pauses = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<std::atomic<FakeScreenCapture*>> m_made =
        std::make_shared<std::atomic<FakeScreenCapture*>>(nullptr);
};

TEST_F(ScreenThemeColorWorkerTest, ARunningWorkerSendsCapturesAndAKillReleasesTheImage) {
    spawn();
    const ThreadHandle& handle = *manager.findHandle(ScreenThemeColorThread::kThreadName);
    EXPECT_NE(handle.thread().findHandler(ScreenThemeColorThread::kHandlerName), nullptr);

    manager.startThread(ScreenThemeColorThread::kThreadName);
    env.scheduler().advance(kStartThreadDelayMs);
    // Waiting for a second list shows that the worker goes on capturing after the first tick.
    ASSERT_TRUE(QTest::qWaitFor([&]() { return received.size() >= 2; }, kWaitMs));
    EXPECT_EQ(received.front(), ColorRgbList(kCaptureCellCount, ColorRgbModel{7, 8, 9}));

    manager.killAllThreads();
    // The image is released on the worker thread, so the count is read only after that thread has
    // ended.
    ASSERT_TRUE(QTest::qWaitFor([&]() { return !handle.isWorkerThreadRunning(); }, kWaitMs));
    EXPECT_EQ(released(), 1);
}

TEST_F(ScreenThemeColorWorkerTest, WithoutCaptureTheWorkerSendsNothingAndLogsWhy) {
    spawn(QStringLiteral("not available: no X11 display"));
    manager.startThread(ScreenThemeColorThread::kThreadName);
    env.scheduler().advance(kStartThreadDelayMs);
    // Waits for the log entry, since it proves that a tick was tried; looking at once could find
    // nothing sent because nothing had run.
    ASSERT_TRUE(QTest::qWaitFor(
        [&]() { return env.errorLog().contains("screen capture not available: no X11 display"); },
        kWaitMs));
    // The missing capture is thrown past the binding, so the entry stands under the worker's name,
    // while a failed capture stands under the binding's.
    EXPECT_TRUE(env.errorLog().contains("Thread-ScreenThemeColorThread->"));
    // Delivers messages already waiting in the queue, so that an empty list means none were sent
    // and not that one is still on its way.
    QCoreApplication::processEvents();
    EXPECT_TRUE(received.empty());

    manager.killAllThreads();
    const ThreadHandle& handle = *manager.findHandle(ScreenThemeColorThread::kThreadName);
    ASSERT_TRUE(QTest::qWaitFor([&]() { return !handle.isWorkerThreadRunning(); }, kWaitMs));
    EXPECT_EQ(released(), 0) << "no binding was made, so there is no image to release";
}

// A capture that waits for the desktop (a portal) is started when the
// worker resumes and paused with it; the worker sends nothing while it
// waits, tells each change of the capture's state once, to the main side
// and to the log, and asks again at the next resume after a refusal.
TEST_F(ScreenThemeColorWorkerTest, TheCaptureStartsWithTheWorkerAndItsStateIsToldOncePerChange) {
    // Has no text, while the refusal below carries a reason. That text decides later whether a
    // state is written to the log.
    const ScreenCaptureState starting{ScreenCaptureProblem::starting, {}};
    const ScreenCaptureState refused{ScreenCaptureProblem::noPermission,
                                     QStringLiteral("not available: Start answered 1")};
    spawn(std::nullopt, starting);
    EXPECT_EQ(starts(), 0) << "nothing is asked before a screen mode needs the capture";

    manager.startThread(ScreenThemeColorThread::kThreadName);
    env.scheduler().advance(kStartThreadDelayMs);
    ASSERT_TRUE(QTest::qWaitFor([&]() { return !states.empty(); }, kWaitMs));
    EXPECT_EQ(starts(), 1);
    EXPECT_EQ(states, (std::vector<ScreenCaptureState>{starting}));

    // The fake certainly exists by now: the state just received was read from it on the worker
    // thread.
    capture()->setState(refused);
    ASSERT_TRUE(QTest::qWaitFor([&]() { return states.size() == 2; }, kWaitMs));
    EXPECT_EQ(states.back(), refused);
    // While the refusal stands the ticks go on and nothing is asked again.
    const int readsAtRefusal = capture()->stateReads();
    // Five more reads prove that ticks really passed after the refusal. Without this wait, the
    // unchanged start count could merely mean that no tick had come yet.
    ASSERT_TRUE(
        QTest::qWaitFor([&]() { return capture()->stateReads() >= readsAtRefusal + 5; }, kWaitMs));
    EXPECT_EQ(starts(), 1);

    // A start that goes on by itself after a failure says why in the log.
    const ScreenCaptureState askingAgain{
        ScreenCaptureProblem::starting,
        QStringLiteral("the desktop ended the screen share, asking the desktop again")};
    capture()->setState(askingAgain);
    ASSERT_TRUE(QTest::qWaitFor([&]() { return states.size() == 3; }, kWaitMs));
    EXPECT_EQ(states.back(), askingAgain);

    // The default state stands for a capture that is running, so colours begin to flow from here.
    capture()->setState(ScreenCaptureState{});
    // With three lists received, several ticks have seen the running state, which makes the count
    // of states below a real check against repeats.
    ASSERT_TRUE(QTest::qWaitFor([&]() { return received.size() >= 3; }, kWaitMs));
    QCoreApplication::processEvents();
    // The four are starting, refused, asking again and capturing.
    EXPECT_EQ(states.size(), 4u) << "each state once, however many ticks saw it";
    EXPECT_TRUE(states.back().isCapturing());
    EXPECT_EQ(env.errorLog().count("screen capture not available: Start answered 1"), 1)
        << env.errorLog().toStdString();
    EXPECT_EQ(env.errorLog().count("screen capture the desktop ended the screen share, asking "
                                   "the desktop again"),
              1)
        << env.errorLog().toStdString();
    // Just the refusal and the second start carry a text; the plain start and the running capture
    // add no entry.
    EXPECT_EQ(env.errorLog().count("screen capture"), 2) << "a plain start is not logged";
    EXPECT_EQ(received.front(), ColorRgbList(kCaptureCellCount, ColorRgbModel{7, 8, 9}));

    manager.pauseThread(ScreenThemeColorThread::kThreadName);
    // The pause has to arrive before the worker is started again, so that the next start is a true
    // resume.
    ASSERT_TRUE(QTest::qWaitFor([&]() { return pauses() == 1; }, kWaitMs));
    manager.startThread(ScreenThemeColorThread::kThreadName);
    env.scheduler().advance(kStartThreadDelayMs);
    // The second request to the desktop comes from the resume alone; the changes of state before
    // it left the count at 1.
    ASSERT_TRUE(QTest::qWaitFor([&]() { return starts() == 2; }, kWaitMs));
}

}  // namespace
}  // namespace kelto
