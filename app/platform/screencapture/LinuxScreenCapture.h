#pragma once

#include "platform/screencapture/ScreenCapture.h"

#include <QByteArray>

#include <memory>

namespace kelto {

// Captures the X11 root window: one shared-memory segment (MIT-SHM) that
// the server fills with the whole screen image on every capture, reused
// until the screen grows; plain GetImage where the server has no shared
// memory for us. The screen size follows the root window's configure
// events. Without a reachable X11 display (a Wayland session without
// Xwayland, no DISPLAY) it is not available, and it tries again on the next
// call.
class LinuxScreenCapture final : public ScreenCapture {
public:
    // displayName: the X display to use; empty means $DISPLAY.
    // allowSharedMemory false: always the plain path.
    explicit LinuxScreenCapture(QByteArray displayName = {}, bool allowSharedMemory = true);
    ~LinuxScreenCapture() override;
    LinuxScreenCapture(const LinuxScreenCapture&) = delete;
    LinuxScreenCapture& operator=(const LinuxScreenCapture&) = delete;

    Expected<void> open() override;
    int screenImageWidth() override;
    int screenImageHeight() override;
    bool isSharedMemorySupported() override;
    std::span<const int> captureCellColors(float scaleRate, std::span<const int> areas,
                                           ScreenCapturePath path) override;
    void releaseImage() override;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace kelto
