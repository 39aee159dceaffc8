// The Wayland capture against the wayland host: the portal stand-in shares
// a simulated screen (a PipeWire video source), PortalScreenCapture asks
// for it as a desktop's portal expects and averages the frames it streams.
#include "platform/screencapture/PortalScreenCapture.h"

#include "modes/ScreenCaptureLayout.h"
#include "platform/screencapture/ScreenSampler.h"
#include "runtime/VirtualScheduler.h"
#include "support/ScreenCastHost.h"

#include <QJsonArray>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kelto {
namespace {

using test::ScreenCastHost;

constexpr int kWaitMs = 10000;
constexpr int kWidth = 640;
constexpr int kHeight = 360;

// The colours of the capture layouts' cells on a screen of one colour with a
// band of another at the top (what the X11 path's sampler gives).
std::vector<int> expectedColours(const QColor& screen, const QColor& top, int topRows,
                                 const std::vector<int>& cells, float rate, int width = kWidth,
                                 int height = kHeight) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height,
                                      screen.rgb() & 0xFFFFFFu);
    for (int y = 0; y < topRows; ++y) {
        std::fill_n(pixels.begin() + std::ptrdiff_t{y} * width, width, top.rgb() & 0xFFFFFFu);
    }
    ScreenImageView view;
    view.pixels = reinterpret_cast<const std::uint8_t*>(pixels.data());
    view.width = width;
    view.height = height;
    view.bytesPerLine = width * 4;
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

// The capture layouts' cells of a screen of that size.
std::vector<int> cellsOf(int width, int height, float rate) {
    std::vector<int> list = buildCaptureAreaList(width, height);
    scaleCaptureAreaList(list, rate);
    return list;
}

class PortalScreenCaptureWaylandTest : public ::testing::Test {
protected:
    std::unique_ptr<PortalScreenCapture> makeCapture(const MonotonicClock* clock = nullptr) {
        PortalScreenCaptureOptions options;
        options.loadRestoreToken = [this]() { return storedToken; };
        options.saveRestoreToken = [this](const QString& token) { storedToken = token; };
        options.clock = clock;
        return std::make_unique<PortalScreenCapture>(std::move(options));
    }

    bool waitForProblem(PortalScreenCapture& capture, ScreenCaptureProblem problem) {
        return QTest::qWaitFor([&]() { return capture.state().problem == problem; }, kWaitMs);
    }

    std::vector<int> capture(PortalScreenCapture& screen) { return capture(screen, cells); }
    std::vector<int> capture(PortalScreenCapture& screen, const std::vector<int>& areas) {
        const std::span<const int> answer =
            screen.captureCellColors(kRate, areas, ScreenCapturePath::Default);
        return {answer.begin(), answer.end()};
    }

    static constexpr float kRate = 0.25f;
    std::vector<int> cells = cellsOf(kWidth, kHeight, kRate);
    QString storedToken;
};

TEST_F(PortalScreenCaptureWaylandTest, TheSharedScreenIsAveragedAndFollowedInEveryFormat) {
    for (const char* format : {"BGRx", "xRGB", "RGBA"}) {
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

// A desktop that renders at 10 bits may share in nothing else.
TEST_F(PortalScreenCaptureWaylandTest, ATenBitScreenIsReadToEightBits) {
    const QColor screenColour(201, 77, 3);
    const QColor band(0, 130, 255);
    for (const char* format : {"xRGB_210LE", "xBGR_210LE", "RGBx_102LE", "BGRx_102LE"}) {
        SCOPED_TRACE(format);
        ScreenCastHost host(
            hostOptions(screenColour, ScreenCastHost::PortalMode::share, format, 8));
        ASSERT_TRUE(host.start()) << host.errorText().toStdString();
        auto screen = makeCapture();
        screen->startCapturing();
        ASSERT_TRUE(waitForProblem(*screen, ScreenCaptureProblem::none))
            << screen->state().detail.toStdString();
        const std::optional<QString> chosen = host.waitForFormat();
        ASSERT_TRUE(chosen.has_value());
        EXPECT_TRUE(chosen->startsWith(QStringLiteral("format %1 ").arg(format)))
            << chosen->toStdString();
        EXPECT_EQ(capture(*screen), expectedColours(screenColour, Qt::black, 0, cells, kRate));

        const int change = host.rect(QRect(0, 0, kWidth, 60), band);
        ASSERT_TRUE(host.waitQueued(change).has_value());
        const std::vector<int> banded = expectedColours(screenColour, band, 60, cells, kRate);
        EXPECT_TRUE(QTest::qWaitFor([&]() { return capture(*screen) == banded; }, kWaitMs));
    }
}

// Frames that arrive but can never be read fail the stream after 5 s, once
// and with their reason; a stream that sends nothing (a still screen) is fine.
TEST_F(PortalScreenCaptureWaylandTest, FramesThatCannotBeReadFailAfterFiveSecondsASilentStreamNot) {
    for (const char* kind : {"short", "narrow"}) {
        SCOPED_TRACE(kind);
        ScreenCastHost::Options options = hostOptions(Qt::red);
        options.extraSourceArguments = {QStringLiteral("--bad-frames"), QString::fromLatin1(kind)};
        ScreenCastHost host(options);
        ASSERT_TRUE(host.start()) << host.errorText().toStdString();
        VirtualScheduler clock;
        auto screen = makeCapture(&clock);
        screen->startCapturing();
        // The stream's first frame comes at once, and cannot be read.
        ASSERT_TRUE(QTest::qWaitFor([&]() { return !screen->state().detail.isEmpty(); }, kWaitMs))
            << "no unreadable frame arrived";
        EXPECT_EQ(screen->state().problem, ScreenCaptureProblem::starting);
        const int change = host.fill(Qt::blue);
        ASSERT_TRUE(host.waitQueued(change).has_value());
        QTest::qWait(100);  // the frame's events, not a wait for a result
        clock.advance(4999);
        EXPECT_EQ(screen->state().problem, ScreenCaptureProblem::starting);
        clock.advance(1);
        const ScreenCaptureState failed = screen->state();
        EXPECT_EQ(failed.problem, ScreenCaptureProblem::streamFailed);
        EXPECT_TRUE(failed.detail.contains(QStringLiteral("frames cannot be read")))
            << failed.detail.toStdString();
        EXPECT_TRUE(capture(*screen).empty());
        EXPECT_TRUE(host.waitForCalls(QStringLiteral("Session.Close"), 1));
        clock.advance(10000);
        EXPECT_EQ(screen->state(), failed) << "said once: the failure stands as it was";
    }

    ScreenCastHost host(hostOptions(Qt::red));
    ASSERT_TRUE(host.start()) << host.errorText().toStdString();
    VirtualScheduler clock;
    auto screen = makeCapture(&clock);
    screen->startCapturing();
    ASSERT_TRUE(waitForProblem(*screen, ScreenCaptureProblem::none));
    clock.advance(60000);
    QTest::qWait(300);  // proves an absence: a still screen sends nothing
    EXPECT_EQ(screen->state(), ScreenCaptureState{});
    EXPECT_EQ(capture(*screen), expectedColours(Qt::red, Qt::black, 0, cells, kRate));
}

// A desktop changes the stream's size when the shared monitor's changes; a
// paused stream's buffers go. The capture follows both without asking again.
TEST_F(PortalScreenCaptureWaylandTest, ASizeChangeAndAPauseOfTheSourceAreFollowed) {
    ScreenCastHost host(hostOptions(Qt::red));
    ASSERT_TRUE(host.start()) << host.errorText().toStdString();
    auto screen = makeCapture();
    screen->startCapturing();
    ASSERT_TRUE(waitForProblem(*screen, ScreenCaptureProblem::none));

    ASSERT_GT(host.resize(400, 300, QColor(0, 200, 0)), 0);
    ASSERT_TRUE(QTest::qWaitFor(
        [&]() { return screen->screenImageWidth() == 400 && screen->screenImageHeight() == 300; },
        kWaitMs))
        << screen->screenImageWidth() << "x" << screen->screenImageHeight() << " "
        << screen->state().detail.toStdString();
    const std::vector<int> resizedCells = cellsOf(400, 300, kRate);
    const std::vector<int> green =
        expectedColours(QColor(0, 200, 0), Qt::black, 0, resizedCells, kRate, 400, 300);
    EXPECT_TRUE(
        QTest::qWaitFor([&]() { return capture(*screen, resizedCells) == green; }, kWaitMs));
    const int band = host.rect(QRect(0, 0, 400, 50), QColor(0, 0, 255));
    ASSERT_TRUE(host.waitQueued(band).has_value());
    const std::vector<int> banded =
        expectedColours(QColor(0, 200, 0), QColor(0, 0, 255), 50, resizedCells, kRate, 400, 300);
    EXPECT_TRUE(
        QTest::qWaitFor([&]() { return capture(*screen, resizedCells) == banded; }, kWaitMs));

    host.pause();
    const int whilePaused = host.fill(QColor(255, 255, 0));
    ASSERT_GT(whilePaused, 0);
    EXPECT_FALSE(host.waitQueued(whilePaused, 1000).has_value()) << "a paused source sends nothing";
    host.resume();
    EXPECT_TRUE(host.waitQueued(whilePaused).has_value());
    const std::vector<int> yellow =
        expectedColours(QColor(255, 255, 0), Qt::black, 0, resizedCells, kRate, 400, 300);
    EXPECT_TRUE(
        QTest::qWaitFor([&]() { return capture(*screen, resizedCells) == yellow; }, kWaitMs));
    EXPECT_EQ(screen->state().problem, ScreenCaptureProblem::none);
    EXPECT_EQ(host.callsOf(QStringLiteral("Start")).size(), 1u);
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
