/*
 * Reduces a block of samples to one whole-number level. The constructor prepares the FFT, the
 * window, the range of bins and the energy of a full-scale sine; levelOf windows the samples,
 * transforms them and compares their energy with that reference. Each call overwrites the shared
 * input and spectrum buffers, so one meter must not serve two calls at the same time.
 */
#include "platform/audiolevel/AudioLevelMeter.h"

#include "platform/audiolevel/SoundCapture.h"

#include <kiss_fftr.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace kelto {

struct AudioLevelMeter::Fft {
    struct ConfigFree {
        void operator()(kiss_fftr_state* state) const { kiss_fftr_free(state); }
    };
    std::unique_ptr<kiss_fftr_state, ConfigFree> config;
    std::vector<kiss_fft_cpx> spectrum;
};

AudioLevelMeter::AudioLevelMeter(int sampleRateHz)
    : m_fft(std::make_unique<Fft>()), m_window(kBlockFrames), m_input(kBlockFrames) {
    if (sampleRateHz <= 0) {
        throw std::invalid_argument("audio level: sample rate must be positive");
    }
    m_fft->config.reset(kiss_fftr_alloc(kBlockFrames, 0, nullptr, nullptr));
    if (!m_fft->config) {
        throw std::runtime_error("audio level: no memory for the FFT");
    }
    // A real FFT of N samples yields N / 2 + 1 bins, here 1025.
    m_fft->spectrum.resize(kBlockFrames / 2 + 1);

    double windowEnergy = 0.0;
    for (int n = 0; n < kBlockFrames; ++n) {
        const double w = 0.5 * (1.0 - std::cos(2.0 * std::numbers::pi * n / kBlockFrames));
        m_window[static_cast<std::size_t>(n)] = static_cast<float>(w);
        windowEnergy += w * w;
    }
    // Parseval: a unit sine puts N * sum(w^2) / 4 into the positive bins.
    m_fullScaleEnergy = kBlockFrames * windowEnergy / 4.0;

    // At 48 kHz a bin is 23.4375 Hz wide, so the range runs from bin 2 (46.9 Hz) to bin 426 (about
    // 9984 Hz).
    const double binHz = static_cast<double>(sampleRateHz) / kBlockFrames;
    const auto lastUsable = static_cast<std::size_t>(kBlockFrames / 2 - 1);
    m_firstBin = std::max<std::size_t>(1, static_cast<std::size_t>(std::ceil(kLowHz / binHz)));
    m_lastBin = std::min(lastUsable, static_cast<std::size_t>(std::floor(kHighHz / binHz)));
    // Keeps at least one bin in the range when a low sample rate would leave it empty.
    m_lastBin = std::max(m_lastBin, m_firstBin);
}

AudioLevelMeter::~AudioLevelMeter() = default;

int AudioLevelMeter::levelOf(std::span<const float> samples) {
    const std::size_t count = std::min<std::size_t>(samples.size(), kBlockFrames);
    const std::size_t silent = kBlockFrames - count;
    // Skips the oldest samples of a block that is too long.
    const float* newest = samples.data() + (samples.size() - count);
    std::fill_n(m_input.begin(), silent, 0.0f);
    for (std::size_t i = 0; i < count; ++i) {
        const float s = newest[i];
        // The samples sit at the end of the window: 500 of them follow 1548 zeros.
        m_input[silent + i] = std::isfinite(s) ? s * m_window[silent + i] : 0.0f;
    }
    kiss_fftr(m_fft->config.get(), m_input.data(), m_fft->spectrum.data());

    double energy = 0.0;
    for (std::size_t k = m_firstBin; k <= m_lastBin; ++k) {
        const kiss_fft_cpx& bin = m_fft->spectrum[k];
        energy += static_cast<double>(bin.r) * bin.r + static_cast<double>(bin.i) * bin.i;
    }
    // Samples far beyond full scale can overflow the float spectrum.
    if (!std::isfinite(energy)) {
        return kFullScaleSoundLevel;
    }
    // The root turns energy into amplitude: half the amplitude has a quarter of the energy and
    // reads half the level.
    const double level = kFullScaleSoundLevel * std::sqrt(energy / m_fullScaleEnergy);
    if (level >= kFullScaleSoundLevel) {
        return kFullScaleSoundLevel;
    }
    const int rounded = static_cast<int>(std::lround(level));
    // The gate applies after rounding: 4.6 becomes 5 and stays, 4.4 becomes 4 and reads 0.
    return rounded < kGateLevel ? 0 : rounded;
}

}  // namespace kelto
