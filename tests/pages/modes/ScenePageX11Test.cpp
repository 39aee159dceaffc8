// The SCENE tab end to end: Kelto on its display with the simulated light
// bar. Opening the tab stops a running music effect and the stored scene
// reaches the bar after the page's delay; a scene made in the editor is
// previewed, saved, run and still listed after a restart.
#include "support/KeltoSession.h"
#include "support/WiredFrames.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>

namespace kelto {
namespace {

using Led = devsim::Rgb;

constexpr int kGreenSceneId = 900001;
constexpr int kBuiltInMusics = 11;  // the installed musicConfig.json

std::int64_t steadyNowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool isRed(const Led& led) {
    return led[0] > 150 && led[1] < 70 && led[2] < 70;
}

bool isGreen(const Led& led) {
    return led[1] > 150 && led[0] < 70 && led[2] < 70;
}

// Most of the frame's LEDs pass the test.
bool mostly(const std::vector<Led>& leds, const std::function<bool(const Led&)>& test) {
    if (leds.empty()) {
        return false;
    }
    const auto count = std::count_if(leds.begin(), leds.end(), test);
    return static_cast<double>(count) >= 0.9 * static_cast<double>(leds.size());
}

bool anyLed(const std::vector<Led>& leds, const std::function<bool(const Led&)>& test) {
    return std::any_of(leds.begin(), leds.end(), test);
}

// The time of the first colour frame from sinceMs on that the test passes.
std::optional<std::int64_t> firstFrame(test::KeltoSession& session, std::int64_t sinceMs,
                                       const std::function<bool(const std::vector<Led>&)>& test) {
    for (const devsim::ReceivedFrame& frame : session.lightBar().framesWithCommand(0x01)) {
        if (frame.atMs >= sinceMs && test(test::wiredLeds(frame.bytes))) {
            return frame.atMs;
        }
    }
    return std::nullopt;
}

std::optional<std::int64_t> lastFrame(test::KeltoSession& session,
                                      const std::function<bool(const std::vector<Led>&)>& test) {
    std::optional<std::int64_t> last;
    for (const devsim::ReceivedFrame& frame : session.lightBar().framesWithCommand(0x01)) {
        if (test(test::wiredLeds(frame.bytes))) {
            last = frame.atMs;
        }
    }
    return last;
}

QJsonObject userJson(const test::KeltoSession& session, const QString& name) {
    return QJsonDocument::fromJson(session.readUserFile(name).toUtf8()).object();
}

QJsonArray storedScenes(const test::KeltoSession& session) {
    return userJson(session, QStringLiteral("sceneConfig.json")).value("scenes").toArray();
}

QJsonObject effect(int id, const char* name, const QJsonArray& colours, const char* colourTemplate,
                   const char* effectTemplate) {
    QJsonObject record{{"id", id},
                       {"name", name},
                       {"colors", colours},
                       {"colorTransform", colourTemplate},
                       {"effectTransform", effectTemplate},
                       {"speed", 100}};
    return record;
}

QJsonObject rgb(int r, int g, int b) {
    return {{"r", r}, {"g", g}, {"b", b}};
}

// A red music of the user's and a green scene of the user's, the scene
// stored as the current one, written before Kelto's first start.
bool writeUserFiles(const test::KeltoSession& session) {
    QJsonObject music =
        effect(500, "Red", {rgb(255, 0, 0)}, "AllOneStaticColorTemplate", "EmptyMusicTemplate");
    QJsonObject scene = effect(kGreenSceneId, "Green", {rgb(0, 255, 0)},
                               "AllOneStaticColorTemplate", "EmptySceneTemplate");
    scene.insert("classify", "scene_customize");
    const auto write = [&](const char* name, const QJsonObject& content) {
        QFile file(session.userFolder() + u'/' + QLatin1StringView(name));
        return file.open(QIODevice::WriteOnly) && file.write(QJsonDocument(content).toJson()) > 0;
    };
    QDir().mkpath(session.userFolder());
    return write("musicConfig.json", {{"musics", QJsonArray{music}}}) &&
           write("sceneConfig.json", {{"scenes", QJsonArray{scene}}});
}

test::KeltoSession::Options sessionOptions() {
    test::KeltoSession::Options options;
    options.preferences = {{"sceneId", kGreenSceneId}, {"musicIndexKey", kBuiltInMusics}};
    return options;
}

TEST(ScenePageX11Test, TheTabReplacesTheMusicWithTheStoredSceneAndANewSceneOutlivesARestart) {
    test::KeltoSession session(QStringLiteral("ScenePageX11Test"), sessionOptions());
    ASSERT_TRUE(writeUserFiles(session));
    ASSERT_TRUE(session.start()) << session.errorText().toStdString();
    ASSERT_TRUE(session.chooseProduct(QStringLiteral("0-")));

    SCOPED_TRACE("a music runs");
    ASSERT_TRUE(session.click(QStringLiteral("musicMode")));
    ASSERT_TRUE(session.waitFor([&] { return mostly(session.lightBarLeds(), isRed); }, 8000))
        << "the user's red music";
    session.screenshot(QStringLiteral("01-music"));

    SCOPED_TRACE("SCENE");
    const std::int64_t clickedMs = steadyNowMs();
    ASSERT_TRUE(session.click(QStringLiteral("sceneMode")));
    ASSERT_TRUE(session.waitFor([&] { return mostly(session.lightBarLeds(), isGreen); }, 5000))
        << "the stored green scene";
    ASSERT_TRUE(session.waitForWidget(QStringLiteral("SceneColorPage")));
    // A music still running would send its red frames between the scene's.
    QTest::qWait(1500);  // proves an absence: no red frame among the scene's
    const auto green = [](const std::vector<Led>& leds) { return mostly(leds, isGreen); };
    const auto red = [](const std::vector<Led>& leds) { return anyLed(leds, isRed); };
    const std::optional<std::int64_t> firstGreen = firstFrame(session, clickedMs, green);
    const std::optional<std::int64_t> lastRed = lastFrame(session, red);
    ASSERT_TRUE(firstGreen && lastRed);
    EXPECT_LT(*lastRed, *firstGreen) << "no music frame after the scene's first";
    // The tab shows 200 ms after the tap and stops the music; the scene is
    // applied 100 ms after the show and starts its frames 100 ms later.
    EXPECT_GE(*firstGreen - clickedMs, 300);
    EXPECT_LE(*firstGreen - clickedMs, 1500);
    EXPECT_GE(*firstGreen - *lastRed, 120) << "the music stopped at the show";
    EXPECT_TRUE(
        session.waitForWidget(QStringLiteral("sceneTile_") + QString::number(kGreenSceneId)));
    session.screenshot(QStringLiteral("02-scene-page"));

    SCOPED_TRACE("a new scene");
    ASSERT_TRUE(session.click(QStringLiteral("sceneAddTile")));
    ASSERT_TRUE(session.waitForWidget(QStringLiteral("SceneDiyPage")));
    ASSERT_TRUE(session.waitForSteadyWidget(QStringLiteral("hueSlider")));
    // A tap at the hue slider's red end: the scene's first colour becomes
    // red, at once on the bar.
    const QRect hue = *session.widgetRect(QStringLiteral("hueSlider"));
    ASSERT_TRUE(session.clickWindowPoint(QPoint(hue.left() + 2, hue.center().y())));
    EXPECT_TRUE(session.waitFor([&] { return mostly(session.lightBarLeds(), isRed); }, 5000))
        << "the preview";
    session.screenshot(QStringLiteral("03-editor-preview"));
    ASSERT_TRUE(session.click(QStringLiteral("saveButton")));
    ASSERT_TRUE(session.waitForWidget(QStringLiteral("SceneColorPage")));
    ASSERT_TRUE(session.waitFor([&] { return storedScenes(session).size() == 2; }, 5000));
    const QJsonObject saved = storedScenes(session)[1].toObject();
    EXPECT_EQ(saved.value("name").toString(), QStringLiteral("Dynamic Theme"));
    EXPECT_EQ(saved.value("classify").toString(), QStringLiteral("scene_customize"));
    const QString savedTile =
        QStringLiteral("sceneTile_") + QString::number(saved.value("id").toInt());
    EXPECT_TRUE(session.waitForWidget(savedTile));
    const std::int64_t savedMs = steadyNowMs();
    EXPECT_TRUE(session.waitFor([&] { return mostly(session.lightBarLeds(), isRed); }, 5000))
        << "the saved scene runs";
    QTest::qWait(400);  // proves an absence: no green frame of the stored scene
    EXPECT_FALSE(firstFrame(session, savedMs + 200, green)) << "and keeps running";
    session.screenshot(QStringLiteral("04-saved-and-selected"));
    EXPECT_EQ(userJson(session, QStringLiteral("config.json")).value("sceneId").toInt(),
              kGreenSceneId)
        << "the return from the editor stores no sceneId";

    SCOPED_TRACE("after a restart");
    ASSERT_TRUE(session.restartKelto()) << session.errorText().toStdString();
    ASSERT_TRUE(session.chooseProduct(QStringLiteral("0-")));
    ASSERT_TRUE(session.click(QStringLiteral("sceneMode")));
    ASSERT_TRUE(session.waitForWidget(QStringLiteral("SceneColorPage"), 8000));
    EXPECT_TRUE(session.waitForWidget(savedTile)) << "the saved scene is listed";
    EXPECT_TRUE(session.waitFor([&] { return mostly(session.lightBarLeds(), isGreen); }, 8000))
        << "the stored scene is current again";
    session.waitForStillWindow();  // before the screenshot
    session.screenshot(QStringLiteral("05-after-restart"));
}

}  // namespace
}  // namespace kelto
