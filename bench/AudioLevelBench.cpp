// The audio worker's per-tick work: the level of the newest 2048-frame block
// (window, real FFT, band energy).
#include "platform/audiolevel/AudioLevelMeter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace kelto {
namespace {

void BM_LevelOfOneBlock(benchmark::State& state) {
    constexpr int kRateHz = 48000;
    AudioLevelMeter meter(kRateHz);
    // A chord with some bass: what music puts into the band.
    std::vector<float> block(AudioLevelMeter::kBlockFrames);
    for (std::size_t n = 0; n < block.size(); ++n) {
        const double t = static_cast<double>(n) / kRateHz;
        block[n] = static_cast<float>(0.3 * std::sin(2 * std::numbers::pi * 55.0 * t) +
                                      0.2 * std::sin(2 * std::numbers::pi * 440.0 * t) +
                                      0.1 * std::sin(2 * std::numbers::pi * 2637.0 * t));
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(meter.levelOf(block));
    }
}
BENCHMARK(BM_LevelOfOneBlock)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kelto
