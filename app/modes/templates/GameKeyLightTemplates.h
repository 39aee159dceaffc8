#pragma once

#include "modes/templates/BaseLightEffectTemplate.h"

#include <array>

namespace kelto {

// Light-effect templates of game-key effects: one run of a short effect.
// compose gets the effect's duration in ms as its value and the time since
// the key press as elapsedMs; each stores in effectTime the part of the
// duration over which it progresses, and its progress e (0..1) is elapsed
// over that span.

// The key's colours fade in from dark over the whole duration.
class BreatheLightKeyTemplate final : public BaseLightEffectTemplate {
public:
    static constexpr std::string_view kName = "BreatheLightKeyTemplate";
    using BaseLightEffectTemplate::BaseLightEffectTemplate;
    std::string_view templateName() const override { return kName; }
    const ColorRgbList* compose(const ColorRgbList& colors, double durationMs,
                                int elapsedMs) override;
};

// The right, top and left areas fill at one pace (the right side from its
// bottom, the top from its right end, the left side from its top), full
// after 60 % of the duration; the bottom areas stay lit.
class AscendSegmentKeyMouseTemplate final : public BaseLightEffectTemplate {
public:
    static constexpr std::string_view kName = "AscendSegmentKeyMouseTemplate";
    using BaseLightEffectTemplate::BaseLightEffectTemplate;
    std::string_view templateName() const override { return kName; }
    const ColorRgbList* compose(const ColorRgbList& colors, double durationMs,
                                int elapsedMs) override;
};

// Thirds of the right, top and left areas go dark in three phases: up to
// 30 %, up to 60 % and after 60 % of the duration.
class StartFlashKeyMouseTemplate final : public BaseLightEffectTemplate {
public:
    static constexpr std::string_view kName = "StartFlashKeyMouseTemplate";
    using BaseLightEffectTemplate::BaseLightEffectTemplate;
    std::string_view templateName() const override { return kName; }
    const ColorRgbList* compose(const ColorRgbList& colors, double durationMs,
                                int elapsedMs) override;
};

// Two lit zones open quickly from the middle of the right and of the left
// side (shifted by the bottom areas) and stay open.
class TwoSideCenterExtendKeyTemplate final : public BaseLightEffectTemplate {
public:
    static constexpr std::string_view kName = "TwoSideCenterExtendKeyTemplate";
    using BaseLightEffectTemplate::BaseLightEffectTemplate;
    std::string_view templateName() const override { return kName; }
    const ColorRgbList* compose(const ColorRgbList& colors, double durationMs,
                                int elapsedMs) override;
};

// Light heads with a two-segment tail run one and a half times round the
// frame over the duration, evenly spaced.
class LoopLightKeyTemplate : public BaseLightEffectTemplate {
public:
    static constexpr int kMaxLoops = 2;
    using BaseLightEffectTemplate::BaseLightEffectTemplate;
    const ColorRgbList* compose(const ColorRgbList& colors, double durationMs,
                                int elapsedMs) override;

    int loops = 1;  // heads; set by each frame

protected:
    virtual int headCount() const = 0;
};

class OneLoopLightKeyTemplate final : public LoopLightKeyTemplate {
public:
    static constexpr std::string_view kName = "OneLoopLightKeyTemplate";
    using LoopLightKeyTemplate::LoopLightKeyTemplate;
    std::string_view templateName() const override { return kName; }

protected:
    int headCount() const override { return 1; }
};

class TwoLoopLightKeyTemplate final : public LoopLightKeyTemplate {
public:
    static constexpr std::string_view kName = "TwoLoopLightKeyTemplate";
    using LoopLightKeyTemplate::LoopLightKeyTemplate;
    std::string_view templateName() const override { return kName; }

protected:
    int headCount() const override { return 2; }
};

}  // namespace kelto
