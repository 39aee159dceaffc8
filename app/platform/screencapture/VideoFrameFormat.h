#pragma once

#include "platform/screencapture/ScreenSampler.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace kelto {

// The 32-bit RGB layouts that desktops send their screens in, named by the
// order of the bytes in memory (BGRx: blue first). The alpha ones are read
// as their x twins: a screen has nothing behind it.
enum class VideoPixelFormat { BGRx, RGBx, xRGB, xBGR, BGRA, RGBA, ARGB, ABGR };

// One frame of a video stream as it lies in its buffer.
struct VideoFrame {
    VideoPixelFormat format = VideoPixelFormat::BGRx;
    const std::uint8_t* data = nullptr;  // the first row
    std::size_t bytes = 0;               // readable from data on
    int width = 0;
    int height = 0;
    int stride = 0;  // bytes from one row to the next; 0: rows side by side
};

// The frame as the sampler reads it, in place; none when the frame cannot be
// read whole (no pixels, a stride narrower than a row, rows past the end of
// the buffer).
std::optional<ScreenImageView> screenImageOf(const VideoFrame& frame);

}  // namespace kelto
