#pragma once

#include "model/ColorRgbModel.h"
#include "modes/templates/EffectSegmentCounts.h"
#include "runtime/RandomSource.h"

#include <QString>

#include <string_view>

namespace kelto {

// A template's wish for the weight the device gives the previous frame when
// it blends (only the scene runner applies it).
struct FrameTransitionRate {
    bool isSet = false;
    double colorTransitionRate = 0.0;

    friend bool operator==(const FrameTransitionRate&, const FrameTransitionRate&) = default;
};

// What every light-effect template shares: the product it draws for, the
// effect's colours and a step counter that wraps at maxCount. Templates are
// plain main-thread objects; the copies of a linked group's effect share them.
class BaseTemplate {
public:
    explicit BaseTemplate(QString productId) : bindProductId(std::move(productId)) {}
    virtual ~BaseTemplate() = default;
    BaseTemplate(const BaseTemplate&) = delete;
    BaseTemplate& operator=(const BaseTemplate&) = delete;

    // The stored name that the factories recognise.
    virtual std::string_view templateName() const = 0;
    // The template's own random numbers, for those that draw any; tests and
    // tools seed it to get repeatable frames.
    virtual RandomSource* randomSource() { return nullptr; }

    // Sets maxCount back to frameCount and count to 0; templates also set
    // their own indices and positions back. isFirstFrame and a colour
    // template's frame stay.
    virtual void reset();

    // count += n and back to 0 (the overshoot dropped) once it reaches
    // maxCount; nothing for n = 0.
    void advance(int n);
    void step() { advance(1); }
    void resetCount() { count = 0; }

    // Set by the runner before every frame.
    QString bindProductId;
    ColorRgbList orignRgbs;

    int count = 0;
    int maxCount = EffectSegmentCounts::frameCount;
    // Cleared by the runner when it sends the first frame of a colour template.
    bool isFirstFrame = true;

protected:
    SegmentCounts segmentCounts() const { return m_segments.counts(bindProductId); }
    int colorNum() const { return static_cast<int>(orignRgbs.size()); }
    // Index + 1, back to 0 at size (and for an empty list).
    static int nextIndex(int index, int size) { return index + 1 < size ? index + 1 : 0; }
    // int(factor * percent) for a music percent, taken as 0..1 (a level that
    // is not a number counts as silence).
    static int musicSteps(double factor, double percent);
    // A music percent taken as 0..1; a level that is not a number is silence.
    static double musicLevel(double percent);

private:
    EffectSegmentCounts m_segments;
};

}  // namespace kelto
