#include "platform/screencapture/LinuxScreenCapture.h"

#include "support/X11Painter.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace kelto {
namespace {

using Rgb = std::array<int, 3>;

std::vector<Rgb> coloursOf(std::span<const int> answer) {
    std::vector<Rgb> colours;
    for (std::size_t i = 0; i + 2 < answer.size(); i += 3) {
        colours.push_back({answer[i], answer[i + 1], answer[i + 2]});
    }
    return colours;
}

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
}

// Through the shared-memory segment and through plain GetImage (servers
// that cannot attach our segment).
class LinuxScreenCapturePathX11Test : public LinuxScreenCaptureX11Test,
                                      public ::testing::WithParamInterface<bool> {};

TEST_P(LinuxScreenCapturePathX11Test, CellsAverageWhatIsOnTheScreenAtEachCapture) {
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
    EXPECT_EQ(capture.isSharedMemorySupported(), GetParam());
    EXPECT_EQ(
        coloursOf(answer),
        (std::vector<Rgb>{{255, 0, 0}, {0, 0, 255}, {40, 50, 60}, {84, 25, 94}, {0, 0, 255}}));

    SCOPED_TRACE("the next capture sees the screen as it is then");
    painter.clearWindows();
    painter.paintRoot(1, 2, 3);
    answer = capture.captureCellColors(0.1f, cells, ScreenCapturePath::Default);
    EXPECT_EQ(coloursOf(answer), std::vector<Rgb>(5, Rgb{1, 2, 3}));

    SCOPED_TRACE("a released image is made again, on either path");
    capture.releaseImage();
    painter.fillRect(0, 0, 1920, 1080, 9, 99, 199);
    answer = capture.captureCellColors(0.5f, cells, ScreenCapturePath::Cpu);
    EXPECT_EQ(coloursOf(answer), std::vector<Rgb>(5, Rgb{9, 99, 199}));
}

INSTANTIATE_TEST_SUITE_P(Paths, LinuxScreenCapturePathX11Test, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return param.param ? "SharedMemory" : "GetImage";
                         });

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
    qputenv("DISPLAY", display);
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error().message,
              QStringLiteral("not available: no X11 display (DISPLAY is not set)"));
}

}  // namespace
}  // namespace kelto
