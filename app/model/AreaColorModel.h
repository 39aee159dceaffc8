#pragma once

#include "model/ColorRgbModel.h"
#include "model/ModeKey.h"
#include "model/WhiteLedModel.h"

#include <QString>

#include <array>
#include <utility>

namespace kelto {

// The six light areas of a product's LEDs.
enum class LightArea { rightBottom, right, top, left, leftBottom, exeCenterBottom };

// Frames, capture cells and strip-ordered lists walk the areas in this order:
// from the bottom centre out to the right corner, up the right side, along the
// top, down the left side, in to the bottom centre, then the centre spot.
inline constexpr std::array<LightArea, 6> kStripOrder = {
    LightArea::rightBottom, LightArea::right,      LightArea::top,
    LightArea::left,        LightArea::leftBottom, LightArea::exeCenterBottom,
};

// One number per area (LED counts, colour cells, slice spans); the fields
// follow the argument order of the split operations.
struct AreaCounts {
    int top = 0;
    int leftBottom = 0;
    int rightBottom = 0;
    int left = 0;
    int right = 0;
    int exeCenterBottom = 0;

    int of(LightArea area) const;
    int sum() const { return top + leftBottom + rightBottom + left + right + exeCenterBottom; }

    friend bool operator==(const AreaCounts&, const AreaCounts&) = default;
};

// The colours of one product's six areas.
struct AreaColorModel {
    ColorRgbList topLightList;
    ColorRgbList leftBottomLightList;
    ColorRgbList rightBottomLightList;
    ColorRgbList leftLightList;
    ColorRgbList rightLightList;
    ColorRgbList exeCenterBottomLightList;
    WhiteLedModel whiteLedModel;
    // Weight of the previous frame when the device blends frames.
    double colorTransitionRate = 0.65;
    // The mode that produced the colours: COLOR on the colour pages' send
    // path, MUSIC and SCENE on the effects' frames, NULL otherwise.
    ModeKey modeKey = ModeKey::null;
    // The device output's lights-off frame (its mode key NULL).
    bool isTurnOff = false;

    ColorRgbList& lightList(LightArea area);
    const ColorRgbList& lightList(LightArea area) const;

    // The six lists joined in strip order.
    ColorRgbList getProductColorRgbList() const;

    friend bool operator==(const AreaColorModel&, const AreaColorModel&) = default;
};

// An area model addressed to a product identity, "999999-linkName" for the
// linked group, or "---" for nothing. A copy is a deep copy.
struct OutPutColorAreaModel : AreaColorModel {
    QString bindProductId = QStringLiteral("---");

    OutPutColorAreaModel() = default;
    explicit OutPutColorAreaModel(QString bindProduct) : bindProductId(std::move(bindProduct)) {}

    // Takes the colours, white-LED values, rate and mode key of source and
    // keeps its own bindProductId.
    void copyFrom(const AreaColorModel& source) { static_cast<AreaColorModel&>(*this) = source; }

    friend bool operator==(const OutPutColorAreaModel&, const OutPutColorAreaModel&) = default;
};

}  // namespace kelto
