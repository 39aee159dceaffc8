/*
 * Starts the app against a fake native host and a virtual clock and checks what start-up does at
 * once and what it does later. Within startApp the config is put in place, the update check
 * begins, the window is requested and the workers are registered; the root UI follows at 100 ms,
 * the worker starts and the lights-off hook at 500 ms. Most tests go through the fixture's
 * start(), which replaces the root UI by a note of the time and the workers by idle ones. Two
 * tests use a second host and context where they need other conditions.
 */
#include "shell/AppStartup.h"

#include "core/RunTimeProductVariable.h"
#include "core/threads/ThreadHandle.h"
#include "platform/plugins/FakeNativeHost.h"
#include "shell/AppExitController.h"
#include "shell/AppRootState.h"
#include "shell/update/UpdateManager.h"
#include "support/TestContext.h"
#include "ui/base/LayoutScale.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

namespace kelto {
namespace {

// A worker that does nothing, under a given name.
class IdleThread final : public BaseThread {
public:
    explicit IdleThread(const QString& name) : BaseThread(name) {}
    std::unique_ptr<BaseThread> clone() const override {
        return std::make_unique<IdleThread>(*this);
    }
};

// The lambda keeps the bare pointer, so the name must outlive the factory; the string literals
// passed here do.
ThreadFactory idle(const char* name) {
    return [name]() { return std::make_unique<IdleThread>(QLatin1String(name)); };
}

class AppStartupTest : public ::testing::Test {
protected:
    // Ends the workers while the context and the host still exist, since TearDown runs before the
    // fixture's members are destroyed.
    void TearDown() override { env.context().service<ThreadManager>().endAllThreads(); }

    // Called by the tests and not by SetUp, because some must first remove the user folder, write
    // a config or make the window slow to get ready.
    void start() {
        env.writeInstalledConfig(QStringLiteral("config.json"), R"({"languageKey": 1})");
        layoutScaling(env.context()).setScreenMetrics({1920, 1080, 1.0});
        StartUpParts parts;
        parts.lineUp.threads = {idle("DeviceCommunicateThread"), idle("ListenExeRunningThread"),
                                idle("ScreenThemeColorThread")};
        // The third thread is in the line-up but not in this list, so it has to be registered and
        // stay unstarted.
        parts.lineUp.startedAtStartUp = {QStringLiteral("DeviceCommunicateThread"),
                                         QStringLiteral("ListenExeRunningThread")};
        // Reads t0 when it runs, not when it is made, so setting t0 two lines further down is
        // early enough.
        parts.runRootUi = [this]() { rootBuiltAtMs = env.scheduler().nowMs() - t0; };
        parts.usePlatformFolders = false;
        t0 = env.scheduler().nowMs();
        appStartup(env.context()).startApp(host, std::move(parts));
    }

    ThreadManager& threads() { return env.context().service<ThreadManager>(); }
    std::size_t exitHookCount() { return appExitController(env.context()).exitHooks().size(); }

    // Declared before env and so destroyed after it, which keeps the host alive for as long as the
    // context that was started with it.
    FakeNativeHost host;
    test::TestContext env;
    std::int64_t t0 = 0;
    // -1 stands for "not built yet", as 0 would be a possible time.
    std::int64_t rootBuiltAtMs = -1;
};

TEST_F(AppStartupTest, StartsInOrderRootUiAt100WorkersAndLightsOffHookAt500) {
    // The test context's user folder is made by start-up itself.
    QDir(env.userFolder()).removeRecursively();
    start();

    // The user's folder was removed above, so this file can only come from start-up, which takes
    // over the text of the installed config.
    EXPECT_TRUE(QFile::exists(env.userPath(QStringLiteral("config.json"))));
    EXPECT_EQ(env.readUserFile(QStringLiteral("config.json")), R"({"languageKey": 1})");
    EXPECT_EQ(env.context().service<UpdateManager>().status(), AppUpdateStatusEnum::checkVersion)
        << "the update check starts with the stores, before the window";
    const std::vector<QString> windowCalls = {"ensureInitialized", "waitUntilReadyToShow", "show",
                                              "focus"};
    EXPECT_EQ(host.window.calls, windowCalls);
    ASSERT_TRUE(host.window.options.has_value());
    const WindowOptions& options = *host.window.options;
    // The window takes 0.71 of the screen in both directions: 1920 * 0.71 = 1363.2 and 1080 * 0.71
    // = 766.8.
    EXPECT_NEAR(options.size.width(), 1363.2, 1e-9);
    EXPECT_NEAR(options.size.height(), 766.8, 1e-9);
    // Equal minimum, maximum and actual size leave the window no room to be resized.
    EXPECT_EQ(options.minimumSize, options.size);
    EXPECT_EQ(options.maximumSize, options.size);
    EXPECT_EQ(options.backgroundColor, 0x00000000u);
    EXPECT_EQ(options.title, QStringLiteral("Kelto"));
    EXPECT_TRUE(options.titleBarHidden);
    EXPECT_FALSE(options.windowButtonVisible);
    EXPECT_TRUE(options.center);
    EXPECT_EQ(threads().threadNames(),
              (std::vector<QString>{"DeviceCommunicateThread", "ListenExeRunningThread",
                                    "ScreenThemeColorThread"}));

    // The advances add up to 99, 100, 499 and 500 ms, so both delays are checked just before they
    // are due and on the spot.
    env.scheduler().advance(99);
    EXPECT_EQ(rootBuiltAtMs, -1);
    env.scheduler().advance(1);
    EXPECT_EQ(rootBuiltAtMs, 100);
    env.scheduler().advance(399);
    EXPECT_EQ(exitHookCount(), 0u);
    EXPECT_FALSE(
        threads().findHandle(QStringLiteral("DeviceCommunicateThread"))->hasPendingStart());
    env.scheduler().advance(1);
    EXPECT_EQ(exitHookCount(), 1u);
    EXPECT_TRUE(threads().findHandle(QStringLiteral("DeviceCommunicateThread"))->hasPendingStart());
    EXPECT_TRUE(threads().findHandle(QStringLiteral("ListenExeRunningThread"))->hasPendingStart());
    EXPECT_FALSE(threads().findHandle(QStringLiteral("ScreenThemeColorThread"))->hasPendingStart());
}

// Without a screen capture the window takes the runner's screen.
TEST_F(AppStartupTest, WithoutAScreenCaptureTheWindowFollowsTheRunnersScreen) {
    FakeNativeHost otherHost;
    otherHost.screen.size = QSize(2560, 1440);
    test::TestContext noDisplay;
    StartUpParts parts;
    parts.usePlatformFolders = false;
    appStartup(noDisplay.context()).startApp(otherHost, std::move(parts));
    // No screen metrics were set on this context, so the height must come from the host's screen:
    // 0.71 * 1440 = 1022.4.
    EXPECT_NEAR(appStartup(noDisplay.context()).windowSize().height(), 0.71 * 1440, 1e-9);
}

TEST_F(AppStartupTest, TheWindowIsShownOnlyOnceItIsReady) {
    // Set before start(), since the host is asked to wait for readiness during startApp.
    host.window.readyAtOnce = false;
    start();
    EXPECT_EQ(host.window.calls,
              (std::vector<QString>{"ensureInitialized", "waitUntilReadyToShow"}));
    host.window.becomeReady();
    EXPECT_EQ(host.window.calls.back(), QStringLiteral("focus"));
}

TEST_F(AppStartupTest, AUserConfigIsNeverOverwrittenEvenWhenEmpty) {
    // The file exists with no content. Start-up must go by its existence, as a test for content
    // would let the installed config replace it.
    env.writeUserFile(QStringLiteral("config.json"), "");
    start();
    EXPECT_EQ(env.readUserFile(QStringLiteral("config.json")), QByteArray());
}

// An exit inside the first 500 ms has no lights-off hook yet.
TEST_F(AppStartupTest, AnExitBeforeTheHookIsRegisteredSwitchesNoLightOff) {
    start();
    env.scheduler().advance(200);
    appExitController(env.context()).exitApp();
    EXPECT_FALSE(runTimeSelectionState(env.context()).isCloseAllLight);

    // The counterpart on a second context: here 500 ms pass before the exit, the hook is
    // registered, and the same flag turns true.
    FakeNativeHost otherHost;
    test::TestContext later;
    StartUpParts noWorkers;
    noWorkers.usePlatformFolders = false;
    appStartup(later.context()).startApp(otherHost, std::move(noWorkers));
    later.scheduler().advance(500);
    appExitController(later.context()).exitApp();
    EXPECT_TRUE(runTimeSelectionState(later.context()).isCloseAllLight);
}

TEST_F(AppStartupTest, TheRunnersSessionEndRunsTheForcedExitAndOtherMethodsNothing) {
    start();
    AppRootState root(env.context(), host);
    EXPECT_EQ(host.window.listeners, (std::vector<WindowListener*>{&root}));
    // An unknown method on the same channel must leave the controller idle, so the exit below is
    // due to the method's name.
    host.invoke(QStringLiteral("nativeWindowsApp"), QStringLiteral("somethingElse"));
    EXPECT_FALSE(appExitController(env.context()).isExiting());
    host.invoke(QStringLiteral("nativeWindowsApp"), QStringLiteral("appWillTerminate"));
    EXPECT_TRUE(appExitController(env.context()).isExiting());
    // Window events never switch lights off.
    root.onWindowEvent(QStringLiteral("minimize"));
    root.onWindowEvent(QStringLiteral("blur"));
    // The clock has not moved since start-up, so the hook of the 500 ms mark is not registered and
    // does not blur what the window events do.
    EXPECT_FALSE(runTimeSelectionState(env.context()).isCloseAllLight);
}

}  // namespace
}  // namespace kelto
