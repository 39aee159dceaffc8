#include "modes/ScreenThemeColorThread.h"

#include "modes/ScreenCaptureLayout.h"
#include "shell/PlatformServices.h"
#include "support/TestContext.h"
#include "support/X11Painter.h"

#include <gtest/gtest.h>

namespace kelto {
namespace {

// The worker's capture against the test display through the platform's own
// screen capture: a 21:9 picture letter-boxed on the 16:9 screen.
TEST(ScreenThemeColorX11Test, The21to9LayoutSeesThePictureAndMultiGridTheBars) {
    test::X11Painter painter;
    ASSERT_TRUE(painter.isConnected()) << "no test display";
    test::TestContext env;
    installScreenCaptureServices(env.context());
    painter.paintRoot(0, 0, 0);                       // the bars
    painter.fillRect(0, 128, 1920, 952, 20, 20, 20);  // the picture
    painter.fillRect(0, 120, 1920, 265, 255, 0, 0);   // its top band, a little into the bar

    ScreenThemeColorThread thread;
    const ColorRgbList& colours = thread.captureOnce();
    ASSERT_EQ(colours.size(), static_cast<std::size_t>(kCaptureCellCount));

    constexpr int k21by9 = 2 * kCaptureBorderCellCount;
    for (int cell = 10; cell <= 21; ++cell) {
        SCOPED_TRACE(testing::Message() << "top cell " << cell);
        // Reduced rows 12..25 of the 21:9 top row sample full rows 125..255.
        EXPECT_EQ(colours[static_cast<std::size_t>(k21by9 + cell)], (ColorRgbModel{255, 0, 0}));
        // multiGrid's top row is the bar: of reduced rows 0..12 only the last,
        // full row 125, is red.
        EXPECT_EQ(colours[static_cast<std::size_t>(cell)], (ColorRgbModel{20, 0, 0}));
    }
    EXPECT_EQ(colours[k21by9 + 6], (ColorRgbModel{20, 20, 20}))
        << "right cell, middle of the picture";
    EXPECT_EQ(colours[k21by9 + 25], (ColorRgbModel{20, 20, 20}))
        << "left cell, middle of the picture";
}

}  // namespace
}  // namespace kelto
