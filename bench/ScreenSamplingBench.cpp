// Screen sampling on the capture worker: the 132 cells of the four layouts
// averaged over one captured 1920 x 1080 image at the rate 0.1 (the capture
// tick on a display is bench_screencapturetick).
#include "modes/ScreenCaptureLayout.h"
#include "platform/screencapture/ScreenSampler.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace kelto {
namespace {

// Times the averaging of screen cells without a display, on images filled in memory. One benchmark
// samples the full-size image at kRate, another an image already reduced by that rate, and a third
// times only the building and scaling of the cell list. The first two use the same scaled cells,
// so their figures differ by image size and rate alone.
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr float kRate = 0.1f;

std::vector<int> scaledCells() {
    std::vector<int> cells = buildCaptureAreaList(kWidth, kHeight);
    scaleCaptureAreaList(cells, kRate);
    return cells;
}

void BM_SampleOneCapturedImage(benchmark::State& state) {
    std::vector<std::uint32_t> pixels(std::size_t{kWidth} * kHeight);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // The odd factor gives each pixel of the image a different 24-bit value, as there are
        // fewer than 2^24 of them; the mask clears the top byte.
        pixels[i] = static_cast<std::uint32_t>(i * 2654435761u) & 0xFFFFFFu;
    }
    ScreenImageView image;
    image.pixels = reinterpret_cast<const std::uint8_t*>(pixels.data());
    image.width = kWidth;
    image.height = kHeight;
    image.bytesPerLine = kWidth * 4;
    const std::vector<int> cells = scaledCells();
    // Four ints describe a cell and three its colour: 132 cells are 528 ints in and 396 out.
    std::vector<int> colours(cells.size() / 4 * 3);
    ScreenSampler sampler;
    for (auto _ : state) {
        benchmark::DoNotOptimize(sampler.averageCells(image, kRate, cells, colours));
        benchmark::DoNotOptimize(colours.data());
    }
}
BENCHMARK(BM_SampleOneCapturedImage)->Unit(benchmark::kMicrosecond);

// The same cells over the 192 x 108 image that the X server reduced.
void BM_SampleOneServerScaledImage(benchmark::State& state) {
    const int width = ScreenSampler::reducedLength(kWidth, kRate);
    const int height = ScreenSampler::reducedLength(kHeight, kRate);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) *
                                      static_cast<std::size_t>(height));
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = static_cast<std::uint32_t>(i * 2654435761u) & 0xFFFFFFu;
    }
    ScreenImageView image;
    image.pixels = reinterpret_cast<const std::uint8_t*>(pixels.data());
    image.width = width;
    image.height = height;
    image.bytesPerLine = width * 4;
    const std::vector<int> cells = scaledCells();
    std::vector<int> colours(cells.size() / 4 * 3);
    ScreenSampler sampler;
    for (auto _ : state) {
        // The rate is 1 because image and cells are both in reduced coordinates already; kRate
        // here would shrink them twice.
        benchmark::DoNotOptimize(sampler.averageCells(image, 1.0f, cells, colours));
        benchmark::DoNotOptimize(colours.data());
    }
}
BENCHMARK(BM_SampleOneServerScaledImage)->Unit(benchmark::kMicrosecond);

void BM_BuildAndScaleCaptureAreaList(benchmark::State& state) {
    std::vector<int> cells;
    for (auto _ : state) {
        // Scaling changes the list in place, so each round must rebuild it from full-size
        // coordinates first.
        buildCaptureAreaList(kWidth, kHeight, cells);
        scaleCaptureAreaList(cells, kRate);
        benchmark::DoNotOptimize(cells.data());
    }
}
BENCHMARK(BM_BuildAndScaleCaptureAreaList)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kelto
