/*
 * Paints known pictures on X11 displays and checks the colours that LinuxScreenCapture averages
 * from them. A cell is four ints (left, top, right, bottom in pixels of the reduced image, right
 * and bottom exclusive) and its answer three (red, green, blue). Plain areas are compared with
 * colours worked out by hand, the scaling cases with ScreenSampler run over the same pixels in
 * memory. Tests that need another size, extension set or monitor layout start their own Xvfb
 * server, which has to outlive the painter and the captures connected to it.
 */
#include "platform/screencapture/LinuxScreenCapture.h"

#include "modes/ScreenCaptureLayout.h"
#include "platform/screencapture/ScreenSampler.h"
#include "support/X11Painter.h"
#include "support/XvfbServer.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace kelto {
namespace {

using Rgb = std::array<int, 3>;

// Groups the flat answer into one colour per cell. An empty answer gives no colours, and an
// incomplete triple at the end would be left out, because the loop needs all three ints.
std::vector<Rgb> coloursOf(std::span<const int> answer) {
    std::vector<Rgb> colours;
    for (std::size_t i = 0; i + 2 < answer.size(); i += 3) {
        colours.push_back({answer[i], answer[i + 1], answer[i + 2]});
    }
    return colours;
}

std::vector<int> copyOf(std::span<const int> answer) {
    return {answer.begin(), answer.end()};
}

// A picture whose pixels all differ from their neighbours: a capture that
// picks a neighbouring pixel anywhere gets another answer.
std::vector<std::uint32_t> testPattern(int width, int height) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) *
                                      static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The unsigned products wrap modulo 2^32, which is well defined, and the shift mixes
            // high bits into the low 24 that are kept. For x = 1, y = 0: v is 0x9E3779B1, v >> 15
            // is 0x13C6E, their XOR is 0x9E3645DF and the stored pixel is 0x3645DF. The top byte
            // is cleared so that only colour remains.
            std::uint32_t v = static_cast<std::uint32_t>(x) * 0x9E3779B1u ^
                              static_cast<std::uint32_t>(y) * 0x85EBCA77u;
            v ^= v >> 15;
            pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                   static_cast<std::size_t>(x)] = v & 0xFFFFFFu;
        }
    }
    return pixels;
}

// What sampling that picture in memory answers.
std::vector<int> sampledInMemory(const std::vector<std::uint32_t>& pixels, int width, int height,
                                 float rate, const std::vector<int>& cells) {
    // The view only points at the caller's pixels, four bytes each, with rows that follow one
    // another without padding. The vector has to stay alive until averageCells returns.
    ScreenImageView view;
    view.pixels = reinterpret_cast<const std::uint8_t*>(pixels.data());
    view.width = width;
    view.height = height;
    view.bytesPerLine = width * 4;
    // The output must have its full size before the call: four ints of cell become three of
    // colour, so the 132 layout cells turn 528 ints into 396.
    std::vector<int> colours(cells.size() / 4 * 3);
    ScreenSampler sampler;
    EXPECT_TRUE(sampler.averageCells(view, rate, cells, colours));
    return colours;
}

// The capture layouts' 132 cells on a screen of this size, scaled.
std::vector<int> layoutCells(int width, int height) {
    // The areas are built in screen pixels first and then scaled in place by the rate for that
    // size, so the width and height passed here must be those of the screen, not of the reduced
    // image.
    std::vector<int> cells = buildCaptureAreaList(width, height);
    scaleCaptureAreaList(cells, captureScaleRateFor(width, height));
    return cells;
}

// Every pixel of the reduced image as a cell of its own.
std::vector<int> pixelCells(int width, int height, float rate) {
    // A cell one pixel wide averages just that pixel, so a single wrongly picked pixel shows,
    // where a larger cell could hide it in its average. The loops take their bounds from
    // ScreenSampler::reducedLength, so no cell reaches past the reduced image.
    std::vector<int> cells;
    for (int y = 0; y < ScreenSampler::reducedLength(height, rate); ++y) {
        for (int x = 0; x < ScreenSampler::reducedLength(width, rate); ++x) {
            cells.insert(cells.end(), {x, y, x + 1, y + 1});
        }
    }
    return cells;
}

// The cells whose colours differ, for a short message.
testing::AssertionResult sameColours(const std::vector<int>& actual,
                                     const std::vector<int>& expected) {
    // The sizes are compared first because the loop reads expected at the positions of actual and
    // would otherwise run past its end. An empty answer from a failed capture ends here too, with
    // a count in the message.
    if (actual.size() != expected.size()) {
        return testing::AssertionFailure()
               << actual.size() << " ints instead of " << expected.size();
    }
    int differing = 0;
    std::size_t first = 0;
    for (std::size_t i = 0; i < actual.size(); i += 3) {
        if (!std::equal(actual.begin() + static_cast<std::ptrdiff_t>(i),
                        actual.begin() + static_cast<std::ptrdiff_t>(i + 3),
                        expected.begin() + static_cast<std::ptrdiff_t>(i))) {
            // The old value of differing is 0 only at the first mismatch, so first is set once and
            // kept. Dividing by 3 turns the position of an int into the number of its cell: a
            // mismatch at i = 66 is cell 22.
            first = differing++ == 0 ? i / 3 : first;
        }
    }
    if (differing == 0) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << differing << " cells differ, the first is cell " << first;
}

// The painter connects when the fixture is built, so a missing display fails in SetUp before a
// test body paints anything.
class LinuxScreenCaptureX11Test : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(painter.isConnected()) << "no test display"; }

    test::X11Painter painter;
};

TEST_F(LinuxScreenCaptureX11Test, OpensTheDisplayWithItsSizeAndSharedMemory) {
    LinuxScreenCapture capture;
    const Expected<void> opened = capture.open();
    ASSERT_TRUE(opened) << opened.error().message.toStdString();
    EXPECT_EQ(capture.screenImageWidth(), 1920);
    EXPECT_EQ(capture.screenImageHeight(), 1080);
    EXPECT_TRUE(capture.isSharedMemorySupported());
    EXPECT_TRUE(capture.isServerScalingSupported());
}

// Scaled on the server or here, through the shared-memory segment or plain
// GetImage (servers that cannot attach our segment).
class LinuxScreenCapturePathX11Test
    : public LinuxScreenCaptureX11Test,
      public ::testing::WithParamInterface<LinuxScreenCaptureOptions> {};

TEST_P(LinuxScreenCapturePathX11Test, CellsAverageWhatIsOnTheScreenAtEachCapture) {
    // Red fills the top left quarter of the 1920 x 1080 screen and blue the bottom right one. The
    // root's own colour shows in the other two.
    painter.paintRoot(40, 50, 60);
    painter.fillRect(0, 0, 960, 540, 255, 0, 0);
    painter.fillRect(960, 540, 1920, 1080, 0, 0, 255);
    LinuxScreenCapture capture({}, GetParam());
    // Rate 0.1: the reduced image is 192 x 108.
    const std::vector<int> cells{
        0,   0,  96,  54,   // red quarter
        96,  54, 192, 108,  // blue quarter
        96,  0,  192, 54,   // root
        48,  27, 144, 81,   // a quarter of each
        100, 60, 500, 500,  // clipped to the blue quarter
    };
    std::span<const int> answer =
        capture.captureCellColors(0.1f, cells, ScreenCapturePath::Default);
    // Checks that the capture really took the path the parameter asks for. Without this, a
    // fallback to another path would give the same colours and the case would pass without testing
    // its own.
    EXPECT_EQ(capture.isSharedMemorySupported(), GetParam().sharedMemory);
    EXPECT_EQ(capture.isServerScalingSupported(), GetParam().serverScaling);
    // The fourth cell lies around the centre and holds equal parts of red, blue and twice the
    // root. Red is (255 + 0 + 40 + 40) / 4 = 83.75, green (0 + 0 + 50 + 50) / 4 = 25 and blue (0 +
    // 255 + 60 + 60) / 4 = 93.75, which round to 84, 25 and 94. The last cell ends at 500, beyond
    // 192 x 108, and only its part inside the image counts.
    EXPECT_EQ(
        coloursOf(answer),
        (std::vector<Rgb>{{255, 0, 0}, {0, 0, 255}, {40, 50, 60}, {84, 25, 94}, {0, 0, 255}}));

    SCOPED_TRACE("the next capture sees the screen as it is then");
    // The rectangles have to go before the root is painted, since they would still cover it. After
    // that all five cells read the root's colour.
    painter.clearWindows();
    painter.paintRoot(1, 2, 3);
    answer = capture.captureCellColors(0.1f, cells, ScreenCapturePath::Default);
    EXPECT_EQ(coloursOf(answer), std::vector<Rgb>(5, Rgb{1, 2, 3}));

    SCOPED_TRACE("a released image is made again, on either path");
    capture.releaseImage();
    painter.fillRect(0, 0, 1920, 1080, 9, 99, 199);
    // At rate 0.5 the reduced image is 960 x 540, so the same cell numbers now cover other parts
    // of the screen. One colour over the whole screen keeps the expected answer the same for each
    // of them.
    answer = capture.captureCellColors(0.5f, cells, ScreenCapturePath::Cpu);
    EXPECT_EQ(coloursOf(answer), std::vector<Rgb>(5, Rgb{9, 99, 199}));
}

// Covers the four combinations of the two options, so each fallback is also tested without the
// other.
INSTANTIATE_TEST_SUITE_P(Paths, LinuxScreenCapturePathX11Test,
                         ::testing::Values(LinuxScreenCaptureOptions{true, true},
                                           LinuxScreenCaptureOptions{false, true},
                                           LinuxScreenCaptureOptions{true, false},
                                           LinuxScreenCaptureOptions{false, false}),
                         [](const ::testing::TestParamInfo<LinuxScreenCaptureOptions>& param) {
                             // The first part is made a std::string so that + joins text instead
                             // of adding to a pointer. gtest needs the names to be unique and made
                             // of letters, digits and underscores.
                             return std::string(param.param.serverScaling ? "ServerScaled"
                                                                          : "Plain") +
                                    (param.param.sharedMemory ? "SharedMemory" : "GetImage");
                         });

struct ScreenSize {
    int width;
    int height;
};

// The test display at 1920 x 1080, a server of its own at the other sizes.
class LinuxScreenCaptureScalingX11Test : public ::testing::TestWithParam<ScreenSize> {};

// Compares both captures with the sampler's answer in memory instead of only with each other, so
// an error they share would show as well.
TEST_P(LinuxScreenCaptureScalingX11Test, TheServerPicksThePixelsThatThePlainGrabSamples) {
    const auto [width, height] = GetParam();
    // Declared before the painter and the captures and so destroyed after them: their connections
    // close while the server still runs. It stays empty at 1920 x 1080, and then the empty display
    // name stands for the test display.
    std::optional<test::XvfbServer> server;
    QByteArray display;
    if (width != 1920 || height != 1080) {
        server.emplace(width, height);
        ASSERT_TRUE(server->isRunning()) << "Xvfb did not start";
        display = server->display();
    }
    test::X11Painter painter(display.isEmpty() ? nullptr : display.constData());
    ASSERT_TRUE(painter.isConnected()) << "no test display";
    ASSERT_EQ(painter.screenWidth(), width);
    const std::vector<std::uint32_t> pattern = testPattern(width, height);
    painter.paintRootImage(pattern);

    // Both captures read the same painted picture over connections of their own. The assertions
    // that follow make sure that one scales on the server and the other does not, since equal
    // answers would otherwise prove nothing.
    LinuxScreenCapture scaled(display);
    LinuxScreenCapture plain(display, {.serverScaling = false});
    ASSERT_TRUE(scaled.isServerScalingSupported());
    ASSERT_FALSE(plain.isServerScalingSupported());
    ASSERT_EQ(scaled.screenImageWidth(), width);
    ASSERT_EQ(scaled.screenImageHeight(), height);
    const auto rate = static_cast<float>(captureScaleRateFor(width, height));
    // The layout cells are what the program asks for, and the single pixels show exactly which one
    // was picked. The plain grab is checked first: if it fails too, the painted picture or the
    // expected answer is in doubt, not just the server's scaling.
    for (const bool eachPixel : {false, true}) {
        SCOPED_TRACE(eachPixel ? "every reduced pixel" : "the 132 cells of the layouts");
        const std::vector<int> cells =
            eachPixel ? pixelCells(width, height, rate) : layoutCells(width, height);
        const std::vector<int> expected = sampledInMemory(pattern, width, height, rate, cells);
        EXPECT_TRUE(sameColours(
            copyOf(plain.captureCellColors(rate, cells, ScreenCapturePath::Default)), expected));
        EXPECT_TRUE(sameColours(
            copyOf(scaled.captureCellColors(rate, cells, ScreenCapturePath::Default)), expected));
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, LinuxScreenCaptureScalingX11Test,
                         ::testing::Values(ScreenSize{1920, 1080}, ScreenSize{2560, 1440},
                                           ScreenSize{3840, 2160}),
                         [](const ::testing::TestParamInfo<ScreenSize>& param) {
                             return std::to_string(param.param.width) + "x" +
                                    std::to_string(param.param.height);
                         });

// A server started without the RENDER extension cannot scale for the client. open must still
// succeed, shared memory must stay in use, and the colours must match what the sampler gives.
TEST(LinuxScreenCaptureWithoutRenderX11Test, ThePlainGrabTakesOver) {
    test::XvfbServer server(1920, 1080, {QStringLiteral("-extension"), QStringLiteral("RENDER")});
    ASSERT_TRUE(server.isRunning()) << "Xvfb did not start";
    test::X11Painter painter(server.display().constData());
    ASSERT_TRUE(painter.isConnected());
    const std::vector<std::uint32_t> pattern = testPattern(1920, 1080);
    painter.paintRootImage(pattern);

    LinuxScreenCapture capture(server.display());
    ASSERT_TRUE(capture.open());
    EXPECT_FALSE(capture.isServerScalingSupported());
    EXPECT_TRUE(capture.isSharedMemorySupported());
    const std::vector<int> cells = layoutCells(1920, 1080);
    EXPECT_TRUE(
        sameColours(copyOf(capture.captureCellColors(0.1f, cells, ScreenCapturePath::Default)),
                    sampledInMemory(pattern, 1920, 1080, 0.1f, cells)));
}

// Two monitors side by side: a red 1920 x 1080 one and a blue 1280 x 1024
// one on its right, green below the blue one where no monitor shows.
class LinuxScreenCaptureMonitorsX11Test : public ::testing::TestWithParam<bool> {};

TEST_P(LinuxScreenCaptureMonitorsX11Test, CellsLieOnThePrimaryMonitorAndFollowItsChanges) {
    test::XvfbServer server(3200, 1080);
    ASSERT_TRUE(server.isRunning()) << "Xvfb did not start";
    test::X11Painter painter(server.display().constData());
    ASSERT_TRUE(painter.isConnected());
    // The colours tell positions apart. Cells measured from the desktop's corner instead of the
    // blue monitor's would read red, and cells reaching below its 1024 rows would read green.
    painter.paintRoot(0, 255, 0);
    painter.fillRect(0, 0, 1920, 1080, 255, 0, 0);
    painter.fillRect(1920, 0, 3200, 1024, 0, 0, 255);
    // xrandr describes a monitor as width/mm x height/mm + x + y, so the right one starts at x =
    // 1920. A star before the name makes a monitor the primary one, and "none" ties it to no
    // output.
    const QString left = QStringLiteral("1920/510x1080/290+0+0");
    const QString right = QStringLiteral("1280/340x1024/270+1920+0");
    const QString none = QStringLiteral("none");
    const QString set = QStringLiteral("--setmonitor");
    ASSERT_TRUE(server.xrandr({set, QStringLiteral("left"), left, none}));
    ASSERT_TRUE(server.xrandr({set, QStringLiteral("*right"), right, none}));

    LinuxScreenCapture capture(server.display(), {.serverScaling = GetParam()});
    ASSERT_EQ(capture.isServerScalingSupported(), GetParam());
    EXPECT_EQ(capture.screenImageWidth(), 1280);
    EXPECT_EQ(capture.screenImageHeight(), 1024);
    // The cells are given relative to the monitor, from 0 to its own size. The capture has to add
    // the monitor's offset of 1920 by itself for them all to come out blue.
    std::vector<int> cells = layoutCells(1280, 1024);
    EXPECT_EQ(coloursOf(capture.captureCellColors(0.1f, cells, ScreenCapturePath::Default)),
              std::vector<Rgb>(kCaptureCellCount, Rgb{0, 0, 255}));

    SCOPED_TRACE("the left monitor becomes the primary one while capturing");
    const QString del = QStringLiteral("--delmonitor");
    // The left monitor already exists without the star, so it is removed and set again under the
    // same name as the primary one. The capture object is neither reopened nor told about it.
    ASSERT_TRUE(server.xrandr({del, QStringLiteral("left")}));
    ASSERT_TRUE(server.xrandr({set, QStringLiteral("*left"), left, none}));
    EXPECT_EQ(capture.screenImageWidth(), 1920);
    EXPECT_EQ(capture.screenImageHeight(), 1080);
    cells = layoutCells(1920, 1080);
    EXPECT_EQ(coloursOf(capture.captureCellColors(0.1f, cells, ScreenCapturePath::Default)),
              std::vector<Rgb>(kCaptureCellCount, Rgb{255, 0, 0}));

    SCOPED_TRACE("without monitors of its own the whole desktop is one");
    ASSERT_TRUE(server.xrandr({del, QStringLiteral("left")}));
    ASSERT_TRUE(server.xrandr({del, QStringLiteral("right")}));
    EXPECT_EQ(capture.screenImageWidth(), 3200);
    EXPECT_EQ(capture.screenImageHeight(), 1080);
    // The right-most bottom cell [2800, 945, 3200, 1080] at 0.1: rows
    // 94..101 blue, 102..107 green.
    cells = layoutCells(3200, 1080);
    const std::vector<Rgb> colours =
        coloursOf(capture.captureCellColors(0.1f, cells, ScreenCapturePath::Default));
    ASSERT_EQ(colours.size(), static_cast<std::size_t>(kCaptureCellCount));
    // The cell spans 14 reduced rows, 8 blue and 6 green. Green is 255 * 6 / 14 = 109.3 and blue
    // 255 * 8 / 14 = 145.7, which give 109 and 146. Row 102 stands for screen rows 1020 to 1029
    // and counts as green, so the pixel picked for it is one from 1024 on.
    EXPECT_EQ(colours[3], (Rgb{0, 109, 146}));
    EXPECT_EQ(colours[22], (Rgb{255, 0, 0})) << "the top left cell";
}

INSTANTIATE_TEST_SUITE_P(Paths, LinuxScreenCaptureMonitorsX11Test, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return param.param ? "ServerScaled" : "Plain";
                         });

// A capture that cannot open still answers its other methods: a width of 0, no shared memory and
// an empty span instead of black colours.
TEST(LinuxScreenCaptureUnreachableX11Test, WithoutADisplayCaptureIsNotAvailable) {
    LinuxScreenCapture capture(QByteArrayLiteral(":4242"));
    const Expected<void> opened = capture.open();
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error().message,
              QStringLiteral("not available: the X11 display \":4242\" cannot be reached"));
    EXPECT_EQ(capture.screenImageWidth(), 0);
    EXPECT_FALSE(capture.isSharedMemorySupported());
    const std::vector<int> cells{0, 0, 10, 10};
    EXPECT_TRUE(capture.captureCellColors(0.1f, cells, ScreenCapturePath::Default).empty());

    SCOPED_TRACE("no DISPLAY at all, as in a Wayland session without Xwayland");
    const QByteArray display = qgetenv("DISPLAY");
    qunsetenv("DISPLAY");
    LinuxScreenCapture noDisplay;
    const Expected<void> none = noDisplay.open();
    // Put back before the first assertion on the result. A failed ASSERT returns at once and would
    // otherwise leave the tests that follow in this process without a display.
    qputenv("DISPLAY", display);
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error().message,
              QStringLiteral("not available: no X11 display (DISPLAY is not set)"));
}

}  // namespace
}  // namespace kelto
