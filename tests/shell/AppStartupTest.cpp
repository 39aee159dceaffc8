#include "shell/AppStartup.h"

#include "core/RunTimeProductVariable.h"
#include "core/threads/ThreadHandle.h"
#include "platform/plugins/FakeNativeHost.h"
#include "shell/AppExitController.h"
#include "shell/AppRootState.h"
#include "support/TestContext.h"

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

ThreadFactory idle(const char* name) {
    return [name]() { return std::make_unique<IdleThread>(QLatin1String(name)); };
}

class AppStartupTest : public ::testing::Test {
protected:
    void TearDown() override { env.context().service<ThreadManager>().endAllThreads(); }

    void start() {
        env.writeInstalledConfig(QStringLiteral("config.json"), R"({"languageKey": 1})");
        StartUpParts parts;
        parts.lineUp.threads = {idle("DeviceCommunicateThread"), idle("ListenExeRunningThread"),
                                idle("ScreenThemeColorThread")};
        parts.lineUp.startedAtStartUp = {QStringLiteral("DeviceCommunicateThread"),
                                         QStringLiteral("ListenExeRunningThread")};
        parts.runRootUi = [this]() { rootBuiltAtMs = env.scheduler().nowMs() - t0; };
        parts.usePlatformFolders = false;
        t0 = env.scheduler().nowMs();
        appStartup(env.context()).startApp(host, std::move(parts));
    }

    ThreadManager& threads() { return env.context().service<ThreadManager>(); }
    std::size_t exitHookCount() { return appExitController(env.context()).exitHooks().size(); }

    FakeNativeHost host;
    test::TestContext env;
    std::int64_t t0 = 0;
    std::int64_t rootBuiltAtMs = -1;
};

TEST_F(AppStartupTest, StartsInOrderRootUiAt100WorkersAndLightsOffHookAt500) {
    // The test context's user folder is made by start-up itself.
    QDir(env.userFolder()).removeRecursively();
    start();

    EXPECT_TRUE(QFile::exists(env.userPath(QStringLiteral("config.json"))));
    EXPECT_EQ(env.readUserFile(QStringLiteral("config.json")), R"({"languageKey": 1})");
    const std::vector<QString> windowCalls = {"ensureInitialized", "waitUntilReadyToShow", "show",
                                              "focus"};
    EXPECT_EQ(host.window.calls, windowCalls);
    ASSERT_TRUE(host.window.options.has_value());
    const WindowOptions& options = *host.window.options;
    EXPECT_NEAR(options.size.width(), 1363.2, 1e-9);
    EXPECT_NEAR(options.size.height(), 766.8, 1e-9);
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

    env.scheduler().advance(99);
    EXPECT_EQ(rootBuiltAtMs, -1);
    env.scheduler().advance(1);
    EXPECT_EQ(rootBuiltAtMs, 100);
    env.scheduler().advance(399);
    EXPECT_EQ(exitHookCount(), 0u);
    EXPECT_FALSE(threads().findHandle(QStringLiteral("DeviceCommunicateThread"))->hasPendingStart());
    env.scheduler().advance(1);
    EXPECT_EQ(exitHookCount(), 1u);
    EXPECT_TRUE(threads().findHandle(QStringLiteral("DeviceCommunicateThread"))->hasPendingStart());
    EXPECT_TRUE(threads().findHandle(QStringLiteral("ListenExeRunningThread"))->hasPendingStart());
    EXPECT_FALSE(threads().findHandle(QStringLiteral("ScreenThemeColorThread"))->hasPendingStart());
}

TEST_F(AppStartupTest, TheWindowIsShownOnlyOnceItIsReady) {
    host.window.readyAtOnce = false;
    start();
    EXPECT_EQ(host.window.calls,
              (std::vector<QString>{"ensureInitialized", "waitUntilReadyToShow"}));
    host.window.becomeReady();
    EXPECT_EQ(host.window.calls.back(), QStringLiteral("focus"));
}

TEST_F(AppStartupTest, AUserConfigIsNeverOverwrittenEvenWhenEmpty) {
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
    host.invoke(QStringLiteral("nativeWindowsApp"), QStringLiteral("somethingElse"));
    EXPECT_FALSE(appExitController(env.context()).isExiting());
    host.invoke(QStringLiteral("nativeWindowsApp"), QStringLiteral("appWillTerminate"));
    EXPECT_TRUE(appExitController(env.context()).isExiting());
    // Window events never switch lights off.
    root.onWindowEvent(QStringLiteral("minimize"));
    root.onWindowEvent(QStringLiteral("blur"));
    EXPECT_FALSE(runTimeSelectionState(env.context()).isCloseAllLight);
}

TEST(ComputeWindowSizeTest, SixteenByNineFromTheScreenWithTheRatioOfItsShorterSide) {
    struct Case {
        const char* name;
        ScreenMetrics screen;
        double width, height, widthRatio, heightRatio;
    };
    const std::vector<Case> cases = {
        {"landscape 1080p", {1920, 1080, 1.0}, 1363.2, 766.8, 1363.2 / 1920, 0.71},
        {"landscape 4k at 2", {3840, 2160, 2.0}, 1363.2, 766.8, 1363.2 / 3840, 0.71},
        {"portrait", {1080, 1920, 1.0}, 766.8, 766.8 * 9 / 16, 0.71, 766.8 * 9 / 16 / 1920},
        {"square takes the portrait branch", {1000, 1000, 1.0}, 710, 710 * 9.0 / 16, 0.71,
         710 * 9.0 / 16 / 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutRatios ratios;
        const QSizeF size = computeWindowSize(c.screen, ratios);
        EXPECT_NEAR(size.width(), c.width, 1e-9);
        EXPECT_NEAR(size.height(), c.height, 1e-9);
        EXPECT_NEAR(ratios.widthRatio, c.widthRatio, 1e-12);
        EXPECT_NEAR(ratios.heightRatio, c.heightRatio, 1e-12);
    }
}

TEST(ComputeWindowSizeTest, AnUnknownScreenFallsBackToTheToolkitThenTheDesignSize) {
    const ScreenMetrics toolkit = usableScreenMetrics(QSize(0, 0), QSize(2560, 1440), 0);
    EXPECT_EQ(toolkit.screenWidth, 2560);
    EXPECT_EQ(toolkit.screenHeight, 1440);
    EXPECT_EQ(toolkit.devicePixelRatio, 1.0);
    const ScreenMetrics design = usableScreenMetrics(QSize(1920, 0), QSize(), 1.5);
    EXPECT_EQ(design.screenWidth, 1920);
    EXPECT_EQ(design.screenHeight, 1080);
    EXPECT_EQ(design.devicePixelRatio, 1.5);
    LayoutRatios ratios;
    const QSizeF size = computeWindowSize(usableScreenMetrics({}, {}, 1.0), ratios);
    EXPECT_TRUE(std::isfinite(ratios.widthRatio));
    EXPECT_NEAR(size.width(), 1363.2, 1e-9);
}

}  // namespace
}  // namespace kelto
