/*
 * Draws one test picture into frames of different pixel formats, strides, crops and turns, and
 * checks that screenImageOf() gives views from which ScreenSampler averages the expected cell
 * colours. pictureAt() is the single source of the pixels: referencePicture() writes them as X11
 * words for the expected colours, and pixelIn() lays them out for the streams. Colours are
 * compared exactly, without tolerance. A view points into the frame's buffer, so each test keeps
 * its bytes alive until sampling is done. Other cases check the view's geometry and which frames
 * are refused.
 */
#include "platform/screencapture/VideoFrameFormat.h"

#include "modes/ScreenCaptureLayout.h"
#include "platform/screencapture/ScreenSampler.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace kelto {
namespace {

struct Rgb {
    std::uint8_t r, g, b;
};

// Four edges of their own colour over a grey middle, so every layout's cells
// see something different.
Rgb pictureAt(int x, int y, int width, int height) {
    // The top and bottom bands are tested first, so they own the corners. At 640x360 they are y
    // below 72 and y from 288, and the side bands are x below 106 and x from 534.
    if (y < height / 5) {
        // Each edge colour has three different channels, so a reader that swaps two of them gets
        // another colour. The grey middle alone would hide that.
        return {230, 20, 10};
    }
    if (y >= height - height / 5) {
        return {250, 240, 0};
    }
    if (x < width / 6) {
        return {0, 30, 220};
    }
    if (x >= width - width / 6) {
        return {10, 200, 40};
    }
    return {90, 90, 90};
}

// The picture as the X11 path gives it to the sampler: 0x00RRGGBB words.
std::vector<std::uint32_t> referencePicture(int width, int height) {
    // Widened before the multiplication, so that the product isn't computed in int.
    std::vector<std::uint32_t> words(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgb c = pictureAt(x, y, width, height);
            // The top edge {230, 20, 10} becomes 0x00E6140A, which a little-endian host stores as
            // 0A 14 E6 00, the byte order of BGRx.
            words[static_cast<std::size_t>(y) * width + x] =
                (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
        }
    }
    return words;
}

// A 10-bit little-endian word: the fields from the top bit down, two bits of
// 0b01 first (the 210 layouts) or last (the 102 ones); each channel widened
// with low bits of 0b10, so a reader must drop them.
std::array<std::uint8_t, 4> tenBitWord(std::uint8_t first, std::uint8_t second, std::uint8_t third,
                                       bool twoBitsFirst) {
    // 230 becomes 922, and dropping the two low bits gives 230 back. The largest result, 1022,
    // still fits ten bits, so no field spills into its neighbour.
    const auto wide = [](std::uint8_t v) { return (std::uint32_t{v} << 2) | 0x2u; };
    // With the two bits first, the fields start at bits 20, 10 and 0; with them last, at bits 22,
    // 12 and 2. For {230, 20, 10} in the first form the word is 0x79A1482A.
    const std::uint32_t word =
        twoBitsFirst ? (0x1u << 30) | (wide(first) << 20) | (wide(second) << 10) | wide(third)
                     : (wide(first) << 22) | (wide(second) << 12) | (wide(third) << 2) | 0x1u;
    // Taken out by shifts, low byte first, so the order doesn't depend on the host: 0x79A1482A
    // gives 2A 48 A1 79.
    return {static_cast<std::uint8_t>(word), static_cast<std::uint8_t>(word >> 8),
            static_cast<std::uint8_t>(word >> 16), static_cast<std::uint8_t>(word >> 24)};
}

// One pixel in the format's layout: an alpha or filler byte of 0x5A.
std::array<std::uint8_t, 4> pixelIn(VideoPixelFormat format, const Rgb& c) {
    // Neither 0 nor 255, so a reader that takes this byte for a colour channel shows up in the
    // averages.
    const std::uint8_t a = 0x5A;
    switch (format) {
        case VideoPixelFormat::BGRx:
        case VideoPixelFormat::BGRA:
            return {c.b, c.g, c.r, a};
        case VideoPixelFormat::RGBx:
        case VideoPixelFormat::RGBA:
            return {c.r, c.g, c.b, a};
        case VideoPixelFormat::xRGB:
        case VideoPixelFormat::ARGB:
            return {a, c.r, c.g, c.b};
        case VideoPixelFormat::xBGR:
        case VideoPixelFormat::ABGR:
            return {a, c.b, c.g, c.r};
        case VideoPixelFormat::xRGB_210LE:
        case VideoPixelFormat::ARGB_210LE:
            return tenBitWord(c.r, c.g, c.b, true);
        case VideoPixelFormat::xBGR_210LE:
        case VideoPixelFormat::ABGR_210LE:
            return tenBitWord(c.b, c.g, c.r, true);
        case VideoPixelFormat::RGBx_102LE:
        case VideoPixelFormat::RGBA_102LE:
            return tenBitWord(c.r, c.g, c.b, false);
        case VideoPixelFormat::BGRx_102LE:
        case VideoPixelFormat::BGRA_102LE:
            return tenBitWord(c.b, c.g, c.r, false);
    }
    // Reached only by a value that has no case and gives four zero bytes. Without a default label,
    // a compiler can warn when a new enumerator isn't handled.
    return {};
}

// The picture in a stream's memory: the format's layout, padding of 0xEE
// after each row.
std::vector<std::uint8_t> streamPicture(VideoPixelFormat format, int width, int height,
                                        int stride) {
    // Wherever stride exceeds width * 4, the fill remains as padding, and a reader that takes rows
    // as packed would average it in. The stride must be at least width * 4, or rows overlap and
    // the last one runs past the vector.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(stride) * height, 0xEE);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgb c = pictureAt(x, y, width, height);
            std::uint8_t* p = &bytes[static_cast<std::size_t>(y) * stride + x * 4];
            const std::array<std::uint8_t, 4> order = pixelIn(format, c);
            std::memcpy(p, order.data(), 4);
        }
    }
    return bytes;
}

// The capture layouts' cells of a screen, scaled by the rate.
std::vector<int> cellsFor(int width, int height, double rate) {
    // Each cell takes four numbers in this list and three in the colours, hence the size() / 4 * 3
    // in the tests. The rate used here must also be the one given to averageCells().
    std::vector<int> cells = buildCaptureAreaList(width, height);
    scaleCaptureAreaList(cells, rate);
    return cells;
}

// Samples the packed X11 words directly, without screenImageOf(), so the expected colours don't
// rest on the code under test.
std::vector<int> referenceColours(int width, int height, float rate,
                                  const std::vector<int>& cells) {
    const std::vector<std::uint32_t> words = referencePicture(width, height);
    ScreenImageView view;
    view.pixels = reinterpret_cast<const std::uint8_t*>(words.data());
    view.width = width;
    view.height = height;
    view.bytesPerLine = width * 4;
    std::vector<int> colours(cells.size() / 4 * 3, -1);
    ScreenSampler sampler;
    // An EXPECT, since an ASSERT can't be used in a function that returns a value.
    EXPECT_TRUE(sampler.averageCells(view, rate, cells, colours));
    return colours;
}

// Kept by hand to match the cases of pixelIn(): a format added only there would go untested.
constexpr std::array kFormats{
    VideoPixelFormat::BGRx,       VideoPixelFormat::RGBx,       VideoPixelFormat::xRGB,
    VideoPixelFormat::xBGR,       VideoPixelFormat::BGRA,       VideoPixelFormat::RGBA,
    VideoPixelFormat::ARGB,       VideoPixelFormat::ABGR,       VideoPixelFormat::xRGB_210LE,
    VideoPixelFormat::xBGR_210LE, VideoPixelFormat::RGBx_102LE, VideoPixelFormat::BGRx_102LE,
    VideoPixelFormat::ARGB_210LE, VideoPixelFormat::ABGR_210LE, VideoPixelFormat::RGBA_102LE,
    VideoPixelFormat::BGRA_102LE};

TEST(VideoFrameFormatTest, EveryFormatAndAPaddedStrideGiveTheX11PathsColours) {
    constexpr int kWidth = 640;
    constexpr int kHeight = 360;
    constexpr float kRate = 0.25f;
    const std::vector<int> cells = cellsFor(kWidth, kHeight, kRate);
    const std::vector<int> expected = referenceColours(kWidth, kHeight, kRate, cells);
    // Packed rows of 2560 bytes, then rows of 2572 with 12 bytes of padding. The picture is the
    // same, so one set of expected colours serves both.
    for (const int stride : {kWidth * 4, kWidth * 4 + 12}) {
        for (const VideoPixelFormat format : kFormats) {
            SCOPED_TRACE(testing::Message()
                         << "format " << static_cast<int>(format) << ", stride " << stride);
            const std::vector<std::uint8_t> bytes = streamPicture(format, kWidth, kHeight, stride);
            const auto view =
                screenImageOf({format, bytes.data(), bytes.size(), kWidth, kHeight, stride});
            ASSERT_TRUE(view.has_value());
            // No channel average is negative, so an entry the sampler leaves unwritten can't be
            // mistaken for black.
            std::vector<int> colours(cells.size() / 4 * 3, -1);
            ScreenSampler sampler;
            ASSERT_TRUE(sampler.averageCells(*view, kRate, cells, colours));
            EXPECT_EQ(colours, expected);
        }
    }
}

// A compositor shares a monitor as it lies in its memory: only a part of the
// frame may be the picture (a crop), turned from what the user sees (a
// rotated monitor, mirrored or not). Each turn is stored by its definition:
// a mirror about the vertical axis first, then quarter turns
// counter-clockwise, each taking the top-right corner to the top left.
TEST(VideoFrameFormatTest, ACroppedAndTurnedFrameIsSampledAsTheUserSeesIt) {
    constexpr int kWidth = 160;
    constexpr int kHeight = 90;
    constexpr float kRate = 0.5f;
    // The margins are 7 left, 5 above, 11 right and 3 below, all different, so an offset applied
    // to the wrong side or axis lands on wrong pixels.
    constexpr int kLeft = 7;  // the crop's place in the frame
    constexpr int kTop = 5;
    const std::vector<int> cells = cellsFor(kWidth, kHeight, kRate);
    const std::vector<int> expected = referenceColours(kWidth, kHeight, kRate, cells);
    // The order carries meaning: index % 4 is the number of quarter turns, and from index 4 on the
    // picture is mirrored first. The loops below build the stored frame from the index alone.
    const ImageTurn turns[] = {ImageTurn::none,         ImageTurn::quarter,
                               ImageTurn::half,         ImageTurn::threeQuarters,
                               ImageTurn::mirrored,     ImageTurn::mirroredQuarter,
                               ImageTurn::mirroredHalf, ImageTurn::mirroredThreeQuarters};
    for (int index = 0; index < 8; ++index) {
        SCOPED_TRACE(testing::Message() << "transform " << index);
        // An odd number of quarter turns stores the picture on its side. Index 1 gives a stored
        // crop of 90x160 in a frame of 108x168, with a stride of 440 bytes.
        const bool swaps = index % 2 == 1;
        const int storedWidth = swaps ? kHeight : kWidth;
        const int storedHeight = swaps ? kWidth : kHeight;
        const int frameWidth = storedWidth + kLeft + 11;
        const int frameHeight = storedHeight + kTop + 3;
        const int stride = frameWidth * 4 + 8;
        // Around the crop, a colour of no edge.
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(stride) * frameHeight);
        for (int y = 0; y < frameHeight; ++y) {
            for (int x = 0; x < frameWidth; ++x) {
                // Magenta isn't in the picture, so a cell that reaches past the crop's edge shifts
                // its average.
                const auto outside = pixelIn(VideoPixelFormat::BGRx, {255, 0, 255});
                std::memcpy(&bytes[static_cast<std::size_t>(y) * stride + x * 4], outside.data(),
                            4);
            }
        }
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                // The mirror has to come before the turns, as the definition has it; the other
                // order stores a different picture for odd turns.
                int sx = index >= 4 ? kWidth - 1 - x : x;
                int sy = y;
                int w = kWidth;
                int h = kHeight;
                // One turn takes (sx, sy) to (sy, w - 1 - sx). For index 1 the top-right pixel
                // (159, 0) goes to (0, 0), and the top-left (0, 0) to (0, 159), the bottom left.
                for (int turn = 0; turn < index % 4; ++turn) {
                    const int turnedX = sy;
                    sy = w - 1 - sx;
                    sx = turnedX;
                    // After a quarter turn the old height is the width, and the next turn's w - 1
                    // - sx needs it. For index 2, (0, 0) goes to (0, 159) and then, with w at 90,
                    // to (159, 89).
                    std::swap(w, h);
                }
                const auto pixel =
                    pixelIn(VideoPixelFormat::BGRx, pictureAt(x, y, kWidth, kHeight));
                std::memcpy(&bytes[static_cast<std::size_t>(sy + kTop) * stride + (sx + kLeft) * 4],
                            pixel.data(), 4);
            }
        }
        const VideoFrame frame{
            VideoPixelFormat::BGRx, bytes.data(), bytes.size(), frameWidth, frameHeight, stride};
        // The region is given in stored coordinates, before the turn is undone, so its size is
        // swapped for odd turns. The view's size below is always the upright 160x90.
        const auto view = screenImageOf(
            frame, {FrameRegion{kLeft, kTop, storedWidth, storedHeight}, turns[index]});
        ASSERT_TRUE(view.has_value());
        EXPECT_EQ(view->width, kWidth);
        EXPECT_EQ(view->height, kHeight);
        std::vector<int> colours(cells.size() / 4 * 3, -1);
        ScreenSampler sampler;
        ASSERT_TRUE(sampler.averageCells(*view, kRate, cells, colours));
        EXPECT_EQ(colours, expected);
    }
}

TEST(VideoFrameFormatTest, ACropPastTheFrameIsClippedAndOneOutsideItIsNotRead) {
    const std::vector<std::uint8_t> bytes(100 * 4 * 10, 0);
    const VideoFrame frame{VideoPixelFormat::BGRx, bytes.data(), bytes.size(), 100, 10, 400};
    // From (90, 4) only 10 columns and 6 rows are left in the 100x10 frame, so the 50x50 crop
    // shrinks to 10x6 before the turn swaps its sides.
    const auto clipped = screenImageOf(frame, {FrameRegion{90, 4, 50, 50}, ImageTurn::quarter});
    ASSERT_TRUE(clipped.has_value());
    EXPECT_EQ(clipped->width, 6);  // the turned rows of 10 x 6 pixels
    EXPECT_EQ(clipped->height, 10);
    // Byte 1960, the crop's first stored pixel. For a quarter turn the user's top left lies at the
    // stored bottom left, so the pointer doesn't include the turn.
    EXPECT_EQ(clipped->pixels, bytes.data() + 4 * 400 + 90 * 4);
    // Column 100 is the first one past the frame, and the crop below ends at column -10. Clipping
    // leaves neither a pixel, so there is no view.
    EXPECT_FALSE(screenImageOf(frame, {FrameRegion{100, 0, 10, 10}, ImageTurn::none}));
    EXPECT_FALSE(screenImageOf(frame, {FrameRegion{-20, 0, 10, 10}, ImageTurn::none}));
}

TEST(VideoFrameFormatTest, AFrameSmallerThanTheCellsReachIsSampledWhereItHasPixels) {
    // Cells of a 640x360 screen on a 320x180 frame: the sampler clips them as
    // it clips the X11 path's, and cells wholly outside are black.
    constexpr float kRate = 0.25f;
    const std::vector<int> cells = cellsFor(640, 360, kRate);
    // The reference is a 320x180 picture sampled with the same oversized cells, so both paths have
    // to clip alike.
    const std::vector<int> expected = referenceColours(320, 180, kRate, cells);
    const std::vector<std::uint8_t> bytes = streamPicture(VideoPixelFormat::RGBx, 320, 180, 1280);
    // A stride of 0 stands for packed rows, here 320 * 4 = 1280 bytes, which is how
    // streamPicture() laid them out.
    const auto view =
        screenImageOf({VideoPixelFormat::RGBx, bytes.data(), bytes.size(), 320, 180, 0});
    ASSERT_TRUE(view.has_value());
    std::vector<int> colours(cells.size() / 4 * 3, -1);
    ScreenSampler sampler;
    ASSERT_TRUE(sampler.averageCells(*view, kRate, cells, colours));
    EXPECT_EQ(colours, expected);
    // The first right-column cell of multiGrid starts at x 560 of 640: outside.
    const std::size_t rightCell = 4;
    EXPECT_EQ(
        (std::vector<int>(colours.begin() + rightCell * 3, colours.begin() + rightCell * 3 + 3)),
        (std::vector<int>{0, 0, 0}));
}

TEST(VideoFrameFormatTest, AFrameThatDoesNotFitItsBufferIsNotRead) {
    const std::vector<std::uint8_t> bytes(100 * 4 * 10, 0);
    struct Case {
        const char* what;
        VideoFrame frame;
        bool readable;
    };
    // A row holds 400 bytes of pixels, so ten packed rows need 9 * 400 + 400 = 4000 bytes, exactly
    // the buffer, and an eleventh would need 4400. The last row counts without its padding. A
    // stride of 396 can't hold a row, and a negative one is refused.
    const Case cases[] = {
        {"exact", {VideoPixelFormat::BGRx, bytes.data(), bytes.size(), 100, 10, 400}, true},
        {"no stride given", {VideoPixelFormat::BGRx, bytes.data(), bytes.size(), 100, 10, 0}, true},
        {"last row unpadded",
         {VideoPixelFormat::BGRx, bytes.data(), 9 * 440 + 400, 100, 10, 440},
         true},
        {"stride narrower than a row",
         {VideoPixelFormat::BGRx, bytes.data(), bytes.size(), 100, 10, 396},
         false},
        {"rows past the buffer",
         {VideoPixelFormat::BGRx, bytes.data(), bytes.size(), 100, 11, 400},
         false},
        {"negative stride",
         {VideoPixelFormat::BGRx, bytes.data(), bytes.size(), 100, 10, -400},
         false},
        {"no pixels", {VideoPixelFormat::BGRx, nullptr, bytes.size(), 100, 10, 400}, false},
        {"no size", {VideoPixelFormat::BGRx, bytes.data(), bytes.size(), 0, 10, 400}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto view = screenImageOf(c.frame);
        EXPECT_EQ(view.has_value(), c.readable);
        if (view) {
            // A frame without a stride gets the packed one, 100 * 4 = 400, in its view, so later
            // code never meets a 0.
            EXPECT_EQ(view->bytesPerLine, c.frame.stride == 0 ? 400 : c.frame.stride);
        }
    }
}

}  // namespace
}  // namespace kelto
