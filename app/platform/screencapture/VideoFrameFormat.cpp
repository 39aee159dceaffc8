#include "platform/screencapture/VideoFrameFormat.h"

#include <bit>

namespace kelto {

namespace {

// Where red, green and blue sit in memory: byte 0 is the first.
struct ChannelBytes {
    int red;
    int green;
    int blue;
};

ChannelBytes channelBytesOf(VideoPixelFormat format) {
    switch (format) {
        case VideoPixelFormat::BGRx:
        case VideoPixelFormat::BGRA:
            return {2, 1, 0};
        case VideoPixelFormat::RGBx:
        case VideoPixelFormat::RGBA:
            return {0, 1, 2};
        case VideoPixelFormat::xRGB:
        case VideoPixelFormat::ARGB:
            return {1, 2, 3};
        case VideoPixelFormat::xBGR:
        case VideoPixelFormat::ABGR:
            return {3, 2, 1};
    }
    return {2, 1, 0};
}

// The sampler reads a pixel as one 32-bit word in host order.
int shiftOfByte(int byte) {
    return std::endian::native == std::endian::little ? byte * 8 : (3 - byte) * 8;
}

}  // namespace

std::optional<ScreenImageView> screenImageOf(const VideoFrame& frame) {
    if (frame.data == nullptr || frame.width <= 0 || frame.height <= 0 || frame.stride < 0) {
        return std::nullopt;
    }
    const std::size_t row = static_cast<std::size_t>(frame.width) * 4;
    const std::size_t stride = frame.stride == 0 ? row : static_cast<std::size_t>(frame.stride);
    // The last row need not be padded out to the stride.
    if (stride < row || frame.bytes < stride * static_cast<std::size_t>(frame.height - 1) + row) {
        return std::nullopt;
    }
    const ChannelBytes bytes = channelBytesOf(frame.format);
    ScreenImageView view;
    view.pixels = frame.data;
    view.width = frame.width;
    view.height = frame.height;
    view.bytesPerLine = static_cast<int>(stride);
    view.redShift = shiftOfByte(bytes.red);
    view.greenShift = shiftOfByte(bytes.green);
    view.blueShift = shiftOfByte(bytes.blue);
    return view;
}

}  // namespace kelto
