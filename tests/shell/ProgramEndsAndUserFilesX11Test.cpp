// The whole program with its user files and its end: a damaged file is kept
// and told about, a valid one left alone, and however the program ends the
// products go dark.
#include "support/KeltoSession.h"
#include "support/WiredFrames.h"
#include "support/X11Painter.h"
#include "support/X11Windows.h"

#include "core/Json.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

#include <iostream>
#include <memory>

namespace kelto {
namespace {

using test::isBlackColourFrame;
using test::kWiredColourCommand;

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(ProgramEndsAndUserFilesX11Test, ADamagedConfigIsKeptAsideAndTheUserIsToldOnce) {
    const QByteArray valid =
        R"({"modeIndex":3,"syncLightRate":40,"syncSpeed":0.95,"isSyncMusic":true,)"
        R"("movieScreenIndex":2,"languageKey":1,"isSysTray":false})";
    const QByteArray damaged = valid.left(valid.size() / 2);
    test::KeltoSession::Options options;
    options.userFiles = {{QStringLiteral("config.json"), damaged}};
    test::KeltoSession session(QStringLiteral("ProgramEndsAndUserFilesX11Test-damaged"), options);
    ASSERT_TRUE(session.start()) << session.errorText().toStdString();

    ASSERT_TRUE(session.waitForWidget(QStringLiteral("userFileNotice"), 10000))
        << session.kelto().errors().toStdString();
    EXPECT_FALSE(session.screenshot(QStringLiteral("01-the-notice")).isEmpty());
    const QString path = session.userFolder() + QStringLiteral("/config.json");
    EXPECT_EQ(readFile(path + QStringLiteral(".damaged")), damaged);
    const QByteArray after = readFile(path);
    EXPECT_TRUE(json::parseObject(after)) << after.toStdString();
    EXPECT_TRUE(session.readUserFile(QStringLiteral("error_log.txt")).contains(path));
    std::cout << "config.json before: " << damaged.toStdString() << "\n"
              << "config.json after:  " << after.toStdString() << "\n"
              << "config.json.damaged: " << readFile(path + ".damaged").toStdString() << "\n";

    // Told once: the toast goes and does not come back.
    ASSERT_TRUE(session.waitFor([&] { return !session.widgetRect("userFileNotice"); }, 10000));
    QTest::qWait(1500);  // proves an absence: no second notice
    EXPECT_FALSE(session.widgetRect(QStringLiteral("userFileNotice")));
}

// A store that nothing writes at start tells of its damaged file as soon as
// it reads it, and leaves the file as it is until it writes.
TEST(ProgramEndsAndUserFilesX11Test, ADamagedMusicFileIsToldBeforeAnythingIsWritten) {
    QByteArray noise(300, '\0');
    for (int i = 0; i < noise.size(); ++i) {
        noise[i] = static_cast<char>((i * 131 + 7) % 251);
    }
    test::KeltoSession::Options options;
    options.userFiles = {{QStringLiteral("musicConfig.json"), noise}};
    test::KeltoSession session(QStringLiteral("ProgramEndsAndUserFilesX11Test-music"), options);
    ASSERT_TRUE(session.start()) << session.errorText().toStdString();
    ASSERT_TRUE(session.waitForWidget(QStringLiteral("userFileNotice"), 10000))
        << session.kelto().errors().toStdString();
    const QString path = session.userFolder() + QStringLiteral("/musicConfig.json");
    EXPECT_EQ(readFile(path), noise);
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".damaged")));
}

// Start-up with files it can read writes none of them: the user's own
// spacing and every value stay, the installed speeds included; nor does it
// write the error log. What a save killed before its rename left goes, and
// nothing else.
TEST(ProgramEndsAndUserFilesX11Test, AStartLeavesValidFilesByteForByte) {
    const QByteArray config =
        "{ \"languageKey\": 1, \"syncSpeed\": 0.65, \"gameSyncSpeed\": 0.65,\n"
        "  \"movieScreenIndex\": 1, \"coolWarmIndexKey\": 1, \"isStartAppLightKey\": false }\n";
    const QByteArray scenes = "{ \"scenes\": [] }\n";
    const QByteArray cards = "{ \"colorCard\": [] }\n";
    test::KeltoSession::Options options;
    options.userFiles = {{QStringLiteral("config.json"), config},
                         {QStringLiteral("sceneConfig.json"), scenes},
                         {QStringLiteral("colorCardConfig.json"), cards},
                         {QStringLiteral("config.json.hJoGDt"), config},
                         {QStringLiteral("config.json.bak"), config}};
    test::KeltoSession session(QStringLiteral("ProgramEndsAndUserFilesX11Test-valid"), options);
    ASSERT_TRUE(session.start()) << session.errorText().toStdString();
    ASSERT_TRUE(session.waitFor(
        [&] { return !session.widgetStartingWith(QStringLiteral("0-")).isEmpty(); }, 20000));
    QTest::qWait(1000);  // proves an absence: the pages' first steps write nothing

    const QString user = session.userFolder();
    EXPECT_EQ(readFile(user + QStringLiteral("/config.json")), config);
    EXPECT_EQ(readFile(user + QStringLiteral("/sceneConfig.json")), scenes);
    EXPECT_EQ(readFile(user + QStringLiteral("/colorCardConfig.json")), cards);
    EXPECT_FALSE(QFileInfo::exists(user + QStringLiteral("/config.json.hJoGDt")));
    EXPECT_EQ(readFile(user + QStringLiteral("/config.json.bak")), config);
    EXPECT_FALSE(session.widgetRect(QStringLiteral("userFileNotice")));
    // A start with nothing wrong writes no error: which capture serves is
    // information, for the standard error (and so the journal).
    EXPECT_TRUE(session.waitFor(
        [&] {
            return session.kelto().errors().contains(
                QStringLiteral("screen capture: from the X11 root window"));
        },
        5000))
        << session.kelto().errors().toStdString();
    EXPECT_EQ(session.readUserFile(QStringLiteral("error_log.txt")), QString());
}

// Hand-edited values the program cannot use (another type, null, out of
// the range a page offers) stay in config.json through the start and the
// showing of every mode page: only the tapped mode is the user's change.
TEST(ProgramEndsAndUserFilesX11Test, UnusableSettingsStayThroughTheStartAndEveryModePage) {
    const QByteArray config =
        R"({"modeIndex":0,"syncLightRate":5,"syncSpeed":"fast","isSyncMusic":"yes",)"
        R"("movieScreenIndex":9,"colorHueKey":null,"colorSatKey":"x","colorBrightnessKey":7,)"
        R"("isGameInitTip":1,"gameSyncLightRate":"x","gameSyncSpeed":2,"isGameSyncMusic":null,)"
        R"("gameId":"x","sceneId":99999,"whiteValueKey":"x","coolWarmIndexKey":7,)"
        R"("whiteColorTemperatureValueKey":null,"musicIndexKey":999,"languageKey":"fr",)"
        R"("isSysTray":"x","sysTrayHandleOption":null,"isStartAppSyncKey":0})";
    test::KeltoSession::Options options;
    options.userFiles = {{QStringLiteral("config.json"), config}};
    test::KeltoSession session(QStringLiteral("ProgramEndsAndUserFilesX11Test-unusable"), options);
    ASSERT_TRUE(session.start()) << session.errorText().toStdString();
    ASSERT_TRUE(session.chooseProduct(QStringLiteral("0-")));
    const struct {
        const char* tab;
        const char* page;
    } modes[] = {{"movieMode", "MoviePage"},      {"gameMode", "GamePage"},
                 {"whiteMode", "WhitePage"},      {"colorMode", "ColorPageNavigation"},
                 {"sceneMode", "SceneColorPage"}, {"musicMode", "MusicPage"},
                 {"syncMode", "SyncPage"}};
    for (const auto& mode : modes) {
        SCOPED_TRACE(mode.tab);
        ASSERT_TRUE(session.click(QString::fromLatin1(mode.tab)));
        ASSERT_TRUE(session.waitForWidget(QString::fromLatin1(mode.page), 5000));
        QTest::qWait(800);  // proves an absence: the page's first steps write nothing
    }

    const Expected<Json> before = json::parseObject(config);
    const Expected<Json> after =
        json::parseObject(readFile(session.userFolder() + QStringLiteral("/config.json")));
    ASSERT_TRUE(after);
    for (const auto& [key, value] : before->items()) {
        if (key != "modeIndex") {
            EXPECT_EQ(after->value(key, Json("absent")), value) << key;
        }
    }
}

// The installed config.json as a first start copies it: the pages find
// their own speeds in it and write nothing.
TEST(ProgramEndsAndUserFilesX11Test, AFirstStartLeavesTheInstalledConfigAsCopied) {
    test::KeltoSession::Options options;
    options.languageKey = -1;
    test::KeltoSession session(QStringLiteral("ProgramEndsAndUserFilesX11Test-first"), options);
    ASSERT_TRUE(session.start()) << session.errorText().toStdString();
    // The SYNC page opens and snaps its speed.
    ASSERT_TRUE(session.chooseProduct(QStringLiteral("0-")));
    ASSERT_TRUE(session.waitForWidget(QStringLiteral("SyncPage")));
    QTest::qWait(1000);  // proves an absence: the page writes no other speed
    const QByteArray installed =
        readFile(QStringLiteral(KELTO_TEST_SOURCE_DIR "/../../assets/config/config.json"));
    ASSERT_FALSE(installed.isEmpty());
    const Expected<Json> copied =
        json::parseObject(readFile(session.userFolder() + QStringLiteral("/config.json")));
    ASSERT_TRUE(copied);
    const Expected<Json> original = json::parseObject(installed);
    ASSERT_TRUE(original);
    EXPECT_EQ(copied->at("syncSpeed"), original->at("syncSpeed"));
    EXPECT_EQ(copied->at("gameSyncSpeed"), original->at("gameSyncSpeed"));
}

// The light bar chosen, showing the painted screen in SYNC.
void startScreenSync(test::KeltoSession& session) {
    ASSERT_TRUE(session.start()) << session.errorText().toStdString();
    test::X11Painter painter(session.display().constData());
    ASSERT_TRUE(painter.isConnected());
    ASSERT_TRUE(session.chooseProduct(QStringLiteral("0-")));
    ASSERT_TRUE(session.waitForWidget(QStringLiteral("SyncPage")));
    // The capture cells lie outside the centred window: the root shows there.
    painter.paintRoot(200, 40, 0);
    ASSERT_TRUE(session.waitFor(
        [&] {
            const auto frames = session.lightBar().framesWithCommand(kWiredColourCommand);
            return !frames.empty() && !isBlackColourFrame(frames.back());
        },
        15000))
        << session.kelto().errors().toStdString();
}

// However the program ends, the light bar that showed the screen goes dark
// before the process is gone (lights-off at exit is on by default).
TEST(ProgramEndsAndUserFilesX11Test, TheProductsGoDarkWhenTheDisplayGoesOrTheWindowIsClosed) {
    struct Case {
        const char* what;
        bool lostDisplay;  // else the window manager closes the last window
    };
    for (const Case c :
         {Case{"the display is killed", true}, Case{"the window is closed", false}}) {
        SCOPED_TRACE(c.what);
        test::KeltoSession session(QStringLiteral("ProgramEndsAndUserFilesX11Test-ends"));
        startScreenSync(session);
        if (HasFatalFailure()) {
            return;
        }
        const QString window =
            test::visibleWindowOf(session.kelto().pid(), 5000, session.display());
        QElapsedTimer sinceEnd;
        sinceEnd.start();
        if (c.lostDisplay) {
            session.displayServer().kill();
        } else {
            ASSERT_TRUE(test::askWindowToClose(window, session.display()));
        }
        ASSERT_TRUE(session.kelto().waitForExit(6000)) << "still running";
        // The exit's own steps take about 1.6 s; the rest is room for a
        // loaded machine and a sanitizer's work at the process's end.
        EXPECT_LT(sinceEnd.elapsed(), 5000);
        // The last bytes the program wrote are read off the line.
        session.waitFor(
            [&] {
                const auto written = session.lightBar().framesWithCommand(kWiredColourCommand);
                return !written.empty() && isBlackColourFrame(written.back());
            },
            2000);
        const std::vector<devsim::ReceivedFrame> frames =
            session.lightBar().framesWithCommand(kWiredColourCommand);
        ASSERT_FALSE(frames.empty());
        EXPECT_TRUE(isBlackColourFrame(frames.back()))
            << "the last frame: " << frames.back().bytes.left(24).toHex(' ').toStdString() << "\n"
            << session.kelto().errors().toStdString();
        if (!c.lostDisplay) {
            EXPECT_EQ(session.kelto().process().exitCode(), 0);
        }
    }
}

}  // namespace
}  // namespace kelto
