#include "platform/screencapture/VideoFrameFormat.h"

#include "modes/ScreenCaptureLayout.h"
#include "platform/screencapture/ScreenSampler.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace kelto {
namespace {

struct Rgb {
    std::uint8_t r, g, b;
};

// Four edges of their own colour over a grey middle, so every layout's cells
// see something different.
Rgb pictureAt(int x, int y, int width, int height) {
    if (y < height / 5) {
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
    std::vector<std::uint32_t> words(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgb c = pictureAt(x, y, width, height);
            words[static_cast<std::size_t>(y) * width + x] =
                (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
        }
    }
    return words;
}

// The picture in a stream's memory: the format's byte order, an alpha or
// filler byte of 0x5A, padding of 0xEE after each row.
std::vector<std::uint8_t> streamPicture(VideoPixelFormat format, int width, int height,
                                        int stride) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(stride) * height, 0xEE);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgb c = pictureAt(x, y, width, height);
            std::uint8_t* p = &bytes[static_cast<std::size_t>(y) * stride + x * 4];
            const std::uint8_t a = 0x5A;
            std::array<std::uint8_t, 4> order{};
            switch (format) {
                case VideoPixelFormat::BGRx:
                case VideoPixelFormat::BGRA:
                    order = {c.b, c.g, c.r, a};
                    break;
                case VideoPixelFormat::RGBx:
                case VideoPixelFormat::RGBA:
                    order = {c.r, c.g, c.b, a};
                    break;
                case VideoPixelFormat::xRGB:
                case VideoPixelFormat::ARGB:
                    order = {a, c.r, c.g, c.b};
                    break;
                case VideoPixelFormat::xBGR:
                case VideoPixelFormat::ABGR:
                    order = {a, c.b, c.g, c.r};
                    break;
            }
            std::memcpy(p, order.data(), 4);
        }
    }
    return bytes;
}

// The capture layouts' cells of a screen, scaled by the rate.
std::vector<int> cellsFor(int width, int height, double rate) {
    std::vector<int> cells = buildCaptureAreaList(width, height);
    scaleCaptureAreaList(cells, rate);
    return cells;
}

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
    EXPECT_TRUE(sampler.averageCells(view, rate, cells, colours));
    return colours;
}

constexpr std::array kFormats{
    VideoPixelFormat::BGRx, VideoPixelFormat::RGBx, VideoPixelFormat::xRGB, VideoPixelFormat::xBGR,
    VideoPixelFormat::BGRA, VideoPixelFormat::RGBA, VideoPixelFormat::ARGB, VideoPixelFormat::ABGR};

TEST(VideoFrameFormatTest, EveryFormatAndAPaddedStrideGiveTheX11PathsColours) {
    constexpr int kWidth = 640;
    constexpr int kHeight = 360;
    constexpr float kRate = 0.25f;
    const std::vector<int> cells = cellsFor(kWidth, kHeight, kRate);
    const std::vector<int> expected = referenceColours(kWidth, kHeight, kRate, cells);
    for (const int stride : {kWidth * 4, kWidth * 4 + 12}) {
        for (const VideoPixelFormat format : kFormats) {
            SCOPED_TRACE(testing::Message()
                         << "format " << static_cast<int>(format) << ", stride " << stride);
            const std::vector<std::uint8_t> bytes = streamPicture(format, kWidth, kHeight, stride);
            const auto view =
                screenImageOf({format, bytes.data(), bytes.size(), kWidth, kHeight, stride});
            ASSERT_TRUE(view.has_value());
            std::vector<int> colours(cells.size() / 4 * 3, -1);
            ScreenSampler sampler;
            ASSERT_TRUE(sampler.averageCells(*view, kRate, cells, colours));
            EXPECT_EQ(colours, expected);
        }
    }
}

TEST(VideoFrameFormatTest, AFrameSmallerThanTheCellsReachIsSampledWhereItHasPixels) {
    // Cells of a 640x360 screen on a 320x180 frame: the sampler clips them as
    // it clips the X11 path's, and cells wholly outside are black.
    constexpr float kRate = 0.25f;
    const std::vector<int> cells = cellsFor(640, 360, kRate);
    const std::vector<int> expected = referenceColours(320, 180, kRate, cells);
    const std::vector<std::uint8_t> bytes = streamPicture(VideoPixelFormat::RGBx, 320, 180, 1280);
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
            EXPECT_EQ(view->bytesPerLine, c.frame.stride == 0 ? 400 : c.frame.stride);
        }
    }
}

}  // namespace
}  // namespace kelto
