#pragma once

#include "platform/screencapture/ScreenCapture.h"

#include <QByteArray>

#include <memory>

namespace kelto {

// Which server features a LinuxScreenCapture may use; off means the plain
// path even where the server has the feature.
struct LinuxScreenCaptureOptions {
    bool sharedMemory = true;
    bool serverScaling = true;
};

// Captures the primary monitor's part of the X11 root window (RandR; the
// whole root where the server has no monitors or none is primary). With
// RENDER the server scales that part down by the scale rate (nearest pixel)
// into a small pixmap and only that is copied to us; without it the whole
// part is copied and sampled here. Copies go through one shared-memory
// segment (MIT-SHM), reused until the image grows, or plain GetImage where
// the server has no shared memory for us. The size and the monitor follow
// the root's configure events and RandR's change events. Without a
// reachable X11 display (no DISPLAY, or a display that cannot be reached)
// it is not available, and it tries again on the next call.
class LinuxScreenCapture final : public ScreenCapture {
public:
    // displayName: the X display to use; empty means $DISPLAY.
    explicit LinuxScreenCapture(QByteArray displayName = {},
                                LinuxScreenCaptureOptions options = {});
    ~LinuxScreenCapture() override;
    LinuxScreenCapture(const LinuxScreenCapture&) = delete;
    LinuxScreenCapture& operator=(const LinuxScreenCapture&) = delete;

    Expected<void> open() override;
    // The primary monitor's size.
    int screenImageWidth() override;
    int screenImageHeight() override;
    bool isSharedMemorySupported() override;
    std::span<const int> captureCellColors(float scaleRate, std::span<const int> areas,
                                           ScreenCapturePath path) override;
    void releaseImage() override;

    // Whether captures are scaled down on the server (RENDER); only logged.
    bool isServerScalingSupported();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace kelto
