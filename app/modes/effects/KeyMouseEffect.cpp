/*
 * Runs a game key's effect for a limited time: start rewinds it even when it is already running,
 * and tick measures the age, ends the timer when due and hands the frame to keyListener.
 */
#include "modes/effects/KeyMouseEffect.h"

#include <utility>

namespace kelto {

int KeyMouseEffect::durationForInterval(int intervalMs) {
    // 0 at the slow end of the scale (240 ms), 1 at the fast end (20 ms).
    const double x = 1.0 - static_cast<double>(intervalMs - intervalMinTime) /
                               static_cast<double>(intervalMaxTime - intervalMinTime);
    // The slower the timer, the longer the effect: 240 ms gives x = 1 and 1200 ms, 130 ms gives
    // 0.5 and 800 ms, 20 ms gives 0 and 400 ms.
    return static_cast<int>(minKeyDurationTime + x * (maxKeyDurationTime - minKeyDurationTime));
}

int KeyMouseEffect::start() {
    if (!isReady) {
        return -1;
    }
    resetAll();
    cancelTimer();
    isEnd = false;
    m_isFirstFrame = true;
    durationTime = durationForInterval(intervalTime);
    startTimer();
    return 0;
}

void KeyMouseEffect::tick() {
    elapsedTime = millisecondsSinceStart();
    isEnd = elapsedTime > durationTime;
    // Stopping before the drawing is fine, as composeFrame looks at isReady and not at isAction,
    // so the last frame is still made.
    if ((isEnd || !isAction) && hasTimer()) {
        stop();
    }
    std::optional<OutPutColorAreaModel> frame =
        composeFrame(EffectFrameKind::gameKey, durationTime);
    if (frame && m_isFirstFrame) {
        frame->colorTransitionRate = 0.0;
        m_isFirstFrame = false;
    }
    if (frame && keyListener) {
        keyListener->onEffectFrame(std::move(*frame));
    }
}

}  // namespace kelto
