/*
 * Checks the level meter with computed 48 kHz sound: sines of known amplitude and frequency,
 * constant values, overloads and broken samples. Expected levels lie on one linear scale, where a
 * sine of amplitude 1 reads kFullScaleSoundLevel and half the amplitude reads half of it. The
 * samples go straight to levelOf, so no sound device takes part.
 */
#include "platform/audiolevel/AudioLevelMeter.h"
#include "platform/audiolevel/SoundCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace kelto {
namespace {

constexpr int kRateHz = 48000;

std::vector<float> sine(double amplitude, double hz, int frames = AudioLevelMeter::kBlockFrames) {
    std::vector<float> samples(static_cast<std::size_t>(frames));
    for (int n = 0; n < frames; ++n) {
        // n / kRateHz is the time in seconds; the product before it is already a double, so no
        // integer division occurs. At 1000 Hz one period takes 48 samples.
        samples[static_cast<std::size_t>(n)] =
            static_cast<float>(amplitude * std::sin(2.0 * std::numbers::pi * hz * n / kRateHz));
    }
    return samples;
}

TEST(AudioLevelMeterTest, LevelIsLinearInAmplitudeAndTheSameAcrossTheBand) {
    const struct {
        double amplitude;
        double hz;
        int level;
    } cases[] = {
        {1.0, 1000.0, kFullScaleSoundLevel},
        {0.5, 1000.0, kFullScaleSoundLevel / 2},
        {0.1, 440.0, 500},
        {0.5, 100.0, 2500},   // bass
        {0.5, 3333.3, 2500},  // between two bins
        {0.5, 9000.0, 2500},
        {0.002, 1000.0, 10},  // faint but above the gate
    };
    AudioLevelMeter meter(kRateHz);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.amplitude << " at " << c.hz << " Hz");
        // The margin is 2 % plus 1: level 2500 may be off by 51 and level 10 by 1.2, so the faint
        // case still has room for rounding.
        EXPECT_NEAR(meter.levelOf(sine(c.amplitude, c.hz)), c.level, c.level * 0.02 + 1);
    }
}

TEST(AudioLevelMeterTest, SilenceHissAndSoundOutsideTheBandReadLow) {
    AudioLevelMeter meter(kRateHz);
    EXPECT_EQ(meter.levelOf(std::vector<float>(AudioLevelMeter::kBlockFrames, 0.0f)), 0);
    EXPECT_EQ(meter.levelOf({}), 0);
    EXPECT_EQ(meter.levelOf(sine(0.0005, 1000.0)), 0) << "below the gate";
    // A DC offset and a 15 kHz whistle carry no music.
    EXPECT_EQ(meter.levelOf(std::vector<float>(AudioLevelMeter::kBlockFrames, 0.5f)), 0);
    EXPECT_LT(meter.levelOf(sine(1.0, 15000.0)), 50);
}

TEST(AudioLevelMeterTest, OverloadIsCappedAtFullScale) {
    AudioLevelMeter meter(kRateHz);
    EXPECT_EQ(meter.levelOf(sine(4.0, 1000.0)), kFullScaleSoundLevel);
    // 1e30 fits a float but its square does not, so the cap has to hold for extreme power as well.
    EXPECT_EQ(meter.levelOf(sine(1e30, 1000.0)), kFullScaleSoundLevel);
    std::vector<float> square = sine(1.0, 500.0);
    // The square wave peaks at 1 like the sine it is made from but carries more energy, so it too
    // must be held at full scale.
    for (float& s : square) {
        s = s >= 0.0f ? 1.0f : -1.0f;
    }
    EXPECT_EQ(meter.levelOf(square), kFullScaleSoundLevel);
}

TEST(AudioLevelMeterTest, OnlyTheNewestBlockCountsAndAShortBlockIsPaddedWithSilence) {
    AudioLevelMeter meter(kRateHz);
    // A loud past followed by a full block of quieter sound.
    std::vector<float> samples = sine(1.0, 1000.0, 3 * AudioLevelMeter::kBlockFrames);
    // Two loud blocks stay in front of one at a quarter of the amplitude. A quarter of full scale
    // is 1250; counting the older samples would read higher.
    for (std::size_t i = 2 * AudioLevelMeter::kBlockFrames; i < samples.size(); ++i) {
        samples[i] *= 0.25f;
    }
    EXPECT_NEAR(meter.levelOf(samples), 1250, 30);

    // Half a block of a sine: the window's later half holds it.
    const int half = meter.levelOf(sine(1.0, 1000.0, AudioLevelMeter::kBlockFrames / 2));
    EXPECT_GT(half, 2500);
    EXPECT_LT(half, kFullScaleSoundLevel);
}

TEST(AudioLevelMeterTest, SamplesThatAreNotNumbersCountAsSilence) {
    AudioLevelMeter meter(kRateHz);
    std::vector<float> samples = sine(0.5, 1000.0);
    // Three samples taken as zero hardly change a whole block, so the level stays near 2500, while
    // one NaN let into a sum would spoil the entire reading.
    samples[100] = std::numeric_limits<float>::quiet_NaN();
    samples[1000] = std::numeric_limits<float>::infinity();
    samples[1001] = -std::numeric_limits<float>::infinity();
    EXPECT_NEAR(meter.levelOf(samples), 2500, 60);
}

TEST(AudioLevelMeterTest, ARateOfZeroIsRefused) {
    EXPECT_THROW(AudioLevelMeter(0), std::invalid_argument);
}

}  // namespace
}  // namespace kelto
