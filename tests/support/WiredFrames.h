#pragma once

// What a test reads off a wired product's colour frames.
#include "DeviceSimulator.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kelto::test {

// The LED colours of a wired colour frame, in strip order:
// AA 55 01 <length: 2 bytes> 00 <R G B ...> 0D 0A. Colour is any type built
// from three channels (devsim::Rgb, ColorRgbModel, std::array<int, 3>).
template <typename Colour = devsim::Rgb>
std::vector<Colour> wiredLeds(const QByteArray& frame) {
    std::vector<Colour> leds;
    for (qsizetype i = 6; i + 2 < frame.size() - 2; i += 3) {
        leds.push_back(Colour{static_cast<std::uint8_t>(frame[i]),
                              static_cast<std::uint8_t>(frame[i + 1]),
                              static_cast<std::uint8_t>(frame[i + 2])});
    }
    return leds;
}

// The LEDs of the product's newest colour frame; none before the first.
template <typename Colour = devsim::Rgb>
std::vector<Colour> newestWiredLeds(const devsim::DeviceSimulator& product) {
    const std::vector<devsim::ReceivedFrame> frames = product.framesWithCommand(0x01);
    return frames.empty() ? std::vector<Colour>{} : wiredLeds<Colour>(frames.back().bytes);
}

// The product's newest count colour frames are the same: the device's blend
// towards the colours sent last has ended.
inline bool wiredFramesSettled(const devsim::DeviceSimulator& product, std::size_t count = 3) {
    const std::vector<devsim::ReceivedFrame> frames = product.framesWithCommand(0x01);
    if (count == 0 || frames.size() < count) {
        return false;
    }
    for (std::size_t i = frames.size() - count; i < frames.size(); ++i) {
        if (frames[i].bytes != frames.back().bytes) {
            return false;
        }
    }
    return true;
}

}  // namespace kelto::test
