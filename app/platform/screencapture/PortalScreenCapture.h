#pragma once

#include "platform/screencapture/ScreenCapture.h"
#include "runtime/Clock.h"
#include "runtime/Scheduler.h"

#include <QDBusConnection>
#include <QString>

#include <functional>
#include <memory>

namespace kelto {

// Where the restore token of the last share is kept (the desktop's consent:
// the store keeps it private to the user) and how the portal is reached.
struct PortalScreenCaptureOptions {
    std::function<QString()> loadRestoreToken;
    // An empty token forgets the kept one: the portal took it and gave none.
    std::function<void(const QString&)> saveRestoreToken;
    // A connection of the capture's own to the session bus; unset: a new
    // private connection at each start.
    std::function<QDBusConnection()> connectBus;
    // Times how long frames that cannot be read keep coming (kept; null:
    // the steady clock).
    const MonotonicClock* clock = nullptr;
    // The name the portal keeps the permission under (the desktop file's).
    QString appId = QStringLiteral("org.kelto.Kelto");
};

// Captures the monitor that the user shares through the desktop's ScreenCast
// portal (a Wayland desktop): the portal is asked when the screen modes
// begin, never before; its PipeWire video stream runs while they last and
// pauses with them; each capture averages the newest frame in place. The
// size is the shared monitor's as the user sees it. A refusal, or a stream
// that fails (its frames unreadable for
// PipeWireScreenStream::kUnreadableFramesFailMs among them) leaves the
// capture without colours until the screen modes begin again, which asks
// once more. A share that the desktop ends (a monitor that changes or
// sleeps) is asked again once by itself while a restore token is kept, so
// that the desktop can share again without its dialog; when that share too
// fails or ends within a minute, the failure stands.
class PortalScreenCapture final : public ScreenCapture {
public:
    // After the desktop ended a share, so that the monitor has settled.
    static constexpr int kAskAgainDelayMs = 3000;
    // A share asked by itself that lasts this long may be asked again.
    static constexpr int kSteadyShareMs = 60000;

    explicit PortalScreenCapture(Scheduler& scheduler, PortalScreenCaptureOptions options = {});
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
