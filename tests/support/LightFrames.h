#pragma once

#include "DeviceSimulator.h"

namespace kelto::test {

// A wired product's colour frame that switches every LED off:
// AA 55 01 <length> <colours, all 0> 0D 0A.
inline bool isBlackColourFrame(const devsim::ReceivedFrame& frame) {
    constexpr int kColourCommand = 0x01;
    if (frame.command != kColourCommand || frame.bytes.size() <= 7) {
        return false;
    }
    for (qsizetype i = 5; i < frame.bytes.size() - 2; ++i) {
        if (frame.bytes[i] != 0) {
            return false;
        }
    }
    return true;
}

}  // namespace kelto::test
