#pragma once

#include "device/LedColorFrames.h"
#include "model/ColorRgbModel.h"
#include "model/ProductModel.h"
#include "model/WhiteLedModel.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <span>
#include <vector>

namespace kelto {

// The RGBW strip (type 31) carries warm and cool white LEDs at six places
// between its colour LEDs. Its frame is the plain colour frame, but a white
// position carries (warm, 0, cool). White outputs move toward their target
// over frames, per product.

inline constexpr int kRgbwProductType = 31;
inline constexpr int kWhiteSlotCount = 6;

// 1-based strip positions of the six white slots (0: the slot is absent).
// The last LED of rightBottom, right, top and left, the middle of an even
// top, and the last LED of leftBottom.
using WhiteSlotPositions = std::array<int, kWhiteSlotCount>;
WhiteSlotPositions whiteSlotPositions(const ProductModel& product);
// The slot at a 1-based position (the first slot that matches), or -1 for
// a colour LED.
int whiteSlotAt(const WhiteSlotPositions& positions, int position);

// The three bytes last written for each white slot of one product.
struct WhiteBeadState {
    QString identity;
    std::array<std::array<int, 3>, kWhiteSlotCount> slots{};
};

// Each byte moves from the slot's last value toward target, keeping the
// share E of the old one (truncated); stored in the slot and returned.
ColorRgbModel smoothWhiteBead(WhiteBeadState& state, const ColorRgbModel& target, int slot,
                              double e);

// Warm and cool white for one colour: orange and magenta drive the warm
// LED, yellow-green through blue and greys the cool one. Gives (warm, 0, cool).
ColorRgbModel adaptiveWhiteBead(const ColorRgbModel& color);

// One representative colour of a run: the mean hue of its coloured entries
// and a saturation and value weighted toward the lowest seen in its middle.
ColorRgbModel findSuitableStoredColor(std::span<const ColorRgbModel> colors);

// Builds the RGBW frames and keeps the white state of every RGBW product it
// has served (never dropped: a product that reconnects goes on from there).
class RgbwFrameBuilder {
public:
    // saturationLift as for correctLedColor; the product's rates always
    // apply to its colour LEDs. Empty when the list is too long for a frame.
    QByteArray colorsToSerialDataFromKelto7(bool saturationLift, const ProductModel& product,
                                            const ColorRgbList& leds,
                                            const WhiteLedModel& whiteLedModel);

    WhiteBeadState& stateFor(const QString& identity);
    const std::vector<WhiteBeadState>& whiteBeadStates() const { return m_whiteBeadStates; }

private:
    // A frame before its whites are smoothed: the bytes of each colour LED
    // and the goal of each white slot. It follows from its inputs alone, so
    // the linked products that share them share one plan.
    struct FramePlan {
        bool matches(bool lift, const LedCorrection& rates, const WhiteSlotPositions& slotPositions,
                     const ColorRgbList& colors, const WhiteLedModel& white) const;

        bool valid = false;
        bool saturationLift = false;
        LedCorrection correction;
        WhiteSlotPositions positions{};
        ColorRgbList leds;
        WhiteLedModel whiteLedModel;
        ColorRgbList targets;
        std::vector<int> slots;  // per LED: its white slot, or -1
    };

    const FramePlan& planFor(bool saturationLift, const ProductModel& product,
                             const ColorRgbList& leds, const WhiteLedModel& whiteLedModel);

    std::vector<WhiteBeadState> m_whiteBeadStates;
    FramePlan m_plan;
    std::vector<HsvColor> m_gathered;  // the run of colour LEDs before a white slot
};

}  // namespace kelto
