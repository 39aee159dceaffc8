/*
 * Turns the newest audio level into music frames: each timer tick maps fftLevel to 0..1, has
 * composeFrame draw with it and hands the result, marked as music, to the listener.
 */
#include "modes/effects/MusicLightEffect.h"

#include "model/ModeAttribute.h"

#include <algorithm>
#include <cmath>

#include <utility>

namespace kelto {

int MusicLightEffect::start() {
    return startAfterDelay(startDelayMs);
}

void MusicLightEffect::copyFrom(const MusicLightEffect& other) {
    BaseEffect::copyFrom(other);
    lightListener = other.lightListener;
    fftLevel = other.fftLevel;
}

double MusicLightEffect::levelPercent(double level) {
    // Written as a negation because NaN fails every comparison and so lands here too.
    if (!(level > 0.0)) {
        return 0.0;
    }
    // The root lifts quiet levels: 1250 gives sqrt(0.25) = 0.5.
    return std::sqrt(std::min(level / fullLevel, 1.0));
}

void MusicLightEffect::tick() {
    if (!isAction) {
        cancelTimer();
        return;
    }
    std::optional<OutPutColorAreaModel> frame =
        composeFrame(EffectFrameKind::music, levelPercent(fftLevel));
    if (frame && lightListener) {
        frame->modeKey = ModeKey::music;
        lightListener->onEffectFrame(std::move(*frame));
    }
}

}  // namespace kelto
