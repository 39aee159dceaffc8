/*
 * Checks how a strip of 33 numbered colours is cut into product areas, and how an area model is
 * joined back into one strip. Each number is a position in the strip, so the expected index lists
 * show which colour went where: right bottom, right, top, left, left bottom, centre. Every test
 * creates a TestContext first and then registers one product, because the LED counts are looked up
 * in the registry by identity.
 */
#include "core/ProductColorAreas.h"
#include "core/RunTimeProductVariable.h"
#include "support/NumberedColors.h"
#include "support/TestContext.h"
#include "support/WiredProducts.h"

#include <gtest/gtest.h>

namespace kelto {
namespace {

using test::indexRange;
using test::indicesOf;
using test::numberedColors;
using Indices = std::vector<int>;

// The order is top, the two bottom areas, the two sides, centre: 12 + 4 + 4 + 6 + 6 + 1 = 33, the
// number of colours the splitting tests pass.
const AreaCounts kScreenSpans{12, 4, 4, 6, 6, 1};

// The registry's only product: "0-/dev/ttyUSB0-Kelto 3".
std::shared_ptr<ProductModel> registerProduct(const AreaCounts& leds) {
    // Emptying the registry first makes the new product its sole entry; the current context must
    // be the one whose registry the tests then read through env.context().
    runTimeProductVariable(ThreadContext::current()).updateAllProductModelList({});
    return test::addWiredProduct(runTimeProductVariable(ThreadContext::current()),
                                 {.leds = leds, .portPrefix = QStringLiteral("/dev/ttyUSB")});
}

TEST(ProductColorAreasTest, LinkedGroupKeepsTheScreenSlices) {
    test::TestContext env;
    registerProduct({4, 2, 2, 3, 3, 0});
    RunTimeProductVariable& registry = runTimeProductVariable(env.context());
    registry.enterLinkage(registry.sharedAllProductModelList());

    // 33 colours, spans 12/4/4/6/6/1 against the group's 12/6/6/6/6/1 LEDs:
    // each bottom area keeps its 4 colours, the others 12, 6, 6 and 1.
    const OutPutColorAreaModel model = splitStripToProductAreaModel(
        registry, QStringLiteral("999999-linkName"), numberedColors(33), kScreenSpans);
    EXPECT_EQ(indicesOf(model.rightBottomLightList), indexRange(0, 4));
    EXPECT_EQ(indicesOf(model.rightLightList), indexRange(4, 6));
    EXPECT_EQ(indicesOf(model.topLightList), indexRange(10, 12));
    EXPECT_EQ(indicesOf(model.leftLightList), indexRange(22, 6));
    EXPECT_EQ(indicesOf(model.leftBottomLightList), indexRange(28, 4));
    EXPECT_EQ(indicesOf(model.exeCenterBottomLightList), Indices{32});
}

TEST(ProductColorAreasTest, ProductCountsComeFromTheRegistry) {
    test::TestContext env;
    const auto product = registerProduct({4, 2, 2, 3, 3, 0});
    const QString identity = product->getIdentityID();
    const RunTimeProductVariable& registry = runTimeProductVariable(env.context());
    EXPECT_EQ(productLightCounts(registry, identity), (AreaCounts{4, 2, 2, 3, 3, 0}));

    const OutPutColorAreaModel model =
        splitStripToProductAreaModel(registry, identity, numberedColors(33), kScreenSpans);
    EXPECT_EQ(model.bindProductId, identity);
    // Four LEDs share the 12 top colours at positions 10 to 21, three each, and each LED takes the
    // middle one: 11, 14, 17, 20. Two LEDs over the 4 colours from 28 take the second of each
    // pair, 29 and 31.
    EXPECT_EQ(indicesOf(model.topLightList), (Indices{11, 14, 17, 20}));
    EXPECT_EQ(indicesOf(model.leftBottomLightList), (Indices{29, 31}));
    EXPECT_TRUE(model.exeCenterBottomLightList.empty());

    const OutPutColorAreaModel unknown = splitStripToProductAreaModel(
        registry, QStringLiteral("0-nowhere-Kelto 3"), numberedColors(33), kScreenSpans);
    EXPECT_TRUE(unknown.getProductColorRgbList().empty());
}

TEST(ProductColorAreasTest, StaticStripUsesTheColourCells) {
    test::TestContext env;
    const auto product = registerProduct({12, 6, 6, 6, 6, 0});
    AreaColorModel model;
    model.topLightList = numberedColors(6);
    // Cells 6, 2, 2, 3, 3, 0: 16 in all, the missing ones default blue.
    const ColorRgbList strip = areaModelToStripColorList(runTimeProductVariable(env.context()),
                                                         product->getIdentityID(), model);
    ASSERT_EQ(strip.size(), 16u);
    // The 2 right bottom and 3 right cells come first in the strip, so the 6 top cells fill
    // positions 5 to 10.
    EXPECT_EQ(ColorRgbList(strip.begin() + 5, strip.begin() + 11), numberedColors(6));
    EXPECT_EQ(strip.front(), kDefaultColor);
    EXPECT_EQ(model.leftLightList, ColorRgbList(3, kDefaultColor));
}

}  // namespace
}  // namespace kelto
