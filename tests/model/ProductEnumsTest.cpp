/*
 * Fixes how the product enumerations map to numbers and texts, and what happens when a number or
 * text matches nothing. The two kinds of lookup fail differently: an unknown index gives a default
 * value, while an unknown name gives an empty optional. Callers that read names must therefore
 * handle absence, and callers that read indices cannot tell a default from a real value.
 */
#include "model/ProductEnums.h"

#include <gtest/gtest.h>

#include <string>

namespace kelto {
namespace {

// Indices are checked in both directions against literals, so a value inserted in the middle of
// the enumeration fails the rows after it.
TEST(ProductEnumsTest, DirectionIndicesFollowTheDeclaredOrder) {
    const struct {
        int index;
        LightEffectDirectionEnum value;
        const char* name;
    } cases[] = {
        {0, LightEffectDirectionEnum::all, "all"},
        {1, LightEffectDirectionEnum::top, "top"},
        {2, LightEffectDirectionEnum::bottom, "bottom"},
        {3, LightEffectDirectionEnum::left, "left"},
        {4, LightEffectDirectionEnum::right, "right"},
        {5, LightEffectDirectionEnum::topBottom, "topBottom"},
        {6, LightEffectDirectionEnum::leftRight, "leftRight"},
        {7, LightEffectDirectionEnum::leftTop, "leftTop"},
        {8, LightEffectDirectionEnum::rightTop, "rightTop"},
        {9, LightEffectDirectionEnum::rightBottom, "rightBottom"},
        {10, LightEffectDirectionEnum::leftBottom, "leftBottom"},
        {11, LightEffectDirectionEnum::empty11, "empty11"},
        {22, LightEffectDirectionEnum::empty22, "empty22"},
        {23, LightEffectDirectionEnum::leftVerticalReversal, "leftVerticalReversal"},
        {24, LightEffectDirectionEnum::rightVerticalReversal, "rightVerticalReversal"},
        {25, LightEffectDirectionEnum::empty25, "empty25"},
        {26, LightEffectDirectionEnum::leftRightReversal, "leftRightReversal"},
        {27, LightEffectDirectionEnum::leftTopVerticalReversal, "leftTopVerticalReversal"},
        {28, LightEffectDirectionEnum::rightTopVerticalReversal, "rightTopVerticalReversal"},
        {29, LightEffectDirectionEnum::rightBottomVerticalReversal, "rightBottomVerticalReversal"},
        {30, LightEffectDirectionEnum::leftBottomVerticalReversal, "leftBottomVerticalReversal"},
        {31, LightEffectDirectionEnum::leftOrderRightReversal, "leftOrderRightReversal"},
        {32, LightEffectDirectionEnum::rightOrderLeftReversal, "rightOrderLeftReversal"},
        {33, LightEffectDirectionEnum::bottomReversal, "bottomReversal"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(lightEffectDirectionFromIndex(c.index), c.value);
        EXPECT_EQ(toIndex(c.value), c.index);
        EXPECT_EQ(valueName(c.value), c.name);
        // The reverse lookup uses the same literal, so the name has to work for reading as well as
        // for writing.
        EXPECT_EQ(lightEffectDirectionFromName(c.name), c.value);
    }
    // Every empty direction in 11..22 is named after its own index.
    for (int index = 11; index <= 22; ++index) {
        // Fills the gap between rows 11 and 22 of the table: index 15, for instance, must be named
        // "empty15".
        EXPECT_EQ(valueName(lightEffectDirectionFromIndex(index)), "empty" + std::to_string(index));
    }
}

TEST(ProductEnumsTest, BytesThatNameNoValueGiveTheDefault) {
    // 34 is the first index past the last direction, 33. The other values cover a negative number,
    // the largest byte and one number beyond a byte.
    for (int index : {-1, 34, 40, 255, 256}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(lightEffectDirectionFromIndex(index), LightEffectDirectionEnum::all);
    }
    EXPECT_EQ(companyFromIndex(0), CompanyEnum::common);
    EXPECT_EQ(companyFromIndex(1), CompanyEnum::quinVeld);
    // Index 2 is the first one past the two companies.
    for (int index : {-1, 2, 255}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(companyFromIndex(index), CompanyEnum::common);
    }
    EXPECT_EQ(rgbwMultiLightFromIndex(0), RgbwMultiLight::rgbw);
    EXPECT_EQ(rgbwMultiLightFromIndex(1), RgbwMultiLight::rgb);
    EXPECT_EQ(rgbwMultiLightFromIndex(2), RgbwMultiLight::rgbcw_1);
    for (int index : {-1, 3, 255}) {
        SCOPED_TRACE(index);
        // The fallback here is rgb, which has index 1, and not the first value as in the two
        // enumerations above. Code that defaulted to index 0 would give rgbw.
        EXPECT_EQ(rgbwMultiLightFromIndex(index), RgbwMultiLight::rgb);
    }
}

TEST(ProductEnumsTest, ValueTextIsEnumerationPointValue) {
    EXPECT_EQ(enumText(CompanyEnum::common), "CompanyEnum.common");
    EXPECT_EQ(enumText(CompanyEnum::quinVeld), "CompanyEnum.quinVeld");
    EXPECT_EQ(enumText(LightEffectDirectionEnum::leftOrderRightReversal),
              "LightEffectDirectionEnum.leftOrderRightReversal");
    // The underscore and digit are part of the value's name and must appear in the text unchanged.
    EXPECT_EQ(enumText(RgbwMultiLight::rgbcw_1), "RgbwMultiLight.rgbcw_1");
    EXPECT_EQ(enumText(LeftRightOrderExpend::leftRightLightNumberSwap),
              "LeftRightOrderExpend.leftRightLightNumberSwap");
    EXPECT_EQ(enumText(ImageSourceType::file), "ImageSourceType.file");
    EXPECT_EQ(enumText(ImageSourceType::asset), "ImageSourceType.asset");
}

// A reader accepts either the bare value name or the full text with its enumeration name in front,
// so what enumText writes can be read back.
TEST(ProductEnumsTest, NamesReadBackFromBareOrFullText) {
    EXPECT_EQ(companyFromName("CompanyEnum.quinVeld"), CompanyEnum::quinVeld);
    EXPECT_EQ(rgbwMultiLightFromName("rgbw"), RgbwMultiLight::rgbw);
    EXPECT_EQ(lightEffectDirectionFromName("LightEffectDirectionEnum.top"),
              LightEffectDirectionEnum::top);
    // Names are case-sensitive: "top" is a direction and "Top" is not.
    EXPECT_EQ(lightEffectDirectionFromName("Top"), std::nullopt);
    // The prefix has to be the enumeration's own. Dropping everything up to the point would
    // wrongly accept this text as top.
    EXPECT_EQ(lightEffectDirectionFromName("CompanyEnum.top"), std::nullopt);
    EXPECT_EQ(companyFromName(""), std::nullopt);
}

}  // namespace
}  // namespace kelto
