/*
 * Keeps a template's step counter and converts audio levels into whole steps for it.
 */
#include "modes/templates/BaseTemplate.h"

namespace kelto {

void BaseTemplate::reset() {
    maxCount = EffectSegmentCounts::frameCount;
    count = 0;
}

void BaseTemplate::advance(int n) {
    if (n == 0) {
        return;
    }
    count += n;
    if (count >= maxCount) {
        count = 0;
    }
}

double BaseTemplate::musicLevel(double percent) {
    return percent > 0.0 ? (percent < 1.0 ? percent : 1.0) : 0.0;
}

int BaseTemplate::musicSteps(double factor, double percent) {
    // The cast truncates: factor 10 gives 3 steps at 0.37 and none below 0.1.
    return static_cast<int>(factor * musicLevel(percent));
}

}  // namespace kelto
