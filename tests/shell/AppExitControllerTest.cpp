/*
 * Drives the exit of the app on a virtual clock and checks which step happens at which
 * millisecond. The controller acts through ExitTargets, and a recorder takes that place here and
 * logs each call with the clock's time, so no process or window is touched. Exit hooks run inside
 * exitApp itself, or inside endNow if no exit came before, while the later steps wait until the
 * test advances the scheduler. An exit happens once per controller, so the table tests build a new
 * context for each case.
 */
#include "shell/AppExitController.h"

#include "core/ProductModelFactory.h"
#include "core/RunTimeProductVariable.h"
#include "core/config/ConfigReadWrite.h"
#include "device/DeviceThreadSender.h"
#include "platform/dynamiclighting/FakeDynamicLightingProbe.h"
#include "support/RecordingDeviceCommandSink.h"
#include "support/TestContext.h"

#include <gtest/gtest.h>

namespace kelto {
namespace {

// The controller takes this object over as a unique_ptr, so the log lives outside it and is held
// by reference; the test can then read the steps without reaching into the controller.
class RecordingExitTargets final : public ExitTargets {
public:
    struct Log {
        std::vector<std::pair<std::int64_t, QString>> steps;
    };
    RecordingExitTargets(Log& log, const VirtualScheduler& clock) : m_log(log), m_clock(clock) {}

    void killAllWorkers() override { record(QStringLiteral("kill")); }
    void closeWindow() override { record(QStringLiteral("close")); }
    void endProcess(int exitCode, bool workersKilled) override {
        // Gives texts such as "end 0 killed", so that a test can compare a whole step as one
        // string.
        record(QStringLiteral("end %1 %2").arg(exitCode).arg(workersKilled ? "killed" : "alive"));
    }
    // The call for an end without the event loop. The recorded wait shows how many milliseconds
    // the workers were still granted.
    void endWorkersNow(bool workersKilled, int sendWaitMs) override {
        record(QStringLiteral("now %1 after %2")
                   .arg(workersKilled ? "killed" : "alive")
                   .arg(sendWaitMs));
    }

private:
    void record(const QString& step) { m_log.steps.emplace_back(m_clock.nowMs(), step); }
    Log& m_log;
    const VirtualScheduler& m_clock;
};

// Counts into a variable of the test, because the hook itself belongs to the controller after
// addExitHook.
class CountingHook final : public ExitHook {
public:
    explicit CountingHook(int& runs) : m_runs(runs) {}
    void run() override { ++m_runs; }

private:
    int& m_runs;
};

// A controller of its own with a counting hook; its steps timed from its
// start.
struct ExitUnderTest {
    // Must stay the first member: t0 and exit are initialised from it, and members are built in
    // the order of declaration.
    test::TestContext env;
    RecordingExitTargets::Log log;
    std::int64_t t0 = env.scheduler().nowMs();
    int hookRuns = 0;
    AppExitController& exit = appExitController(env.context());

    ExitUnderTest() {
        exit.setTargets(std::make_unique<RecordingExitTargets>(log, env.scheduler()));
        exit.addExitHook(std::make_unique<CountingHook>(hookRuns));
    }
    // Works on a copy and subtracts t0, so the log keeps its absolute times and a case can state
    // plain delays such as 300.
    std::vector<std::pair<std::int64_t, QString>> steps() const {
        auto steps = log.steps;
        for (auto& step : steps) {
            step.first -= t0;
        }
        return steps;
    }
};

class AppExitControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        start = env.scheduler().nowMs();
        controller().setTargets(std::make_unique<RecordingExitTargets>(log, env.scheduler()));
    }

    // Gets the controller from the context on each call, so the targets set in SetUp are the ones
    // a test's exitApp reaches.
    AppExitController& controller() { return appExitController(env.context()); }
    std::vector<std::pair<std::int64_t, QString>> stepsSinceStart() const {
        auto steps = log.steps;
        for (auto& step : steps) {
            step.first -= start;
        }
        return steps;
    }

    test::TestContext env;
    RecordingExitTargets::Log log;
    std::int64_t start = 0;
};

TEST_F(AppExitControllerTest, HooksRunAtOnceWorkersAreKilledAt300AndTheProcessEndsAt600) {
    struct Case {
        bool force;
        std::vector<std::pair<std::int64_t, QString>> steps;
    };
    const std::vector<Case> cases = {
        {false, {{300, "kill"}, {600, "close"}, {600, "end 0 killed"}}},
        // The session ends: the workers stay until the end.
        {true, {{600, "close"}, {600, "end 0 alive"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.force ? "forced" : "normal");
        ExitUnderTest local;
        local.exit.exitApp(c.force);
        EXPECT_EQ(local.hookRuns, 1);
        // The hook has already run by now, but the targets wait for the clock.
        EXPECT_TRUE(local.log.steps.empty());
        // Stops one millisecond short of the kill, which shows that the step is not early. The
        // next advance goes to 1299, well past 600, so a surplus later step would show as well.
        local.env.scheduler().advance(299);
        EXPECT_TRUE(local.log.steps.empty());
        local.env.scheduler().advance(1000);
        EXPECT_EQ(local.steps(), c.steps);
    }
}

TEST_F(AppExitControllerTest, ASecondExitDoesNothing) {
    int hookRuns = 0;
    controller().addExitHook(std::make_unique<CountingHook>(hookRuns));
    controller().exitApp();
    env.scheduler().advance(100);
    // A second exit that restarted the timing would move the steps to 400 and 700, and one that
    // took over the force flag would drop the kill. The expected list rules out both.
    controller().exitApp(true);
    env.scheduler().advance(2000);
    // Asks once more after the process end at 600, when no exit is pending any longer.
    controller().exitApp();
    env.scheduler().advance(2000);
    EXPECT_EQ(hookRuns, 1);
    const std::vector<std::pair<std::int64_t, QString>> expected = {
        {300, "kill"}, {600, "close"}, {600, "end 0 killed"}};
    EXPECT_EQ(stepsSinceStart(), expected);
}

// The process ends under the event loop (the display is gone): whatever part
// of the exit ran, the rest runs at once, and only once.
TEST_F(AppExitControllerTest, AnEndWithoutTheEventLoopRunsWhatIsLeftOfTheExitOnce) {
    struct Case {
        const char* what;
        bool exitsFirst;
        bool force;
        int endsAtMs;
        std::vector<std::pair<std::int64_t, QString>> steps;
    };
    // The wait is what is left of the 300 ms since the exit began: ended at 100 it is 300 - 100 =
    // 200, and at 400 nothing is left, so 0. With no exit before, the count begins at endNow,
    // which is why 50 still gives the full 300.
    const Case cases[] = {
        // The device worker gets the exit's 300 ms to send the lights-off.
        {"no exit before", false, false, 50, {{50, "now alive after 300"}}},
        {"before the kill", true, false, 100, {{100, "now alive after 200"}}},
        {"after the kill", true, false, 400, {{300, "kill"}, {400, "now killed after 0"}}},
        {"a forced exit", true, true, 400, {{400, "now alive after 0"}}},
        {"after the exit ended",
         true,
         false,
         700,
         {{300, "kill"}, {600, "close"}, {600, "end 0 killed"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExitUnderTest local;
        if (c.exitsFirst) {
            local.exit.exitApp(c.force);
        }
        local.env.scheduler().advance(c.endsAtMs);
        local.exit.endNow();
        // The repeated call must add neither a step nor a hook run. The advance after it lets
        // timers left over from exitApp come due, and they must add nothing either.
        local.exit.endNow();
        local.env.scheduler().advance(2000);
        EXPECT_EQ(local.hookRuns, 1);
        EXPECT_EQ(local.steps(), c.steps);
    }
}

TEST_F(AppExitControllerTest, AWaitingCoalescedPreferenceIsWrittenAtOnce) {
    env.writeUserFile(QStringLiteral("config.json"), "{}");
    ConfigReadWrite& config = env.context().service<ConfigReadWrite>();
    // Two coalesced saves in a row without an advance of the scheduler: the file can hold 25 only
    // if exitApp writes the waiting value itself, and the later of the two wins.
    config.setSyncLightRate(20, ConfigSave::coalesced);
    config.setSyncLightRate(25, ConfigSave::coalesced);
    controller().exitApp();
    EXPECT_EQ(
        Json::parse(env.readUserFile(QStringLiteral("config.json")).toStdString())["syncLightRate"],
        25);
}

// The lights-off hook switches off only with isCloseAppToOffLightKey on
// (absent counts as on): linkage with every light closed, light switch off.
TEST_F(AppExitControllerTest, LightsOffHookFollowsThePreference) {
    struct Case {
        const char* config;
        bool switchesOff;
    };
    const std::vector<Case> cases = {
        {"{}", true},
        {R"({"isCloseAppToOffLightKey": true})", true},
        {R"({"isCloseAppToOffLightKey": false})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config);
        // A new context per case, with the config in place before the hook asks for the
        // preference.
        test::TestContext local;
        local.writeUserFile(QStringLiteral("config.json"), c.config);
        RunTimeSelectionState& state = runTimeSelectionState(local.context());
        // Starts from false, so that a true afterwards can only come from the hook.
        state.isLinkage = false;
        LightsOffExitHook(local.context()).run();
        EXPECT_EQ(state.isCloseAllLight, c.switchesOff);
        EXPECT_EQ(state.isLinkage, c.switchesOff);
        // Presence is checked apart from the value: value() gives false for a missing key too, so
        // the check below alone could not tell "switched off" from "never set".
        EXPECT_EQ(state.lightOpenMap.contains(QStringLiteral("999999-linkName")), c.switchesOff);
        if (c.switchesOff) {
            EXPECT_FALSE(state.lightOpenMap.value(QStringLiteral("999999-linkName")));
        }
    }
}

// Every product of types 27 and 31 goes back to Dynamic Lighting at exit,
// whatever its own flag, but only where the system has it.
TEST_F(AppExitControllerTest, DynamicLightingProductsAreHandedBackOnlyWhereAvailable) {
    for (const bool available : {true, false}) {
        SCOPED_TRACE(available);
        test::TestContext local;
        // The fake probe is installed before the controller is asked for, so the exit sees this
        // case's availability.
        local.context().setService<DynamicLightingProbe>(
            std::make_unique<FakeDynamicLightingProbe>(available));
        auto& sink = test::RecordingDeviceCommandSink::install(local.context());
        ProductModelList products;
        // Type 1 stands between the two others and must be left out; 31 before 27 shows that the
        // commands follow the list and not the type number.
        for (const int type : {31, 1, 27}) {
            auto product = createProductModel(type);
            product->pid = type;
            product->portName = QStringLiteral("port%1").arg(type);
            products.push_back(product);
        }
        runTimeProductVariable(local.context()).updateAllProductModelList(products);
        AppExitController& exit = appExitController(local.context());
        exit.setTargets(std::make_unique<RecordingExitTargets>(log, local.scheduler()));
        // The clock is not advanced, so the commands checked below are those sent within exitApp.
        exit.exitApp();

        std::vector<QString> handedBack;
        for (const ExtraSendCommand& command : sink.commands) {
            EXPECT_EQ(command.extraSendCommandEnum, ExtraSendCommandEnum::win11DlSend);
            EXPECT_EQ(command.otherData, ExtraSendData(true));
            handedBack.push_back(command.productIdentityID);
        }
        // products[0] is the one of type 31 and products[2] the one of type 27.
        const std::vector<QString> expected =
            available
                ? std::vector<QString>{products[0]->getIdentityID(), products[2]->getIdentityID()}
                : std::vector<QString>{};
        EXPECT_EQ(handedBack, expected);
    }
}

}  // namespace
}  // namespace kelto
