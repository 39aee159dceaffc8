#pragma once

#include "model/AreaColorModel.h"
#include "modes/templates/BaseColorTemplate.h"
#include "modes/templates/BaseLightEffectTemplate.h"
#include "runtime/Expected.h"

#include <QString>

namespace kelto {

enum class EffectFrameKind { scene, music, gameKey };

struct TemplateFrame {
    // Held by the light-effect template until its next compose.
    const ColorRgbList* strip = nullptr;
    FrameTransitionRate rate;
};

// One frame of an effect as its two templates draw it: both get the effect's
// colours and the product, the colour template builds the frame (nextFrame,
// or frame(value) for music), the light-effect template composes it with
// value and elapsedMs, and the rate record passes through the colour
// template's transitionRate, then the light-effect template's. The first
// frame of a colour template carries {true, 0.0}, so a newly built scene is
// shown without blending; the flag is cleared here. An error when the colour
// template has no colours to build a frame from or the light-effect template
// cannot shape it: nothing is sent for it, and the flag stays.
Expected<TemplateFrame> drawTemplateFrame(BaseColorTemplate& colorTemplate,
                                          BaseLightEffectTemplate& lightTemplate,
                                          const QString& bindProductId, const ColorRgbList& colors,
                                          EffectFrameKind kind, double value, int elapsedMs);

// The composed strip as the product's six areas: min(centre-bottom LEDs, 1)
// copies of its last colour appended, cut by the effect's segment counts and
// each area reduced to the product's LED count. scratch is the runner's
// reusable list for the appended strip.
OutPutColorAreaModel splitEffectFrame(const QString& bindProductId, const ColorRgbList& strip,
                                      ColorRgbList& scratch);

}  // namespace kelto
