#pragma once

#include "modes/effects/BaseEffect.h"

namespace kelto {

// The short effect of a game key combination. It starts at once, lasts
// durationTime (400 to 1200 ms, longer for slower speeds) and stops itself on
// the tick that outlives it; that tick's frame is still handed on, marked by
// isEnd, so the screen frames can take over. Its first frame after a start
// has the transition rate 0: the effect starts in its own colours, not
// blended into the frame before it (the screen's).
class KeyMouseEffect final : public BaseEffect {
public:
    using BaseEffect::BaseEffect;

    int start() override;

    std::shared_ptr<EffectFrameListener> keyListener;
    // The effect has outlived durationTime.
    bool isEnd = false;

    // The length of a key effect of this timer interval.
    static int durationForInterval(int intervalMs);

protected:
    void tick() override;

private:
    bool m_isFirstFrame = true;
};

}  // namespace kelto
