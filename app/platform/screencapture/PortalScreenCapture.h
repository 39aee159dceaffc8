#pragma once

#include "platform/screencapture/ScreenCapture.h"
#include "runtime/Clock.h"

#include <QDBusConnection>
#include <QString>

#include <functional>
#include <memory>

namespace kelto {

// Where the restore token of the last share is kept (the desktop's consent:
// the store keeps it private to the user) and how the portal is reached.
struct PortalScreenCaptureOptions {
    std::function<QString()> loadRestoreToken;
    std::function<void(const QString&)> saveRestoreToken;
    // A connection of the capture's own to the session bus; unset: a new
    // private connection at each start.
    std::function<QDBusConnection()> connectBus;
    // Times how long frames that cannot be read keep coming (kept; null:
    // the steady clock).
    const MonotonicClock* clock = nullptr;
};

// Captures the monitor that the user shares through the desktop's ScreenCast
// portal (a Wayland desktop): the portal is asked when the screen modes
// begin, never before; its PipeWire video stream runs while they last and
// pauses with them; each capture averages the newest frame in place. The
// size is the shared monitor's as the user sees it. A refusal, a share the
// desktop ends, or a stream that fails (its frames unreadable for
// PipeWireScreenStream::kUnreadableFramesFailMs among them) leaves the
// capture without colours until the screen modes begin again, which asks
// once more.
class PortalScreenCapture final : public ScreenCapture {
public:
    explicit PortalScreenCapture(PortalScreenCaptureOptions options = {});
    ~PortalScreenCapture() override;
    PortalScreenCapture(const PortalScreenCapture&) = delete;
    PortalScreenCapture& operator=(const PortalScreenCapture&) = delete;

    // Fails only while a failure stands; asks nobody.
    Expected<void> open() override;
    int screenImageWidth() override;
    int screenImageHeight() override;
    bool isSharedMemorySupported() override { return true; }
    std::span<const int> captureCellColors(float scaleRate, std::span<const int> areas,
                                           ScreenCapturePath path) override;
    ScreenCaptureState state() override;
    void startCapturing() override;
    void pauseCapturing() override;
    void releaseImage() override;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace kelto
