// A key effect end to end: Kelto on its own display, the screen painted blue,
// the light bar in GAME with a user mode whose K lights the whole bar red.
// The effect's first frame on the wire is red on every LED: it is not blended
// into the blue that the screen frame before it showed.
#include "model/ColorRgbModel.h"
#include "support/KeltoSession.h"
#include "support/WiredFrames.h"
#include "support/X11Painter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace kelto {
namespace {

constexpr int kRedModeId = 7100;

QByteArray redKeyMode() {
    const QJsonObject effect{{"colorRgbs", QJsonArray{QJsonObject{{"r", 255}, {"g", 0}, {"b", 0}}}},
                             {"colorTemplate", "AllOneStaticColorTemplate"},
                             {"effectTransform", "EmptyGameTemplate"},
                             {"speed", 50}};
    const QJsonObject key{{"keys", QJsonArray{75}},
                          {"result", 7101},
                          {"isKeyboard", true},
                          {"KeyMouseEffect", effect}};
    const QJsonObject mode{
        {"id", kRedModeId}, {"name", "Red"}, {"gameKeyModelList", QJsonArray{key}}};
    return QJsonDocument(QJsonObject{{"game", QJsonArray{mode}}}).toJson();
}

std::string describe(const std::vector<ColorRgbModel>& leds) {
    std::string text;
    for (const ColorRgbModel& led : leds) {
        text +=
            std::to_string(led.r) + "," + std::to_string(led.g) + "," + std::to_string(led.b) + " ";
    }
    return text;
}

bool isScreenBlue(const ColorRgbModel& c) {
    return c.b > 200 && c.r < 40 && c.g < 40;
}
// Red enough to be the effect, even a third of it blended into the screen's.
bool showsRed(const ColorRgbModel& c) {
    return c.r > 80 && c.g < 60 && c.b < 60;
}
bool isRed(const ColorRgbModel& c) {
    return c.r > 240 && c.g < 15 && c.b < 15;
}

TEST(KeyEffectStartX11Test, AKeyEffectStartsInItsOwnColoursNotBlendedIntoTheScreens) {
    test::KeltoSession::Options options;
    options.preferences.insert(QStringLiteral("gameId"), kRedModeId);
    options.userFiles = {{QStringLiteral("gameKeyConfig.json"), redKeyMode()}};
    test::KeltoSession session(QStringLiteral("KeyEffectStartX11Test"), options);
    ASSERT_TRUE(session.start()) << session.errorText().toStdString();
    test::X11Painter painter(session.display().constData());
    ASSERT_TRUE(painter.isConnected());
    painter.paintRoot(0, 0, 255);
    ASSERT_TRUE(session.chooseProduct(QStringLiteral("0-")));
    ASSERT_TRUE(session.click(QStringLiteral("gameMode")));
    ASSERT_TRUE(session.waitForWidget(QStringLiteral("GamePage")));

    const auto barFrames = [&session] { return session.lightBar().framesWithCommand(0x01); };
    // The screen around the window reaches some LEDs before a key is typed.
    ASSERT_TRUE(session.waitFor(
        [&] {
            const auto frames = barFrames();
            if (frames.empty()) {
                return false;
            }
            const std::vector<ColorRgbModel> leds =
                test::wiredLeds<ColorRgbModel>(frames.back().bytes);
            return std::any_of(leds.begin(), leds.end(), &isScreenBlue);
        },
        15000));
    session.screenshot(QStringLiteral("01-screen"));
    const std::vector<ColorRgbModel> screen =
        test::wiredLeds<ColorRgbModel>(barFrames().back().bytes);
    ASSERT_TRUE(std::none_of(screen.begin(), screen.end(), &showsRed))
        << "the screen alone: " << describe(screen);

    // K typed into the game in front until the bar shows red: the key
    // worker listens a moment after GAME began.
    const std::size_t before = barFrames().size();
    std::optional<std::vector<ColorRgbModel>> first;
    ASSERT_TRUE(session.waitFor(
        [&] {
            EXPECT_TRUE(session.keyInBackground(QStringLiteral("k")));
            return session.waitFor(
                [&] {
                    const auto frames = barFrames();
                    for (std::size_t i = before; i < frames.size(); ++i) {
                        std::vector<ColorRgbModel> leds =
                            test::wiredLeds<ColorRgbModel>(frames[i].bytes);
                        if (std::any_of(leds.begin(), leds.end(), &showsRed)) {
                            first = std::move(leds);
                            return true;
                        }
                    }
                    return false;
                },
                700);
        },
        10000));
    session.screenshot(QStringLiteral("02-key-effect"));
    ASSERT_TRUE(first.has_value());
    EXPECT_TRUE(std::all_of(first->begin(), first->end(), &isRed))
        << "the effect's first frame: " << describe(*first);
}

}  // namespace
}  // namespace kelto
