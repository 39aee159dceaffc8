#include "platform/screencapture/ScreenSampler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace kelto {
namespace {

// A 0x00RRGGBB image of width x height filled by a function of x and y.
struct TestImage {
    int width;
    int height;
    std::vector<std::uint32_t> pixels;

    template <class F>
    TestImage(int w, int h, F pixelAt) : width(w), height(h), pixels(std::size_t(w) * h) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                pixels[std::size_t(y) * w + x] = pixelAt(x, y);
            }
        }
    }
    ScreenImageView view() const {
        ScreenImageView v;
        v.pixels = reinterpret_cast<const std::uint8_t*>(pixels.data());
        v.width = width;
        v.height = height;
        v.bytesPerLine = width * 4;
        return v;
    }
};

constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kBlue = 0x0000FF;

using Rgb = std::array<int, 3>;

Rgb averageOne(ScreenSampler& sampler, const ScreenImageView& view, float rate,
               std::array<int, 4> cell) {
    std::array<int, 3> out{-1, -1, -1};
    EXPECT_TRUE(sampler.averageCells(view, rate, cell, out));
    return out;
}

TEST(ScreenSamplerTest, CellsAverageTheReducedImageClippedToIt) {
    // Left half red, right half blue.
    const TestImage image(40, 20, [](int x, int) { return x < 20 ? kRed : kBlue; });
    struct Case {
        float rate;
        std::array<int, 4> cell;
        Rgb rgb;
    };
    const Case cases[] = {
        {1.0f, {0, 0, 20, 20}, {255, 0, 0}},   {1.0f, {20, 0, 40, 20}, {0, 0, 255}},
        {1.0f, {10, 5, 40, 6}, {85, 0, 170}},   // a third red
        {0.5f, {0, 0, 20, 10}, {128, 0, 128}},  // reduced 20 x 10: half and half, rounded
        {0.5f, {9, 0, 10, 10}, {255, 0, 0}},    // reduced x 9 is full x 19
        {0.5f, {10, 0, 11, 10}, {0, 0, 255}},   // reduced x 10 is full x 21
        {0.5f, {15, 0, 99, 99}, {0, 0, 255}},   // clipped to the reduced image
        {0.5f, {-5, -5, 2, 2}, {255, 0, 0}},    // clipped at the origin
        {1.0f, {30, 0, 10, 20}, {0, 0, 0}},     // right before left: nothing, black
        {0.5f, {25, 0, 30, 10}, {0, 0, 0}},     // wholly outside: black
    };
    ScreenSampler sampler;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rate " << c.rate << " cell " << c.cell[0] << ","
                                        << c.cell[1] << "," << c.cell[2] << "," << c.cell[3]);
        EXPECT_EQ(averageOne(sampler, image.view(), c.rate, c.cell), c.rgb);
    }
}

TEST(ScreenSamplerTest, AReducedPixelIsTheFullPixelAtItsCentre) {
    // 10 x 5 pixels, red channel = x * 10.
    const TestImage image(10, 5, [](int x, int) { return std::uint32_t(x * 10) << 16; });
    ScreenSampler sampler;
    // Rate 0.2: 2 x 1 reduced pixels with centres at full x 2.5 and 7.5.
    EXPECT_EQ(averageOne(sampler, image.view(), 0.2f, {0, 0, 1, 1}), (Rgb{20, 0, 0}));
    EXPECT_EQ(averageOne(sampler, image.view(), 0.2f, {1, 0, 2, 1}), (Rgb{70, 0, 0}));
    // Rate 0.1 on 1920 pixels: reduced x 13 is full x 135, not 134.
    const TestImage wide(1920, 10, [](int x, int) { return x >= 135 ? kBlue : kRed; });
    EXPECT_EQ(averageOne(sampler, wide.view(), 0.1f, {13, 0, 14, 1}), (Rgb{0, 0, 255}));
    EXPECT_EQ(averageOne(sampler, wide.view(), 0.1f, {12, 0, 13, 1}), (Rgb{255, 0, 0}));
}

TEST(ScreenSamplerTest, ChannelShiftsAndLinePaddingAreHonoured) {
    // Blue in the high byte, red in the low byte, and 8 bytes of padding a line.
    const int width = 4;
    const int lineBytes = width * 4 + 8;
    std::vector<std::uint8_t> bytes(std::size_t(lineBytes) * 2, 0xEE);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t pixel = 0x30u << 16 | 0x20u << 8 | 0x10u;  // b 0x30 g 0x20 r 0x10
            std::memcpy(&bytes[std::size_t(y) * lineBytes + x * 4], &pixel, 4);
        }
    }
    ScreenImageView view;
    view.pixels = bytes.data();
    view.width = width;
    view.height = 2;
    view.bytesPerLine = lineBytes;
    view.redShift = 0;
    view.greenShift = 8;
    view.blueShift = 16;
    ScreenSampler sampler;
    EXPECT_EQ(averageOne(sampler, view, 1.0f, {0, 0, 4, 2}), (Rgb{0x10, 0x20, 0x30}));
}

TEST(ScreenSamplerTest, EveryCellIsTheAverageOfItsOwnPixelsWhereverItLies) {
    // Pixels that all differ, and cells at every place of a reduced 24 x 15
    // image: corners, edges, single pixels, overlaps, the whole image.
    const TestImage image(48, 30, [](int x, int y) {
        return (std::uint32_t(x * 37 + y * 11) & 0xFF) << 16 |
               (std::uint32_t(x * 5 + y * 53) & 0xFF) << 8 | (std::uint32_t(x * y * 7) & 0xFF);
    });
    const float rate = 0.5f;  // reduced (x, y) is full (2x + 1, 2y + 1)
    std::vector<int> cells;
    for (int left = 0; left < 24; left += 5) {
        for (int top = 0; top < 15; top += 4) {
            for (const auto& [w, h] : {std::pair{1, 1}, std::pair{3, 7}, std::pair{24, 15}}) {
                cells.insert(cells.end(), {left, top, left + w, top + h});
            }
        }
    }
    // The capture layouts repeat cells: repeats get their own answers too.
    for (std::size_t cell = 10; cell-- > 0;) {
        cells.insert(cells.end(), cells.begin() + static_cast<std::ptrdiff_t>(cell * 4),
                     cells.begin() + static_cast<std::ptrdiff_t>(cell * 4 + 4));
    }
    std::vector<int> out(cells.size() / 4 * 3, -1);
    ScreenSampler sampler;
    ASSERT_TRUE(sampler.averageCells(image.view(), rate, cells, out));
    for (std::size_t cell = 0; cell < cells.size() / 4; ++cell) {
        const int right = std::min(cells[cell * 4 + 2], 24);
        const int bottom = std::min(cells[cell * 4 + 3], 15);
        std::array<long, 3> sums{};
        long count = 0;
        for (int y = cells[cell * 4 + 1]; y < bottom; ++y) {
            for (int x = cells[cell * 4]; x < right; ++x) {
                const std::uint32_t pixel = image.pixels[std::size_t(2 * y + 1) * 48 + 2 * x + 1];
                sums[0] += pixel >> 16 & 0xFF;
                sums[1] += pixel >> 8 & 0xFF;
                sums[2] += pixel & 0xFF;
                ++count;
            }
        }
        SCOPED_TRACE(testing::Message() << "cell " << cell);
        for (std::size_t channel = 0; channel < 3; ++channel) {
            EXPECT_EQ(out[cell * 3 + channel], (sums[channel] + count / 2) / count);
        }
    }
}

TEST(ScreenSamplerTest, LargeReducedImagesAreReadOnAGridThatKeepsEnoughPixelsPerCell) {
    struct Case {
        int width;
        int height;
        std::vector<int> cells;
        int stride;
    };
    const std::vector<int> wide{0, 0, 48, 27};  // a 4K screen's cell at 0.1
    const Case cases[] = {
        {192, 108, wide, 1},                            // 1920 x 1080 at 0.1: every pixel
        {256, 144, wide, 1},                            // 2560 x 1440
        {384, 216, wide, 2},                            // 3840 x 2160
        {108, 384, wide, 2},                            // portrait: the longer side counts
        {768, 432, {0, 0, 48, 48}, 4},                  // 7680 x 4320
        {768, 432, {0, 0, 48, 23}, 2},                  // a shallow cell keeps 8 rows or more
        {384, 216, {0, 0, 48, 27, 5, 5, 6, 6}, 1},      // a one-pixel cell: every pixel
        {384, 216, {0, 0, 48, 27, 500, 0, 600, 5}, 2},  // cells off the image do not count
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const SampleGrid grid = ScreenSampler::sampleGrid(c.width, c.height, c.cells);
        EXPECT_EQ(grid.stride, c.stride);
        EXPECT_EQ(grid.columns(), (c.width - c.stride / 2 + c.stride - 1) / c.stride);
    }
    const SampleGrid byTwo{384, 216, 2};
    EXPECT_EQ(byTwo.columns(), 192);
    EXPECT_EQ(byTwo.reducedIndex(0), 1);
    EXPECT_EQ(byTwo.firstAtOrAfter(0), 0);
    EXPECT_EQ(byTwo.firstAtOrAfter(2), 1) << "reduced 2 holds no grid pixel; 3 does";
}

TEST(ScreenSamplerTest, AStridedCellAveragesItsGridPixelsAndAGridImageAnswersTheSame) {
    // Reduced 400 x 200 (rate 1): stride 2, the grid on odd columns and rows.
    const TestImage image(400, 200, [](int x, int y) {
        const std::uint32_t odd = x % 2 == 1 && y % 2 == 1 ? kBlue : kRed;
        return odd | (std::uint32_t(x + 3 * y) & 0xFF) << 8;
    });
    const std::vector<int> cells{0, 0, 40, 40, 3, 5, 51, 29, 380, 180, 400, 200};
    ScreenSampler sampler;
    std::vector<int> full(cells.size() / 4 * 3, -1);
    ASSERT_TRUE(sampler.averageCells(image.view(), 1.0f, cells, full));

    const SampleGrid grid = ScreenSampler::sampleGrid(400, 200, cells);
    ASSERT_EQ(grid.stride, 2);
    const TestImage gridImage(grid.columns(), grid.rows(), [&](int k, int j) {
        return image
            .pixels[std::size_t(grid.reducedIndex(j)) * 400 + std::size_t(grid.reducedIndex(k))];
    });
    std::vector<int> picked(full.size(), -1);
    ScreenSampler serverSide;
    ASSERT_TRUE(serverSide.averageGridCells(gridImage.view(), grid, cells, picked));
    EXPECT_EQ(picked, full);

    for (std::size_t cell = 0; cell < cells.size() / 4; ++cell) {
        SCOPED_TRACE(testing::Message() << "cell " << cell);
        long green = 0;
        long count = 0;
        for (int y = cells[cell * 4 + 1] | 1; y < cells[cell * 4 + 3]; y += 2) {
            for (int x = cells[cell * 4] | 1; x < cells[cell * 4 + 2]; x += 2) {
                green += image.pixels[std::size_t(y) * 400 + std::size_t(x)] >> 8 & 0xFF;
                ++count;
            }
        }
        EXPECT_EQ(full[cell * 3], 0) << "only grid pixels, all blue";
        EXPECT_EQ(full[cell * 3 + 2], 255);
        EXPECT_EQ(full[cell * 3 + 1], (green + count / 2) / count);
    }
}

TEST(ScreenSamplerTest, WhatCannotBeSampledLeavesTheAnswerUntouched) {
    const TestImage image(8, 8, [](int, int) { return kRed; });
    ScreenSampler sampler;
    const std::array<int, 4> cell{0, 0, 4, 4};
    std::array<int, 3> out{-1, -1, -1};
    EXPECT_FALSE(sampler.averageCells(image.view(), 0.0f, cell, out));
    EXPECT_FALSE(sampler.averageCells(image.view(), 1.5f, cell, out));
    EXPECT_FALSE(sampler.averageCells(ScreenImageView{}, 0.5f, cell, out));
    std::array<int, 2> tooShort{-1, -1};
    EXPECT_FALSE(sampler.averageCells(image.view(), 0.5f, cell, tooShort));
    EXPECT_EQ(out, (std::array<int, 3>{-1, -1, -1}));

    SCOPED_TRACE("ints past the last whole cell are ignored");
    const std::array<int, 6> ragged{0, 0, 4, 4, 1, 1};
    EXPECT_TRUE(sampler.averageCells(image.view(), 0.5f, ragged, out));
    EXPECT_EQ(out, (std::array<int, 3>{255, 0, 0}));
}

}  // namespace
}  // namespace kelto
