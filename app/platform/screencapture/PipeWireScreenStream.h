#pragma once

#include "platform/screencapture/ScreenSampler.h"
#include "runtime/Clock.h"
#include "runtime/Expected.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace kelto {

// One screen's PipeWire video stream, in shared memory (no DMA-BUF, so no
// GPU work), on the calling thread: its event loop runs the stream's events
// and the frames as they arrive, and keeps the newest frame that can be read
// until a newer one is there. Readers sample that frame in place: the part
// of it the source marks as the picture (its crop), with the sides as the
// user sees them (its transform).
class PipeWireScreenStream {
public:
    // The stream asks its source for at most this many frames a second.
    static constexpr int kMaxFramesPerSecond = 10;
    // Frames that keep coming for this long with none of them readable (a
    // buffer smaller than its picture, a stride narrower than a row) are a
    // failure. A source that sends nothing is fine: desktops send a frame
    // only when the screen changes.
    static constexpr int kUnreadableFramesFailMs = 5000;

    // clock (kept; null: the steady clock) times the frames that cannot be
    // read.
    explicit PipeWireScreenStream(const MonotonicClock* clock = nullptr);
    ~PipeWireScreenStream();
    PipeWireScreenStream(const PipeWireScreenStream&) = delete;
    PipeWireScreenStream& operator=(const PipeWireScreenStream&) = delete;

    // Connects to the PipeWire daemon through fd (a socket the desktop gave
    // us; taken over, closed in any case) and to the video node nodeId. An
    // error when the stream cannot even be made; later failures are
    // failure()'s.
    Expected<void> connect(int pipeWireFd, std::uint32_t nodeId);
    // Inactive: the source sends no frames; the newest one is kept.
    void setActive(bool active);

    // The newest frame, valid until the stream's events run again (the next
    // return to the event loop) or the stream is disconnected; none before
    // the first frame and after a failure.
    std::optional<ScreenImageView> newestFrame() const;
    // The picture's size as the user sees it: the newest frame's, else the
    // negotiated one; 0 before the format is known.
    int frameWidth() const;
    int frameHeight() const;
    // Why the stream stopped (an error, its daemon went away, its node
    // ended, its frames cannot be read); none while it is fine.
    std::optional<QString> failure();
    // Why the frames that arrive cannot be read, while none of them can;
    // none while they can or none came.
    std::optional<QString> unreadableFrames() const;

    void disconnect();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace kelto
