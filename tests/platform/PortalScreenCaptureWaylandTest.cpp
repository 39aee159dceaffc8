// The Wayland capture against the wayland host: the portal stand-in shares
// a simulated screen (a PipeWire video source), PortalScreenCapture asks
// for it as a desktop's portal expects and averages the frames it streams.
#include "platform/screencapture/PortalScreenCapture.h"

#include "modes/ScreenCaptureLayout.h"
#include "platform/screencapture/ScreenSampler.h"
#include "support/ScreenCastHost.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QJsonArray>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kelto {
namespace {

using test::ScreenCastHost;

// A bound, not a wait: a process's first share (three portal round trips,
// PipeWire's plugins loaded, the stream linked and its first frame, all
// under the sanitizers) took over 10 s with the whole suite running.
constexpr int kWaitMs = 30000;
constexpr int kWidth = 640;
constexpr int kHeight = 360;

// The colours of the capture layouts' cells on a screen of one colour with a
// band of another at the top (what the X11 path's sampler gives).
std::vector<int> expectedColours(const QColor& screen, const QColor& top, int topRows,
                                 const std::vector<int>& cells, float rate) {
    std::vector<std::uint32_t> pixels(std::size_t{kWidth} * kHeight, screen.rgb() & 0xFFFFFFu);
    for (int y = 0; y < topRows; ++y) {
        std::fill_n(pixels.begin() + std::ptrdiff_t{y} * kWidth, kWidth, top.rgb() & 0xFFFFFFu);
    }
    ScreenImageView view;
    view.pixels = reinterpret_cast<const std::uint8_t*>(pixels.data());
    view.width = kWidth;
    view.height = kHeight;
    view.bytesPerLine = kWidth * 4;
    std::vector<int> colours(cells.size() / 4 * 3);
    ScreenSampler sampler;
    EXPECT_TRUE(sampler.averageCells(view, rate, cells, colours));
    return colours;
}

ScreenCastHost::Options hostOptions(
    const QColor& first, ScreenCastHost::PortalMode portal = ScreenCastHost::PortalMode::share,
    const char* formats = "BGRx", int paddingBytes = 0) {
    ScreenCastHost::Options options;
    options.width = kWidth;
    options.height = kHeight;
    options.formats = QString::fromLatin1(formats);
    options.paddingBytes = paddingBytes;
    options.firstColour = first;
    options.portal = portal;
    return options;
}

class PortalScreenCaptureWaylandTest : public ::testing::Test {
protected:
    std::unique_ptr<PortalScreenCapture> makeCapture() {
        PortalScreenCaptureOptions options;
        options.loadRestoreToken = [this]() { return storedToken; };
        options.saveRestoreToken = [this](const QString& token) { storedToken = token; };
        return std::make_unique<PortalScreenCapture>(std::move(options));
    }

    bool waitForProblem(PortalScreenCapture& capture, ScreenCaptureProblem problem) {
        return QTest::qWaitFor([&]() { return capture.state().problem == problem; }, kWaitMs);
    }

    std::vector<int> capture(PortalScreenCapture& screen) {
        const std::span<const int> answer =
            screen.captureCellColors(kRate, cells, ScreenCapturePath::Default);
        return {answer.begin(), answer.end()};
    }

    static constexpr float kRate = 0.25f;
    std::vector<int> cells = [] {
        std::vector<int> list = buildCaptureAreaList(kWidth, kHeight);
        scaleCaptureAreaList(list, kRate);
        return list;
    }();
    QString storedToken;
};

TEST_F(PortalScreenCaptureWaylandTest, TheSharedScreenIsAveragedAndFollowedInEveryFormat) {
    for (const char* format : {"BGRx", "RGBx", "xRGB", "xBGR", "BGRA", "RGBA", "ARGB", "ABGR"}) {
        SCOPED_TRACE(format);
        ScreenCastHost host(
            hostOptions(QColor(200, 0, 0), ScreenCastHost::PortalMode::share, format, 16));
        ASSERT_TRUE(host.start()) << host.errorText().toStdString();
        auto screen = makeCapture();
        EXPECT_TRUE(screen->open());
        EXPECT_EQ(screen->state().problem, ScreenCaptureProblem::starting);
        EXPECT_TRUE(host.calls().empty()) << "nothing is asked before the capture starts";

        screen->startCapturing();
        ASSERT_TRUE(waitForProblem(*screen, ScreenCaptureProblem::none))
            << screen->state().detail.toStdString();
        EXPECT_EQ(screen->screenImageWidth(), kWidth);
        EXPECT_EQ(screen->screenImageHeight(), kHeight);
        const std::optional<QString> chosen = host.waitForFormat();
        ASSERT_TRUE(chosen.has_value());
        EXPECT_TRUE(chosen->contains(QStringLiteral("max-framerate 10/1")))
            << chosen->toStdString();
        EXPECT_EQ(capture(*screen), expectedColours(QColor(200, 0, 0), Qt::black, 0, cells, kRate));

        const int change = host.rect(QRect(0, 0, kWidth, 60), QColor(0, 0, 255));
        ASSERT_TRUE(host.waitQueued(change).has_value());
        const std::vector<int> banded =
            expectedColours(QColor(200, 0, 0), QColor(0, 0, 255), 60, cells, kRate);
        EXPECT_TRUE(QTest::qWaitFor([&]() { return capture(*screen) == banded; }, kWaitMs));
    }
}

TEST_F(PortalScreenCaptureWaylandTest, TheAskIsOneMonitorWithoutCursorAndASecondStartRestores) {
    ScreenCastHost host(hostOptions(Qt::green));
    ASSERT_TRUE(host.start()) << host.errorText().toStdString();
    auto screen = makeCapture();
    screen->startCapturing();
    ASSERT_TRUE(waitForProblem(*screen, ScreenCaptureProblem::none));
    ASSERT_FALSE(storedToken.isEmpty()) << "the restore token of the share is kept";
    const QString firstToken = storedToken;
    ASSERT_EQ(host.callsOf(QStringLiteral("SelectSources")).size(), 1u);
    const QJsonObject asked = host.callsOf(QStringLiteral("SelectSources"))
                                  .front()
                                  .value(QStringLiteral("options"))
                                  .toObject();
    EXPECT_EQ(asked.value(QStringLiteral("types")).toInt(), 1);
    EXPECT_EQ(asked.value(QStringLiteral("multiple")).toBool(true), false);
    EXPECT_EQ(asked.value(QStringLiteral("cursor_mode")).toInt(), 1);
    EXPECT_EQ(asked.value(QStringLiteral("persist_mode")).toInt(), 2);
    EXPECT_FALSE(asked.contains(QStringLiteral("restore_token")));

    // The next start of the program.
    screen.reset();
    screen = makeCapture();
    screen->startCapturing();
    ASSERT_TRUE(waitForProblem(*screen, ScreenCaptureProblem::none));
    ASSERT_EQ(host.callsOf(QStringLiteral("SelectSources")).size(), 2u);
    EXPECT_EQ(host.callsOf(QStringLiteral("SelectSources"))
                  .back()
                  .value(QStringLiteral("options"))
                  .toObject()
                  .value(QStringLiteral("restore_token"))
                  .toString(),
              firstToken);
    EXPECT_NE(storedToken, firstToken) << "each share's new token replaces the last";
}

// Anyone on the bus may send a signal on the request's path: only the
// portal's own Response answers it.
TEST_F(PortalScreenCaptureWaylandTest, AResponseFromAnotherConnectionIsNotThePortals) {
    ScreenCastHost host(hostOptions(Qt::green));
    ASSERT_TRUE(host.start()) << host.errorText().toStdString();
    ASSERT_TRUE(host.setResponseDelay(2000));
    auto screen = makeCapture();
    screen->startCapturing();
    ASSERT_TRUE(host.waitForCalls(QStringLiteral("CreateSession"), 1));
    const QJsonObject asked = host.callsOf(QStringLiteral("CreateSession")).front();
    const QString path =
        QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2")
            .arg(asked.value(QStringLiteral("sender")).toString().mid(1).replace(u'.', u'_'),
                 asked.value(QStringLiteral("options"))
                     .toObject()
                     .value(QStringLiteral("handle_token"))
                     .toString());
    {
        QDBusConnection other = QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                                              QStringLiteral("another-client"));
        QDBusMessage refusal = QDBusMessage::createSignal(
            path, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
        refusal << 2u << QVariantMap();
        ASSERT_TRUE(other.send(refusal));
        // A call's answer comes after the signal has gone out.
        other.call(QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId")));
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("another-client"));
    ASSERT_TRUE(host.setResponseDelay(0));
    ASSERT_TRUE(waitForProblem(*screen, ScreenCaptureProblem::none))
        << screen->state().detail.toStdString();
}

TEST_F(PortalScreenCaptureWaylandTest, ARefusalOrAnEndedShareIsToldAndTheNextStartAsksAgain) {
    ScreenCastHost host(hostOptions(Qt::blue, ScreenCastHost::PortalMode::refuse));
    ASSERT_TRUE(host.start()) << host.errorText().toStdString();
    auto screen = makeCapture();
    screen->startCapturing();
    ASSERT_TRUE(waitForProblem(*screen, ScreenCaptureProblem::noPermission));
    EXPECT_FALSE(screen->open());
    EXPECT_TRUE(capture(*screen).empty()) << "no colours rather than black ones";
    // A tick later nothing was asked again.
    QTest::qWait(300);  // proves an absence: no second Start within a few ticks
    EXPECT_EQ(host.callsOf(QStringLiteral("Start")).size(), 1u);

    ASSERT_TRUE(host.setResponse(0));
    screen->pauseCapturing();
    screen->startCapturing();
    ASSERT_TRUE(waitForProblem(*screen, ScreenCaptureProblem::none));
    EXPECT_EQ(host.callsOf(QStringLiteral("Start")).size(), 2u);

    EXPECT_EQ(host.closeSessions(), 1);
    ASSERT_TRUE(waitForProblem(*screen, ScreenCaptureProblem::sharingEnded));
    EXPECT_TRUE(capture(*screen).empty());
    screen->startCapturing();
    ASSERT_TRUE(waitForProblem(*screen, ScreenCaptureProblem::none));
    EXPECT_EQ(host.callsOf(QStringLiteral("Start")).size(), 3u);
}

TEST_F(PortalScreenCaptureWaylandTest, APausedCaptureTakesNoFramesAndResumesWithoutAsking) {
    ScreenCastHost host(hostOptions(Qt::red));
    ASSERT_TRUE(host.start()) << host.errorText().toStdString();
    auto screen = makeCapture();
    screen->startCapturing();
    ASSERT_TRUE(waitForProblem(*screen, ScreenCaptureProblem::none));

    screen->pauseCapturing();
    QCoreApplication::processEvents();
    const int whilePaused = host.fill(Qt::blue);
    ASSERT_GT(whilePaused, 0);
    EXPECT_FALSE(host.waitQueued(whilePaused, 1000).has_value())
        << "a paused stream makes the desktop send nothing";

    screen->startCapturing();
    EXPECT_TRUE(host.waitQueued(whilePaused).has_value());
    const std::vector<int> blue = expectedColours(Qt::blue, Qt::black, 0, cells, kRate);
    EXPECT_TRUE(QTest::qWaitFor([&]() { return capture(*screen) == blue; }, kWaitMs));
    EXPECT_EQ(host.callsOf(QStringLiteral("Start")).size(), 1u);
}

TEST_F(PortalScreenCaptureWaylandTest, AStreamThatEndsIsToldAndTheNextStartAsksAgain) {
    ScreenCastHost host(hostOptions(Qt::red));
    ASSERT_TRUE(host.start()) << host.errorText().toStdString();
    auto screen = makeCapture();
    screen->startCapturing();
    ASSERT_TRUE(waitForProblem(*screen, ScreenCaptureProblem::none));

    host.stopSource();
    ASSERT_TRUE(waitForProblem(*screen, ScreenCaptureProblem::streamFailed));
    EXPECT_TRUE(screen->state().detail.contains(QStringLiteral("PipeWire")))
        << screen->state().detail.toStdString();
    EXPECT_TRUE(capture(*screen).empty());
    EXPECT_TRUE(host.waitForCalls(QStringLiteral("Session.Close"), 1)) << "the share ends with it";

    screen->startCapturing();
    EXPECT_TRUE(host.waitForCalls(QStringLiteral("Start"), 2));
}

TEST_F(PortalScreenCaptureWaylandTest, WithoutAPortalTheDesktopOffersNoScreenSharing) {
    ScreenCastHost host(hostOptions(Qt::black, ScreenCastHost::PortalMode::absent));
    ASSERT_TRUE(host.start()) << host.errorText().toStdString();
    auto screen = makeCapture();
    screen->startCapturing();
    ASSERT_TRUE(waitForProblem(*screen, ScreenCaptureProblem::noScreenSharing));
    EXPECT_TRUE(screen->state().detail.contains(QStringLiteral("no screen sharing")))
        << screen->state().detail.toStdString();

    // A portal installed since: the next entry finds it.
    ASSERT_TRUE(host.startPortal());
    screen->startCapturing();
    EXPECT_TRUE(waitForProblem(*screen, ScreenCaptureProblem::none));
}

}  // namespace
}  // namespace kelto
