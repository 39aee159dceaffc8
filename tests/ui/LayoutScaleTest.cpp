/*
 * Checks the figures of the layout scaling, the text sizes and the click throttle, each test on a
 * test context of its own. Scaling has two stages: setting the screen metrics leaves both ratios
 * at their start-up value of 0.71, and computing the window size then derives one of them anew.
 * The scale functions read whatever ratios the thread's context holds at that moment, so the order
 * of these calls decides the result. The throttle tests move the scheduler's clock to just before
 * and exactly onto the moment a lock opens.
 */
#include "ui/base/ClickThrottle.h"
#include "ui/base/LayoutScale.h"

#include "support/TestContext.h"

#include <gtest/gtest.h>

#include <vector>

namespace kelto {
namespace {

// The screen is given in physical pixels with its pixel ratio, and the window is expected in
// logical ones. A ratio derived from the window already contains the pixel ratio; the other stays
// at 0.71.
struct ScalingCase {
    const char* name;
    ScreenMetrics screen;
    double windowWidth;
    double windowHeight;
    double widthRatio;
    double heightRatio;
};

// The window is 16:9 whatever the screen, so both conversions give the same
// factor: window width / 1920 = window height / 1080.
TEST(LayoutScalingTest, WindowAndScalingFollowTheScreenShape) {
    // For 2560x1440 at 1.25 the window is 2560 / 1.25 * 0.71 = 1454.08 wide and 9/16 of that,
    // 817.92, high. The width ratio becomes 1454.08 / 2560 = 0.568. On portrait and square screens
    // the height ratio is the derived one: 199.6875 / 1000 for the last row.
    const std::vector<ScalingCase> cases = {
        {"landscape 1920x1080", {1920, 1080, 1.0}, 1363.2, 766.8, 0.71, 0.71},
        {"landscape 2560x1440 at 1.25", {2560, 1440, 1.25}, 1454.08, 817.92, 0.568, 0.71},
        {"portrait 1080x1920", {1080, 1920, 1.0}, 766.8, 431.325, 0.71, 0.224648},
        {"portrait at 2", {1440, 2560, 2.0}, 511.2, 287.55, 0.71, 0.112324},
        {"square at 2", {1000, 1000, 2.0}, 355.0, 199.6875, 0.71, 0.1996875},
    };
    for (const ScalingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new context for each row, so no ratio is carried over from the row before.
        test::TestContext env;
        LayoutScaling& scaling = layoutScaling(ThreadContext::current());
        scaling.setScreenMetrics(c.screen);
        const QSizeF window = scaling.computeWindowSize();
        EXPECT_NEAR(window.width(), c.windowWidth, 1e-6);
        EXPECT_NEAR(window.height(), c.windowHeight, 1e-6);
        EXPECT_NEAR(scaling.widthRatio(), c.widthRatio, 1e-6);
        EXPECT_NEAR(scaling.heightRatio(), c.heightRatio, 1e-6);
        EXPECT_NEAR(scaleWidth(1920), window.width(), 1e-9);
        EXPECT_NEAR(scaleHeight(1080), window.height(), 1e-9);
        EXPECT_NEAR(scaleWidth(100), scaleHeight(100), 1e-9);
    }
}

TEST(LayoutScalingTest, TheExampleScreenScalesAHundredTo75Point7) {
    test::TestContext env;
    layoutScaling(ThreadContext::current()).setScreenMetrics({2560, 1440, 1.25});
    layoutScaling(ThreadContext::current()).computeWindowSize();
    // 100 * 2560 / 1920 * 0.568 = 75.7333; the pixel ratio is already inside 0.568 and isn't
    // divided out again.
    EXPECT_NEAR(scaleWidth(100), 75.7333, 1e-4);
    EXPECT_NEAR(scaleHeight(100), 75.7333, 1e-4);
}

// Before the window size is computed both ratios are 0.71: only the side
// whose ratio is not derived from the pixel ratio divides by it.
TEST(LayoutScalingTest, BeforeStartUpOnlyTheUnderivedSideDividesByThePixelRatio) {
    struct Case {
        const char* name;
        ScreenMetrics screen;
        double width100;
        double height100;
    };
    // A landscape screen derives its width ratio, so the width gives 71 undivided and the height
    // 71 / 2 = 35.5. Square and portrait screens derive the height ratio, and there the width is
    // the side that is halved.
    const std::vector<Case> cases = {
        {"square", {1000, 1000, 2.0}, 100 * 1000 / 1920.0 * 0.71 / 2, 100 * 1000 / 1080.0 * 0.71},
        {"landscape", {1920, 1080, 2.0}, 71.0, 35.5},
        {"portrait", {1080, 1920, 2.0}, 100 * 1080 / 1920.0 * 0.71 / 2, 100 * 1920 / 1080.0 * 0.71},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestContext env;
        layoutScaling(ThreadContext::current()).setScreenMetrics(c.screen);
        EXPECT_NEAR(scaleWidth(100), c.width100, 1e-9);
        EXPECT_NEAR(scaleHeight(100), c.height100, 1e-9);
    }
}

TEST(LayoutScalingTest, AZeroScreenSizeFallsBackInsteadOfDividingByZero) {
    test::TestContext env;
    // Zero in all three values covers both divisors, the screen size and the pixel ratio. The
    // ratio falls back to 1.0, and a window computed afterwards still has a size and its 16:9
    // shape.
    layoutScaling(ThreadContext::current()).setScreenMetrics({0, 0, 0.0});
    const ScreenMetrics& screen = layoutScaling(ThreadContext::current()).screenMetrics();
    EXPECT_GT(screen.width, 0);
    EXPECT_GT(screen.height, 0);
    EXPECT_EQ(screen.devicePixelRatio, 1.0);
    const QSizeF window = layoutScaling(ThreadContext::current()).computeWindowSize();
    EXPECT_GT(window.width(), 0);
    EXPECT_NEAR(window.width() / window.height(), 16.0 / 9.0, 1e-9);
}

TEST(TextSizesTest, EachSizeIsTakenAtItsFirstUseAndKept) {
    test::TestContext env;
    layoutScaling(ThreadContext::current()).setScreenMetrics({2560, 1440, 1.25});
    TextSizes& sizes = textSizes(ThreadContext::current());
    // Asked for before computeWindowSize on purpose: this first use fixes the value, about 17.42
    // here.
    const double early23 = sizes.size23();
    EXPECT_NEAR(early23, 23 * 1440 / 1080.0 * 0.71 / 1.25, 1e-9) << "the 0.71 start-up ratio";
    layoutScaling(ThreadContext::current()).computeWindowSize();
    EXPECT_EQ(sizes.size23(), early23) << "kept after the window size changed";
    // These sizes are first used after the window size is computed, so they match scaleHeight as
    // it is now.
    EXPECT_NEAR(sizes.size12(), scaleHeight(12), 1e-9);
    EXPECT_NEAR(sizes.size15(), scaleHeight(15), 1e-9);
    EXPECT_NEAR(sizes.size18(), scaleHeight(18), 1e-9);
    EXPECT_NEAR(sizes.size21(), scaleHeight(21), 1e-9);
    EXPECT_NEAR(sizes.size27(), scaleHeight(27), 1e-9);
}

// One throttle serves the whole context, so a lock taken by one button also holds back the others.
class ClickThrottleTest : public ::testing::Test {
protected:
    test::TestContext env;
    ClickThrottle& throttle = clickThrottle(ThreadContext::current());
    std::vector<const char*> ran;
};

TEST_F(ClickThrottleTest, ATapInsideTheIntervalIsDroppedForGoodFromAnyButton) {
    throttle.run([&] { ran.push_back("close"); });
    EXPECT_EQ(ran, std::vector<const char*>{"close"}) << "runs at once";
    // A plain run locks for 350 ms, so at 349 both taps below come too early, whatever interval
    // they ask for themselves.
    env.scheduler().advance(349);
    throttle.run([&] { ran.push_back("close again"); });
    throttle.runWithin([&] { ran.push_back("minimise"); }, 500);
    // Long enough for a wrongly queued tap to have run.
    env.scheduler().advance(10'000);
    EXPECT_EQ(ran, std::vector<const char*>{"close"}) << "dropped, never run later";
    EXPECT_FALSE(throttle.isLocked());
}

TEST_F(ClickThrottleTest, TheLockOpensTheGivenIntervalAfterTheAcceptedTap) {
    // The accepted action's own interval sets the lock: 500 ms here instead of the 350 of a plain
    // run.
    throttle.runWithin([&] { ran.push_back("minimise"); }, 500);
    env.scheduler().advance(499);
    EXPECT_TRUE(throttle.isLocked());
    env.scheduler().advance(1);
    EXPECT_FALSE(throttle.isLocked());
    throttle.run([&] { ran.push_back("close"); });
    EXPECT_EQ(ran, (std::vector<const char*>{"minimise", "close"}));
}

// The tap at t = 0 locks until 350. Three saves are refused at 200; the newest of slot 0 runs at
// 350 and locks until 700, when slot 1's save runs and locks until 1050.
TEST_F(ClickThrottleTest, ARefusedSaveWaitsForTheReleaseOnePerIntervalNewestOfItsSlot) {
    QObject page;
    throttle.run([&] { ran.push_back("tap"); });
    env.scheduler().advance(200);
    // The second call for slot 0 replaces the first, while slot 1 keeps its own waiting save.
    throttle.runOrDefer(&page, 0, [&] { ran.push_back("older auto-save"); });
    throttle.runOrDefer(&page, 0, [&] { ran.push_back("auto-save"); });
    throttle.runOrDefer(&page, 1, [&] { ran.push_back("save"); });
    env.scheduler().advance(149);
    EXPECT_EQ(ran, std::vector<const char*>{"tap"});
    env.scheduler().advance(1);  // 350 ms after the tap
    EXPECT_EQ(ran, (std::vector<const char*>{"tap", "auto-save"}));
    // The waiting save took the lock: a plain tap is still dropped.
    throttle.run([&] { ran.push_back("dropped tap"); });
    env.scheduler().advance(349);
    EXPECT_EQ(ran, (std::vector<const char*>{"tap", "auto-save"}));
    env.scheduler().advance(1);
    EXPECT_EQ(ran, (std::vector<const char*>{"tap", "auto-save", "save"}));

    // A save whose page is gone never runs; an unlocked one runs at once.
    {
        // At t = 700 the lock is held again, so this save has to wait, and its page is destroyed
        // at the end of the block.
        QObject gone;
        throttle.runOrDefer(&gone, 0, [&] { ran.push_back("gone"); });
    }
    // Reaches 1050: the lock opens, and the save without a page neither runs nor takes the lock
    // anew.
    env.scheduler().advance(350);
    EXPECT_FALSE(throttle.isLocked());
    throttle.runOrDefer(&page, 0, [&] { ran.push_back("at once"); });
    EXPECT_EQ(ran, (std::vector<const char*>{"tap", "auto-save", "save", "at once"}));
}

TEST_F(ClickThrottleTest, AnActionThatThrowsStillReleasesTheLock) {
    // The exception reaches the caller, yet the lock stays for its usual 350 ms and then opens, so
    // a failed action can't block the buttons for good.
    EXPECT_THROW(throttle.run([] { throw std::runtime_error("save failed"); }), std::runtime_error);
    EXPECT_TRUE(throttle.isLocked());
    env.scheduler().advance(350);
    throttle.run([&] { ran.push_back("save"); });
    EXPECT_EQ(ran, std::vector<const char*>{"save"});
}

}  // namespace
}  // namespace kelto
