/*
 * Picks the overlay for the current light: a closed light gives powerOff, whatever the state of
 * dynamic lighting.
 */
#include "ui/base/LightPageState.h"

namespace kelto {

LightOverlay lightOverlayFor(const RunTimeProductVariable& products) {
    if (!products.isCurrentLightOpen()) {
        return LightOverlay::powerOff;
    }
    return products.isWin11DlActiveOnCurrent() ? LightOverlay::dynamicLighting : LightOverlay::none;
}

}  // namespace kelto
