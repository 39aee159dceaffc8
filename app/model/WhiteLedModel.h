#pragma once

#include <array>

namespace kelto {

// What a frame does with a product's white LEDs. Index 2 is not used; no
// stored format holds the index.
enum class WhiteLedModeEnum {
    onlyWhite = 0,
    onlyRGB = 1,
    whiteRgbMixAdjust = 3,
};

// The white-LED part of an output frame: a mode and five values per kind.
struct WhiteLedModel {
    using ValueList = std::array<int, 5>;

    WhiteLedModeEnum whiteLedModeEnum = WhiteLedModeEnum::onlyRGB;
    ValueList warmWhiteLedValueList{};
    ValueList normalWhiteLedValueList{};
    ValueList coolWhiteLedValueList{};

    friend bool operator==(const WhiteLedModel&, const WhiteLedModel&) = default;
};

}  // namespace kelto
