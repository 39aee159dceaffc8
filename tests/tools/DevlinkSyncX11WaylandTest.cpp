// Screen sync on a Wayland session, end to end: devlink --mode sync with
// XDG_SESSION_TYPE=wayland beside an X display whose root shows another
// colour (as Xwayland's root holds none of the Wayland windows). The
// portal stand-in shares a simulated screen; the product must show that
// screen, never the X root.
#include "DeviceSimulator.h"
#include "support/ScreenCastHost.h"
#include "support/TestContext.h"
#include "support/X11Painter.h"
#include "tools/support/DevlinkProcess.h"
#include "tools/support/SyncFrames.h"

#include <QDirIterator>
#include <QFile>
#include <QJsonObject>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <algorithm>
#include <chrono>
#include <iostream>

namespace kelto {
namespace {

using devsim::DeviceSimulator;
using devsim::LedProductProfile;
using devsim::ReceivedFrame;
using test::ScreenCastHost;

constexpr ColorRgbModel kXwaylandRoot{255, 0, 255};

LedProductProfile lightBar() {
    LedProductProfile bar;
    bar.leftBottomLightNum = 8;
    bar.rightBottomLightNum = 8;
    bar.rightLightNum = 10;
    bar.topLightNum = 20;
    bar.leftLightNum = 10;
    return bar;
}

QColor qColorOf(const ColorRgbModel& c) {
    return QColor(c.r, c.g, c.b);
}

class DevlinkSyncX11WaylandTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(painter.isConnected()) << "no test display";
        painter.paintRoot(kXwaylandRoot.r, kXwaylandRoot.g, kXwaylandRoot.b);
        sim.setLedProduct(lightBar());
        sim.setLinkPath(env.root() + QStringLiteral("/ttyWAYLAND0"));
        ASSERT_TRUE(sim.plug()) << sim.errorText().toStdString();
    }

    // The four edge bands of the sync tests on the simulated screen, on the
    // part of it at (x, y).
    static void paintEdges(ScreenCastHost& host, int w, int h, int x = 0, int y = 0) {
        host.rect(QRect(x, y, w, h), Qt::black);
        host.rect(QRect(x, y, w, h / 3), qColorOf(test::kTop));
        host.rect(QRect(x, y + 2 * h / 3, w, h - 2 * h / 3), qColorOf(test::kBottom));
        host.rect(QRect(x, y + h / 3, w / 4, h / 3), qColorOf(test::kLeft));
        host.rect(QRect(x + 3 * w / 4, y + h / 3, w - 3 * w / 4, h / 3), qColorOf(test::kRight));
    }

    void startDevlink(int exitAfterMs = 30000) {
        test::prepareDevlink(devlink, sim.portPath(), env.root());
        QProcessEnvironment environment = devlink.processEnvironment();
        environment.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
        devlink.setProcessEnvironment(environment);
        devlink.setProcessChannelMode(QProcess::SeparateChannels);
        devlink.setStandardOutputFile(QProcess::nullDevice());
        QObject::connect(&devlink, &QProcess::readyReadStandardError, [this] {
            errors += QString::fromLocal8Bit(devlink.readAllStandardError());
        });
        devlink.start(
            test::devlinkPath(),
            {QStringLiteral("--only-listed"), QStringLiteral("--mode"), QStringLiteral("sync"),
             QStringLiteral("--exit-after"), QString::number(exitAfterMs)});
        ASSERT_TRUE(devlink.waitForStarted(5000));
    }

    void stopDevlink() {
        devlink.terminate();
        EXPECT_TRUE(devlink.waitForFinished(5000));
        QObject::disconnect(&devlink, nullptr, nullptr, nullptr);
    }

    std::vector<ColorRgbModel> lastLeds() const {
        return test::newestWiredLeds<ColorRgbModel>(sim);
    }

    // The last frame shows the top band on some LED: the screen is followed.
    bool showsTop() const {
        const auto leds = lastLeds();
        return std::any_of(leds.begin(), leds.end(),
                           [](const ColorRgbModel& led) { return test::near(led, test::kTop); });
    }

    // devlink runs until the shared screen's top band is on the product,
    // then stops; frames gets what the product received.
    void runUntilTheScreenIsShown(std::vector<ReceivedFrame>& frames) {
        startDevlink();
        const bool settled = QTest::qWaitFor(
            [&] { return sim.framesWithCommand(0x01).size() >= 20 && showsTop(); }, 15000);
        frames = sim.framesWithCommand(0x01);
        stopDevlink();
        ASSERT_TRUE(settled) << "no screen colours reached the product\n" << errors.toStdString();
    }

    bool anyLedNear(const ColorRgbModel& colour) const {
        for (const auto& frame : sim.framesWithCommand(0x01)) {
            const auto leds = test::wiredLeds<ColorRgbModel>(frame.bytes);
            if (std::any_of(leds.begin(), leds.end(),
                            [&](const ColorRgbModel& led) { return test::near(led, colour); })) {
                return true;
            }
        }
        return false;
    }

    QString restoreTokenFile() const {
        QDirIterator files(env.root(), {QStringLiteral("screenCastRestoreToken")}, QDir::Files,
                           QDirIterator::Subdirectories);
        return files.hasNext() ? files.next() : QString();
    }

    static unsigned modeOf(const QString& path) {
        struct stat info {};
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 0777 : 0;
    }
    static QString readToken(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    test::X11Painter painter;
    test::TestContext env;
    DeviceSimulator sim;
    QProcess devlink;
    QString errors;
};

TEST_F(DevlinkSyncX11WaylandTest, TheProductShowsTheSharedScreenAndTheNextStartRestoresTheShare) {
    ScreenCastHost::Options options;
    options.formats = QStringLiteral("BGRx");
    ScreenCastHost host(options);
    ASSERT_TRUE(host.start()) << host.errorText().toStdString();
    paintEdges(host, options.width, options.height);

    std::vector<ReceivedFrame> frames;
    ASSERT_NO_FATAL_FAILURE(runUntilTheScreenIsShown(frames));
    EXPECT_TRUE(host.waitForCalls(QStringLiteral("Session.Close"), 1))
        << "the share ends with the program";
    test::expectScreenEdges(frames.back().bytes, lightBar());
    EXPECT_FALSE(anyLedNear(kXwaylandRoot)) << "the X root is never captured on Wayland";
    EXPECT_TRUE(
        errors.contains(QStringLiteral("through the desktop's ScreenCast portal, for a Wayland "
                                       "session (XDG_SESSION_TYPE=wayland)")))
        << errors.toStdString();

    // The consent is kept for the next start, private to the user.
    const QString tokenFile = restoreTokenFile();
    ASSERT_FALSE(tokenFile.isEmpty());
    EXPECT_EQ(modeOf(tokenFile), 0600u);
    const QString firstToken = readToken(tokenFile);
    ASSERT_FALSE(firstToken.isEmpty());

    errors.clear();
    sim.clearFrames();
    startDevlink();
    ASSERT_TRUE(host.waitForCalls(QStringLiteral("Start"), 2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return showsTop(); }, 15000));
    stopDevlink();
    const auto selects = host.callsOf(QStringLiteral("SelectSources"));
    ASSERT_EQ(selects.size(), 2u);
    EXPECT_FALSE(selects.front()
                     .value(QStringLiteral("options"))
                     .toObject()
                     .contains(QStringLiteral("restore_token")));
    EXPECT_EQ(selects.back()
                  .value(QStringLiteral("options"))
                  .toObject()
                  .value(QStringLiteral("restore_token"))
                  .toString(),
              firstToken);
    // The new consent replaces the used one in the file, private still.
    EXPECT_NE(readToken(tokenFile), firstToken);
    EXPECT_EQ(modeOf(tokenFile), 0600u);
}

// A desktop shares a part of its frames (a crop) or a rotated monitor as it
// lies in memory (a transform): the product shows the edges the user sees.
TEST_F(DevlinkSyncX11WaylandTest, ACroppedOrTurnedScreenShowsTheEdgesTheUserSees) {
    struct Case {
        const char* what;
        QStringList sourceArguments;
        QRect picture;  // where the user's picture lies in the simulated screen
    };
    const Case cases[] = {
        {"cropped",
         {QStringLiteral("--crop"), QStringLiteral("240,135,1440,810")},
         QRect(240, 135, 1440, 810)},
        {"a quarter turn",
         {QStringLiteral("--transform"), QStringLiteral("1")},
         QRect(0, 0, 1920, 1080)},
        {"mirrored and three quarter turns",
         {QStringLiteral("--transform"), QStringLiteral("7")},
         QRect(0, 0, 1920, 1080)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScreenCastHost::Options options;
        options.firstColour = qColorOf(kXwaylandRoot);  // around the picture
        options.extraSourceArguments = c.sourceArguments;
        ScreenCastHost host(options);
        ASSERT_TRUE(host.start()) << host.errorText().toStdString();
        paintEdges(host, c.picture.width(), c.picture.height(), c.picture.x(), c.picture.y());

        errors.clear();
        sim.clearFrames();
        std::vector<ReceivedFrame> frames;
        ASSERT_NO_FATAL_FAILURE(runUntilTheScreenIsShown(frames));
        test::expectScreenEdges(frames.back().bytes, lightBar());
        EXPECT_FALSE(anyLedNear(kXwaylandRoot)) << "nothing outside the picture is shown";
    }
}

TEST_F(DevlinkSyncX11WaylandTest, ARefusedShareSendsNoScreenColoursAndSaysWhy) {
    ScreenCastHost::Options options;
    options.firstColour = Qt::green;
    options.portal = ScreenCastHost::PortalMode::refuse;
    ScreenCastHost host(options);
    ASSERT_TRUE(host.start()) << host.errorText().toStdString();

    startDevlink();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return errors.contains(QStringLiteral("screen capture not available")); }, 15000))
        << errors.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("did not allow"))) << errors.toStdString();
    QTest::qWait(1000);  // proves an absence: ten capture ticks bring no colours
    stopDevlink();
    EXPECT_FALSE(anyLedNear(test::kRight)) << "the shared screen's green never reached the product";
    EXPECT_FALSE(anyLedNear(kXwaylandRoot)) << "nor the X root's colour";
    EXPECT_EQ(host.callsOf(QStringLiteral("Start")).size(), 1u) << "asked once, not in a loop";
    EXPECT_EQ(errors.count(QStringLiteral("screen capture not available")), 1)
        << errors.toStdString();
}

// Frames that come but cannot be read (a chunk a row short) are told once,
// with their reason, once they have kept coming for 5 s.
TEST_F(DevlinkSyncX11WaylandTest, UnreadableFramesAreAStreamFailureToldOnce) {
    ScreenCastHost::Options options;
    options.firstColour = Qt::green;
    options.extraSourceArguments = {QStringLiteral("--bad-frames"), QStringLiteral("short")};
    ScreenCastHost host(options);
    ASSERT_TRUE(host.start()) << host.errorText().toStdString();

    startDevlink();
    // Frames keep coming, as from a screen that changes.
    QTimer changes;
    int shade = 0;
    QObject::connect(&changes, &QTimer::timeout,
                     [&] { host.fill(QColor(0, 100 + shade++ % 100, 0)); });
    changes.start(200);
    // While they keep coming the log says why capture is still starting;
    // the failure comes after 5 s of them.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return errors.contains(QStringLiteral("screen capture not available")) &&
                   errors.contains(QStringLiteral("frames cannot be read"));
        },
        20000))
        << errors.toStdString();
    QTest::qWait(1000);  // proves an absence: ten more capture ticks say nothing more
    changes.stop();
    stopDevlink();
    EXPECT_EQ(errors.count(QStringLiteral("screen capture not available")), 1)
        << errors.toStdString();
    EXPECT_FALSE(anyLedNear(test::kRight)) << "no colours from frames that cannot be read";
}

// A change of the shared screen reaches the product within one capture
// period (100 ms) and one frame period (40 ms), as on X11.
TEST_F(DevlinkSyncX11WaylandTest,
       AChangeOfTheSharedScreenReachesTheProductWithinACaptureAndAFrame) {
    ScreenCastHost::Options options;
    options.firstColour = QColor(255, 0, 0);
    ScreenCastHost host(options);
    ASSERT_TRUE(host.start()) << host.errorText().toStdString();
    startDevlink(60000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return test::allNear(lastLeds(), test::kTop); }, 15000))
        << errors.toStdString();

    std::vector<std::int64_t> latencies;
    ColorRgbModel shown = test::kTop;
    for (int i = 0; i < 8; ++i) {
        const ColorRgbModel next = i % 2 == 0 ? test::kLeft : test::kTop;
        // A pause that is no multiple of the periods: the changes fall on
        // different phases of the capture and of the frames.
        QTest::qWait(230 + 37 * i);  // the change's moment, not a wait for a result
        const int change = host.fill(qColorOf(next));
        ASSERT_GT(change, 0) << host.errorText().toStdString();
        const std::optional<qint64> queuedAt = host.waitQueued(change);
        ASSERT_TRUE(queuedAt.has_value()) << "change " << change;
        std::int64_t seenAt = -1;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                for (const auto& frame : sim.framesWithCommand(0x01)) {
                    if (frame.atMs >= *queuedAt &&
                        !test::allNear(test::wiredLeds<ColorRgbModel>(frame.bytes), shown)) {
                        seenAt = frame.atMs;
                        return true;
                    }
                }
                return false;
            },
            3000));
        latencies.push_back(seenAt - *queuedAt);
        ASSERT_TRUE(QTest::qWaitFor([&] { return test::allNear(lastLeds(), next); }, 3000));
        shown = next;
    }
    stopDevlink();
    std::sort(latencies.begin(), latencies.end());
    const std::int64_t median = (latencies[3] + latencies[4]) / 2;
    std::cout << "PipeWire path, change to frame: median " << median << " ms, max "
              << latencies.back() << " ms\n";
    // 100 + 40 ms at most by the periods; the rest is room for a loaded machine.
    EXPECT_LE(median, 150) << "median " << median;
}

}  // namespace
}  // namespace kelto
