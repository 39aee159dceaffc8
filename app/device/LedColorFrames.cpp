/*
 * Turns the colours of an area model into the bytes of a colour frame for one LED product.
 * Correction and mirroring change the area model in place; the ordering step then walks the
 * segments of the product's direction, fits each side's list to that side's LED count and ends
 * with the centre spot. The frame functions pack the resulting list between header and trailer,
 * and they have to be called in the order begin, append, end. Sides without colours are filled
 * with dark entries rather than skipped, because each LED is addressed only by its position in the
 * list.
 */
#include "device/LedColorFrames.h"

#include "device/DeviceFrameProtocol.h"
#include "model/ColorResampling.h"
#include "model/WirelessColorLists.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kelto {

namespace {

// Products with this pid get one dominant colour per side instead of a resampled run of colours;
// see appendOrderedLedColors.
constexpr int kUniformColorType = 29;
constexpr int kLeftFromItsEndTypes[] = {12, 23};

// Segments of the strip. The centre spot is not listed: every direction
// ends with it.
enum class Segment : std::uint8_t { RB, R, Rr, T, L, Lr, LB };

// Only the first count entries mean anything. The unused ones are zero, which is the same value as
// RB, so a loop has to stop at count and not at the array's size.
struct SegmentOrder {
    std::array<Segment, 5> segments{};
    std::uint8_t count = 0;
};

// Takes at most five segments. The table below is constexpr, so a longer list fails to compile
// instead of writing past the array.
constexpr SegmentOrder order(std::initializer_list<Segment> list) {
    SegmentOrder result;
    for (const Segment s : list) {
        result.segments[result.count++] = s;
    }
    return result;
}

using enum Segment;
// Indexed by LightEffectDirectionEnum.
constexpr std::array<SegmentOrder, kLightEffectDirectionCount> kDirectionSegments = {
    order({RB, R, T, L, LB}),  // all
    order({T}),                // top
    order({RB, LB}),           // bottom
    order({L}),                // left
    order({R}),                // right
    order({RB, T, LB}),        // topBottom
    order({R, L}),             // leftRight
    order({T, L}),             // leftTop
    order({R, T}),             // rightTop
    order({RB, R, LB}),        // rightBottom
    order({RB, L, LB}),        // leftBottom
    order({}),                 // empty11
    order({}),                 // empty12
    order({}),                 // empty13
    order({}),                 // empty14
    order({}),                 // empty15
    order({}),                 // empty16
    order({}),                 // empty17
    order({}),                 // empty18
    order({}),                 // empty19
    order({}),                 // empty20
    order({}),                 // empty21
    order({}),                 // empty22
    order({Lr}),               // leftVerticalReversal
    order({Rr}),               // rightVerticalReversal
    order({}),                 // empty25
    order({Rr, Lr}),           // leftRightReversal
    order({T, Lr}),            // leftTopVerticalReversal
    order({Rr, T}),            // rightTopVerticalReversal
    order({RB, Rr, LB}),       // rightBottomVerticalReversal
    order({RB, Lr, LB}),       // leftBottomVerticalReversal
    order({Rr, L}),            // leftOrderRightReversal
    order({R, Lr}),            // rightOrderLeftReversal
    order({RB, LB}),           // bottomReversal
};

// An index outside the table falls back to entry 0, the full strip. The empty entries are valid
// and give no segments, which leaves just the centre spot.
const SegmentOrder& segmentsOf(LightEffectDirectionEnum direction) {
    const int index = toIndex(direction);
    return kDirectionSegments[static_cast<std::size_t>(
        index >= 0 && index < kLightEffectDirectionCount ? index : 0)];
}

// The effect modes lay out the bottom corners themselves.
bool reversesBottomCorners(const AreaColorModel& area, LightEffectDirectionEnum direction) {
    // The table gives bottom and bottomReversal the same segments, so this flag is what makes the
    // two differ.
    if (direction != LightEffectDirectionEnum::bottomReversal) {
        return false;
    }
    return area.modeKey != ModeKey::scene && area.modeKey != ModeKey::music &&
           area.modeKey != ModeKey::color;
}

// R and Rr share a list, as do L and Lr: the reversed variants differ only in the order in which
// appendSegment leaves the entries.
const ColorRgbList& sourceOf(const AreaColorModel& area, Segment segment) {
    switch (segment) {
        case RB:
            return area.rightBottomLightList;
        case R:
        case Rr:
            return area.rightLightList;
        case T:
            return area.topLightList;
        case L:
        case Lr:
            return area.leftLightList;
        case LB:
            return area.leftBottomLightList;
    }
    return area.exeCenterBottomLightList;
}

int countOf(const ProductModel& product, Segment segment) {
    switch (segment) {
        case RB:
            return product.rightBottomLightNum;
        case R:
        case Rr:
            return product.rightLightNum;
        case T:
            return product.topLightNum;
        case L:
        case Lr:
            return product.leftLightNum;
        case LB:
            return product.leftBottomLightNum;
    }
    return 0;
}

// Reverses only what was appended since start, so the segments already in the list keep their
// order.
void reverseFrom(ColorRgbList& out, std::size_t start) {
    std::reverse(out.begin() + static_cast<std::ptrdiff_t>(start), out.end());
}

// The list resampled from its last entry: reversed, resampled, reversed back
// (which entries a shrunk list keeps is counted from the other end).
void appendResampledFromEnd(ColorRgbList& out, const ColorRgbList& list, int count) {
    thread_local ColorRgbList reversed;  // keeps its capacity from frame to frame
    // Assigning overwrites what the last call left behind, so the kept buffer carries no colours
    // over from another side or product.
    reversed.assign(list.rbegin(), list.rend());
    const std::size_t start = out.size();
    appendAreaColorToPixelColorList(out, reversed, count);
    reverseFrom(out, start);
}

bool readsLeftFromItsEnd(int typeId) {
    return std::find(std::begin(kLeftFromItsEndTypes), std::end(kLeftFromItsEndTypes), typeId) !=
           std::end(kLeftFromItsEndTypes);
}

// A side that no colour reached stays dark: the frame still covers every
// LED, so the product's strip does not shift or keep old colours.
void appendDarkLeds(ColorRgbList& out, int count) {
    // The guard also covers negative counts, which the cast to size_t would turn into a huge
    // number.
    if (count > 0) {
        out.insert(out.end(), static_cast<std::size_t>(count), ColorRgbModel{});
    }
}

void appendSegment(ColorRgbList& out, const AreaColorModel& area, const LedProductModel& product,
                   Segment segment, bool reverseCorners) {
    const ColorRgbList& list = sourceOf(area, segment);
    const int count = countOf(product, segment);
    const std::size_t start = out.size();
    if (list.empty()) {
        appendDarkLeds(out, count);
        return;
    }
    // Applies to L alone. Lr takes the normal path below and is reversed after resampling, which
    // can pick other entries from a list that shrinks.
    if (segment == L && readsLeftFromItsEnd(product.pid)) {
        appendResampledFromEnd(out, list, count);
        return;
    }
    appendAreaColorToPixelColorList(out, list, count);
    // The side variants Rr and Lr are reversed whatever the mode, the bottom corners only when the
    // caller found that the direction and mode ask for it.
    const bool reversed =
        segment == Rr || segment == Lr || (reverseCorners && (segment == RB || segment == LB));
    if (reversed) {
        reverseFrom(out, start);
    }
}

void appendUniformSegment(ColorRgbList& out, const ColorRgbList& list, int count) {
    if (count <= 0) {
        return;
    }
    // A side the direction includes but no colour reached stays dark.
    const ColorRgbModel color = pickDominantColor(list);
    out.insert(out.end(), static_cast<std::size_t>(count), color);
}

ColorRgbModel& correctInPlace(ColorRgbModel& color, bool saturationLift,
                              const LedCorrection& correction) {
    color = correctLedColor(color, saturationLift, correction);
    return color;
}

// A missing table or a channel outside it leaves the channel as it is, so a table shorter than 256
// entries corrects just the values it covers.
int tableValue(const CorrectionTable* table, int channel) {
    if (table == nullptr || channel < 0 || channel >= static_cast<int>(table->size())) {
        return channel;
    }
    return (*table)[static_cast<std::size_t>(channel)];
}

// The narrowing cast would wrap without the clamp: 300 would go out as 44 instead of 255.
char channelByte(int channel) {
    return static_cast<char>(std::clamp(channel, 0, 255));
}

}  // namespace

// The table pointers are borrowed from the product, so its tables have to live at least as long as
// the correction is used.
LedCorrection LedCorrection::of(const ProductModel& product) {
    LedCorrection correction = ratesOf(product);
    correction.redTable = product.redTable.get();
    correction.greenTable = product.greenTable.get();
    correction.blueTable = product.blueTable.get();
    return correction;
}

// Leaves the table pointers alone: a caller that corrects through tables has to fill them in
// itself, as of() does.
LedCorrection LedCorrection::ratesOf(const ProductModel& product) {
    LedCorrection correction;
    correction.redRate = product.redRate;
    correction.greenRate = product.greenRate;
    correction.blueRate = product.blueRate;
    correction.useCorrectionTables = product.useCorrectionTables;
    return correction;
}

// Corrects through either the tables or the rates, never both. The optional lift raises a
// saturation below 1 by a power below 1: 0.5 becomes about 0.62 with the exponent 0.7 of the table
// path and about 0.78 with the 0.35 of the rate path.
ColorRgbModel correctLedColor(ColorRgbModel color, bool saturationLift,
                              const LedCorrection& correction) {
    if (correction.useCorrectionTables) {
        if (saturationLift) {
            const HsvColor hsv = colorRgbToHsv(color);
            // Nearly grey colours are left out, since the lift would strengthen a faint tint the
            // most. Full saturation has nothing to gain, and dark colours are skipped.
            if (hsv.saturation < 1.0 && hsv.value > 0.1 && hsv.saturation >= 0.1) {
                withSaturation(color, hsv, std::pow(hsv.saturation, 0.7));
            }
        }
        color.r = tableValue(correction.redTable, color.r);
        color.g = tableValue(correction.greenTable, color.g);
        color.b = tableValue(correction.blueTable, color.b);
        return color;
    }
    // Taken before the rates are applied, so the brightness can be restored at the end. With a red
    // rate of 0.5, (200, 100, 50) scales to (100, 100, 50) and comes back as about (200, 200,
    // 100).
    const double value = hsvValue(color);
    color.r = roundToInt(color.r * correction.redRate);
    color.g = roundToInt(color.g * correction.greenRate);
    color.b = roundToInt(color.b * correction.blueRate);
    // Each conversion is done once: the HSV of a colour is kept until the
    // colour changes.
    HsvColor scaled = colorRgbToHsv(color);
    // Unlike the table path, this has no lower saturation limit. Pure grey still stays grey,
    // because 0 to any positive power is 0.
    if (saturationLift && scaled.saturation < 1.0 && scaled.value > 0.1) {
        withSaturation(color, scaled, std::pow(scaled.saturation, 0.35));
        // The lift changed the colour, so its HSV is read again before the brightness is put back.
        scaled = colorRgbToHsv(color);
    }
    // The rates change the balance of the channels, not the brightness.
    withValue(color, scaled, value);
    return color;
}

void applyColorBalance(AreaColorModel& area, const ProductModel& product, bool saturationLift) {
    applyColorBalance(area, LedCorrection::of(product), saturationLift);
}

void applyColorBalance(AreaColorModel& area, const LedCorrection& correction, bool saturationLift) {
    for (const LightArea side : kStripOrder) {
        for (ColorRgbModel& color : area.lightList(side)) {
            correctInPlace(color, saturationLift, correction);
        }
    }
}

// Swaps the sides and reverses every list, so left [A, B] and right [C, D] become left [D, C] and
// right [B, A]. Changes the model in place, and a second call undoes the first, so it belongs once
// in a frame's path.
AreaColorModel& mirrorAreaModel(AreaColorModel& area, const LedProductModel& product) {
    if (!product.isReversal) {
        return area;
    }
    std::swap(area.leftLightList, area.rightLightList);
    std::swap(area.leftBottomLightList, area.rightBottomLightList);
    for (const LightArea side : kStripOrder) {
        ColorRgbList& list = area.lightList(side);
        std::reverse(list.begin(), list.end());
    }
    return area;
}

// Appends to out without clearing it, so a caller that reuses a list has to empty it first.
void appendOrderedLedColors(ColorRgbList& out, const AreaColorModel& area,
                            const LedProductModel& product) {
    const SegmentOrder& order = segmentsOf(product.linkageDirectionEnum);
    if (product.pid == kUniformColorType) {
        for (std::uint8_t i = 0; i < order.count; ++i) {
            const Segment segment = order.segments[i];
            appendUniformSegment(out, sourceOf(area, segment), countOf(product, segment));
        }
        // For this type an empty centre list adds no entries, while the other types below fill the
        // spot with dark ones.
        if (!area.exeCenterBottomLightList.empty()) {
            appendUniformSegment(out, area.exeCenterBottomLightList,
                                 product.exeCenterBottomLightNum);
        }
        return;
    }
    const bool reverseCorners = reversesBottomCorners(area, product.linkageDirectionEnum);
    for (std::uint8_t i = 0; i < order.count; ++i) {
        appendSegment(out, area, product, order.segments[i], reverseCorners);
    }
    if (area.exeCenterBottomLightList.empty()) {
        appendDarkLeds(out, product.exeCenterBottomLightNum);
    } else {
        appendAreaColorToPixelColorList(out, area.exeCenterBottomLightList,
                                        product.exeCenterBottomLightNum);
    }
}

ColorRgbList orderLedColors(const AreaColorModel& area, const LedProductModel& product) {
    ColorRgbList leds;
    appendOrderedLedColors(leds, area, product);
    return leds;
}

// Starts a frame for exactly ledCount colours; the length is written here, so the caller has to
// append that many before endColorFrame. A negative count or a payload over the limit returns
// false and leaves bytes untouched.
bool beginColorFrame(QByteArray& bytes, qsizetype ledCount) {
    // Three bytes per LED plus the zero byte appended last below. 100 LEDs give 301, sent high
    // byte first as 0x01 0x2D.
    const qsizetype length = 3 * ledCount + 1;
    if (ledCount < 0 || length > frame::kMaxPayloadBytes) {
        return false;
    }
    bytes.clear();
    bytes.reserve(length + frame::kEnvelopeBytes);
    bytes.append(static_cast<char>(frame::kHeader0));
    bytes.append(static_cast<char>(frame::kHeader1));
    bytes.append(static_cast<char>(frame::kColour));
    bytes.append(static_cast<char>((length >> 8) & 0xFF));
    bytes.append(static_cast<char>(length & 0xFF));
    bytes.append('\0');
    return true;
}

void appendColorBytes(QByteArray& bytes, const ColorRgbModel& color) {
    bytes.append(channelByte(color.r));
    bytes.append(channelByte(color.g));
    bytes.append(channelByte(color.b));
}

void appendColorBytes(QByteArray& bytes, const ColorRgbList& colors) {
    // One resize and plain stores: append checks capacity for every byte.
    const qsizetype start = bytes.size();
    bytes.resize(start + 3 * static_cast<qsizetype>(colors.size()));
    // Fetched after the resize, which may move the buffer and would leave an earlier pointer
    // dangling.
    char* out = bytes.data() + start;
    for (const ColorRgbModel& color : colors) {
        *out++ = channelByte(color.r);
        *out++ = channelByte(color.g);
        *out++ = channelByte(color.b);
    }
}

void endColorFrame(QByteArray& bytes) {
    bytes.append(static_cast<char>(frame::kTrailer0));
    bytes.append(static_cast<char>(frame::kTrailer1));
}

// An empty result means the list is too long for one frame. An empty list still gives a complete
// frame, with a length of 1.
QByteArray colorsToSerialData(const ColorRgbList& leds) {
    QByteArray bytes;
    if (!beginColorFrame(bytes, static_cast<qsizetype>(leds.size()))) {
        return {};
    }
    appendColorBytes(bytes, leds);
    endColorFrame(bytes);
    return bytes;
}

}  // namespace kelto
