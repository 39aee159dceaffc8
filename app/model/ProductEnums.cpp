/*
 * Converts the product enumerations between index, name and full text. Each table lists names in
 * declared order, so a value's index finds its name and the position of a matching name gives the
 * value back. The two directions treat bad input differently: an unknown index falls back to a
 * default value, while an unknown name gives an empty optional. The enumText functions build on
 * valueName, and their output can be read back by the matching FromName function where there is
 * one.
 */
#include "model/ProductEnums.h"

#include <string>

namespace kelto {

namespace {

// The position is the index, so the "empty" names must stay to keep later ones in place:
// leftVerticalReversal is 23.
constexpr std::array<std::string_view, kLightEffectDirectionCount> kDirectionNames = {
    "all",
    "top",
    "bottom",
    "left",
    "right",
    "topBottom",
    "leftRight",
    "leftTop",
    "rightTop",
    "rightBottom",
    "leftBottom",
    "empty11",
    "empty12",
    "empty13",
    "empty14",
    "empty15",
    "empty16",
    "empty17",
    "empty18",
    "empty19",
    "empty20",
    "empty21",
    "empty22",
    "leftVerticalReversal",
    "rightVerticalReversal",
    "empty25",
    "leftRightReversal",
    "leftTopVerticalReversal",
    "rightTopVerticalReversal",
    "rightBottomVerticalReversal",
    "leftBottomVerticalReversal",
    "leftOrderRightReversal",
    "rightOrderLeftReversal",
    "bottomReversal",
};
// This ties the count to the last enumerator, not to the number of names. A table with too few
// names still compiles and ends in empty texts, so add a value's name together with the value.
static_assert(toIndex(LightEffectDirectionEnum::bottomReversal) + 1 == kLightEffectDirectionCount);

constexpr std::array<std::string_view, kCompanyCount> kCompanyNames = {"common", "quinVeld"};
static_assert(toIndex(CompanyEnum::quinVeld) + 1 == kCompanyCount);

constexpr std::array<std::string_view, kRgbwMultiLightCount> kRgbwNames = {"rgbw", "rgb",
                                                                           "rgbcw_1"};
static_assert(toIndex(RgbwMultiLight::rgbcw_1) + 1 == kRgbwMultiLightCount);

// The range check comes before the cast, so an index outside the enumeration never becomes a
// value: for CompanyEnum, 1 gives quinVeld, and 2 or -1 gives the fallback.
template <class Enum, std::size_t N>
Enum fromIndexOr(int index, Enum fallback) {
    return index >= 0 && index < static_cast<int>(N) ? static_cast<Enum>(index) : fallback;
}

template <class Enum, std::size_t N>
std::optional<Enum> fromName(const std::array<std::string_view, N>& names, std::string_view prefix,
                             std::string_view name) {
    // Accept the full text ("CompanyEnum.common") as well as the bare name.
    if (name.size() > prefix.size() && name.substr(0, prefix.size()) == prefix &&
        name[prefix.size()] == '.') {
        // For "CompanyEnum.common" this drops the prefix and the point, 12 characters, and leaves
        // "common". Another enumeration's prefix stays on and so matches no name.
        name.remove_prefix(prefix.size() + 1);
    }
    for (std::size_t i = 0; i < N; ++i) {
        if (names[i] == name) {
            return static_cast<Enum>(i);
        }
    }
    return std::nullopt;
}

QString joinText(std::string_view enumName, std::string_view value) {
    std::string text;
    text.reserve(enumName.size() + 1 + value.size());
    text.append(enumName).append(".").append(value);
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

LightEffectDirectionEnum lightEffectDirectionFromIndex(int index) {
    return fromIndexOr<LightEffectDirectionEnum, kLightEffectDirectionCount>(
        index, LightEffectDirectionEnum::all);
}

CompanyEnum companyFromIndex(int index) {
    return fromIndexOr<CompanyEnum, kCompanyCount>(index, CompanyEnum::common);
}

// The fallback is rgb, which is index 1 and not the first value.
RgbwMultiLight rgbwMultiLightFromIndex(int index) {
    return fromIndexOr<RgbwMultiLight, kRgbwMultiLightCount>(index, RgbwMultiLight::rgb);
}

// The index is not checked, so value must be a declared enumerator.
std::string_view valueName(LightEffectDirectionEnum value) {
    return kDirectionNames[static_cast<std::size_t>(toIndex(value))];
}

std::string_view valueName(CompanyEnum value) {
    return kCompanyNames[static_cast<std::size_t>(toIndex(value))];
}

std::string_view valueName(RgbwMultiLight value) {
    return kRgbwNames[static_cast<std::size_t>(toIndex(value))];
}

std::string_view valueName(LeftRightOrderExpend) {
    return "leftRightLightNumberSwap";
}

std::string_view valueName(ImageSourceType value) {
    return value == ImageSourceType::file ? "file" : "asset";
}

QString enumText(LightEffectDirectionEnum value) {
    return joinText("LightEffectDirectionEnum", valueName(value));
}

QString enumText(CompanyEnum value) {
    return joinText("CompanyEnum", valueName(value));
}

QString enumText(RgbwMultiLight value) {
    return joinText("RgbwMultiLight", valueName(value));
}

QString enumText(LeftRightOrderExpend value) {
    return joinText("LeftRightOrderExpend", valueName(value));
}

QString enumText(ImageSourceType value) {
    return joinText("ImageSourceType", valueName(value));
}

std::optional<LightEffectDirectionEnum> lightEffectDirectionFromName(std::string_view name) {
    return fromName<LightEffectDirectionEnum>(kDirectionNames, "LightEffectDirectionEnum", name);
}

std::optional<CompanyEnum> companyFromName(std::string_view name) {
    return fromName<CompanyEnum>(kCompanyNames, "CompanyEnum", name);
}

std::optional<RgbwMultiLight> rgbwMultiLightFromName(std::string_view name) {
    return fromName<RgbwMultiLight>(kRgbwNames, "RgbwMultiLight", name);
}

}  // namespace kelto
