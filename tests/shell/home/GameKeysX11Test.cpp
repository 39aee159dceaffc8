// GAME in the whole program: the key listener hears a combination typed on
// Kelto's display, and the bar shows the stored game mode's effect of it in
// place of the screen.
#include "support/KeltoSession.h"
#include "support/X11Painter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace kelto {
namespace {

using devsim::Rgb;

bool isScreenRed(const Rgb& c) {
    return c[0] > 200 && c[1] < 40 && c[2] < 40;
}
// The built-in "FPS" mode runs a cyan light along the bar on Shift+W.
bool isShiftWEffect(const Rgb& c) {
    return c[2] > 150 && c[0] < 60;
}

std::string describe(const std::vector<Rgb>& leds) {
    std::string text;
    for (const Rgb& led : leds) {
        text += std::to_string(led[0]) + "," + std::to_string(led[1]) + "," +
                std::to_string(led[2]) + " ";
    }
    return leds.empty() ? std::string("no frame") : text;
}

TEST(GameKeysX11Test, ACombinationTypedOnTheDisplayShowsItsEffectOnTheBar) {
    test::KeltoSession::Options options;
    options.preferences.insert(QStringLiteral("gameId"), 82);  // the built-in "FPS" mode
    test::KeltoSession session(QStringLiteral("GameKeysX11Test"), options);
    ASSERT_TRUE(session.start()) << session.errorText().toStdString();
    test::X11Painter painter(session.display().constData());
    ASSERT_TRUE(painter.isConnected());
    painter.paintRoot(255, 0, 0);

    ASSERT_TRUE(session.chooseProduct(QStringLiteral("0-")));
    ASSERT_TRUE(session.click(QStringLiteral("gameMode")));
    ASSERT_TRUE(session.waitForWidget(QStringLiteral("GamePageNavigation")));
    const auto barShows = [&](bool (*colour)(const Rgb&), bool everyLed, int timeoutMs) {
        return session.waitFor(
            [&] {
                const std::vector<Rgb> leds = session.lightBarLeds();
                return !leds.empty() && (everyLed ? std::all_of(leds.begin(), leds.end(), colour)
                                                  : std::any_of(leds.begin(), leds.end(), colour));
            },
            timeoutMs);
    };
    ASSERT_TRUE(barShows(&isScreenRed, true, 15000))
        << "the screen first: " << describe(session.lightBarLeds());

    // The key worker starts listening a moment after GAME began: type again
    // until the effect shows.
    const bool shown = session.waitFor(
        [&] {
            EXPECT_TRUE(session.keyInBackground(QStringLiteral("shift+w")));
            return barShows(&isShiftWEffect, false, 700);
        },
        10000);
    session.screenshot(QStringLiteral("01-shift-w"));
    EXPECT_TRUE(shown) << "the bar shows " << describe(session.lightBarLeds());
    EXPECT_TRUE(barShows(&isScreenRed, true, 8000))
        << "the screen again after the effect: " << describe(session.lightBarLeds());
}

}  // namespace
}  // namespace kelto
