/*
 * Keeps the newest block of recorded samples in a ring and turns it into a level on request. Two
 * threads meet here: libpulse's thread fills the ring from its read callback, and the caller's
 * thread starts, stops and reads the capture under the loop's lock. A level read unrolls the ring
 * into a block of its own, then measures that block with the lock released. A stop only pauses the
 * stream, so a restart can resume it, while a kill frees the connection. When the connection is
 * lost during a capture, the level reads themselves open a new one.
 */
#include "platform/audiolevel/LinuxSoundCapture.h"

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/rtclock.h>
#include <pulse/stream.h>
#include <pulse/subscribe.h>
#include <pulse/thread-mainloop.h>

#include <algorithm>
#include <cstring>
#include <optional>

namespace kelto {

namespace {

constexpr int kFragmentMs = 10;
const QByteArray kDefaultMonitor = QByteArrayLiteral("@DEFAULT_MONITOR@");

// Holds the loop's lock for a scope. It is for the caller's threads only: callbacks already run
// with the lock held and must not take it on libpulse's own thread.
class LoopLock {
public:
    explicit LoopLock(pa_threaded_mainloop* loop) : m_loop(loop) {
        pa_threaded_mainloop_lock(m_loop);
    }
    LoopLock(const LoopLock&) = delete;
    LoopLock& operator=(const LoopLock&) = delete;
    ~LoopLock() { pa_threaded_mainloop_unlock(m_loop); }

private:
    pa_threaded_mainloop* m_loop;
};

// Done (true), failed (false) or still on its way.
std::optional<bool> contextOutcome(pa_context* context) {
    // A context that was never connected does not count as good and would read as failed, so this
    // is asked only after the connect call.
    const pa_context_state_t state = pa_context_get_state(context);
    if (state == PA_CONTEXT_READY) {
        return true;
    }
    if (!PA_CONTEXT_IS_GOOD(state)) {
        return false;
    }
    return std::nullopt;
}

std::optional<bool> streamOutcome(pa_stream* stream) {
    const pa_stream_state_t state = pa_stream_get_state(stream);
    if (state == PA_STREAM_READY) {
        return true;
    }
    if (!PA_STREAM_IS_GOOD(state)) {
        return false;
    }
    return std::nullopt;
}

// Giving up the reference does not cancel the request, which still runs to its end. The null check
// covers requests that could not be made.
void unrefOperation(pa_operation* operation) {
    if (operation != nullptr) {
        pa_operation_unref(operation);
    }
}

}  // namespace

// The libpulse objects. Its callbacks run on libpulse's thread with the
// loop's lock held; every other access takes that lock.
struct LinuxSoundCapture::Pulse {
    pa_threaded_mainloop* loop = nullptr;
    pa_context* context = nullptr;
    pa_stream* stream = nullptr;
    // Full length from the start and zero-filled, so a block read early has silence in place of
    // the samples still to come.
    std::vector<float> ring = std::vector<float>(AudioLevelMeter::kBlockFrames);
    std::size_t next = 0;  // where the next sample goes; the oldest one is there
    // Samples taken since this object was made. clear() leaves it alone, because readers compare
    // it with their last value to see whether new sound came.
    std::uint64_t frames = 0;
    // Gate for onRead: while false, arriving fragments are removed from the stream but not kept.
    bool delivering = false;
    bool timedOut = false;

    Pulse() = default;
    Pulse(const Pulse&) = delete;
    Pulse& operator=(const Pulse&) = delete;
    ~Pulse() { close(); }

    bool open(const SoundCaptureOptions& options);
    void close();
    // Lock held.
    bool isRunning() const {
        // A paused (corked) stream is still ready, so this stays true after a stop and tells a
        // restart that it can resume.
        return context != nullptr && stream != nullptr &&
               pa_context_get_state(context) == PA_CONTEXT_READY &&
               pa_stream_get_state(stream) == PA_STREAM_READY;
    }
    void clear() {
        std::fill(ring.begin(), ring.end(), 0.0f);
        next = 0;
    }
    // Overwrites the oldest samples. With a ring of 4 and next at 3, two samples land in slots 3
    // and 0 and next ends at 1. The bytes are copied out, so their alignment does not matter.
    void take(const void* data, std::size_t bytes) {
        const auto* bytePointer = static_cast<const unsigned char*>(data);
        const std::size_t count = bytes / sizeof(float);
        for (std::size_t i = 0; i < count; ++i) {
            float sample = 0.0f;
            std::memcpy(&sample, bytePointer + i * sizeof(float), sizeof(float));
            ring[next] = sample;
            next = next + 1 == ring.size() ? 0 : next + 1;
        }
        frames += count;
    }
    template <class Outcome>
    bool waitFor(Outcome outcome, int timeoutMs);

    // Wakes waitFor, which looks at the state again itself; the signal carries no result.
    static void onState(pa_context* /*context*/, void* self) {
        pa_threaded_mainloop_signal(static_cast<Pulse*>(self)->loop, 0);
    }
    static void onStreamState(pa_stream* /*stream*/, void* self) {
        pa_threaded_mainloop_signal(static_cast<Pulse*>(self)->loop, 0);
    }
    static void onTimeout(pa_mainloop_api* /*api*/, pa_time_event* /*event*/,
                          const struct timeval* /*when*/, void* self) {
        auto* pulse = static_cast<Pulse*>(self);
        pulse->timedOut = true;
        pa_threaded_mainloop_signal(pulse->loop, 0);
    }
    // The server resolves the default monitor once, at connection: when the
    // user picks another output the stream is moved to that sink's monitor.
    void followDefaultSink() {
        pa_context_set_subscribe_callback(context, &Pulse::onServerEvent, this);
        unrefOperation(
            pa_context_subscribe(context, PA_SUBSCRIPTION_MASK_SERVER, nullptr, nullptr));
    }
    static void onServerEvent(pa_context* context, pa_subscription_event_type_t type,
                              std::uint32_t /*index*/, void* self) {
        // The type also carries bits for new, changed or removed; the mask leaves just the
        // facility to compare. The event does not name the sink, hence the two lookups that
        // follow.
        if ((type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK) == PA_SUBSCRIPTION_EVENT_SERVER) {
            unrefOperation(pa_context_get_server_info(context, &Pulse::onServerInfo, self));
        }
    }
    static void onServerInfo(pa_context* context, const pa_server_info* info, void* self) {
        if (info != nullptr && info->default_sink_name != nullptr) {
            unrefOperation(pa_context_get_sink_info_by_name(context, info->default_sink_name,
                                                            &Pulse::onDefaultSink, self));
        }
    }
    static void onDefaultSink(pa_context* context, const pa_sink_info* info, int last, void* self) {
        auto* pulse = static_cast<Pulse*>(self);
        // The callback also runs with a nonzero last to mark the end of the list or an error,
        // without a sink to use. The stream is checked again because it may have failed while the
        // answer was on its way.
        if (last != 0 || info == nullptr || info->monitor_source_name == nullptr ||
            pulse->stream == nullptr || pa_stream_get_state(pulse->stream) != PA_STREAM_READY) {
            return;
        }
        const char* current = pa_stream_get_device_name(pulse->stream);
        // Server events also come for other changes; a stream already on the right monitor is left
        // where it is.
        if (current != nullptr && std::strcmp(current, info->monitor_source_name) == 0) {
            return;
        }
        unrefOperation(
            pa_context_move_source_output_by_name(context, pa_stream_get_index(pulse->stream),
                                                  info->monitor_source_name, nullptr, nullptr));
    }
    static void onRead(pa_stream* stream, std::size_t /*bytes*/, void* self) {
        auto* pulse = static_cast<Pulse*>(self);
        while (pa_stream_readable_size(stream) > 0) {
            const void* data = nullptr;
            std::size_t bytes = 0;
            // Zero bytes means there is no fragment to drop, so this leaves before the drop below.
            if (pa_stream_peek(stream, &data, &bytes) < 0 || bytes == 0) {
                return;
            }
            // No data with a size is a hole in the stream: nothing to keep.
            if (data != nullptr && pulse->delivering) {
                pulse->take(data, bytes);
            }
            // Holes and unwanted fragments are dropped too; otherwise the same fragment would stay
            // at the front and the loop would not advance.
            pa_stream_drop(stream);
        }
    }
};

// Needs the lock held: the wait releases it while sleeping, so callbacks can run, and takes it
// again before returning. The outcome is checked after each wake, so a signal for an intermediate
// state just leads to another wait.
template <class Outcome>
bool LinuxSoundCapture::Pulse::waitFor(Outcome outcome, int timeoutMs) {
    // open() waits twice on the same object, so the flag of an earlier wait must not end this one.
    timedOut = false;
    // The timer wants microseconds: 3000 ms becomes 3000000. The cast comes first so that the
    // product is not computed as an int.
    pa_time_event* timer =
        pa_context_rttime_new(context, pa_rtclock_now() + static_cast<pa_usec_t>(timeoutMs) * 1000,
                              &Pulse::onTimeout, this);
    if (timer == nullptr) {
        return false;
    }
    // Asked before the first wait, since a state reached already would send no further signal.
    std::optional<bool> result = outcome();
    while (!result && !timedOut) {
        pa_threaded_mainloop_wait(loop);
        result = outcome();
    }
    // The timer points to this object and would set timedOut later if it were left running.
    pa_threaded_mainloop_get_api(loop)->time_free(timer);
    return result.value_or(false);
}

// Each failure returns with whatever was built so far; the destructor's close() frees it. The lock
// is a local, so it is released before that happens.
bool LinuxSoundCapture::Pulse::open(const SoundCaptureOptions& options) {
    loop = pa_threaded_mainloop_new();
    if (loop == nullptr) {
        return false;
    }
    context = pa_context_new(pa_threaded_mainloop_get_api(loop), "Kelto");
    if (context == nullptr) {
        return false;
    }
    pa_context_set_state_callback(context, &Pulse::onState, this);
    if (pa_threaded_mainloop_start(loop) < 0) {
        return false;
    }
    // The loop's thread runs from here on, so the context may no longer be touched without the
    // lock.
    LoopLock lock(loop);
    const char* server = options.server.isEmpty() ? nullptr : options.server.constData();
    if (pa_context_connect(context, server, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0 ||
        !waitFor([this]() { return contextOutcome(context); }, options.connectTimeoutMs)) {
        return false;
    }
    const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, kSampleRateHz, 1};
    // Native-endian floats in one channel make a frame exactly one sample, which is what take()
    // counts.
    stream = pa_stream_new(context, "system audio level", &spec, nullptr);
    if (stream == nullptr) {
        return false;
    }
    pa_stream_set_state_callback(stream, &Pulse::onStreamState, this);
    pa_stream_set_read_callback(stream, &Pulse::onRead, this);
    pa_buffer_attr buffer{};
    // The value -1 leaves a field to the server. Only fragsize is chosen here: 10 ms at 48000
    // four-byte samples per second is 480 samples, or 1920 bytes.
    buffer.maxlength = static_cast<std::uint32_t>(-1);
    buffer.tlength = static_cast<std::uint32_t>(-1);
    buffer.prebuf = static_cast<std::uint32_t>(-1);
    buffer.minreq = static_cast<std::uint32_t>(-1);
    buffer.fragsize = static_cast<std::uint32_t>(pa_usec_to_bytes(kFragmentMs * 1000, &spec));
    // Set before connecting so that the first fragments are kept.
    delivering = true;
    // This wait gets the full timeout again, so an open can take about twice connectTimeoutMs:
    // some 6000 ms with the default 3000.
    if (pa_stream_connect_record(stream, options.source.constData(), &buffer,
                                 PA_STREAM_ADJUST_LATENCY) < 0 ||
        !waitFor([this]() { return streamOutcome(stream); }, options.connectTimeoutMs)) {
        return false;
    }
    // A source named explicitly stays put when the default output changes.
    if (options.source == kDefaultMonitor) {
        followDefaultSink();
    }
    return true;
}

// Handles an object at any stage of open(), and a second call does nothing because loop is null by
// then.
void LinuxSoundCapture::Pulse::close() {
    if (loop == nullptr) {
        return;
    }
    {
        LoopLock lock(loop);
        if (stream != nullptr) {
            // The callbacks go first: disconnecting changes the state and would otherwise call
            // back into an object being torn down.
            pa_stream_set_read_callback(stream, nullptr, nullptr);
            pa_stream_set_state_callback(stream, nullptr, nullptr);
            if (pa_stream_get_state(stream) != PA_STREAM_UNCONNECTED) {
                pa_stream_disconnect(stream);
            }
            pa_stream_unref(stream);
            stream = nullptr;
        }
        if (context != nullptr) {
            pa_context_set_state_callback(context, nullptr, nullptr);
            pa_context_set_subscribe_callback(context, nullptr, nullptr);
            pa_context_disconnect(context);
            pa_context_unref(context);
            context = nullptr;
        }
    }
    // Stopping waits for the loop's thread to end, and that thread may need the lock; hence the
    // inner scope that has released it.
    pa_threaded_mainloop_stop(loop);
    pa_threaded_mainloop_free(loop);
    loop = nullptr;
}

// m_block has the length of the ring, so a level read can copy the whole ring without resizing.
LinuxSoundCapture::LinuxSoundCapture(SoundCaptureOptions options)
    : m_options(std::move(options)),
      m_meter(kSampleRateHz),
      m_block(AudioLevelMeter::kBlockFrames) {}

// Defined here because destroying m_pulse needs the complete Pulse type, which the header only
// declares.
LinuxSoundCapture::~LinuxSoundCapture() = default;

// Ends a running capture first. After a failure m_capturing stays false, so level reads return
// kNoSoundLevel and do not try to reconnect.
int LinuxSoundCapture::startSoundCapture() {
    killSoundCapture();
    auto pulse = std::make_unique<Pulse>();
    m_hasSoundServer = pulse->open(m_options);
    if (!m_hasSoundServer) {
        return kSoundCaptureFailed;
    }
    m_pulse = std::move(pulse);
    m_framesSeen = 0;
    m_staleReads = 0;
    m_capturing = true;
    // Lets the first loss of this capture be retried at once.
    m_lastReconnect.reset();
    return kSoundCaptureStarted;
}

void LinuxSoundCapture::reconnectWhenDue() {
    const auto now = std::chrono::steady_clock::now();
    if (m_lastReconnect &&
        now - *m_lastReconnect < std::chrono::milliseconds(kReconnectIntervalMs)) {
        return;
    }
    // Noted before the attempt, so failed attempts are spaced out as well.
    m_lastReconnect = now;
    m_pulse.reset();
    SoundCaptureOptions options = m_options;
    // Takes the shorter limit: 3000 becomes 500, while a configured 200 stays 200.
    options.connectTimeoutMs = std::min(options.connectTimeoutMs, kReconnectTimeoutMs);
    auto pulse = std::make_unique<Pulse>();
    if (pulse->open(options)) {
        m_pulse = std::move(pulse);
        m_framesSeen = 0;
        m_staleReads = 0;
    }
}

void LinuxSoundCapture::reStartSoundCapture() {
    if (m_pulse) {
        // This lock ends with the block, before startSoundCapture() destroys the loop it belongs
        // to.
        LoopLock lock(m_pulse->loop);
        if (m_pulse->isRunning()) {
            // Sound from before the pause must not count towards the next level.
            m_pulse->clear();
            m_pulse->delivering = true;
            unrefOperation(pa_stream_cork(m_pulse->stream, 0, nullptr, nullptr));
            m_staleReads = 0;
            m_capturing = true;
            return;
        }
    }
    // The server went away or the stream failed: begin again.
    startSoundCapture();
}

void LinuxSoundCapture::stopSoundCapture() {
    m_capturing = false;
    if (!m_pulse) {
        return;
    }
    LoopLock lock(m_pulse->loop);
    // Closed before the pause is requested: the server acts on that later, and fragments arriving
    // until then must not refill the cleared ring.
    m_pulse->delivering = false;
    m_pulse->clear();
    if (m_pulse->isRunning()) {
        unrefOperation(pa_stream_cork(m_pulse->stream, 1, nullptr, nullptr));
    }
}

void LinuxSoundCapture::killSoundCapture() {
    m_capturing = false;
    m_pulse.reset();
}

int LinuxSoundCapture::getSoundFftValue() {
    if (!m_capturing) {
        return kNoSoundLevel;
    }
    bool isLost = !m_pulse;
    if (!isLost) {
        // Released before reconnectWhenDue(), which may destroy this very loop.
        LoopLock lock(m_pulse->loop);
        isLost = !m_pulse->isRunning();
    }
    m_hasSoundServer = !isLost;
    if (isLost) {
        // Still capturing as far as the worker knows: silence until the
        // server takes the stream again, never a level that freezes.
        reconnectWhenDue();
        m_hasSoundServer = m_pulse != nullptr;
        return 0;
    }
    std::uint64_t frames = 0;
    {
        LoopLock lock(m_pulse->loop);
        const auto next = static_cast<std::ptrdiff_t>(m_pulse->next);
        const auto ringBegin = m_pulse->ring.cbegin();
        // Unrolls the ring, oldest sample first. With size 4 and next at 1, slots 1 to 3 go to the
        // block's places 0 to 2 and slot 0 goes to place 3.
        std::copy(ringBegin + next, m_pulse->ring.cend(), m_block.begin());
        std::copy(ringBegin, ringBegin + next,
                  m_block.begin() + (static_cast<std::ptrdiff_t>(m_pulse->ring.size()) - next));
        frames = m_pulse->frames;
    }
    if (frames == m_framesSeen) {
        // With kStaleReads at 3, two reads without new samples still measure the old block and the
        // third returns 0. The counter is held at the limit so that it cannot overflow in a long
        // silence.
        if (++m_staleReads >= kStaleReads) {
            m_staleReads = kStaleReads;
            return 0;
        }
    } else {
        m_framesSeen = frames;
        m_staleReads = 0;
    }
    // Works on the private copy without the lock, so measuring does not hold up libpulse's thread.
    return m_meter.levelOf(m_block);
}

}  // namespace kelto
