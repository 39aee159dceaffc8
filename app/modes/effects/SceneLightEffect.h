#pragma once

#include "modes/effects/BaseEffect.h"

namespace kelto {

// A stored scene. Its frames carry the templates' transition rate; the first
// frame drawn with a newly built colour template carries 0, so the scene
// replaces what the product showed at once.
class SceneLightEffect final : public BaseEffect {
public:
    static constexpr int startDelayMs = 100;

    using BaseEffect::BaseEffect;

    // Already running: the start time and the templates' state are kept and
    // only the timer is replaced, startDelayMs later.
    int start() override;

    // A copy of other with its listener.
    void copyFrom(const SceneLightEffect& other);

    std::shared_ptr<EffectFrameListener> lightListener;

protected:
    void tick() override;
};

}  // namespace kelto
