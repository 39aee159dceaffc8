#pragma once

#include "core/RunTimeProductVariable.h"
#include "ui/base/BasePageState.h"

namespace kelto {

// What blocks a page that changes a product's lights.
enum class LightOverlay {
    none,
    dynamicLighting,  // Dynamic Lighting holds the current product
    powerOff,         // the current product's (or linked group's) light is off
};

// The overlay for the registry's current selection, chosen anew at every
// build: with no product selected the light counts as on.
LightOverlay lightOverlayFor(const RunTimeProductVariable& products);

// The state of a page that changes a product's lights: its page shows the
// light-state overlay above the content.
class LightPageState : public BasePageState {
public:
    using BasePageState::BasePageState;

    LightOverlay lightOverlay() const { return lightOverlayFor(runTimeProductVariable(context())); }
};

}  // namespace kelto
