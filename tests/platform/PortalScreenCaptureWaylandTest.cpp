// The Wayland capture against the wayland host: the portal stand-in shares
// a simulated screen (a PipeWire video source), PortalScreenCapture asks
// for it as a desktop's portal expects and averages the frames it streams.
// Every case runs with the portal's Responses after their method's reply
// and before it (as a portal that needs no dialog may send them).
#include "platform/screencapture/PortalScreenCapture.h"

#include "modes/ScreenCaptureLayout.h"
#include "platform/screencapture/ScreenSampler.h"
#include "runtime/VirtualScheduler.h"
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
// At the fixture's rate of 0.25 this screen is reduced to 160 x 90, and the layout cells are
// measured in that image.
constexpr int kWidth = 640;
constexpr int kHeight = 360;

// The colours of the capture layouts' cells on a screen of one colour with a
// band of another at the top (what the X11 path's sampler gives).
std::vector<int> expectedColours(const QColor& screen, const QColor& top, int topRows,
                                 const std::vector<int>& cells, float rate, int width = kWidth,
                                 int height = kHeight) {
    // The picture is built in memory with tight rows of four bytes a pixel, whatever format or
    // padding the stream uses. The comparison is therefore about colour alone, and a mistake in
    // reading the stream's layout cannot enter the expected side.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height,
                                      screen.rgb() & 0xFFFFFFu);
    for (int y = 0; y < topRows; ++y) {
        // A band of 60 rows covers 15 rows of the reduced image at rate 0.25. The offset is
        // computed as ptrdiff_t so that the product is not formed in int.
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

ScreenCastHost::Options screenCastOptions(const QColor& first, ScreenCastHost::PortalMode portal,
                                          const char* formats, int paddingBytes) {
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

enum class ResponseOrder { afterReply, beforeReply };

// A call without options gives an empty object, and a key that is missing from it reads as an
// empty string. Loops over all calls can therefore ask each one for a token.
QJsonObject optionsOf(const QJsonObject& call) {
    return call.value(QStringLiteral("options")).toObject();
}

// Holds what outlives a single PortalScreenCapture: the restore token, in place of the program's
// settings, and the scheduler that runs its delays. Replacing the capture while the fixture stays
// is how a test plays the next start of the program. The captures are locals of the test bodies,
// so they are gone before the members their callbacks use.
class PortalScreenCaptureWaylandTest : public ::testing::TestWithParam<ResponseOrder> {
protected:
    std::unique_ptr<PortalScreenCapture> makeCapture(PortalScreenCaptureOptions options = {}) {
        // Both callbacks go to the fixture's storedToken, whatever the options held before. A test
        // can look at it to see what was saved, and an empty one stands for no token kept.
        options.loadRestoreToken = [this]() { return storedToken; };
        options.saveRestoreToken = [this](const QString& token) { storedToken = token; };
        return std::make_unique<PortalScreenCapture>(scheduler, std::move(options));
    }

    // A capture that times its unreadable frames on that clock.
    std::unique_ptr<PortalScreenCapture> makeCapture(const MonotonicClock* clock) {
        // The clock is kept as a pointer and must outlive the capture, so tests declare it first.
        // It is separate from the fixture's scheduler, and advancing one does not move the other.
        PortalScreenCaptureOptions options;
        options.clock = clock;
        return makeCapture(std::move(options));
    }

    ScreenCastHost::Options hostOptions(
        const QColor& first, ScreenCastHost::PortalMode portal = ScreenCastHost::PortalMode::share,
        const char* formats = "BGRx", int paddingBytes = 0) {
        ScreenCastHost::Options options = screenCastOptions(first, portal, formats, paddingBytes);
        // Only beforeReply needs an argument, so the host's default is a Response that follows the
        // reply.
        if (GetParam() == ResponseOrder::beforeReply) {
            options.extraPortalArguments.append(QStringLiteral("--response-first"));
        }
        return options;
    }

    bool waitForProblem(PortalScreenCapture& capture, ScreenCaptureProblem problem) {
        // Events are processed while waiting, which is what lets D-Bus replies reach the capture.
        // The return value is false after the timeout, and callers then print the state's detail.
        return QTest::qWaitFor([&]() { return capture.state().problem == problem; }, kWaitMs);
    }

    std::vector<int> capture(PortalScreenCapture& screen) { return capture(screen, cells); }
    // Copies the answer out of the span so that it can be compared as a vector. An empty vector
    // means the capture had no picture to give.
    std::vector<int> capture(PortalScreenCapture& screen, const std::vector<int>& areas) {
        const std::span<const int> answer =
            screen.captureCellColors(kRate, areas, ScreenCapturePath::Default);
        return {answer.begin(), answer.end()};
    }

    static constexpr float kRate = 0.25f;
    std::vector<int> cells = cellsOf(kWidth, kHeight, kRate);
    QString storedToken;
    VirtualScheduler scheduler;
};

TEST_P(PortalScreenCaptureWaylandTest, TheSharedScreenIsAveragedAndFollowedInEveryFormat) {
    for (const char* format : {"BGRx", "RGBx", "xRGB", "xBGR", "BGRA", "RGBA", "ARGB", "ABGR"}) {
        SCOPED_TRACE(format);
        // The 16 bytes of padding make each row of the stream longer than width * 4. A reader that
        // took the rows as tight would slip further with every row and get other colours.
        ScreenCastHost host(
            hostOptions(QColor(200, 0, 0), ScreenCastHost::PortalMode::share, format, 16));
        ASSERT_TRUE(host.start()) << host.errorText().toStdString();
        auto screen = makeCapture();
        // open succeeds although nothing is shared yet: while the state is starting there is no
        // error to report. The portal is first contacted by startCapturing, as the empty list of
        // calls shows.
        EXPECT_TRUE(screen->open());
        EXPECT_EQ(screen->state().problem, ScreenCaptureProblem::starting);
        EXPECT_TRUE(host.calls().empty()) << "nothing is asked before the capture starts";

        screen->startCapturing();
        ASSERT_TRUE(waitForProblem(*screen, ScreenCaptureProblem::none))
            << screen->state().detail.toStdString();
        EXPECT_EQ(screen->screenImageWidth(), kWidth);
        EXPECT_EQ(screen->screenImageHeight(), kHeight);
        // The format agreed on by both sides is looked up to see that the capture asked for at
        // most 10 frames a second.
        const std::optional<QString> chosen = host.waitForFormat();
        ASSERT_TRUE(chosen.has_value());
        EXPECT_TRUE(chosen->contains(QStringLiteral("max-framerate 10/1")))
            << chosen->toStdString();
        EXPECT_EQ(capture(*screen), expectedColours(QColor(200, 0, 0), Qt::black, 0, cells, kRate));

        // rect returns a number for the change, and waitQueued waits until the source has sent the
        // frame that carries it. The capture may receive that frame a little later, so the colours
        // are polled instead of read once.
        const int change = host.rect(QRect(0, 0, kWidth, 60), QColor(0, 0, 255));
        ASSERT_TRUE(host.waitQueued(change).has_value());
        const std::vector<int> banded =
            expectedColours(QColor(200, 0, 0), QColor(0, 0, 255), 60, cells, kRate);
        EXPECT_TRUE(QTest::qWaitFor([&]() { return capture(*screen) == banded; }, kWaitMs));
    }
}

// A desktop that renders at 10 bits may share in nothing else.
TEST_P(PortalScreenCaptureWaylandTest, ATenBitScreenIsReadToEightBits) {
    // The three channels have clearly different values, so a swapped order cannot give the
    // expected colours. The band uses the ends of the range, 0 and 255, which must come through
    // exactly.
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
        // Makes sure the stream really runs in the ten-bit format under test. With another one
        // agreed on, the colours could match without that reader being used.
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
TEST_P(PortalScreenCaptureWaylandTest, FramesThatCannotBeReadFailAfterFiveSecondsASilentStreamNot) {
    for (const char* kind : {"short", "narrow"}) {
        SCOPED_TRACE(kind);
        ScreenCastHost::Options options = hostOptions(Qt::red);
        options.extraSourceArguments = {QStringLiteral("--bad-frames"), QString::fromLatin1(kind)};
        ScreenCastHost host(options);
        ASSERT_TRUE(host.start()) << host.errorText().toStdString();
        // Virtual time stands still while real frames arrive, so the 5 s are measured exactly
        // however slow the machine is. It is declared before the capture that reads it.
        VirtualScheduler clock;
        auto screen = makeCapture(&clock);
        screen->startCapturing();
        // The stream's first frame comes at once, and cannot be read.
        ASSERT_TRUE(QTest::qWaitFor([&]() { return !screen->state().detail.isEmpty(); }, kWaitMs))
            << "no unreadable frame arrived";
        EXPECT_EQ(screen->state().problem, ScreenCaptureProblem::starting);
        // A second unreadable frame is sent before the time runs out, so the failure has to come
        // from the limit and not from a count of bad frames.
        const int change = host.fill(Qt::blue);
        ASSERT_TRUE(host.waitQueued(change).has_value());
        QTest::qWait(100);  // the frame's events, not a wait for a result
        // 4999 ms is the last moment at which the state must still be starting, and one more makes
        // 5000. No events are processed between advance and state, so state itself has to notice
        // that the limit has passed.
        clock.advance(4999);
        EXPECT_EQ(screen->state().problem, ScreenCaptureProblem::starting);
        clock.advance(1);
        const ScreenCaptureState failed = screen->state();
        EXPECT_EQ(failed.problem, ScreenCaptureProblem::streamFailed);
        EXPECT_TRUE(failed.detail.contains(QStringLiteral("frames cannot be read")))
            << failed.detail.toStdString();
        EXPECT_TRUE(capture(*screen).empty());
        // The failed stream also ends its portal session, so the desktop does not go on sharing a
        // screen that nobody can read.
        EXPECT_TRUE(host.waitForCalls(QStringLiteral("Session.Close"), 1));
        clock.advance(10000);
        // The whole state is compared, detail included, so a further 10 s may not even reword the
        // failure.
        EXPECT_EQ(screen->state(), failed) << "said once: the failure stands as it was";
    }

    // The counterpart: one readable frame and then silence for a virtual minute, twelve times the
    // limit. The state stays at its default, and the last picture still gives its colours.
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
TEST_P(PortalScreenCaptureWaylandTest, ASizeChangeAndAPauseOfTheSourceAreFollowed) {
    ScreenCastHost host(hostOptions(Qt::red));
    ASSERT_TRUE(host.start()) << host.errorText().toStdString();
    auto screen = makeCapture();
    screen->startCapturing();
    ASSERT_TRUE(waitForProblem(*screen, ScreenCaptureProblem::none));

    ASSERT_GT(host.resize(400, 300, QColor(0, 200, 0)), 0);
    // Both lengths are checked together, because the old size stays visible until a frame of the
    // new one has arrived.
    ASSERT_TRUE(QTest::qWaitFor(
        [&]() { return screen->screenImageWidth() == 400 && screen->screenImageHeight() == 300; },
        kWaitMs))
        << screen->screenImageWidth() << "x" << screen->screenImageHeight() << " "
        << screen->state().detail.toStdString();
    // The cells depend on the size, so they are rebuilt: 400 x 300 reduces to 100 x 75. The
    // fixture's cells were made for 160 x 90 and would reach outside.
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
    // The fill is accepted and gets its number although the source is paused. The short wait
    // proves that it is not sent, and the same number is waited for again after resume.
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
    // A single Start over the whole test shows that neither the new size nor the pause made the
    // capture ask the user again.
    EXPECT_EQ(host.callsOf(QStringLiteral("Start")).size(), 1u);
}

TEST_P(PortalScreenCaptureWaylandTest, TheAskIsOneMonitorWithoutCursorAndASecondStartRestores) {
    ScreenCastHost host(hostOptions(Qt::green));
    ASSERT_TRUE(host.start()) << host.errorText().toStdString();
    auto screen = makeCapture();
    screen->startCapturing();
    ASSERT_TRUE(waitForProblem(*screen, ScreenCaptureProblem::none));
    ASSERT_FALSE(storedToken.isEmpty()) << "the restore token of the share is kept";
    // The app id first, so that the permission is kept under the desktop
    // file's name however Kelto was started.
    const std::vector<QJsonObject> calls = host.calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front().value(QStringLiteral("method")).toString().toStdString(), "Register");
    EXPECT_EQ(calls.front().value(QStringLiteral("app_id")).toString().toStdString(),
              "org.kelto.Kelto");
    // The registration counts for the bus connection that sends it. CreateSession must therefore
    // come from the same sender, or the portal would not link the app id to the session.
    EXPECT_EQ(
        calls.front().value(QStringLiteral("sender")),
        host.callsOf(QStringLiteral("CreateSession")).front().value(QStringLiteral("sender")));
    // Copied, because the next share overwrites storedToken and the comparisons below need the
    // first value.
    const QString firstToken = storedToken;
    ASSERT_EQ(host.callsOf(QStringLiteral("SelectSources")).size(), 1u);
    const QJsonObject asked = host.callsOf(QStringLiteral("SelectSources"))
                                  .front()
                                  .value(QStringLiteral("options"))
                                  .toObject();
    // In the ScreenCast portal these values ask for a monitor, a hidden cursor and a permission
    // that lasts until it is revoked. The defaults make a missing key fail as well: toInt gives 0,
    // and toBool(true) gives true where false is expected.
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

    // A portal that takes the token and gives none: the used one is dropped,
    // not sent again.
    ASSERT_TRUE(host.setRestoreTokens(false));
    const QString secondToken = storedToken;
    // The first round sends the second token and gets none back, which must empty the store. The
    // second round then has nothing to send. Each round uses a new capture, so the token can only
    // come from the store.
    for (const QString& sent : {secondToken, QString()}) {
        screen.reset();
        screen = makeCapture();
        screen->startCapturing();
        ASSERT_TRUE(waitForProblem(*screen, ScreenCaptureProblem::none));
        const QJsonObject selected =
            optionsOf(host.callsOf(QStringLiteral("SelectSources")).back());
        EXPECT_EQ(selected.value(QStringLiteral("restore_token")).toString().toStdString(),
                  sent.toStdString());
        // Checked apart from the text, because a key with an empty string and no key at all both
        // read as an empty string. Without a token the option must be missing.
        EXPECT_EQ(selected.contains(QStringLiteral("restore_token")), !sent.isEmpty());
        EXPECT_TRUE(storedToken.isEmpty()) << storedToken.toStdString();
    }
}

// A portal that never takes a token twice on one connection (the wlroots
// backend keeps the objects of its requests) shares every entry of the
// screen modes in one process, after the desktop ended each share.
TEST_P(PortalScreenCaptureWaylandTest, EveryEntryOfOneProcessIsSharedByATokenStrictPortal) {
    ScreenCastHost::Options options = hostOptions(Qt::green);
    // With no token to restore from, an ended share stays ended instead of being asked for again,
    // so each pass of the loop makes exactly one session.
    options.extraPortalArguments.append(QStringLiteral("--no-restore-token"));
    ScreenCastHost host(options);
    ASSERT_TRUE(host.start()) << host.errorText().toStdString();
    // One capture serves all three entries, unlike a restart of the program. This keeps a single
    // bus connection, on which a repeated token would be noticed.
    auto screen = makeCapture();
    for (int entry = 1; entry <= 3; ++entry) {
        SCOPED_TRACE(entry);
        screen->startCapturing();
        ASSERT_TRUE(waitForProblem(*screen, ScreenCaptureProblem::none))
            << screen->state().detail.toStdString();
        ASSERT_EQ(host.closeSessions(), 1);
        // The end of the share is awaited before the pause, so the next startCapturing begins from
        // an ended session and has to create a new one.
        ASSERT_TRUE(waitForProblem(*screen, ScreenCaptureProblem::sharingEnded));
        screen->pauseCapturing();
    }
    const std::vector<QJsonObject> created = host.callsOf(QStringLiteral("CreateSession"));
    ASSERT_EQ(created.size(), 3u);
    QStringList tokens;
    for (const QJsonObject& call : host.calls()) {
        EXPECT_EQ(call.value(QStringLiteral("sender")),
                  created.front().value(QStringLiteral("sender")))
            << "one connection";
        for (const char* key : {"handle_token", "session_handle_token"}) {
            // Calls that lack one of the keys, such as Register, give an empty string here and are
            // passed over.
            const QString token = optionsOf(call).value(QLatin1String(key)).toString();
            if (!token.isEmpty()) {
                EXPECT_FALSE(tokens.contains(token)) << token.toStdString();
                tokens.append(token);
            }
        }
    }
    // CreateSession carries two tokens, one for its request and one for the session, while
    // SelectSources and Start carry one each. That makes four a session and 12 for three sessions,
    // with no value seen twice.
    EXPECT_EQ(tokens.size(), 12) << "three sessions, four tokens each";
    EXPECT_EQ(host.callsOf(QStringLiteral("Register")).size(), 1u) << "once a connection";
}

// Each way the ask can fail says its own reason on the page.
TEST_P(PortalScreenCaptureWaylandTest, EachFailureOfTheAskIsToldWithItsReason) {
    struct Case {
        const char* name;
        const char* failingMethod;  // answers 2; nullptr: none
        bool withBus;
        ScreenCaptureProblem problem;
        const char* detail;
    };
    const Case cases[] = {
        {"Start answers 2", "Start", true, ScreenCaptureProblem::sharingFailed, "Start answered 2"},
        {"CreateSession answers 2", "CreateSession", true, ScreenCaptureProblem::sharingFailed,
         "CreateSession answered 2"},
        {"no session bus", nullptr, false, ScreenCaptureProblem::noSessionBus, "no session bus"},
    };
    for (const Case& failure : cases) {
        SCOPED_TRACE(failure.name);
        ScreenCastHost host(hostOptions(Qt::red));
        ASSERT_TRUE(host.start()) << host.errorText().toStdString();
        // Only the named method answers 2, and the detail has to name that same method. The
        // message is thus tied to the step that failed and not to the ask as a whole.
        if (failure.failingMethod != nullptr) {
            ASSERT_TRUE(host.setMethodResponse(QString::fromLatin1(failure.failingMethod), 2));
        }
        PortalScreenCaptureOptions options;
        const QString noBusName = QStringLiteral("kelto-test-no-session-bus");
        if (!failure.withBus) {
            // Replaces the way the capture reaches the session bus with an address where no socket
            // exists. The other cases leave connectBus as it is by default.
            options.connectBus = [noBusName] {
                return QDBusConnection::connectToBus(
                    QStringLiteral("unix:path=/nonexistent/kelto-session-bus"), noBusName);
            };
        }
        auto screen = makeCapture(std::move(options));
        screen->startCapturing();
        ASSERT_TRUE(waitForProblem(*screen, failure.problem))
            << screen->state().detail.toStdString();
        EXPECT_TRUE(screen->state().detail.contains(QLatin1String(failure.detail)))
            << screen->state().detail.toStdString();
        // The capture goes first, since it may still hold the named connection. Qt keeps
        // connections by name for the whole process, so the name is removed to let the next run of
        // this case connect anew instead of being handed the old one.
        screen.reset();
        QDBusConnection::disconnectFromBus(noBusName);
    }
}

// A share the desktop ends (a monitor that changes or sleeps) is asked again
// once by itself a few seconds later with the kept token, so the colours
// come back; a second end within a minute stands until the next entry.
TEST_P(PortalScreenCaptureWaylandTest, AShareTheDesktopEndsIsAskedAgainOnceByItself) {
    ScreenCastHost host(hostOptions(QColor(0, 200, 0)));
    ASSERT_TRUE(host.start()) << host.errorText().toStdString();
    auto screen = makeCapture();
    screen->startCapturing();
    ASSERT_TRUE(waitForProblem(*screen, ScreenCaptureProblem::none));
    const std::vector<int> green = expectedColours(QColor(0, 200, 0), Qt::black, 0, cells, kRate);
    // Each ask that reaches the portal's last step adds one Start, so this count shows whether the
    // capture asked again.
    const auto starts = [&] { return host.callsOf(QStringLiteral("Start")).size(); };
    const auto endAndAskAgain = [&](std::size_t startsBefore) {
        // The token is copied before the share ends, because the share that follows stores a new
        // one over it.
        const QString kept = storedToken;
        EXPECT_EQ(host.closeSessions(), 1);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                const ScreenCaptureState state = screen->state();
                // A wait before asking again reports starting, like any beginning, and is told
                // apart by its detail, which says why there is no picture.
                return state.problem == ScreenCaptureProblem::starting && !state.detail.isEmpty();
            },
            kWaitMs))
            << "no notice while it is asked again: " << screen->state().detail.toStdString();
        EXPECT_TRUE(capture(*screen).empty());
        // The delay is 3000 ms of the scheduler's time: after 2999 nothing may have been asked,
        // and the last millisecond sets it off. The real wait between them gives an early call
        // time to reach the host.
        scheduler.advance(2999);
        QTest::qWait(300);  // proves an absence: not asked before the few seconds
        EXPECT_EQ(starts(), startsBefore);
        scheduler.advance(1);
        EXPECT_TRUE(waitForProblem(*screen, ScreenCaptureProblem::none))
            << screen->state().detail.toStdString();
        EXPECT_EQ(starts(), startsBefore + 1);
        EXPECT_EQ(optionsOf(host.callsOf(QStringLiteral("SelectSources")).back())
                      .value(QStringLiteral("restore_token"))
                      .toString()
                      .toStdString(),
                  kept.toStdString());
        EXPECT_TRUE(QTest::qWaitFor([&] { return capture(*screen) == green; }, kWaitMs));
    };
    endAndAskAgain(1);

    // Ended again within a minute: it stands, and nothing is asked by itself.
    scheduler.advance(59000);
    ASSERT_EQ(host.closeSessions(), 1);
    ASSERT_TRUE(waitForProblem(*screen, ScreenCaptureProblem::sharingEnded));
    scheduler.advance(10 * 60000);
    QTest::qWait(300);  // proves an absence: no ask by itself
    EXPECT_EQ(starts(), 2u);

    // The next entry asks; a share asked by itself that lasted a minute may
    // be asked again.
    screen->pauseCapturing();
    screen->startCapturing();
    ASSERT_TRUE(waitForProblem(*screen, ScreenCaptureProblem::none));
    // The three are the first entry, the ask the capture made by itself and this second entry.
    ASSERT_EQ(starts(), 3u);
    endAndAskAgain(3);
    // The share that was asked for by itself now reaches a full 60 s, in contrast to the 59 s
    // above. Its end may therefore be followed by another ask, which takes the count from 4 to 5.
    scheduler.advance(60000);
    endAndAskAgain(4);

    // Left while it waits: nothing is asked, and the next entry asks at once.
    ASSERT_EQ(host.closeSessions(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen->state().detail.isEmpty(); }, kWaitMs));
    screen->pauseCapturing();
    scheduler.advance(10000);
    QTest::qWait(300);  // proves an absence
    EXPECT_EQ(starts(), 5u);
    screen->startCapturing();
    EXPECT_TRUE(waitForProblem(*screen, ScreenCaptureProblem::none));
    EXPECT_EQ(starts(), 6u);
}

// Anyone on the bus may send a signal on the request's path: only the
// portal's own Response answers it.
TEST_P(PortalScreenCaptureWaylandTest, AResponseFromAnotherConnectionIsNotThePortals) {
    ScreenCastHost host(hostOptions(Qt::green));
    ASSERT_TRUE(host.start()) << host.errorText().toStdString();
    // The portal's real answer is held back for 2 s, which leaves time to send another one before
    // it.
    ASSERT_TRUE(host.setResponseDelay(2000));
    auto screen = makeCapture();
    screen->startCapturing();
    ASSERT_TRUE(host.waitForCalls(QStringLiteral("CreateSession"), 1));
    const QJsonObject asked = host.callsOf(QStringLiteral("CreateSession")).front();
    // The portal derives a request's path from the caller's bus name and its handle token. A
    // sender of ":1.42" loses its colon and has the dot replaced, which gives "1_42" as the path
    // element. Anyone who knows both parts can thus work out the path.
    const QString path =
        QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2")
            .arg(asked.value(QStringLiteral("sender")).toString().mid(1).replace(u'.', u'_'),
                 asked.value(QStringLiteral("options"))
                     .toObject()
                     .value(QStringLiteral("handle_token"))
                     .toString());
    {
        // A connection of its own has its own unique name on the bus, and that name is the only
        // thing that sets this signal apart from the portal's Response. Its scope ends before the
        // name is disconnected, so no object still refers to it.
        QDBusConnection other = QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                                              QStringLiteral("another-client"));
        QDBusMessage refusal = QDBusMessage::createSignal(
            path, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
        // 2 is the answer that makes CreateSession fail in the test of failures above. If the
        // capture took this signal for the portal's, it would end in sharingFailed and never reach
        // none.
        refusal << 2u << QVariantMap();
        ASSERT_TRUE(other.send(refusal));
        // A call's answer comes after the signal has gone out.
        other.call(QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId")));
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("another-client"));
    // Takes the delay away for the steps that follow, so that the rest of the share is not slowed
    // by 2 s at each request.
    ASSERT_TRUE(host.setResponseDelay(0));
    ASSERT_TRUE(waitForProblem(*screen, ScreenCaptureProblem::none))
        << screen->state().detail.toStdString();
}

TEST_P(PortalScreenCaptureWaylandTest, ARefusalOrAnEndedShareIsToldAndTheNextStartAsksAgain) {
    // A portal before the host registry, whose desktop keeps no permission:
    // an ended share is not asked again by itself.
    ScreenCastHost::Options options = hostOptions(Qt::blue, ScreenCastHost::PortalMode::refuse);
    options.extraPortalArguments.append(
        {QStringLiteral("--no-restore-token"), QStringLiteral("--no-registry")});
    ScreenCastHost host(options);
    ASSERT_TRUE(host.start()) << host.errorText().toStdString();
    auto screen = makeCapture();
    screen->startCapturing();
    ASSERT_TRUE(waitForProblem(*screen, ScreenCaptureProblem::noPermission));
    // open reports the current state, so it fails after the refusal, although it succeeds while a
    // capture is still starting.
    EXPECT_FALSE(screen->open());
    EXPECT_TRUE(capture(*screen).empty()) << "no colours rather than black ones";
    // A tick later nothing was asked again.
    QTest::qWait(300);  // proves an absence: no second Start within a few ticks
    EXPECT_EQ(host.callsOf(QStringLiteral("Start")).size(), 1u);

    // The same portal now agrees, as a user would on a second try. A new entry, here a pause
    // followed by a start, is what makes the capture ask again.
    ASSERT_TRUE(host.setResponse(0));
    screen->pauseCapturing();
    screen->startCapturing();
    ASSERT_TRUE(waitForProblem(*screen, ScreenCaptureProblem::none));
    EXPECT_EQ(host.callsOf(QStringLiteral("Start")).size(), 2u);

    EXPECT_EQ(host.closeSessions(), 1);
    ASSERT_TRUE(waitForProblem(*screen, ScreenCaptureProblem::sharingEnded));
    EXPECT_TRUE(capture(*screen).empty());
    // No pause comes before this start: once the share has ended, startCapturing alone is enough
    // for a new ask, the third Start.
    screen->startCapturing();
    ASSERT_TRUE(waitForProblem(*screen, ScreenCaptureProblem::none));
    EXPECT_EQ(host.callsOf(QStringLiteral("Start")).size(), 3u);
}

TEST_P(PortalScreenCaptureWaylandTest, APausedCaptureTakesNoFramesAndResumesWithoutAsking) {
    ScreenCastHost host(hostOptions(Qt::red));
    ASSERT_TRUE(host.start()) << host.errorText().toStdString();
    auto screen = makeCapture();
    screen->startCapturing();
    ASSERT_TRUE(waitForProblem(*screen, ScreenCaptureProblem::none));

    screen->pauseCapturing();
    // Lets the pause reach the stream before the screen changes. Without it the change could still
    // be sent and the check for silence would fail.
    QCoreApplication::processEvents();
    const int whilePaused = host.fill(Qt::blue);
    ASSERT_GT(whilePaused, 0);
    EXPECT_FALSE(host.waitQueued(whilePaused, 1000).has_value())
        << "a paused stream makes the desktop send nothing";

    screen->startCapturing();
    // The change made during the pause arrives after it, under the number it was given then. The
    // capture therefore shows the screen as it is now, not the red of the time before.
    EXPECT_TRUE(host.waitQueued(whilePaused).has_value());
    const std::vector<int> blue = expectedColours(Qt::blue, Qt::black, 0, cells, kRate);
    EXPECT_TRUE(QTest::qWaitFor([&]() { return capture(*screen) == blue; }, kWaitMs));
    // Still the first Start: pausing keeps the session open, so going on needs no dialog.
    EXPECT_EQ(host.callsOf(QStringLiteral("Start")).size(), 1u);
}

TEST_P(PortalScreenCaptureWaylandTest, AStreamThatEndsIsToldAndTheNextStartAsksAgain) {
    ScreenCastHost::Options options = hostOptions(Qt::red);
    // Without a restore token the capture does not ask again by itself, so the second Start below
    // can only come from startCapturing.
    options.extraPortalArguments.append(QStringLiteral("--no-restore-token"));
    ScreenCastHost host(options);
    ASSERT_TRUE(host.start()) << host.errorText().toStdString();
    auto screen = makeCapture();
    screen->startCapturing();
    ASSERT_TRUE(waitForProblem(*screen, ScreenCaptureProblem::none));

    // Ends the video source while the portal and its session remain. The failure must therefore be
    // noticed on the PipeWire side, and the capture has to close the session itself.
    host.stopSource();
    ASSERT_TRUE(waitForProblem(*screen, ScreenCaptureProblem::streamFailed));
    EXPECT_TRUE(screen->state().detail.contains(QStringLiteral("PipeWire")))
        << screen->state().detail.toStdString();
    EXPECT_TRUE(capture(*screen).empty());
    EXPECT_TRUE(host.waitForCalls(QStringLiteral("Session.Close"), 1)) << "the share ends with it";

    screen->startCapturing();
    // Only the ask is awaited, not a picture, because the source was stopped above.
    EXPECT_TRUE(host.waitForCalls(QStringLiteral("Start"), 2));
}

TEST_P(PortalScreenCaptureWaylandTest, WithoutAPortalTheDesktopOffersNoScreenSharing) {
    ScreenCastHost host(hostOptions(Qt::black, ScreenCastHost::PortalMode::absent));
    ASSERT_TRUE(host.start()) << host.errorText().toStdString();
    auto screen = makeCapture();
    screen->startCapturing();
    // A missing portal has a problem of its own, apart from a refusal and from a missing session
    // bus, because the host's bus is running here.
    ASSERT_TRUE(waitForProblem(*screen, ScreenCaptureProblem::noScreenSharing));
    EXPECT_TRUE(screen->state().detail.contains(QStringLiteral("no screen sharing")))
        << screen->state().detail.toStdString();

    // A portal installed since: the next entry finds it.
    ASSERT_TRUE(host.startPortal());
    screen->startCapturing();
    EXPECT_TRUE(waitForProblem(*screen, ScreenCaptureProblem::none));
}

// Runs each test above once per order. A Response that comes before its method's reply is lost if
// the capture subscribes only after the reply, so both orders have to lead to the same states.
INSTANTIATE_TEST_SUITE_P(Order, PortalScreenCaptureWaylandTest,
                         ::testing::Values(ResponseOrder::afterReply, ResponseOrder::beforeReply),
                         [](const ::testing::TestParamInfo<ResponseOrder>& info) {
                             // Both branches are std::string, so the lambda returns the type gtest
                             // expects for a test's name.
                             return info.param == ResponseOrder::afterReply
                                        ? std::string("ResponseAfterReply")
                                        : std::string("ResponseBeforeReply");
                         });

}  // namespace
}  // namespace kelto
