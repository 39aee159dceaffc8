// The game-key editor end to end: Kelto on its own display with the simulated
// light bar. A new game mode made in the editor (the key K chosen on the
// on-screen keyboard, its one colour turned green) previews at once: K typed
// into the game in front brings green to the bar. Saved, the mode is listed
// and selected, and after a restart K still brings it.
#include "support/KeltoSession.h"
#include "support/X11Painter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace kelto {
namespace {

using devsim::Rgb;

constexpr int kCodeOfK = 75;

// The painted screen is blue, so green can only come from the key effect.
bool isKeyEffect(const Rgb& c) {
    return c[1] > 120 && c[0] < 90 && c[2] < 90;
}

std::string describe(const std::vector<Rgb>& leds) {
    std::string text;
    for (const Rgb& led : leds) {
        text += std::to_string(led[0]) + "," + std::to_string(led[1]) + "," +
                std::to_string(led[2]) + " ";
    }
    return leds.empty() ? std::string("no frame") : text;
}

class GameKeyDiyPageX11Test : public ::testing::Test {
protected:
    GameKeyDiyPageX11Test() : session(QStringLiteral("GameKeyDiyPageX11Test")) {}

    bool openGamePage() {
        return session.chooseProduct(QStringLiteral("0-")) &&
               session.click(QStringLiteral("gameMode")) &&
               session.waitForWidget(QStringLiteral("GamePage"), 10000);
    }
    // K typed with Kelto in the background until some LED shows the effect:
    // the key worker listens a moment after GAME began.
    bool keyBringsTheEffect(int timeoutMs) {
        return session.waitFor(
            [&] {
                EXPECT_TRUE(session.keyInBackground(QStringLiteral("k")));
                return session.waitFor(
                    [&] {
                        const std::vector<Rgb> leds = session.lightBarLeds();
                        return std::any_of(leds.begin(), leds.end(), &isKeyEffect);
                    },
                    700);
            },
            timeoutMs);
    }
    QJsonArray storedUserModes() const {
        return QJsonDocument::fromJson(
                   session.readUserFile(QStringLiteral("gameKeyConfig.json")).toUtf8())
            .object()
            .value(QStringLiteral("game"))
            .toArray();
    }
    int storedGameId() const {
        return QJsonDocument::fromJson(session.readUserFile(QStringLiteral("config.json")).toUtf8())
            .object()
            .value(QStringLiteral("gameId"))
            .toInt(-1);
    }
    int gameTiles() const {
        const QStringList names = session.widgetNames();
        return static_cast<int>(std::count_if(names.begin(), names.end(), [](const QString& n) {
            return n.startsWith(QStringLiteral("gameItem_"));
        }));
    }

    test::KeltoSession session;
};

TEST_F(GameKeyDiyPageX11Test, ANewModePreviewsAtOnceAndItsKeyBringsItsEffectAfterARestart) {
    ASSERT_TRUE(session.start()) << session.errorText().toStdString();
    test::X11Painter painter(session.display().constData());
    ASSERT_TRUE(painter.isConnected());
    painter.paintRoot(0, 0, 255);
    ASSERT_TRUE(openGamePage()) << session.widgetNames().join(u' ').toStdString();
    const int tilesBefore = gameTiles();

    SCOPED_TRACE("the editor: K in place of A, one green colour");
    ASSERT_TRUE(session.click(QStringLiteral("gameAddButton")));
    ASSERT_TRUE(session.waitForWidget(QStringLiteral("GameKeyDiyPage")))
        << session.widgetNames().join(u' ').toStdString();
    ASSERT_TRUE(session.click(QStringLiteral("keyComboStrip")));
    ASSERT_TRUE(session.waitForWidget(QStringLiteral("keyItemDetails")));
    ASSERT_TRUE(session.click(QStringLiteral("virtualKey_65")));
    ASSERT_TRUE(session.click(QStringLiteral("virtualKey_%1").arg(kCodeOfK)));
    // The new item has two random colours: the first goes, the other turns green.
    ASSERT_TRUE(session.click(QStringLiteral("colorChipRemove")));
    // Its saturation and value are random too: both to their full ends.
    for (const QString& slider :
         {QStringLiteral("saturationSlider"), QStringLiteral("brightnessSlider")}) {
        const std::optional<QRect> track = session.widgetRect(slider);
        ASSERT_TRUE(track.has_value()) << slider.toStdString();
        ASSERT_TRUE(
            session.dragWindowPoints(track->center(), QPoint(track->right(), track->center().y())));
    }
    const std::optional<QRect> hue = session.widgetRect(QStringLiteral("hueSlider"));
    ASSERT_TRUE(hue.has_value());
    const int y = hue->center().y();
    // From hue 0 to a third of the track, 120 degrees; the drag's moves preview.
    ASSERT_TRUE(session.dragWindowPoints(QPoint(hue->left() + hue->height() / 2, y),
                                         QPoint(hue->left() + hue->width() / 3, y)));
    session.screenshot(QStringLiteral("01-editor"));
    EXPECT_TRUE(keyBringsTheEffect(10000)) << "the preview: " << describe(session.lightBarLeds());
    session.screenshot(QStringLiteral("02-preview"));

    SCOPED_TRACE("saved: stored, listed and selected");
    ASSERT_TRUE(session.click(QStringLiteral("saveButton")));
    ASSERT_TRUE(session.waitForWidget(QStringLiteral("GamePage")));
    ASSERT_TRUE(session.waitFor([&] { return !storedUserModes().isEmpty(); }, 5000));
    const QJsonObject saved = storedUserModes().at(0).toObject();
    const QJsonArray items = saved.value(QStringLiteral("gameKeyModelList")).toArray();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.at(0).toObject().value(QStringLiteral("keys")).toArray(),
              QJsonArray({kCodeOfK}));
    const int id = saved.value(QStringLiteral("id")).toInt(-1);
    EXPECT_TRUE(session.waitFor([&] { return storedGameId() == id; }, 5000)) << storedGameId();
    EXPECT_TRUE(session.waitFor([&] { return gameTiles() == tilesBefore + 1; }, 5000))
        << session.widgetNames().join(u' ').toStdString();
    EXPECT_TRUE(keyBringsTheEffect(10000))
        << "after the save: " << describe(session.lightBarLeds());
    session.screenshot(QStringLiteral("03-saved"));

    SCOPED_TRACE("after a restart");
    ASSERT_TRUE(session.restartKelto()) << session.errorText().toStdString();
    ASSERT_TRUE(openGamePage()) << session.widgetNames().join(u' ').toStdString();
    EXPECT_EQ(storedGameId(), id);
    EXPECT_TRUE(keyBringsTheEffect(15000))
        << "after the restart: " << describe(session.lightBarLeds());
    session.screenshot(QStringLiteral("04-after-the-restart"));
}

}  // namespace
}  // namespace kelto
