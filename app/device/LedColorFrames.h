#pragma once

#include "model/AreaColorModel.h"
#include "model/ColorRgbModel.h"
#include "model/CorrectionTables.h"
#include "model/ProductModel.h"

#include <QByteArray>

namespace kelto {

// A wired LED product's colours: the product's colour correction, the
// reversal mirror, the side order of its light direction and the plain
// colour frame AA 55 01 <3N+1> 00 <R G B per LED> 0D 0A. These run for every
// product on every device tick: the list operations append into buffers the
// caller keeps.

// The per-channel correction of one product (or sub-device). The tables are
// used only in table mode; a missing table leaves its channel as it is.
struct LedCorrection {
    double redRate = 0.45;
    double greenRate = 0.35;
    double blueRate = 0.25;
    bool useCorrectionTables = false;
    const CorrectionTable* redTable = nullptr;
    const CorrectionTable* greenTable = nullptr;
    const CorrectionTable* blueTable = nullptr;

    // The product's rates and tables.
    static LedCorrection of(const ProductModel& product);
    // The product's rates and table flag without its tables: in table mode
    // only the saturation lift applies.
    static LedCorrection ratesOf(const ProductModel& product);

    // Tables compare by address: equal corrections give equal colours.
    friend bool operator==(const LedCorrection&, const LedCorrection&) = default;
};

// Rate mode scales the channels by the rates and keeps the brightness; table
// mode looks each channel up. saturationLift (the message asks for the
// saturation boost and does not bypass processing) raises the saturation of
// colours that are neither grey nor fully saturated.
ColorRgbModel correctLedColor(ColorRgbModel color, bool saturationLift,
                              const LedCorrection& correction);

// correctLedColor on every colour of the six area lists, in place.
void applyColorBalance(AreaColorModel& area, const ProductModel& product, bool saturationLift);
void applyColorBalance(AreaColorModel& area, const LedCorrection& correction, bool saturationLift);

// When the product is reversed, in place: left and right swap, the bottom
// corners swap, and every list runs the other way. Returns area.
AreaColorModel& mirrorAreaModel(AreaColorModel& area, const LedProductModel& product);

// The per-LED list in strip order for the product's light direction,
// appended to out. Type 29 shows one colour per side (black for a side
// without colours).
void appendOrderedLedColors(ColorRgbList& out, const AreaColorModel& area,
                            const LedProductModel& product);
ColorRgbList orderLedColors(const AreaColorModel& area, const LedProductModel& product);

// A product that reports no LEDs has no colour to show: it is sent no
// colour frame (a frame of no colours is all a product of that kind could
// get, many times a second).
inline bool takesColorFrames(const LedProductModel& product) {
    return product.topLightNum + product.leftBottomLightNum + product.rightBottomLightNum +
               product.leftLightNum + product.rightLightNum + product.exeCenterBottomLightNum >
           0;
}

// The colour frame of a per-LED list; empty when the list is too long for
// the 16-bit length field. Channels outside 0..255 are clamped.
QByteArray colorsToSerialData(const ColorRgbList& leds);

// The frame header with payload length 3N + 1 and the 00 that follows; the
// caller appends 3N bytes and the trailer. False when N does not fit.
bool beginColorFrame(QByteArray& bytes, qsizetype ledCount);
void appendColorBytes(QByteArray& bytes, const ColorRgbModel& color);
void appendColorBytes(QByteArray& bytes, const ColorRgbList& colors);
void endColorFrame(QByteArray& bytes);

}  // namespace kelto
