#pragma once

#include "modes/templates/BaseLightEffectTemplate.h"

namespace kelto {

// Light-effect templates that make a music effect's frame follow the audio
// level: compose gets the percent p (0..1) as its value. Segment positions
// are those of the product's frame (rightBottom, right, top, left,
// leftBottom); a dark segment of the colour frame stays dark.

// Two bars rise from both ends of the frame toward the middle of the top,
// higher with louder sound; loud sound adds a wobble that follows the counter.
class TwoSidesUpAudioTemplate final : public BaseLightEffectTemplate {
public:
    static constexpr std::string_view kName = "TwoSidesUpAudioTemplate";
    using BaseLightEffectTemplate::BaseLightEffectTemplate;
    std::string_view templateName() const override { return kName; }
    const ColorRgbList* compose(const ColorRgbList& colors, double percent, int) override;
};

// A lit zone grows from the middle of the frame toward both ends.
class CenterToTwoSidesAudioTemplate final : public BaseLightEffectTemplate {
public:
    static constexpr std::string_view kName = "CenterToTwoSidesAudioTemplate";
    using BaseLightEffectTemplate::BaseLightEffectTemplate;
    std::string_view templateName() const override { return kName; }
    const ColorRgbList* compose(const ColorRgbList& colors, double percent, int) override;
};

// A lit block of N / 10 + 1 segments runs along the frame, one segment per
// six counts; louder sound adds more counts per frame.
class EnterTheCornerMusicTemplate final : public BaseLightEffectTemplate {
public:
    static constexpr std::string_view kName = "EnterTheCornerMusicTemplate";
    using BaseLightEffectTemplate::BaseLightEffectTemplate;
    std::string_view templateName() const override { return kName; }
    const ColorRgbList* compose(const ColorRgbList& colors, double percent, int) override;

    int position = 0;  // the block's last segment
};

// The whole frame's brightness follows the level: dim when quiet, bright and
// flickering by up to a quarter when loud.
class BreatheMusicTemplate final : public BaseLightEffectTemplate {
public:
    static constexpr std::string_view kName = "BreatheMusicTemplate";
    using BaseLightEffectTemplate::BaseLightEffectTemplate;
    std::string_view templateName() const override { return kName; }
    RandomSource* randomSource() override { return &random; }
    const ColorRgbList* compose(const ColorRgbList& colors, double percent, int) override;

    RandomSource random;
};

// Above a percent of 0.1 every segment's brightness is the percent itself;
// below, the frame shows the template's silence.
class SilentMusicTemplate : public BaseLightEffectTemplate {
public:
    static constexpr double kSilence = 0.1;
    using BaseLightEffectTemplate::BaseLightEffectTemplate;
    const ColorRgbList* compose(const ColorRgbList& colors, double percent, int) final;

protected:
    // The first n entries at silence; false when there is nothing to show.
    virtual bool showSilence(ColorRgbList& frame, int n) const = 0;
};

// Silence is dark.
class SilentLightOffMusicTemplate final : public SilentMusicTemplate {
public:
    static constexpr std::string_view kName = "SilentLightOffMusicTemplate";
    using SilentMusicTemplate::SilentMusicTemplate;
    std::string_view templateName() const override { return kName; }

protected:
    bool showSilence(ColorRgbList& frame, int n) const override;
};

// Silence shows the effect's first colour dimmed to 0.1 (and no frame when
// the effect has no colours).
class SilentFirstColorMusicTemplate final : public SilentMusicTemplate {
public:
    static constexpr std::string_view kName = "SilentFirstColorMusicTemplate";
    static constexpr double kSilentValue = 0.1;
    using SilentMusicTemplate::SilentMusicTemplate;
    std::string_view templateName() const override { return kName; }

protected:
    bool showSilence(ColorRgbList& frame, int n) const override;
};

}  // namespace kelto
