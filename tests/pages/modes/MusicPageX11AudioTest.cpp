// The MUSIC tab end to end: Kelto on its display with the simulated light
// bar and the sound server's null sink. A built-in music follows a tone; a
// new music is previewed on the bar while it is edited, saved and selected,
// and runs again when the tab comes back after SYNC.
#include "support/KeltoSession.h"
#include "support/TonePlayer.h"
#include "support/X11Painter.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace kelto {
namespace {

using Led = devsim::Rgb;

// The share of the bar's newest frame whose LEDs pass the test; -1 before a frame.
double share(const test::KeltoSession& session, const std::function<bool(const Led&)>& test) {
    const std::vector<Led> leds = session.lightBarLeds();
    if (leds.empty()) {
        return -1;
    }
    const auto count = std::count_if(leds.begin(), leds.end(), test);
    return static_cast<double>(count) / static_cast<double>(leds.size());
}

bool isLit(const Led& led) {
    return std::max({led[0], led[1], led[2]}) > 24;
}

bool isRed(const Led& led) {
    return led[0] > 150 && led[1] < 70 && led[2] < 70;
}

bool isScreenGreen(const Led& led) {
    return led[1] > led[0] + 40 && led[1] > led[2] + 40;
}

QJsonObject userJson(const test::KeltoSession& session, const QString& name) {
    return QJsonDocument::fromJson(session.readUserFile(name).toUtf8()).object();
}

int storedMusicIndex(const test::KeltoSession& session) {
    return userJson(session, QStringLiteral("config.json")).value("musicIndexKey").toInt(-1);
}

TEST(MusicPageX11AudioTest, AToneMovesTheBarAndANewMusicIsPreviewedSavedAndRunsAgainAfterSync) {
    ASSERT_FALSE(qgetenv("PULSE_SERVER").isEmpty()) << "no audio test host";
    test::KeltoSession session(QStringLiteral("MusicPageX11AudioTest"));
    ASSERT_TRUE(session.start()) << session.errorText().toStdString();
    test::X11Painter painter(session.display().constData());
    ASSERT_TRUE(painter.isConnected());
    painter.paintRoot(40, 160, 60);  // what SYNC sends

    ASSERT_TRUE(session.chooseProduct(QStringLiteral("0-")));
    ASSERT_TRUE(session.click(QStringLiteral("musicMode")));
    ASSERT_TRUE(session.waitForWidget(QStringLiteral("MusicPage")));
    // The tiles slide in after the tab shows.
    ASSERT_TRUE(session.waitForSteadyWidget(QStringLiteral("musicTile_1")));
    // A built-in music whose lit zone grows with the level.
    ASSERT_TRUE(session.click(QStringLiteral("musicTile_1")));
    ASSERT_TRUE(session.waitFor([&] { return storedMusicIndex(session) == 1; }, 5000));
    const auto litFor = [&](double low, double high, int timeoutMs) {
        return session.waitFor(
            [&] {
                const double lit = share(session, isLit);
                return lit >= low && lit <= high;
            },
            timeoutMs);
    };
    EXPECT_TRUE(litFor(0.0, 0.2, 10000)) << "silence: nearly dark, " << share(session, isLit);
    session.screenshot(QStringLiteral("01-music-page"));
    {
        test::TonePlayer tone;
        ASSERT_TRUE(tone.play(0.8, 440.0, 15.0));
        EXPECT_TRUE(litFor(0.7, 1.0, 6000)) << "a tone: nearly all lit, " << share(session, isLit);
        session.screenshot(QStringLiteral("02-tone"));
    }
    EXPECT_TRUE(litFor(0.0, 0.2, 6000)) << "silence again, " << share(session, isLit);

    SCOPED_TRACE("a new music");
    ASSERT_TRUE(session.click(QStringLiteral("musicAddTile")));
    ASSERT_TRUE(session.waitForWidget(QStringLiteral("MusicDiyPage")));
    ASSERT_TRUE(session.waitForSteadyWidget(QStringLiteral("hueSlider")));
    // A tap at the hue slider's red end: the first colour becomes red, at
    // once on the bar.
    const QRect hue = *session.widgetRect(QStringLiteral("hueSlider"));
    ASSERT_TRUE(session.clickWindowPoint(QPoint(hue.left() + 2, hue.center().y())));
    EXPECT_TRUE(session.waitFor([&] { return share(session, isRed) >= 0.9; }, 5000))
        << "the preview, " << share(session, isRed);
    session.screenshot(QStringLiteral("03-editor-preview"));

    ASSERT_TRUE(session.click(QStringLiteral("saveButton")));
    ASSERT_TRUE(session.waitForWidget(QStringLiteral("MusicPage")));
    ASSERT_TRUE(session.waitFor([&] { return storedMusicIndex(session) == 11; }, 5000))
        << "the saved music follows the eleven built-in ones";
    const QJsonArray saved =
        userJson(session, QStringLiteral("musicConfig.json")).value("musics").toArray();
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved[0].toObject().value("name").toString(), QStringLiteral("Music"));
    EXPECT_TRUE(session.waitForWidget(QStringLiteral("musicTile_11")));
    EXPECT_TRUE(session.waitFor([&] { return share(session, isRed) >= 0.9; }, 5000));
    session.waitForStillWindow();  // before the screenshot
    session.screenshot(QStringLiteral("04-saved-and-selected"));

    SCOPED_TRACE("SYNC and back");
    ASSERT_TRUE(session.click(QStringLiteral("syncMode")));
    EXPECT_TRUE(session.waitFor([&] { return share(session, isScreenGreen) >= 0.9; }, 8000))
        << "screen sync, " << share(session, isScreenGreen);
    session.screenshot(QStringLiteral("05-sync"));
    ASSERT_TRUE(session.click(QStringLiteral("musicMode")));
    EXPECT_TRUE(session.waitFor([&] { return share(session, isRed) >= 0.9; }, 5000))
        << "the music again, " << share(session, isRed);
    session.waitForStillWindow();  // before the screenshot
    session.screenshot(QStringLiteral("06-music-again"));
    EXPECT_EQ(storedMusicIndex(session), 11);
}

// The sound server cannot be reached at first (its socket is named by a
// link that is not there yet): the music page says why the lights do not
// follow the music; once the link leads to the server the note goes and a
// tone moves the bar.
TEST(MusicPageX11AudioTest, WithoutASoundServerThePageSaysSoAndTheNoteGoesWhenSoundIsBack) {
    const QString server = qEnvironmentVariable("PULSE_SERVER");
    ASSERT_TRUE(server.startsWith(QStringLiteral("unix:"))) << "no audio test host";
    QTemporaryDir folder;
    const QString link = folder.path() + QStringLiteral("/pulse-socket");
    test::KeltoSession::Options options;
    options.environment = {{QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + link}};
    test::KeltoSession session(QStringLiteral("MusicPageX11AudioTest-noServer"), options);
    ASSERT_TRUE(session.start()) << session.errorText().toStdString();

    ASSERT_TRUE(session.chooseProduct(QStringLiteral("0-")));
    ASSERT_TRUE(session.click(QStringLiteral("musicMode")));
    ASSERT_TRUE(session.waitForSteadyWidget(QStringLiteral("musicTile_1")));
    ASSERT_TRUE(session.click(QStringLiteral("musicTile_1")));
    EXPECT_TRUE(session.waitForWidget(QStringLiteral("musicSoundNotice"), 10000))
        << session.kelto().errors().toStdString();
    session.waitForStillWindow();  // before the screenshot
    session.screenshot(QStringLiteral("01-no-sound-server"));

    ASSERT_TRUE(QFile::link(server.mid(5), link));
    EXPECT_TRUE(session.waitFor(
        [&] { return !session.widgetRect(QStringLiteral("musicSoundNotice")); }, 10000))
        << "the note goes once the server answers";
    test::TonePlayer tone;
    ASSERT_TRUE(tone.play(0.8, 440.0, 15.0));
    EXPECT_TRUE(session.waitFor([&] { return share(session, isLit) >= 0.7; }, 10000))
        << "the music follows the tone, " << share(session, isLit);
    session.screenshot(QStringLiteral("02-sound-back"));
}

}  // namespace
}  // namespace kelto
