// The picker's values: read, snapped and clamped from config.json, written
// back, reported to the page and saved once per release.
#include "pages/colour/HsvColorComponent.h"

#include "core/Json.h"
#include "core/config/ConfigReadWrite.h"
#include "pages/colour/ColorPageHelper.h"
#include "support/ColorPageBench.h"
#include "support/TestContext.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace kelto {
namespace {

// Holds one call of the picker's change callback. A field of -1 stands for a value that the call
// does not change, so a saturation move reads {-1, sat, -1, gated}. Equality is exact, which works
// because the reported values are already rounded to two decimals.
struct Reported {
    double hue;
    double sat;
    double brightness;
    bool gated;
    friend bool operator==(const Reported&, const Reported&) = default;
};

TEST(HsvColorComponentTest, StoredValuesAreClampedAndTheHueSnapped) {
    struct Case {
        const char* stored;
        double hue;
        double sat;
        double brightness;
    };
    // A hue of exactly 30 or 210 is kept; the others go to the nearest multiple of 60 after
    // clamping to 0 to 360. So 45 gives 60, and 30.1176, just past the middle, gives 60 as well.
    // Saturation and brightness are held between 0.1 and 1, and an empty file gives hue 240 at
    // full levels.
    const std::vector<Case> cases = {
        {R"({"colorHueKey": 359.0})", 360, 1, 1},
        {R"({"colorHueKey": 30.0})", 30, 1, 1},
        {R"({"colorHueKey": 20.0})", 0, 1, 1},
        {R"({"colorHueKey": 45.0})", 60, 1, 1},
        {R"({"colorHueKey": 210.0})", 210, 1, 1},
        {R"({"colorHueKey": 30.1176})", 60, 1, 1},
        {R"({"colorHueKey": 725.0, "colorSatKey": 0.0, "colorBrightnessKey": 4.5})", 360, 0.1, 1},
        {R"({"colorHueKey": -20.0, "colorSatKey": 0.35, "colorBrightnessKey": -1.0})", 0, 0.35,
         0.1},
        {"{}", 240, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Each case gets its own context, and the file is written before the config service is
        // first asked for, so no value carries over from the case before.
        test::TestContext env;
        env.writeUserFile(QStringLiteral("config.json"), c.stored);
        const HsvColorComponent hsv(env.context().service<ConfigReadWrite>());
        EXPECT_EQ(hsv.hue, c.hue);
        EXPECT_EQ(hsv.sat, c.sat);
        EXPECT_EQ(hsv.brightness, c.brightness);
    }
}

TEST(HsvColorComponentTest, OnlyTheButtonOfTheExactHueShowsItsRing) {
    test::TestContext env;
    // 359 is read as 360. That is the same red as 0 on the colour circle, yet the button at 0 must
    // stay without a ring because the comparison is by number.
    env.writeUserFile(QStringLiteral("config.json"), R"({"colorHueKey": 359.0})");
    HsvColorComponent hsv(env.context().service<ConfigReadWrite>());
    for (const double button : HsvColorComponent::kHueButtons) {
        EXPECT_FALSE(hsv.isHueSelected(button)) << button;
    }
    hsv.onHueTap(30);
    EXPECT_TRUE(hsv.isHueSelected(30));
    EXPECT_FALSE(hsv.isHueSelected(0));
}

TEST(HsvColorComponentTest, SliderValuesAreStoredAndSentWithTwoDecimals) {
    test::TestContext env;
    HsvColorComponent hsv(env.context().service<ConfigReadWrite>());
    std::vector<Reported> reported;
    // The callback holds a reference to the list above, which has to outlive any slider call.
    hsv.hsvChangeFunction = [&](double h, double s, double b, bool gated) {
        reported.push_back({h, s, b, gated});
    };
    hsv.onSatChanged(0.456);
    hsv.onBrightnessChanged(0.1);
    hsv.onSatChanged(1.0);
    hsv.onBrightnessChangeEnd(0.333);
    EXPECT_EQ(hsv.sat, 1.0);
    EXPECT_EQ(hsv.brightness, 0.333) << "the slider keeps its own value";
    // One report for each slider call, in order. Only 0.456, a move inside the range, is gated;
    // moves to the limits 0.1 and 1.0 and the release are not.
    EXPECT_EQ(reported, (std::vector<Reported>{{-1, 0.46, -1, true},
                                               {-1, -1, 0.1, false},
                                               {-1, 1.0, -1, false},
                                               {-1, -1, 0.33, false}}));
    // The release is on disk at once; the moves before it were coalesced.
    const Json file = Json::parse(env.readUserFile(QStringLiteral("config.json")).toStdString());
    // The saturation had no release of its own. The brightness release wrote it along, with the
    // last move's 1.0 and not the earlier 0.46.
    EXPECT_EQ(file.at("colorSatKey").get<double>(), 1.0);
    EXPECT_EQ(file.at("colorBrightnessKey").get<double>(), 0.33);
}

TEST(HsvColorComponentTest, TheAutoSaveHookIsAskedOncePerReleaseAndHueTapNeverDuringADrag) {
    test::ColorPageBench bench;
    bench.select(bench.addWired());
    ColorPageHelper helper(bench.env.context(), bench.colorModeController());
    helper.isShowKelto = true;
    int saves = 0;
    helper.setAutoSaveHook([&] { ++saves; });
    HsvColorComponent& hsv = helper.hsvColorComponent;
    // Ten moves from 0.2 to 0.65, 20 ms apart: 200 ms of virtual time pass without a save, so a
    // pause between moves does not count as a release.
    for (int step = 0; step < 10; ++step) {
        hsv.onSatChanged(0.2 + step * 0.05);
        bench.env.scheduler().advance(20);
    }
    EXPECT_EQ(saves, 0);
    hsv.onSatChangeEnd(0.8);
    EXPECT_EQ(saves, 1);
    hsv.onBrightnessChanged(0.4);
    hsv.onBrightnessChangeEnd(0.4);
    EXPECT_EQ(saves, 2);
    // A tap has no drag to wait for, so it asks for a save by itself and at once.
    hsv.onHueTap(180);
    EXPECT_EQ(saves, 3);
}

}  // namespace
}  // namespace kelto
