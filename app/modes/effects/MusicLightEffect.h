#pragma once

#include "modes/effects/BaseEffect.h"

namespace kelto {

// A music effect: its light-effect template follows the newest audio level,
// which the music controller writes into fftLevel between ticks.
class MusicLightEffect final : public BaseEffect {
public:
    static constexpr int startDelayMs = 50;
    // The level of a full-scale sine.
    static constexpr double fullLevel = 5000.0;

    using BaseEffect::BaseEffect;

    // Already running: the start time and the templates' state are kept and
    // only the timer is replaced, startDelayMs later.
    int start() override;

    // A copy of other with its listener and level.
    void copyFrom(const MusicLightEffect& other);

    std::shared_ptr<EffectFrameListener> lightListener;
    double fftLevel = 0.0;

    // sqrt(min(level / fullLevel, 1)); 0 for silence (or a level that is not a number).
    static double levelPercent(double level);

protected:
    void tick() override;
};

}  // namespace kelto
