#pragma once

// What the screen-sync tests read off a simulated product's colour frames.
#include "DeviceSimulator.h"
#include "core/ProductModelFactory.h"
#include "device/LedColorFrames.h"
#include "model/AreaColorModel.h"
#include "model/ColorRgbModel.h"
#include "model/ProductEnums.h"
#include "support/WiredFrames.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace kelto::test {

struct LedSource {
    LightArea area = LightArea::top;
    int position = 0;
    int count = 0;
};

// Which area and position each LED of the product's frame shows: the
// product's own side order applied to a frame whose colours name their place.
inline std::vector<LedSource> ledSources(const devsim::LedProductProfile& profile) {
    auto product = std::dynamic_pointer_cast<LedProductModel>(createProductModel(profile.typeId));
    product->linkageDirectionEnum = static_cast<LightEffectDirectionEnum>(profile.direction);
    product->leftBottomLightNum = profile.leftBottomLightNum;
    product->rightBottomLightNum = profile.rightBottomLightNum;
    product->rightLightNum = profile.rightLightNum;
    product->topLightNum = profile.topLightNum;
    product->leftLightNum = profile.leftLightNum;
    AreaColorModel tagged;
    const std::pair<LightArea, int> counts[] = {
        {LightArea::rightBottom, profile.rightBottomLightNum},
        {LightArea::right, profile.rightLightNum},
        {LightArea::top, profile.topLightNum},
        {LightArea::left, profile.leftLightNum},
        {LightArea::leftBottom, profile.leftBottomLightNum},
    };
    for (const auto& [area, count] : counts) {
        for (int i = 0; i < count; ++i) {
            tagged.lightList(area).push_back({static_cast<int>(area), i, count});
        }
    }
    std::vector<LedSource> sources;
    for (const ColorRgbModel& tag : orderLedColors(tagged, *product)) {
        sources.push_back({static_cast<LightArea>(tag.r), tag.g, tag.b});
    }
    return sources;
}

inline bool near(const ColorRgbModel& a, const ColorRgbModel& b) {
    // The device blends each frame with the one before: allow what the
    // blending leaves of the first black frames.
    constexpr int kTolerance = 8;
    return std::abs(a.r - b.r) <= kTolerance && std::abs(a.g - b.g) <= kTolerance &&
           std::abs(a.b - b.b) <= kTolerance;
}

inline bool allNear(const std::vector<ColorRgbModel>& leds, const ColorRgbModel& colour) {
    return !leds.empty() && std::all_of(leds.begin(), leds.end(), [&](const ColorRgbModel& led) {
        return near(led, colour);
    });
}

// The screen the sync tests show: a band of its own colour on each edge, the
// top and bottom thirds across the whole width, the left and right quarters
// of the middle third.
constexpr ColorRgbModel kTop{255, 0, 0};
constexpr ColorRgbModel kRight{0, 255, 0};
constexpr ColorRgbModel kLeft{0, 0, 255};
constexpr ColorRgbModel kBottom{255, 255, 0};

inline ColorRgbModel edgeColourOf(LightArea area) {
    switch (area) {
        case LightArea::top:
            return kTop;
        case LightArea::right:
            return kRight;
        case LightArea::left:
            return kLeft;
        default:
            return kBottom;  // both bottom corners and the centre spot
    }
}

// Each LED of the product's colour frame shows the edge band of its place
// on the screen (the sides only in their middle third, where the band is
// alone in the capture cells), and more than half the LEDs are checked.
inline void expectScreenEdges(const QByteArray& frame, const devsim::LedProductProfile& profile) {
    const std::vector<LedSource> sources = ledSources(profile);
    const std::vector<ColorRgbModel> leds = wiredLeds<ColorRgbModel>(frame);
    ASSERT_EQ(leds.size(), sources.size());
    int checked = 0;
    for (std::size_t led = 0; led < leds.size(); ++led) {
        const LedSource& source = sources[led];
        const bool isSide = source.area == LightArea::left || source.area == LightArea::right;
        // A side's capture cells run the screen's full height.
        if (isSide &&
            (3 * source.position < source.count || 3 * source.position >= 2 * source.count)) {
            continue;
        }
        ++checked;
        EXPECT_TRUE(near(leds[led], edgeColourOf(source.area)))
            << "LED " << led << " of area " << static_cast<int>(source.area) << " shows "
            << leds[led].r << "," << leds[led].g << "," << leds[led].b;
    }
    EXPECT_GT(checked, static_cast<int>(leds.size()) / 2);
}

}  // namespace kelto::test
