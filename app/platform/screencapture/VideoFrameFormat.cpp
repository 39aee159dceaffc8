#include "platform/screencapture/VideoFrameFormat.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace kelto {

namespace {

// Where the top 8 bits of red, green and blue sit in a pixel's 32-bit word.
struct ChannelShifts {
    int red;
    int green;
    int blue;
};

// The shift of byte n (0 is the first in memory) in a word read in host order.
constexpr int shiftOfByte(int byte) {
    return std::endian::native == std::endian::little ? byte * 8 : (3 - byte) * 8;
}

constexpr ChannelShifts bytesAt(int red, int green, int blue) {
    return {shiftOfByte(red), shiftOfByte(green), shiftOfByte(blue)};
}

// A 10-bit channel whose lowest bit is bit low of the little-endian word.
constexpr int topOfTenBits(int low) {
    return low + 2;
}

std::optional<ChannelShifts> channelShiftsOf(VideoPixelFormat format) {
    switch (format) {
        case VideoPixelFormat::BGRx:
        case VideoPixelFormat::BGRA:
            return bytesAt(2, 1, 0);
        case VideoPixelFormat::RGBx:
        case VideoPixelFormat::RGBA:
            return bytesAt(0, 1, 2);
        case VideoPixelFormat::xRGB:
        case VideoPixelFormat::ARGB:
            return bytesAt(1, 2, 3);
        case VideoPixelFormat::xBGR:
        case VideoPixelFormat::ABGR:
            return bytesAt(3, 2, 1);
        default:
            break;
    }
    // A 10-bit word read in host order is the little-endian word only on a
    // little-endian host; the channels do not fall on bytes to swap.
    if constexpr (std::endian::native != std::endian::little) {
        return std::nullopt;
    }
    switch (format) {
        case VideoPixelFormat::xRGB_210LE:
        case VideoPixelFormat::ARGB_210LE:
            return ChannelShifts{topOfTenBits(20), topOfTenBits(10), topOfTenBits(0)};
        case VideoPixelFormat::xBGR_210LE:
        case VideoPixelFormat::ABGR_210LE:
            return ChannelShifts{topOfTenBits(0), topOfTenBits(10), topOfTenBits(20)};
        case VideoPixelFormat::RGBx_102LE:
        case VideoPixelFormat::RGBA_102LE:
            return ChannelShifts{topOfTenBits(22), topOfTenBits(12), topOfTenBits(2)};
        case VideoPixelFormat::BGRx_102LE:
        case VideoPixelFormat::BGRA_102LE:
            return ChannelShifts{topOfTenBits(2), topOfTenBits(12), topOfTenBits(22)};
        default:
            break;
    }
    return std::nullopt;
}

}  // namespace

std::optional<ScreenImageView> screenImageOf(const VideoFrame& frame, const FramePicture& picture) {
    const std::optional<ChannelShifts> shifts = channelShiftsOf(frame.format);
    if (!shifts || frame.data == nullptr || frame.width <= 0 || frame.height <= 0 ||
        frame.stride < 0) {
        return std::nullopt;
    }
    const std::size_t row = static_cast<std::size_t>(frame.width) * 4;
    const std::size_t stride = frame.stride == 0 ? row : static_cast<std::size_t>(frame.stride);
    // The last row need not be padded out to the stride. The sampler's
    // offsets are ints.
    if (stride < row || frame.bytes < stride * static_cast<std::size_t>(frame.height - 1) + row ||
        stride > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        return std::nullopt;
    }
    FrameRegion part{0, 0, frame.width, frame.height};
    if (picture.crop) {
        const int left = std::clamp(picture.crop->x, 0, frame.width);
        const int top = std::clamp(picture.crop->y, 0, frame.height);
        const auto right = std::clamp<std::int64_t>(
            std::int64_t{picture.crop->x} + std::max(picture.crop->width, 0), left, frame.width);
        const auto bottom = std::clamp<std::int64_t>(
            std::int64_t{picture.crop->y} + std::max(picture.crop->height, 0), top, frame.height);
        part = {left, top, static_cast<int>(right - left), static_cast<int>(bottom - top)};
        if (part.width == 0 || part.height == 0) {
            return std::nullopt;
        }
    }
    ScreenImageView view;
    view.pixels = frame.data + static_cast<std::size_t>(part.y) * stride +
                  static_cast<std::size_t>(part.x) * 4;
    view.turn = picture.turn;
    view.width = swapsSides(picture.turn) ? part.height : part.width;
    view.height = swapsSides(picture.turn) ? part.width : part.height;
    view.bytesPerLine = static_cast<int>(stride);
    view.redShift = shifts->red;
    view.greenShift = shifts->green;
    view.blueShift = shifts->blue;
    return view;
}

}  // namespace kelto
