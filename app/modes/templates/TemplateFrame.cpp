/*
 * Draws one effect frame and spreads it over a product's lights. drawTemplateFrame lets the colour
 * template produce the colours and the light template shape them, and settles the transition rate
 * on the way; splitEffectFrame then maps such a strip from effect segments to the product's light
 * areas.
 */
#include "modes/templates/TemplateFrame.h"

#include "core/ProductCatalogue.h"
#include "core/RunTimeProductVariable.h"
#include "model/ColorResampling.h"

#include <algorithm>

namespace kelto {

Expected<TemplateFrame> drawTemplateFrame(BaseColorTemplate& colorTemplate,
                                          BaseLightEffectTemplate& lightTemplate,
                                          const QString& bindProductId, const ColorRgbList& colors,
                                          EffectFrameKind kind, double value, int elapsedMs) {
    // Both templates get the current colours and product before every draw, since they keep their
    // fields between calls.
    colorTemplate.orignRgbs = colors;
    colorTemplate.bindProductId = bindProductId;
    lightTemplate.orignRgbs = colors;
    lightTemplate.bindProductId = bindProductId;

    const ColorRgbList* frame =
        kind == EffectFrameKind::music ? colorTemplate.frame(value) : colorTemplate.nextFrame();
    if (frame == nullptr) {
        const std::string_view name = colorTemplate.templateName();
        return Error{QLatin1StringView(name.data(), static_cast<qsizetype>(name.size())) +
                     QStringLiteral(" has no colours to build a frame from")};
    }
    TemplateFrame result;
    result.rate = colorTemplate.transitionRate(FrameTransitionRate{});
    // The strip is the light template's own pointer, not a copy, so use it before that template
    // composes again.
    result.strip = lightTemplate.compose(*frame, value, elapsedMs);
    if (result.strip == nullptr) {
        const std::string_view name = lightTemplate.templateName();
        return Error{QLatin1StringView(name.data(), static_cast<qsizetype>(name.size())) +
                     QStringLiteral(" could not shape a frame of %1 colours").arg(frame->size())};
    }
    // Asked after compose, because a template such as TwoSidesUpTemplate derives its rate from the
    // frame just made.
    result.rate = lightTemplate.transitionRate(result.rate);
    // The flag is cleared only after both templates succeeded, so a failed draw leaves the
    // first-frame rate for the next one.
    if (colorTemplate.isFirstFrame) {
        colorTemplate.isFirstFrame = false;
        result.rate = FrameTransitionRate{true, 0.0};
    }
    return result;
}

OutPutColorAreaModel splitEffectFrame(const QString& bindProductId, const ColorRgbList& strip,
                                      ColorRgbList& scratch) {
    const AreaCounts leds =
        getLightNums(runTimeProductVariable(ThreadContext::current()), bindProductId);
    const SegmentCounts segments = EffectSegmentCounts::fromLightCounts(leds);
    // The effect's segments have no bottom centre, so it becomes at most one extra segment: 3
    // lights there still give 1.
    const int centre = std::clamp(leds.exeCenterBottom, 0, 1);
    scratch = strip;
    // The centre repeats the strip's last colour; back() on an empty strip would be undefined.
    if (!strip.empty()) {
        scratch.insert(scratch.end(), static_cast<std::size_t>(centre), strip.back());
    }
    AreaCounts spans;
    spans.top = segments.top;
    spans.leftBottom = segments.leftBottom;
    spans.rightBottom = segments.rightBottom;
    spans.left = segments.left;
    spans.right = segments.right;
    spans.exeCenterBottom = centre;
    return splitStripToProductAreaModel(bindProductId, scratch, spans, leds);
}

}  // namespace kelto
