// The GAME tab end to end: Kelto on its own display with the simulated light
// bar. The bar follows the painted screen, a built-in mode's combination
// typed on the display brings its key effect, the tiles choose the mode, and
// after a visit to SYNC the bar is in GAME again.
#include "support/KeltoSession.h"
#include "support/X11Painter.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace kelto {
namespace {

using devsim::Rgb;

bool isScreenRed(const Rgb& c) {
    return c[0] > 200 && c[1] < 40 && c[2] < 40;
}
bool isScreenGreen(const Rgb& c) {
    return c[1] > 150 && c[0] < 60 && c[2] < 70;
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

class GamePageX11Test : public ::testing::Test {
protected:
    GamePageX11Test() : session(QStringLiteral("GamePageX11Test"), options()) {}

    static test::KeltoSession::Options options() {
        test::KeltoSession::Options chosen;
        chosen.preferences.insert(QStringLiteral("gameId"), 82);  // the built-in "FPS" mode
        return chosen;
    }
    // Every LED (or one of them) of the bar's newest frame passes colour
    // before time is up.
    bool barShows(bool (*colour)(const Rgb&), bool everyLed, int timeoutMs) {
        return session.waitFor(
            [&] {
                const std::vector<Rgb> leds = session.lightBarLeds();
                return !leds.empty() && (everyLed ? std::all_of(leds.begin(), leds.end(), colour)
                                                  : std::any_of(leds.begin(), leds.end(), colour));
            },
            timeoutMs);
    }
    // Shift+W typed into the game in front until the effect shows: the key
    // worker starts listening a moment after GAME began.
    bool effectFollowsTheKeys(int timeoutMs) {
        return session.waitFor(
            [&] {
                EXPECT_TRUE(session.keyInBackground(QStringLiteral("shift+w")));
                return barShows(&isShiftWEffect, false, 700);
            },
            timeoutMs);
    }
    int storedGameId() {
        return QJsonDocument::fromJson(session.readUserFile(QStringLiteral("config.json")).toUtf8())
            .object()
            .value(QStringLiteral("gameId"))
            .toInt(-1);
    }

    test::KeltoSession session;
};

TEST_F(GamePageX11Test, TheBarFollowsTheScreenAndTheKeysAndIsInGameAgainAfterSync) {
    ASSERT_TRUE(session.start()) << session.errorText().toStdString();
    test::X11Painter painter(session.display().constData());
    ASSERT_TRUE(painter.isConnected());
    painter.paintRoot(255, 0, 0);

    ASSERT_TRUE(session.chooseProduct(QStringLiteral("0-")));
    ASSERT_TRUE(session.click(QStringLiteral("gameMode")));
    ASSERT_TRUE(session.waitForWidget(QStringLiteral("GamePage")))
        << session.widgetNames().join(u' ').toStdString();
    EXPECT_TRUE(barShows(&isScreenRed, true, 15000))
        << "the screen: " << describe(session.lightBarLeds());
    session.screenshot(QStringLiteral("01-game-page"));

    EXPECT_TRUE(effectFollowsTheKeys(10000))
        << "the key effect: " << describe(session.lightBarLeds());
    session.screenshot(QStringLiteral("02-key-effect"));
    EXPECT_TRUE(barShows(&isScreenRed, true, 8000))
        << "the screen again after the effect: " << describe(session.lightBarLeds());

    SCOPED_TRACE("the tiles choose the mode");
    ASSERT_TRUE(session.click(QStringLiteral("gameItem_1")));
    EXPECT_TRUE(session.waitFor([&] { return storedGameId() == 81; }, 5000)) << storedGameId();
    ASSERT_TRUE(session.click(QStringLiteral("gameItem_2")));
    EXPECT_TRUE(session.waitFor([&] { return storedGameId() == 82; }, 5000)) << storedGameId();
    session.screenshot(QStringLiteral("03-fps-selected"));

    SCOPED_TRACE("SYNC: the screen, and keys start nothing");
    ASSERT_TRUE(session.click(QStringLiteral("syncMode")));
    ASSERT_TRUE(session.waitForWidget(QStringLiteral("SyncPage")));
    painter.paintRoot(30, 200, 40);
    EXPECT_TRUE(barShows(&isScreenGreen, true, 10000))
        << "the screen in SYNC: " << describe(session.lightBarLeds());
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(session.keyInBackground(QStringLiteral("shift+w")));
        EXPECT_FALSE(barShows(&isShiftWEffect, false, 600))
            << "no key effect in SYNC: " << describe(session.lightBarLeds());
    }
    session.screenshot(QStringLiteral("04-sync"));

    SCOPED_TRACE("back on GAME");
    ASSERT_TRUE(session.click(QStringLiteral("gameMode")));
    ASSERT_TRUE(session.waitForWidget(QStringLiteral("GamePage")));
    EXPECT_TRUE(barShows(&isScreenGreen, true, 10000))
        << "the screen in GAME: " << describe(session.lightBarLeds());
    EXPECT_TRUE(effectFollowsTheKeys(10000))
        << "the key effect again: " << describe(session.lightBarLeds());
    session.screenshot(QStringLiteral("05-game-again"));
}

}  // namespace
}  // namespace kelto
