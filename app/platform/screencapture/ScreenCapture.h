#pragma once

#include "runtime/Expected.h"

#include <QString>

#include <span>

namespace kelto {

// Which capture path the caller asks for: landscape screens take the default
// path, portrait ones the CPU path. Platforms where the two are the same
// treat them alike.
enum class ScreenCapturePath { Default, Cpu };

// Why a capture has no colours to give; the screen pages tell the user.
enum class ScreenCaptureProblem {
    none,             // capturing
    starting,         // asked for the screen, waiting for the desktop or the user
    noDisplay,        // no X11 display can be reached
    noSessionBus,     // no session bus, so no desktop portal can be asked
    noScreenSharing,  // the desktop offers no screen sharing (no ScreenCast portal)
    noPermission,     // the user did not allow the share
    sharingFailed,    // the desktop was asked and could not share the screen
    sharingEnded,     // the desktop (or the user through it) ended the share
    streamFailed,     // the screen's video stream failed or its server went away
};

struct ScreenCaptureState {
    ScreenCaptureProblem problem = ScreenCaptureProblem::none;
    QString detail;  // for the log: what failed, in the words of the part that failed

    bool isCapturing() const { return problem == ScreenCaptureProblem::none; }
    friend bool operator==(const ScreenCaptureState&, const ScreenCaptureState&) = default;
};

// The detail of a capture that is not available, as the log shows it.
inline QString screenCaptureNotAvailable(const QString& why) {
    return QStringLiteral("not available: ") + why;
}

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

    // Where the capture stands now. Platforms whose capture needs nothing
    // but open() answer from it.
    virtual ScreenCaptureState state() {
        if (Expected<void> opened = open(); !opened) {
            return {ScreenCaptureProblem::noDisplay, opened.error().message};
        }
        return {};
    }

    // The screen modes begin (the worker resumes) and end (it pauses). A
    // capture that needs the user's consent asks for it when they begin,
    // at most once each time, and never before; one that failed tries
    // again. Pausing stops what the capture costs while nobody needs it.
    virtual void startCapturing() {}
    virtual void pauseCapturing() {}

    // Frees the captured image and its buffers; the next capture makes them
    // again. At the end of the worker: ends what startCapturing began.
    virtual void releaseImage() = 0;
};

}  // namespace kelto
