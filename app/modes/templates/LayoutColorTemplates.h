#pragma once

#include "modes/templates/BaseColorTemplate.h"
#include "runtime/RandomSource.h"

#include <array>

namespace kelto {

// Colour templates that lay the colours out in a fixed arrangement or change
// the whole frame at once. Each rebuilds its frame from orignRgbs on every
// call, except GradientTransitionColorTemplate (keeps its length from the
// first frame after a clear) and RandomDynamicIndexColorTemplate (draws anew
// only when its counter has wrapped).

// The default: the colours from both ends toward the middle, mirror-symmetric.
class SymmetryColorTemplate final : public BaseColorTemplate {
public:
    static constexpr std::string_view kName = "SymmetryColorTemplate";
    explicit SymmetryColorTemplate(QString productId);
    std::string_view templateName() const override { return kName; }
    const ColorRgbList* nextFrame() override { return build(); }
    const ColorRgbList* frame(double) override { return build(); }

private:
    const ColorRgbList* build();
};

// The frame divided evenly among the colours: the first half of them on the
// right, an odd one out in the middle, the rest on the left.
class AllOneStaticColorTemplate final : public BaseColorTemplate {
public:
    static constexpr std::string_view kName = "AllOneStaticColorTemplate";
    explicit AllOneStaticColorTemplate(QString productId);
    std::string_view templateName() const override { return kName; }
    const ColorRgbList* nextFrame() override { return build(); }
    const ColorRgbList* frame(double) override { return build(); }

private:
    const ColorRgbList* build();
};

// The whole frame in one colour, the next one each time the counter wraps.
class AllOneDynamicColorTemplate final : public BaseColorTemplate {
public:
    static constexpr std::string_view kName = "AllOneDynamicColorTemplate";
    explicit AllOneDynamicColorTemplate(QString productId);
    std::string_view templateName() const override { return kName; }
    void reset() override;
    const ColorRgbList* nextFrame() override;
    const ColorRgbList* frame(double percent) override;

    int colorIndex = 0;

private:
    bool build();
};

// One breath per colour: a cross-fade from the previous colour, the value
// rising from 0.2 to 1.0 and falling back over 120 counts.
class BreatheColorTemplate final : public BaseColorTemplate {
public:
    static constexpr std::string_view kName = "BreatheColorTemplate";
    explicit BreatheColorTemplate(QString productId);
    std::string_view templateName() const override { return kName; }
    void reset() override;
    const ColorRgbList* nextFrame() override;
    const ColorRgbList* frame(double percent) override;

    int colorIndex = 0;

private:
    bool build();
};

// The whole frame glides from stop to stop: each colour, then the half-way
// blend to the next one.
class GradientTransitionColorTemplate final : public BaseColorTemplate {
public:
    static constexpr std::string_view kName = "GradientTransitionColorTemplate";
    explicit GradientTransitionColorTemplate(QString productId);
    std::string_view templateName() const override { return kName; }
    void reset() override;
    void clear() override;
    const ColorRgbList* nextFrame() override { return build(1); }
    const ColorRgbList* frame(double percent) override;

    int stopIndex = 0;

private:
    const ColorRgbList* build(int steps);
    ColorRgbModel stop(int index) const;
};

// One half of the frame in one colour, the other half in the next.
class TwoSideDynamicColorTemplate final : public BaseColorTemplate {
public:
    static constexpr std::string_view kName = "TwoSideDynamicColorTemplate";
    explicit TwoSideDynamicColorTemplate(QString productId);
    std::string_view templateName() const override { return kName; }
    void reset() override;
    void clear() override;
    const ColorRgbList* nextFrame() override;
    const ColorRgbList* frame(double percent) override;

    int colorIndex = 0;

private:
    void build();
};

// Groups of three segments in random colours, drawn anew when the counter wraps.
class RandomDynamicIndexColorTemplate final : public BaseColorTemplate {
public:
    static constexpr std::string_view kName = "RandomDynamicIndexColorTemplate";
    explicit RandomDynamicIndexColorTemplate(QString productId);
    std::string_view templateName() const override { return kName; }
    RandomSource* randomSource() override { return &random; }
    const ColorRgbList* nextFrame() override;
    const ColorRgbList* frame(double percent) override;

    RandomSource random;

private:
    bool build();
};

// Tenths of the frame light up one after another in random order, then the
// next cycle starts dark in the next colour.
class FlashColorTemplate final : public BaseColorTemplate {
public:
    static constexpr std::string_view kName = "FlashColorTemplate";
    static constexpr int kPartCount = 10;
    explicit FlashColorTemplate(QString productId);
    std::string_view templateName() const override { return kName; }
    RandomSource* randomSource() override { return &random; }
    void reset() override;
    const ColorRgbList* nextFrame() override;
    const ColorRgbList* frame(double percent) override;

    int colorIndex = 0;
    // Parts lit in the frame; the frame shows the value of the call before.
    int showLightCount = 0;
    int partNumber = kPartCount;  // informational
    std::array<int, kPartCount> partOrder{};
    bool hasPartOrder = false;
    RandomSource random;

private:
    bool build();
};

}  // namespace kelto
