#pragma once

#include "platform/screencapture/ScreenSampler.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace kelto {

// The 32-bit RGB layouts that desktops send their screens in. The 8-bit ones
// are named by the order of the bytes in memory (BGRx: blue first); the
// 10-bit ones by their channels from the top bit of a little-endian word down
// (xRGB_210LE: 2 spare bits, then 10 each of red, green and blue), as
// desktops that render at 10 bits share them. The alpha ones are read as
// their x twins: a screen has nothing behind it.
enum class VideoPixelFormat {
    BGRx,
    RGBx,
    xRGB,
    xBGR,
    BGRA,
    RGBA,
    ARGB,
    ABGR,
    xRGB_210LE,
    xBGR_210LE,
    RGBx_102LE,
    BGRx_102LE,
    ARGB_210LE,
    ABGR_210LE,
    RGBA_102LE,
    BGRA_102LE,
};

// A part of a frame, in its pixels.
struct FrameRegion {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// One frame of a video stream as it lies in its buffer.
struct VideoFrame {
    VideoPixelFormat format = VideoPixelFormat::BGRx;
    const std::uint8_t* data = nullptr;  // the first row
    std::size_t bytes = 0;               // readable from data on
    int width = 0;
    int height = 0;
    int stride = 0;  // bytes from one row to the next; 0: rows side by side
};

// What of a frame the user sees, as its source marks it.
struct FramePicture {
    // The part that is the picture (none: all of it); clipped to the frame.
    std::optional<FrameRegion> crop;
    // How that part was turned from what the user sees.
    ImageTurn turn = ImageTurn::none;
};

// The frame's picture as the sampler reads it, in place: its cropped part
// with the sides as the user sees them, 8 bits a channel (the top ones of a
// 10-bit channel). None when the frame cannot be read whole (no pixels, a
// stride narrower than a row, rows past the end of the buffer) or its crop
// holds no pixel of it.
std::optional<ScreenImageView> screenImageOf(const VideoFrame& frame,
                                             const FramePicture& picture = {});

}  // namespace kelto
