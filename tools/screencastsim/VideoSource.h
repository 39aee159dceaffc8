#pragma once

// A simulated screen cast: a PipeWire video source node published with
// pw_stream as a driver, as a compositor publishes a monitor.
//
// It offers one picture size, one or several 32-bit pixel formats and a
// range of frame rates; the consumer's choice of format and maximum frame
// rate is kept. Buffers live in shared memory (MemFd, or MemPtr where the
// consumer offers only that), never DMA-BUF, with rows of
// width * 4 + paddingBytes bytes.
//
// Like a damage-driven compositor it queues a frame only when the picture
// changes, at most at the negotiated maximum frame rate: a still picture
// sends nothing. Each change has a sequence number (1, 2, ...);
// changeQueued() tells when the first frame holding it was queued, on
// CLOCK_MONOTONIC. As compositors may, it can store the picture turned (a
// rotated monitor), mark a part of its frames as the picture (a crop), change
// its size while it streams (the consumer renegotiates), pause, and send
// frames that cannot be read.

#include "ScreenPicture.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

struct pw_context;
struct pw_core;
struct pw_stream;
struct spa_pod;

namespace kelto::screencastsim {

class PipeWireLoop;

// Frames whose chunk lies about the picture.
enum class BadFrames {
    none,
    shortChunk,   // a row fewer bytes than the picture takes
    narrowStride  // a stride one pixel narrower than a row
};

struct VideoSourceOptions {
    // The picture as the user sees it.
    int width = 1920;
    int height = 1080;
    // The first is the one preferred.
    std::vector<PixelFormat> formats{PixelFormat::BGRx};
    int paddingBytes = 0;
    QString nodeName = QStringLiteral("kelto-screencastsim");
    Rgb firstColour{};
    // SPA_META_VideoTransform's value; with one, the frames carry that meta.
    std::optional<int> transform;
    // The part of the stored frame that is the picture (SPA_META_VideoCrop).
    std::optional<std::array<int, 4>> crop;  // x, y, width, height
    BadFrames badFrames = BadFrames::none;
};

// What the consumer and the source agreed on.
struct NegotiatedFormat {
    PixelFormat format = PixelFormat::BGRx;
    int width = 0;
    int height = 0;
    int strideBytes = 0;
    int maxFramerateNum = 0;
    int maxFramerateDenom = 1;
};

// Milliseconds on CLOCK_MONOTONIC, the clock of the "queued" times.
std::int64_t monotonicMs();

class VideoSource final : public QObject {
    Q_OBJECT

public:
    static constexpr int kDefaultMaxFps = 30;
    static constexpr int kHighestMaxFps = 60;

    explicit VideoSource(VideoSourceOptions options, QObject* parent = nullptr);
    ~VideoSource() override;

    // Connects to the PipeWire daemon that the environment names; false (and
    // errorText()) when there is none.
    bool start();
    const QString& errorText() const { return m_errorText; }

    // Each returns the change's sequence number.
    int fill(Rgb colour);
    int paintRect(int left, int top, int right, int bottom, Rgb colour);
    // A new size as the user sees it, of colour: the consumer renegotiates.
    int resize(int width, int height, Rgb colour);
    // Paused, the node sends nothing and its buffers go; resumed, it sends
    // the picture again.
    void setPaused(bool paused);

    std::uint32_t nodeId() const { return m_nodeId; }

Q_SIGNALS:
    // The node exists on the daemon.
    void nodeReady(std::uint32_t nodeId);
    void formatNegotiated(const kelto::screencastsim::NegotiatedFormat& format);
    void changeQueued(int sequence, std::int64_t monotonicMs);
    // The daemon went away or the stream broke.
    void failed(const QString& reason);

private:
    static void onStateChanged(void* data, int oldState, int state, const char* error);
    static void onParamChanged(void* data, std::uint32_t id, const spa_pod* param);

    void changed();
    void requestFrame();
    void queueFrame();
    void acceptFormat(const spa_pod* param);
    bool offerFormat();

    VideoSourceOptions m_options;
    ScreenPicture m_picture;
    std::unique_ptr<PipeWireLoop> m_loop;
    pw_context* m_context = nullptr;
    pw_core* m_core = nullptr;
    pw_stream* m_stream = nullptr;
    struct Hooks;
    std::unique_ptr<Hooks> m_hooks;
    QString m_errorText;

    std::uint32_t m_nodeId = 0;
    bool m_announced = false;
    bool m_streaming = false;
    bool m_resized = false;  // a new size the consumer has not taken yet
    int m_unfitBuffers = 0;  // buffers in a row too small for the picture
    static constexpr int kMaxUnfitBuffers = 500;
    NegotiatedFormat m_format;
    int m_minFrameIntervalUs = 1000000 / kDefaultMaxFps;
    std::int64_t m_lastFrameUs = -1;
    std::uint64_t m_frameCount = 0;
    int m_changeSequence = 0;
    int m_queuedSequence = 0;
    QTimer m_frameTimer;        // the next frame the rate limit holds back
    QTimer m_secondFrameTimer;  // the frame after the first one of a stream
};

}  // namespace kelto::screencastsim
