// The sync page end to end: Kelto on its own display with the demo's
// products, the screen around the window painted one colour, and the colour
// frames the light bar records.
#include "support/KeltoSession.h"
#include "support/WiredFrames.h"
#include "support/X11Painter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace kelto {
namespace {

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
};

// The light bar's newest frame, when there is one.
std::vector<Rgb> lastLeds(test::KeltoSession& session) {
    return test::newestWiredLeds<Rgb>(session.lightBar());
}

// Every LED within tolerance of the colour: the product's colour correction
// deepens the weakest channel a little, and the device blends frames, so a
// change arrives over several of them.
bool allNear(const std::vector<Rgb>& leds, const Rgb& colour, int tolerance = 22) {
    return !leds.empty() && std::all_of(leds.begin(), leds.end(), [&](const Rgb& led) {
        return std::abs(led.r - colour.r) <= tolerance && std::abs(led.g - colour.g) <= tolerance &&
               std::abs(led.b - colour.b) <= tolerance;
    });
}

std::string describe(const std::vector<Rgb>& leds) {
    std::string text;
    for (const Rgb& led : leds) {
        text +=
            std::to_string(led.r) + "," + std::to_string(led.g) + "," + std::to_string(led.b) + " ";
    }
    return text;
}

TEST(SyncPageX11Test, TheProductsFollowThePaintedScreenAndTheSliderDimsThem) {
    test::KeltoSession session(QStringLiteral("SyncPageX11Test"));
    ASSERT_TRUE(session.start()) << session.errorText().toStdString();
    test::X11Painter painter(session.display().constData());
    ASSERT_TRUE(painter.isConnected());

    ASSERT_TRUE(session.chooseProduct(QStringLiteral("0-")))
        << session.kelto().errors().toStdString();
    ASSERT_TRUE(session.waitForWidget(QStringLiteral("SyncPage")));

    // The capture cells of the multi-grid layout lie in the outer eighth of
    // the screen, all outside the centred window: the root shows there.
    const Rgb orange{220, 110, 20};
    painter.paintRoot(orange.r, orange.g, orange.b);
    EXPECT_TRUE(session.waitFor([&] { return allNear(lastLeds(session), orange); }, 15000))
        << "the bar shows " << describe(lastLeds(session));
    EXPECT_FALSE(session.screenshot(QStringLiteral("01-sync-page")).isEmpty());

    const Rgb teal{30, 200, 170};
    painter.paintRoot(teal.r, teal.g, teal.b);
    EXPECT_TRUE(session.waitFor(
        [&] {
            return allNear(lastLeds(session), teal) &&
                   test::wiredFramesSettled(session.lightBar(), 2);
        },
        10000))
        << "a new screen colour reaches the bar: " << describe(lastLeds(session));

    const std::vector<Rgb> full = lastLeds(session);
    ASSERT_FALSE(full.empty());
    // A click on the track at 30 %: the press and the release (a drag's end)
    // set the SYNC record's brightness, which scales every following frame.
    const auto slider = session.widgetRect(QStringLiteral("syncBrightnessSlider"));
    ASSERT_TRUE(slider.has_value());
    const QRect window = session.windowGeometry();
    const double sx = window.width() / 1920.0;
    const double trackLeft = slider->left() + (35 + 8 + 15) * sx;
    const double trackWidth = (320 - 2 * 15) * sx;
    const double fraction = (30.0 - 10.0) / 90.0;
    ASSERT_TRUE(session.clickWindowPoint(
        QPoint(qRound(trackLeft + fraction * trackWidth), slider->center().y())));
    const Rgb dimmed{full[0].r * 3 / 10, full[0].g * 3 / 10, full[0].b * 3 / 10};
    EXPECT_TRUE(session.waitFor([&] { return allNear(lastLeds(session), dimmed, 10); }, 10000))
        << "the frames follow the slider: " << describe(lastLeds(session)) << " from "
        << describe(full);
    EXPECT_FALSE(session.screenshot(QStringLiteral("02-dimmed")).isEmpty());
    EXPECT_TRUE(session.waitForUserFile(
        QStringLiteral("config.json"),
        [](const QString& config) {
            return config.contains(QStringLiteral("\"syncLightRate\":3")) ||
                   config.contains(QStringLiteral("\"syncLightRate\":2"));
        },
        3000))
        << session.readUserFile(QStringLiteral("config.json")).toStdString();
}

}  // namespace
}  // namespace kelto
