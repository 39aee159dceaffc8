/*
 * Starts the program's real worker line-up under a ThreadManager, checks each worker's settings
 * against a table, then kills the workers and waits for their threads to finish. Two clocks are in
 * play: the test context's scheduler is moved by hand, while the worker threads run in real time
 * and are waited for with qWaitFor.
 */
#include "modes/AppThreadLineUp.h"

#include "device/DeviceCommunicateThread.h"
#include "modes/ListenExeRunningThread.h"
#include "shell/PlatformServices.h"

#include "support/TestContext.h"

#include <gtest/gtest.h>

#include <QTest>

namespace kelto {
namespace {

// The program's five real workers: spawned in order with their periods,
// each sends its port, and the exit's kill ends every thread.
TEST(AppThreadLineUpTest, StartUpSpawnsTheFiveWorkersInOrderAndTheKillAtExitEndsThem) {
    test::TestContext env;
    ThreadManager manager(env.context());
    manager.startUpThreads(appThreadLineUp(linuxWorkerServices()));

    struct Expected {
        const char* name;
        int periodMs;
        bool ticksWhilePaused;
    };
    const std::vector<Expected> expected = {{"DeviceCommunicateThread", 40, true},
                                            {"ListenExeRunningThread", 1000, false},
                                            {"ScreenThemeColorThread", 100, false},
                                            {"KeyBoardMouseTaskThread", 40, false},
                                            {"AudioFftThread", 40, false}};
    const std::vector<QString> names = manager.threadNames();
    // The loop reads names[i] for each expected row, so a different count has to end the test
    // here.
    ASSERT_EQ(names.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        const ThreadHandle& handle = *manager.findHandle(names[i]);
        EXPECT_EQ(names[i], QLatin1String(expected[i].name));
        EXPECT_EQ(handle.thread().periodMs(), expected[i].periodMs);
        EXPECT_EQ(handle.thread().ticksWhilePaused(), expected[i].ticksWhilePaused);
        // The wait keeps the event loop running, so the port a worker sends can be delivered; it
        // gives up after 10 seconds.
        EXPECT_TRUE(QTest::qWaitFor([&]() { return handle.hasWorkerPort(); }, 10000));
    }
    // Being spawned is not being started: of the five, just these two are listed to start at
    // start-up.
    const auto lineUp = appThreadLineUp(linuxWorkerServices());
    EXPECT_EQ(lineUp.startedAtStartUp, (std::vector<QString>{DeviceCommunicateThread::kThreadName,
                                                             ListenExeRunningThread::kThreadName}));

    // Lets both delays pass, so that starts put off by them are due before the kill.
    env.scheduler().advance(kStartUpThreadsDelayMs + kStartThreadDelayMs);
    manager.killAllThreads();
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const ThreadHandle& handle = *manager.findHandle(name);
        EXPECT_TRUE(QTest::qWaitFor([&]() { return !handle.isWorkerThreadRunning(); }, 10000));
    }
}

}  // namespace
}  // namespace kelto
