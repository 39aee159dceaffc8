#pragma once

#include "modes/templates/BaseLightEffectTemplate.h"

#include <vector>

namespace kelto {

// Light-effect templates of scenes. They ignore compose's value and elapsed
// time and keep time by their own counter, so their speed is the scene's
// tick interval.

// A block of N / 4 + 1 lit segments runs along the frame, one segment per
// tick, wrapping round its end.
class MarqueeSceneTemplate final : public BaseLightEffectTemplate {
public:
    static constexpr std::string_view kName = "MarqueeSceneTemplate";
    using BaseLightEffectTemplate::BaseLightEffectTemplate;
    std::string_view templateName() const override { return kName; }
    void reset() override;
    const ColorRgbList* compose(const ColorRgbList& colors, double, int) override;
    FrameTransitionRate transitionRate(FrameTransitionRate rate) const override;

    int position = 0;  // the block's last segment
};

// The templates whose counter climbs to a top and falls back to 0 one step
// per tick, turning at both ends.
class SwingingSceneTemplate : public BaseLightEffectTemplate {
public:
    using BaseLightEffectTemplate::BaseLightEffectTemplate;
    void reset() override;

    bool rising = true;

protected:
    // One step toward the current end with maxCount = top; the counter's
    // share of top (0..1) after it. bottomReached: the step came back to 0.
    double swing(int top, bool& bottomReached);
};

// The frame breathes over 40 ticks: the brightness rises steeply from 0.25
// near the bottom of a breath to nearly full.
class BreatheLightSceneTemplate final : public SwingingSceneTemplate {
public:
    static constexpr std::string_view kName = "BreatheLightSceneTemplate";
    using SwingingSceneTemplate::SwingingSceneTemplate;
    std::string_view templateName() const override { return kName; }
    const ColorRgbList* compose(const ColorRgbList& colors, double, int) override;
    FrameTransitionRate transitionRate(FrameTransitionRate rate) const override;
};

// The frame is off for 13 of every 40 ticks, around the bottom of the swing.
class FlickeringSceneTemplate final : public SwingingSceneTemplate {
public:
    static constexpr std::string_view kName = "FlickeringSceneTemplate";
    using SwingingSceneTemplate::SwingingSceneTemplate;
    std::string_view templateName() const override { return kName; }
    const ColorRgbList* compose(const ColorRgbList& colors, double, int) override;
    FrameTransitionRate transitionRate(FrameTransitionRate rate) const override;
};

// Single stars 4 to 7 segments apart fade in over 10 ticks and out over 10,
// then appear at new places.
class NorthStarSceneTemplate final : public SwingingSceneTemplate {
public:
    static constexpr std::string_view kName = "NorthStarSceneTemplate";
    using SwingingSceneTemplate::SwingingSceneTemplate;
    std::string_view templateName() const override { return kName; }
    RandomSource* randomSource() override { return &random; }
    const ColorRgbList* compose(const ColorRgbList& colors, double, int) override;
    FrameTransitionRate transitionRate(FrameTransitionRate rate) const override;

    // Lit segment indices; kept by reset. An index may lie past the frame.
    std::vector<int> starList;
    RandomSource random;
};

// Pairs of segments sparkle at full colour; a new set every 4 ticks, the
// first sparser than the later ones.
class SparkleSceneTemplate final : public SwingingSceneTemplate {
public:
    static constexpr std::string_view kName = "SparkleSceneTemplate";
    using SwingingSceneTemplate::SwingingSceneTemplate;
    std::string_view templateName() const override { return kName; }
    RandomSource* randomSource() override { return &random; }
    const ColorRgbList* compose(const ColorRgbList& colors, double, int) override;
    FrameTransitionRate transitionRate(FrameTransitionRate rate) const override;

    // Lit segment indices; kept by reset. An index may lie past the frame.
    std::vector<int> sparkleList;
    RandomSource random;
};

// The light climbs from both bottom corners to the middle of the top over 10
// ticks and holds for 10; the climb is sent heavily smoothed, the drop back
// at the cycle's start fast.
class TwoSidesUpTemplate final : public BaseLightEffectTemplate {
public:
    static constexpr std::string_view kName = "TwoSidesUpTemplate";
    static constexpr double kSmoothRate = 0.95;
    static constexpr double kDropRate = 0.1;
    using BaseLightEffectTemplate::BaseLightEffectTemplate;
    std::string_view templateName() const override { return kName; }
    void reset() override;
    const ColorRgbList* compose(const ColorRgbList& colors, double, int) override;
    FrameTransitionRate transitionRate(FrameTransitionRate rate) const override;

    // The lit share of the frame just composed.
    double recordPercent = 0.0;
};

// The index lists of the star and sparkle templates (exposed for tests).
// Stars: the first at 3 to 6, then 4 to 7 apart; the list may end with n.
void fillStarList(std::vector<int>& list, int n, RandomSource& random);
// Half the time segment 0 first; then pairs (e, e + 1) with gaps of gap to
// gap + range - 1 between them, capped at n.
void fillSparkleList(std::vector<int>& list, int n, int gap, int range, RandomSource& random);

}  // namespace kelto
