#pragma once

#include "runtime/Expected.h"

#include <span>

namespace kelto {

// Which capture path the caller asks for: landscape screens take the default
// path, portrait ones the CPU path. Platforms where the two are the same
// treat them alike.
enum class ScreenCapturePath { Default, Cpu };

// The screen-capture service of one thread: the size of the screen image
// and the average colours of sampling cells on it.
class ScreenCapture {
public:
    virtual ~ScreenCapture() = default;

    // Connects when not connected yet (or any more). An error says why
    // capture is not available here ("not available: ...").
    virtual Expected<void> open() = 0;

    // The captured screen image's size in pixels (one monitor's where the
    // platform knows several); 0 while not connected.
    virtual int screenImageWidth() = 0;
    virtual int screenImageHeight() = 0;

    // Whether captures go through shared memory (the fast path); only logged.
    virtual bool isSharedMemorySupported() = 0;

    // Captures the screen once and averages it in the cells of areas: n / 4
    // cells of left, top, right, bottom in the screen image reduced by
    // scaleRate (right and bottom outside the cell; ints past the last whole
    // cell are ignored). Answers r, g, b per cell in cell order, each 0..255;
    // the memory is the capture's and stays valid until its next call. Empty
    // when no colours are available (not connected, capture failed).
    virtual std::span<const int> captureCellColors(float scaleRate, std::span<const int> areas,
                                                   ScreenCapturePath path) = 0;

    // As captureCellColors, for a caller that captures at a steady rate: the
    // answer is the capture asked of the screen at its previous call (when
    // that call had the same cells and rate, else one made now), and the
    // next one is asked for before it returns. The screen's server does its
    // part while the caller sleeps, so the caller never waits for it; the
    // colours are one call old. Where the platform cannot ask ahead this is
    // captureCellColors.
    virtual std::span<const int> captureCellColorsAhead(float scaleRate, std::span<const int> areas,
                                                        ScreenCapturePath path) {
        return captureCellColors(scaleRate, areas, path);
    }

    // Frees the captured image and its buffers; the next capture makes them
    // again.
    virtual void releaseImage() = 0;
};

}  // namespace kelto
