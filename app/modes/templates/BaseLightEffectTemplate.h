#pragma once

#include "modes/templates/BaseTemplate.h"

namespace kelto {

// A light-effect template (music, scene or game-key family) shapes a colour
// template's frame: which segments stay lit and how bright they are.
class BaseLightEffectTemplate : public BaseTemplate {
public:
    using BaseTemplate::BaseTemplate;

    // A copy of colors shaped by the template; colors is never changed. value
    // is the key effect's duration in ms (game key), the music percent
    // (music) or -1 (scene); elapsedMs the time since the effect started. The
    // list is the template's own and stays valid until its next compose.
    virtual const ColorRgbList& compose(const ColorRgbList& colors, double value,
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

private:
    ColorRgbList m_composed;
};

}  // namespace kelto
