#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

namespace kelto {

// The level of one block of mono samples (full scale +-1.0): the energy of
// its spectrum between kLowHz and kHighHz, given as the amplitude of the sine
// of that energy, where a full-scale sine reads kFullScaleSoundLevel (capped
// there). Hann window, real FFT. No allocation after construction.
class AudioLevelMeter {
public:
    // 2048 frames at 48 kHz cover one 40 ms tick.
    static constexpr int kBlockFrames = 2048;
    static constexpr double kLowHz = 40.0;
    static constexpr double kHighHz = 10000.0;
    // About -60 dB of full scale: hiss and dither read as silence.
    static constexpr int kGateLevel = 5;

    explicit AudioLevelMeter(int sampleRateHz);
    AudioLevelMeter(const AudioLevelMeter&) = delete;
    AudioLevelMeter& operator=(const AudioLevelMeter&) = delete;
    ~AudioLevelMeter();

    // The newest kBlockFrames samples count; a shorter block is taken as
    // preceded by silence. Samples that are not finite count as silence.
    int levelOf(std::span<const float> samples);

private:
    struct Fft;
    std::unique_ptr<Fft> m_fft;
    std::vector<float> m_window;
    std::vector<float> m_input;
    std::size_t m_firstBin = 1;
    std::size_t m_lastBin = 1;
    double m_fullScaleEnergy = 1.0;
};

}  // namespace kelto
