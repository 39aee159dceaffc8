#pragma once

// What a test reads off a wired product's colour frames: the one decoder of
// them. A wired colour frame, as the device worker writes it:
//   byte 0, 1        AA 55
//   byte 2           01, the colour command
//   byte 3, 4        the payload's length L = 3 x N + 1, high byte first
//   byte 5           00, the payload's first byte
//   byte 6 .. 5+3N   R G B of LED 1 to N in strip order (the RGBW strip's
//                    white LEDs among them)
//   the last two     0D 0A
// A wireless manager's colour frame shares the command but not the payload:
// devsim::readWirelessColourFrame reads that one.
#include "DeviceSimulator.h"

#include <QByteArray>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kelto::test {

inline constexpr int kWiredColourCommand = 0x01;

// The LED colours of a wired colour frame, in strip order; none when the
// bytes are no whole wired colour frame (another command, a length that
// disagrees, no 00 before the LEDs, no trailer). Colour is any type built
// from three channels (devsim::Rgb, ColorRgbModel, std::array<int, 3>).
template <typename Colour = devsim::Rgb>
std::vector<Colour> wiredLeds(const QByteArray& frame) {
    constexpr qsizetype kFirstLedByte = 6;
    constexpr qsizetype kEnvelopeBytes = 7;  // AA 55 01 <length> ... 0D 0A
    const auto at = [&frame](qsizetype i) { return static_cast<std::uint8_t>(frame[i]); };
    const qsizetype size = frame.size();
    if (size < kFirstLedByte + 2 || at(0) != 0xAA || at(1) != 0x55 ||
        at(2) != kWiredColourCommand || at(5) != 0x00 || at(size - 2) != 0x0D ||
        at(size - 1) != 0x0A) {
        return {};
    }
    const qsizetype length = at(3) * 256 + at(4);
    if (length != size - kEnvelopeBytes || (length - 1) % 3 != 0) {
        return {};
    }
    std::vector<Colour> leds;
    leds.reserve(static_cast<std::size_t>((length - 1) / 3));
    for (qsizetype i = kFirstLedByte; i < size - 2; i += 3) {
        leds.push_back(Colour{at(i), at(i + 1), at(i + 2)});
    }
    return leds;
}

// The LEDs of the product's newest colour frame; none before the first.
template <typename Colour = devsim::Rgb>
std::vector<Colour> newestWiredLeds(const devsim::DeviceSimulator& product) {
    const std::vector<devsim::ReceivedFrame> frames =
        product.framesWithCommand(kWiredColourCommand);
    return frames.empty() ? std::vector<Colour>{} : wiredLeds<Colour>(frames.back().bytes);
}

// A wired colour frame that switches every LED off (at least one).
inline bool isBlackColourFrame(const devsim::ReceivedFrame& frame) {
    const std::vector<devsim::Rgb> leds = wiredLeds(frame.bytes);
    return !leds.empty() && std::all_of(leds.begin(), leds.end(), [](const devsim::Rgb& led) {
        return led == devsim::Rgb{0, 0, 0};
    });
}

// The product's newest count colour frames are the same: the device's blend
// towards the colours sent last has ended.
inline bool wiredFramesSettled(const devsim::DeviceSimulator& product, std::size_t count = 3) {
    const std::vector<devsim::ReceivedFrame> frames =
        product.framesWithCommand(kWiredColourCommand);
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
