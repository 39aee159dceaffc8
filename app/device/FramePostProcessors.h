#pragma once

#include "model/AreaColorModel.h"
#include "model/ColorRgbModel.h"

namespace kelto {

// What the device does to a link's colours on every tick before they go
// out: a blend with the previous processed frame, so colours move smoothly
// instead of jumping, and a clean-up of colours that show badly on LEDs.

// Channel by channel c x (1 - rate) + previous x rate, truncated.
ColorRgbModel blendColor(const ColorRgbModel& previous, const ColorRgbModel& color, double rate);

// Every colour of the six areas blended in place with the entry of the same
// index in previous; an entry the previous frame did not have blends with
// blue (0, 0, 255).
void blendAreaColors(AreaColorModel& area, const AreaColorModel& previous, double rate);

// In place: near-black (value below 0.1) becomes black; outside the effect
// modes SCENE and MUSIC, hues within 5 degrees of red become pure red hue.
// Applying it twice gives the same colours.
void cleanUpAreaColors(AreaColorModel& area);

}  // namespace kelto
