#pragma once

#include "modes/templates/BaseColorTemplate.h"

namespace kelto {

// Colour templates whose pattern travels along the frame; toward the end means
// toward higher segments (from rightBottom up the right side, along the top,
// down the left side). The flow, roll and float templates build their pattern
// only while currentRgbs is empty (after creation and clear) and move it from
// then on, so a restarted effect continues where it stopped; the others
// rebuild the frame on every call.

// Colours stream in at segment 0; a new one enters when the counter wraps.
class AllOneDynamicColorFlowTemplate final : public BaseColorTemplate {
public:
    static constexpr std::string_view kName = "AllOneDynamicColorFlowTemplate";
    explicit AllOneDynamicColorFlowTemplate(QString productId);
    std::string_view templateName() const override { return kName; }
    void reset() override;
    const ColorRgbList* nextFrame() override { return flow(1); }
    const ColorRgbList* frame(double percent) override;

    int colorIndex = 0;

private:
    const ColorRgbList* flow(int steps);
};

// Colour blocks, each followed by a short blend, drift toward the end.
class AllOneStaticColorFlowTemplate final : public BaseColorTemplate {
public:
    static constexpr std::string_view kName = "AllOneStaticColorFlowTemplate";
    explicit AllOneStaticColorFlowTemplate(QString productId);
    std::string_view templateName() const override { return kName; }
    const ColorRgbList* nextFrame() override { return flow(10); }
    const ColorRgbList* frame(double percent) override;

private:
    const ColorRgbList* flow(int steps);
};

// A ball of three segments rolls toward the end on a dark frame.
class RollingBallColorTemplate final : public BaseColorTemplate {
public:
    static constexpr std::string_view kName = "RollingBallColorTemplate";
    explicit RollingBallColorTemplate(QString productId);
    std::string_view templateName() const override { return kName; }
    void reset() override;
    const ColorRgbList* nextFrame() override { return roll(1); }
    const ColorRgbList* frame(double percent) override;

    int colorIndex = 0;

private:
    const ColorRgbList* roll(int steps);
};

// Single coloured segments, each followed by two dark ones, drift toward the
// start.
class RollingFloatColorTemplate final : public BaseColorTemplate {
public:
    static constexpr std::string_view kName = "RollingFloatColorTemplate";
    explicit RollingFloatColorTemplate(QString productId);
    std::string_view templateName() const override { return kName; }
    const ColorRgbList* nextFrame() override { return drift(10); }
    const ColorRgbList* frame(double percent) override;

    // Each colour and two dark entries; kept by reset.
    ColorRgbList spreadRgbs;

private:
    const ColorRgbList* drift(int steps);
};

// A lit bar sweeps to the end and back, one colour per sweep.
class ReboundColorTemplate final : public BaseColorTemplate {
public:
    static constexpr std::string_view kName = "ReboundColorTemplate";
    explicit ReboundColorTemplate(QString productId);
    std::string_view templateName() const override { return kName; }
    void reset() override;
    const ColorRgbList* nextFrame() override;
    const ColorRgbList* frame(double percent) override;

    bool forward = true;
    int total = 0;
    int length = 0;
    int startIndex = 0;  // the bar's head
    int colorIndex = 0;

private:
    bool build();
};

// Two bars of five segments: one runs from the end to the start once per
// cycle, the other from the start to the end twice, at double speed.
class ShuttleColorTemplate final : public BaseColorTemplate {
public:
    static constexpr std::string_view kName = "ShuttleColorTemplate";
    static constexpr int kLength = 6;
    explicit ShuttleColorTemplate(QString productId);
    std::string_view templateName() const override { return kName; }
    void reset() override;
    const ColorRgbList* nextFrame() override;
    const ColorRgbList* frame(double percent) override;

    int total = 0;
    int length = 0;
    int forwardPosition = 0;
    int forwardColorIndex = 0;
    int backwardPosition = 0;
    int backwardColorIndex = 1;

private:
    bool build();
};

// Light grows from both ends toward the middle of the top, holds and shrinks
// back (or, from the centre, opens toward both ends); the first half of the
// frame in one colour, the second in the next.
class OpenCloseColorTemplate : public BaseColorTemplate {
public:
    static constexpr std::string_view kName = "OpenCloseColorTemplate";
    explicit OpenCloseColorTemplate(QString productId);
    std::string_view templateName() const override { return kName; }
    void reset() override;
    void clear() override;
    const ColorRgbList* nextFrame() override;
    const ColorRgbList* frame(double percent) override;

    int colorIndex = 0;

protected:
    // Darkens the closed part of the frame; x runs 0..1 over the opening.
    virtual void darken(const SegmentCounts& segments, double x);

private:
    void build();
};

class OpenCloseCenterColorTemplate final : public OpenCloseColorTemplate {
public:
    static constexpr std::string_view kName = "OpenCloseCenterColorTemplate";
    using OpenCloseColorTemplate::OpenCloseColorTemplate;
    std::string_view templateName() const override { return kName; }

protected:
    void darken(const SegmentCounts& segments, double x) override;
};

}  // namespace kelto
