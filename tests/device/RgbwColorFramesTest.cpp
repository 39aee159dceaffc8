/*
 * Checks the frames of the RGBW product byte by byte, from the places of the white LEDs on the
 * strip to the values they get in each white mode. The frame builder keeps the last white values
 * of each product under its identity ID, so a frame depends on those before it. Tests therefore
 * take a new builder to start from zero, or seed stateFor() to start from a known value. The free
 * functions that choose a white from a colour are tested without a builder.
 */
#include "device/RgbwColorFrames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace kelto {
namespace {

// With the default top the sides add up to 6 + 6 + 12 + 6 + 6 = 36 LEDs, and the colour lists in
// the tests have that length. Port and product name are set because the identity ID, which selects
// the white state, needs them.
RgbwProductModel rgbwProduct(int top = 12) {
    RgbwProductModel product;
    product.pid = kRgbwProductType;
    product.portName = QStringLiteral("ttyKELTO0");
    product.productName = QStringLiteral("Kelto 7");
    product.rightBottomLightNum = 6;
    product.rightLightNum = 6;
    product.topLightNum = top;
    product.leftLightNum = 6;
    product.leftBottomLightNum = 6;
    product.exeCenterBottomLightNum = 0;
    return product;
}

// The three bytes the frame writes at 1-based strip position p.
ColorRgbModel at(const QByteArray& frame, int p) {
    // QByteArray holds plain char, which is signed on many platforms. Without the cast a channel
    // of 200 would read as -56.
    const auto byte = [&frame](qsizetype i) { return static_cast<unsigned char>(frame[i]); };
    // Six bytes come before the colours, so position 1 starts at byte 6 and position 36 at byte
    // 111. Two more bytes close the frame, 116 in all.
    const qsizetype offset = 6 + 3 * (p - 1);
    return {byte(offset), byte(offset + 1), byte(offset + 2)};
}

std::vector<int> whitePositions(const ProductModel& product, int ledCount) {
    std::vector<int> positions;
    const WhiteSlotPositions slots = whiteSlotPositions(product);
    for (int p = 1; p <= ledCount; ++p) {
        // whiteSlotAt() gives a slot index from 0 up for a white LED and a negative number for a
        // colour LED.
        if (whiteSlotAt(slots, p) >= 0) {
            positions.push_back(p);
        }
    }
    return positions;
}

TEST(RgbwColorFramesTest, WhitePositionsFollowTheSideCounts) {
    // White LEDs sit at the running sums of the side counts, with one more in the middle of the
    // top: 6, 12, 18 (middle), 24, 30, 36. With a top of 11 the later sums move down by one.
    EXPECT_EQ(whitePositions(rgbwProduct(12), 36), (std::vector<int>{6, 12, 18, 24, 30, 36}));
    EXPECT_EQ(whitePositions(rgbwProduct(11), 35), (std::vector<int>{6, 12, 23, 29, 35}))
        << "an odd top has no middle white";
    RgbwProductModel noRight = rgbwProduct(12);
    noRight.rightLightNum = 0;
    noRight.rightBottomLightNum = 0;
    // Slot numbers belong to the place and not to the order found: the middle of the top stays
    // slot 2 and its end slot 3, even when the two slots before them have no LED.
    EXPECT_EQ(whiteSlotAt(whiteSlotPositions(noRight), 6), 2) << "middle of top at 6";
    EXPECT_EQ(whiteSlotAt(whiteSlotPositions(noRight), 12), 3);
    EXPECT_EQ(whitePositions(noRight, 24), (std::vector<int>{6, 12, 18, 24}))
        << "empty sides coincide with position 0, which is never white";
}

TEST(RgbwColorFramesTest, OnlyWhiteShowsTheValueListsSmoothedAndBlackColours) {
    RgbwFrameBuilder builder;
    const RgbwProductModel product = rgbwProduct();
    WhiteLedModel white;
    white.whiteLedModeEnum = WhiteLedModeEnum::onlyWhite;
    // Five entries serve six white LEDs, since both whites of the top read entry 2. In the frame a
    // white LED carries its warm value in the red byte and its cool value in the blue byte.
    white.warmWhiteLedValueList = {200, 200, 100, 50, 0};
    white.coolWhiteLedValueList = {0, 0, 0, 0, 40};
    const ColorRgbList leds(36, ColorRgbModel(255, 0, 0));
    const QByteArray first = builder.colorsToSerialDataFromKelto7(true, product, leds, white);
    ASSERT_EQ(first.size(), 6 + 3 * 36 + 2);
    EXPECT_EQ(at(first, 6), ColorRgbModel(180, 0, 0)) << "200 x 0.9 from zeros";
    EXPECT_EQ(at(first, 12), ColorRgbModel(180, 0, 0));
    EXPECT_EQ(at(first, 18), ColorRgbModel(90, 0, 0)) << "middle of top: entry 2";
    EXPECT_EQ(at(first, 24), ColorRgbModel(90, 0, 0)) << "end of top: entry 2 as well";
    EXPECT_EQ(at(first, 30), ColorRgbModel(45, 0, 0));
    EXPECT_EQ(at(first, 36), ColorRgbModel(0, 0, 36));
    EXPECT_EQ(at(first, 1), ColorRgbModel(0, 0, 0)) << "colour LEDs are dark";

    // The same input gives another result because the builder remembers 180 from the first frame.
    // The value thus nears 200 step by step.
    const QByteArray second = builder.colorsToSerialDataFromKelto7(true, product, leds, white);
    EXPECT_EQ(at(second, 6), ColorRgbModel(198, 0, 0)) << "200 x 0.9 + 180 x 0.1";
}

TEST(RgbwColorFramesTest, OnlyRgbLetsTheWhitesDecayAndCorrectsTheColours) {
    RgbwFrameBuilder builder;
    RgbwProductModel product = rgbwProduct();
    WhiteBeadState& state = builder.stateFor(product.getIdentityID());
    // Slot 0 is the white LED at position 6. Each frame keeps a tenth of the old value with the
    // fraction cut off: 255 gives 25, then 2, then 0.
    state.slots[0] = {255, 0, 255};
    WhiteLedModel white;  // onlyRGB
    const ColorRgbList leds(36, ColorRgbModel(255, 255, 255));
    std::vector<int> warm;
    QByteArray frame;
    for (int n = 0; n < 4; ++n) {
        frame = builder.colorsToSerialDataFromKelto7(true, product, leds, white);
        warm.push_back(at(frame, 6).r);
    }
    EXPECT_EQ(warm, (std::vector<int>{25, 2, 0, 0}));
    EXPECT_EQ(at(frame, 1), correctLedColor({255, 255, 255}, true, LedCorrection::ratesOf(product)))
        << "the product's rates apply";
    EXPECT_NE(at(frame, 1), ColorRgbModel(255, 255, 255));
    // Four frames for one identity ID share a single state instead of adding one each time.
    EXPECT_EQ(builder.whiteBeadStates().size(), 1u);

    // Table mode without tables: only the lift, so white stays white.
    product.useCorrectionTables = true;
    frame = builder.colorsToSerialDataFromKelto7(true, product, leds, white);
    EXPECT_EQ(at(frame, 1), ColorRgbModel(255, 255, 255));
}

TEST(RgbwColorFramesTest, MixedWhiteFollowsTheColoursAroundEachWhiteLed) {
    RgbwFrameBuilder builder;
    const RgbwProductModel product = rgbwProduct();
    WhiteLedModel white;
    white.whiteLedModeEnum = WhiteLedModeEnum::whiteRgbMixAdjust;
    // All white: every white targets (0, 0, 127) and moves 8 % per frame.
    const ColorRgbList leds(36, ColorRgbModel(255, 255, 255));
    const QByteArray frame = builder.colorsToSerialDataFromKelto7(false, product, leds, white);
    for (const int p : {6, 12, 18, 24, 30, 36}) {
        // The whites start at zero and move 8 % of the way to 127, which is 10.16 and is cut to
        // 10.
        EXPECT_EQ(at(frame, p), ColorRgbModel(0, 0, 10)) << p;  // 127 x 0.08
    }
    EXPECT_EQ(at(frame, 1), ColorRgbModel(255, 197, 142)) << "rates without the lift";

    // Black: the representative is black, the whites go to 0.
    RgbwFrameBuilder dark;
    // Slot 1 is the white at position 12. Slot 0 stays at zero, so position 6 shows that black
    // adds nothing of its own.
    dark.stateFor(product.getIdentityID()).slots[1] = {100, 0, 100};
    const QByteArray black =
        dark.colorsToSerialDataFromKelto7(true, product, ColorRgbList(36), white);
    EXPECT_EQ(at(black, 12), ColorRgbModel(92, 0, 92)) << "only the 0.92 share of 100 is left";
    EXPECT_EQ(at(black, 6), ColorRgbModel(0, 0, 0));
}

// A colour just off grey shows as the grey of its value on a colour LED.
TEST(RgbwColorFramesTest, MixedModeTurnsNearGreysGrey) {
    RgbwFrameBuilder builder;
    RgbwProductModel product = rgbwProduct();
    // Rates of 1.0 leave the channels alone, so a change in the mixed frame can only come from the
    // grey step. The colour has a saturation of 5 / 200 = 0.025, and its highest channel, 200,
    // becomes the grey.
    product.redRate = product.greenRate = product.blueRate = 1.0;
    WhiteLedModel white;
    white.whiteLedModeEnum = WhiteLedModeEnum::whiteRgbMixAdjust;
    const ColorRgbList leds(36, ColorRgbModel(200, 195, 195));
    const QByteArray mixed = builder.colorsToSerialDataFromKelto7(false, product, leds, white);
    EXPECT_EQ(at(mixed, 1), ColorRgbModel(200, 200, 200));
    white.whiteLedModeEnum = WhiteLedModeEnum::onlyRGB;
    const QByteArray plain = builder.colorsToSerialDataFromKelto7(false, product, leds, white);
    EXPECT_EQ(at(plain, 1), ColorRgbModel(200, 195, 195));
}

TEST(RgbwColorFramesTest, AdaptiveWhiteBeadByHue) {
    struct Case {
        ColorRgbModel color;
        ColorRgbModel white;
    };
    // In the last case S is 127 / 255 = 0.498. The cool part is half the value times (1 - S)^2, or
    // 127.5 x 0.252 = 32, and the warm part is 127.5 x 0.498, cut to 63. Full saturation leaves no
    // cool white at all.
    const std::vector<Case> cases = {
        {{255, 255, 255}, {0, 0, 127}},                              // grey: cool at half its value
        {{128, 128, 128}, {0, 0, 64}},  {{255, 0, 0}, {127, 0, 0}},  // hue 0: W0 63.75
        {{255, 128, 0}, {254, 0, 0}},                                // hue ~30: W0 ~127.5
        {{0, 255, 0}, {0, 0, 0}},        // saturated green: (1 - S)^2 = 0
        {{255, 0, 255}, {0, 0, 0}},      // hue 300: W0 0
        {{255, 0, 128}, {253, 0, 0}},    // hue ~330: from the rising magenta row
        {{255, 0, 64}, {191, 0, 0}},     // hue ~345: falling back toward red
        {{255, 128, 128}, {63, 0, 32}},  // hue 0, S ~0.5: both whites
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.color.r << "," << c.color.g << "," << c.color.b);
        EXPECT_EQ(adaptiveWhiteBead(c.color), c.white);
    }
}

TEST(RgbwColorFramesTest, FindSuitableStoredColorLooksAtTheMiddleHalf) {
    EXPECT_EQ(findSuitableStoredColor({}), ColorRgbModel(0, 0, 0));
    // The outer quarters (bright red) are not looked at.
    const ColorRgbList run = {{255, 0, 0}, {0, 0, 200}, {0, 0, 200}, {255, 0, 0}};
    EXPECT_EQ(findSuitableStoredColor(run), ColorRgbModel(0, 0, 200));
    // Fewer than four: all of them. Hue is the mean of the coloured ones,
    // value and saturation lean toward the lowest.
    const ColorRgbList few = {{255, 0, 0}, {0, 255, 0}, {128, 128, 128}};
    const HsvColor hsv = colorRgbToHsv(findSuitableStoredColor(few));
    // Red has hue 0 and green 120, so the mean is 60. The grey has no hue of its own and is left
    // out of it, but as the darkest entry it pulls the value down to 0.3 + 0.7 x 0.502 = 0.65.
    EXPECT_NEAR(hsv.hue, 60.0, 1.0);
    EXPECT_NEAR(hsv.value, 0.3 * 1.0 + 0.7 * (128 / 255.0), 0.01);
    // Dark runs read as black.
    EXPECT_EQ(findSuitableStoredColor(ColorRgbList(3, ColorRgbModel(20, 10, 10))),
              ColorRgbModel(0, 0, 0));
}

// Linked products share the frame's colours, each keeps its own whites: a
// builder serving two products in turn writes what two builders write.
TEST(RgbwColorFramesTest, ProductsServedInTurnGetTheirOwnFrames) {
    ColorRgbList leds;
    for (int i = 0; i < 36; ++i) {
        // The factors make neighbouring LEDs differ and the remainder keeps them within a byte.
        // Blue changes halfway, so the two halves of the strip differ as well.
        leds.emplace_back((i * 37) % 256, (i * 11) % 256, i < 18 ? 40 : 200);
    }
    const RgbwProductModel first = rgbwProduct();
    struct Case {
        const char* name;
        RgbwProductModel second;
        WhiteLedModeEnum mode;
    };
    std::vector<Case> cases;
    for (const WhiteLedModeEnum mode :
         {WhiteLedModeEnum::whiteRgbMixAdjust, WhiteLedModeEnum::onlyWhite}) {
        // Each second product gets another name than the first, so the two have separate white
        // states. The cases then vary the rates, or the side counts with 6 + 6 + 10 + 8 + 6 still
        // 36, which moves white LEDs while the colour list keeps its length.
        cases.push_back({"same kind", rgbwProduct(), mode});
        cases.back().second.productName = QStringLiteral("Kelto 7b");
        cases.push_back({"other rates", cases.back().second, mode});
        cases.back().second.greenRate = 0.6;
        cases.push_back({"other top", rgbwProduct(10), mode});
        cases.back().second.leftLightNum = 8;  // the same LED count
        cases.back().second.productName = QStringLiteral("Kelto 7c");
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " " << static_cast<int>(c.mode));
        WhiteLedModel white;
        white.whiteLedModeEnum = c.mode;
        white.warmWhiteLedValueList = {200, 150, 100, 50, 25};
        white.coolWhiteLedValueList = {10, 20, 30, 40, 50};
        RgbwFrameBuilder shared;
        RgbwFrameBuilder alone[2];
        ColorRgbList colors = leds;
        // Rotating by five gives every frame new colours, and the lift is off in the middle frame
        // only. Anything the shared builder kept from the other product or an earlier frame would
        // then show as a difference.
        for (int frame = 0; frame < 3;
             ++frame, std::rotate(colors.begin(), colors.begin() + 5, colors.end())) {
            const bool lift = frame != 1;
            EXPECT_EQ(shared.colorsToSerialDataFromKelto7(lift, first, colors, white),
                      alone[0].colorsToSerialDataFromKelto7(lift, first, colors, white));
            EXPECT_EQ(shared.colorsToSerialDataFromKelto7(lift, c.second, colors, white),
                      alone[1].colorsToSerialDataFromKelto7(lift, c.second, colors, white));
        }
    }
}

}  // namespace
}  // namespace kelto
