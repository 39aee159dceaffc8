#pragma once

#include <QString>

#include <array>
#include <optional>
#include <string_view>

namespace kelto {

// The enumerations that travel with product models. They go over the wire and
// into command payloads as the index of the value in its declared order, so the
// order below is part of the device protocol: never reorder, only append.

// Which sides an LED strip covers and in which order it walks them.
enum class LightEffectDirectionEnum {
    all,
    top,
    bottom,
    left,
    right,
    topBottom,
    leftRight,
    leftTop,
    rightTop,
    rightBottom,
    leftBottom,
    empty11,
    empty12,
    empty13,
    empty14,
    empty15,
    empty16,
    empty17,
    empty18,
    empty19,
    empty20,
    empty21,
    empty22,
    leftVerticalReversal,
    rightVerticalReversal,
    empty25,
    leftRightReversal,
    leftTopVerticalReversal,
    rightTopVerticalReversal,
    rightBottomVerticalReversal,
    leftBottomVerticalReversal,
    leftOrderRightReversal,
    rightOrderLeftReversal,
    bottomReversal,
};

// Brand variant a product reports; only `common` products are taken.
enum class CompanyEnum {
    common,
    quinVeld,
};

// LED kind of an identification reply (decoded, not kept in a model).
enum class RgbwMultiLight {
    rgbw,
    rgb,
    rgbcw_1,
};

// Marker in a lightDirectionAndReversalColor payload: left and right counts were swapped.
enum class LeftRightOrderExpend {
    leftRightLightNumberSwap,
};

// Kind of an image reference: an absolute file on disk or one of the app's own assets.
enum class ImageSourceType {
    file,
    asset,
};

inline constexpr int kLightEffectDirectionCount = 34;
inline constexpr int kCompanyCount = 2;
inline constexpr int kRgbwMultiLightCount = 3;

// Decoding of an index (an identification byte, a stored number). An index that
// names no value gives the enumeration's default: `all`, `common`, `rgb`.
LightEffectDirectionEnum lightEffectDirectionFromIndex(int index);
CompanyEnum companyFromIndex(int index);
RgbwMultiLight rgbwMultiLightFromIndex(int index);

constexpr int toIndex(LightEffectDirectionEnum value) {
    return static_cast<int>(value);
}
constexpr int toIndex(CompanyEnum value) {
    return static_cast<int>(value);
}
constexpr int toIndex(RgbwMultiLight value) {
    return static_cast<int>(value);
}
constexpr int toIndex(LeftRightOrderExpend value) {
    return static_cast<int>(value);
}
constexpr int toIndex(ImageSourceType value) {
    return static_cast<int>(value);
}

// The value's own name ("leftTop").
std::string_view valueName(LightEffectDirectionEnum value);
std::string_view valueName(CompanyEnum value);
std::string_view valueName(RgbwMultiLight value);
std::string_view valueName(LeftRightOrderExpend value);
std::string_view valueName(ImageSourceType value);

// The value's text: the enumeration's name, a point and the value's name
// ("CompanyEnum.common").
QString enumText(LightEffectDirectionEnum value);
QString enumText(CompanyEnum value);
QString enumText(RgbwMultiLight value);
QString enumText(LeftRightOrderExpend value);
QString enumText(ImageSourceType value);

// Reading back a value's name (or its full text); nothing for an unknown name.
std::optional<LightEffectDirectionEnum> lightEffectDirectionFromName(std::string_view name);
std::optional<CompanyEnum> companyFromName(std::string_view name);
std::optional<RgbwMultiLight> rgbwMultiLightFromName(std::string_view name);

}  // namespace kelto
