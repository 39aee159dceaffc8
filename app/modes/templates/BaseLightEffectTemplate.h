#pragma once

#include "modes/templates/BaseTemplate.h"

namespace kelto {

// The light-effect templates' own transition rates (the previous frame's
// weight when the device blends; only scene frames use them).
struct LightTemplateRates {
    static constexpr double smooth = 0.65;
    static constexpr double crisp = 0.2;
};

// A light-effect template (music, scene or game-key family) shapes a colour
// template's frame: which segments stay lit and how bright they are.
class BaseLightEffectTemplate : public BaseTemplate {
public:
    using BaseTemplate::BaseTemplate;

    // A copy of colors shaped by the template; colors is never changed. value
    // is the key effect's duration in ms (game key), the music percent
    // (music) or -1 (scene); elapsedMs the time since the effect started. The
    // list is the template's own and stays valid until its next compose. An
    // empty frame comes back empty. None when the frame cannot be shaped (too
    // short for the product's segments, no colour to fall back on): the
    // runner sends nothing for that tick.
    virtual const ColorRgbList* compose(const ColorRgbList& colors, double value,
                                        int elapsedMs) = 0;

    // The rate record with this template's own rate set, if it has one. It
    // runs after compose, so a rate may depend on the frame just composed.
    virtual FrameTransitionRate transitionRate(FrameTransitionRate rate) const { return rate; }

    // Milliseconds over which a game-key template progresses.
    int effectTime = EffectSegmentCounts::baseInterval;
    // Read and changed by the music templates only.
    double waveScale = 1000.0;

protected:
    // The composed frame starts as a copy of the colour frame; reusing the
    // list keeps a tick free of allocation once it has grown.
    ColorRgbList& composeFrom(const ColorRgbList& colors) {
        m_composed = colors;
        return m_composed;
    }
    // Entries first .. last - 1 of the frame, those that exist, made black.
    static void darken(ColorRgbList& frame, int first, int last);
    // Only the blockLength + 1 entries ending at position stay lit, wrapping
    // round the end of an n-segment frame when position < blockLength.
    static void keepBlockEndingAt(ColorRgbList& frame, int n, int blockLength, int position);
    static FrameTransitionRate withOwnRate(FrameTransitionRate rate, double value) {
        rate.isSet = true;
        rate.colorTransitionRate = value;
        return rate;
    }

private:
    ColorRgbList m_composed;
};

}  // namespace kelto
