/*
 * Paces how colour templates move through their colours, with the counter of BaseTemplate deciding
 * when the next colour is due.
 */
#include "modes/templates/BaseColorTemplate.h"

namespace kelto {

FrameTransitionRate BaseColorTemplate::transitionRate(FrameTransitionRate rate) const {
    if (m_ownTransitionRate) {
        rate.isSet = true;
        rate.colorTransitionRate = *m_ownTransitionRate;
    }
    return rate;
}

void BaseColorTemplate::clear() {
    BaseTemplate::reset();
    currentRgbs.clear();
}

const ColorRgbList* BaseColorTemplate::stepColorCycle(bool built, int& colorIndex) {
    if (!built) {
        return nullptr;
    }
    step();
    // The caller has already built this frame, so the new index shows from the next one.
    if (count == 0) {
        colorIndex = nextIndex(colorIndex, colorNum());
    }
    return &currentRgbs;
}

const ColorRgbList* BaseColorTemplate::advanceColorCycle(bool built, double percent,
                                                         int& colorIndex) {
    if (!built) {
        return nullptr;
    }
    advance(musicSteps(EffectSegmentCounts::halfFrameCount, percent));
    // A reset also leaves count at 0, so even a silent first frame steps and changes colour; after
    // that, silence holds both still.
    if (count == 0) {
        step();
        colorIndex = nextIndex(colorIndex, colorNum());
    }
    return &currentRgbs;
}

}  // namespace kelto
