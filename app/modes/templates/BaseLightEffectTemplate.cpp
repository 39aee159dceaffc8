/*
 * Blackens ranges of a composed frame, clipping them to the entries that exist.
 */
#include "modes/templates/BaseLightEffectTemplate.h"

#include <algorithm>

namespace kelto {

void BaseLightEffectTemplate::darken(ColorRgbList& frame, int first, int last) {
    const int end = std::min(last, static_cast<int>(frame.size()));
    for (int i = std::max(first, 0); i < end; ++i) {
        frame[static_cast<std::size_t>(i)] = ColorRgbModel{};
    }
}

void BaseLightEffectTemplate::keepBlockEndingAt(ColorRgbList& frame, int n, int blockLength,
                                                int position) {
    // With n = 10 and blockLength = 3, position 1 darkens 2..7 and leaves 8, 9, 0 and 1 lit;
    // position 5 leaves 2..5.
    if (position < blockLength) {
        darken(frame, position + 1, n + position - blockLength);
    } else {
        darken(frame, position + 1, static_cast<int>(frame.size()));
        darken(frame, 0, position - blockLength);
    }
}

}  // namespace kelto
