/*
 * Receives a shared screen as a PipeWire video stream and keeps the newest readable picture for
 * the caller. connect() creates the loop, context, core and stream, each needing the one before,
 * and destroy() takes them down in reverse. A socket notifier lets the Qt event loop run
 * PipeWire's loop on the same thread, so the callbacks and public methods share one State without
 * a lock. A format callback first settles pixel layout and size; the process callback can then
 * hold a buffer, from which newestFrame() works out its view. Failures are noted in State and read
 * through failure(), while the teardown is left to the caller.
 */
#include "platform/screencapture/PipeWireScreenStream.h"

#include "platform/screencapture/VideoFrameFormat.h"

#include <pipewire/pipewire.h>
#include <spa/buffer/meta.h>
#include <spa/param/video/format-utils.h>
#include <spa/pod/builder.h>

#include <QSocketNotifier>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <mutex>

namespace kelto {

namespace {

struct SpaVideoFormat {
    spa_video_format spa;
    VideoPixelFormat ours;
};

// The 32-bit RGB formats we read; the first is the one we like best (most
// desktops render in it). The 10-bit ones come last: a desktop that renders
// at 10 bits may share its screen in nothing else.
constexpr std::array<SpaVideoFormat, 16> kVideoFormats{{
    {SPA_VIDEO_FORMAT_BGRx, VideoPixelFormat::BGRx},
    {SPA_VIDEO_FORMAT_RGBx, VideoPixelFormat::RGBx},
    {SPA_VIDEO_FORMAT_xRGB, VideoPixelFormat::xRGB},
    {SPA_VIDEO_FORMAT_xBGR, VideoPixelFormat::xBGR},
    {SPA_VIDEO_FORMAT_BGRA, VideoPixelFormat::BGRA},
    {SPA_VIDEO_FORMAT_RGBA, VideoPixelFormat::RGBA},
    {SPA_VIDEO_FORMAT_ARGB, VideoPixelFormat::ARGB},
    {SPA_VIDEO_FORMAT_ABGR, VideoPixelFormat::ABGR},
    {SPA_VIDEO_FORMAT_xRGB_210LE, VideoPixelFormat::xRGB_210LE},
    {SPA_VIDEO_FORMAT_xBGR_210LE, VideoPixelFormat::xBGR_210LE},
    {SPA_VIDEO_FORMAT_RGBx_102LE, VideoPixelFormat::RGBx_102LE},
    {SPA_VIDEO_FORMAT_BGRx_102LE, VideoPixelFormat::BGRx_102LE},
    {SPA_VIDEO_FORMAT_ARGB_210LE, VideoPixelFormat::ARGB_210LE},
    {SPA_VIDEO_FORMAT_ABGR_210LE, VideoPixelFormat::ABGR_210LE},
    {SPA_VIDEO_FORMAT_RGBA_102LE, VideoPixelFormat::RGBA_102LE},
    {SPA_VIDEO_FORMAT_BGRA_102LE, VideoPixelFormat::BGRA_102LE},
}};

// The transforms of SPA_META_VideoTransform, in its order: what was done to
// the picture the user sees to store it.
constexpr std::array<ImageTurn, 8> kTransforms{
    ImageTurn::none,         ImageTurn::quarter,
    ImageTurn::half,         ImageTurn::threeQuarters,
    ImageTurn::mirrored,     ImageTurn::mirroredQuarter,
    ImageTurn::mirroredHalf, ImageTurn::mirroredThreeQuarters};

// A format outside the table gives nullopt, which onParamChanged turns into a failure of the
// stream.
std::optional<VideoPixelFormat> pixelFormatOf(std::uint32_t spaFormat) {
    for (const SpaVideoFormat& format : kVideoFormats) {
        if (format.spa == spaFormat) {
            return format.ours;
        }
    }
    return std::nullopt;
}

// PipeWire must be initialised before its other calls; call_once makes a second stream, even on
// another thread, wait until that is done.
void initPipeWireOnce() {
    static std::once_flag once;
    std::call_once(once, []() { pw_init(nullptr, nullptr); });
}

// Limits the offered size, the agreed size and the crop. Even a full square of 4-byte pixels,
// 16384 x 16384 x 4 = 1073741824 bytes, still fits a 32-bit int.
constexpr int kLargestSide = 16384;

// The formats we take: raw video in one of our RGB layouts at any size. With
// rateLimited, the source may send at most kMaxFramesPerSecond frames a
// second; a source that cannot promise that is taken by the second offer.
const spa_pod* buildFormat(spa_pod_builder& builder, bool rateLimited) {
    // The finished pod lies in the builder's own memory, so the returned pointer is good only as
    // long as the caller's byte array.
    spa_pod_frame object{};
    spa_pod_builder_push_object(&builder, &object, SPA_TYPE_OBJECT_Format, SPA_PARAM_EnumFormat);
    spa_pod_builder_prop(&builder, SPA_FORMAT_mediaType, 0);
    spa_pod_builder_id(&builder, SPA_MEDIA_TYPE_video);
    spa_pod_builder_prop(&builder, SPA_FORMAT_mediaSubtype, 0);
    spa_pod_builder_id(&builder, SPA_MEDIA_SUBTYPE_raw);

    spa_pod_frame choice{};
    spa_pod_builder_prop(&builder, SPA_FORMAT_VIDEO_format, 0);
    spa_pod_builder_push_choice(&builder, &choice, SPA_CHOICE_Enum, 0);
    // An Enum choice lists its default first and then every alternative, so the first format goes
    // in twice: 17 ids for 16 formats.
    spa_pod_builder_id(&builder, kVideoFormats.front().spa);  // the default
    for (const SpaVideoFormat& format : kVideoFormats) {
        spa_pod_builder_id(&builder, format.spa);
    }
    spa_pod_builder_pop(&builder, &choice);

    spa_pod_builder_prop(&builder, SPA_FORMAT_VIDEO_size, 0);
    // A Range choice is read by position: default, smallest, largest. Swapping the rectangles
    // would change what is offered without any error here.
    spa_pod_builder_push_choice(&builder, &choice, SPA_CHOICE_Range, 0);
    spa_pod_builder_rectangle(&builder, 1920, 1080);
    spa_pod_builder_rectangle(&builder, 1, 1);
    spa_pod_builder_rectangle(&builder, kLargestSide, kLargestSide);
    spa_pod_builder_pop(&builder, &choice);

    // Leaving both rate properties out puts no limit on the rate, which is what makes the second
    // offer match more sources.
    if (rateLimited) {
        const auto maxRate = static_cast<std::uint32_t>(PipeWireScreenStream::kMaxFramesPerSecond);
        // A screen cast's rate is variable (0/1) up to its maximum.
        spa_pod_builder_prop(&builder, SPA_FORMAT_VIDEO_framerate, 0);
        spa_pod_builder_push_choice(&builder, &choice, SPA_CHOICE_Range, 0);
        spa_pod_builder_fraction(&builder, 0, 1);
        spa_pod_builder_fraction(&builder, 0, 1);
        spa_pod_builder_fraction(&builder, maxRate, 1);
        spa_pod_builder_pop(&builder, &choice);
        spa_pod_builder_prop(&builder, SPA_FORMAT_VIDEO_maxFramerate, 0);
        // A source whose own maximum lies wholly above maxRate has no value in common with this
        // range, so this offer falls through.
        spa_pod_builder_push_choice(&builder, &choice, SPA_CHOICE_Range, 0);
        spa_pod_builder_fraction(&builder, maxRate, 1);
        spa_pod_builder_fraction(&builder, 1, 1);
        spa_pod_builder_fraction(&builder, maxRate, 1);
        spa_pod_builder_pop(&builder, &choice);
    }
    return static_cast<const spa_pod*>(spa_pod_builder_pop(&builder, &object));
}

// Asks for one kind of metadata on each buffer. The size must match the one given when the
// metadata is looked up, and a source may still leave it out, so the readers below accept null.
const spa_pod* buildMeta(spa_pod_builder& builder, spa_meta_type type, std::size_t size) {
    spa_pod_frame object{};
    spa_pod_builder_push_object(&builder, &object, SPA_TYPE_OBJECT_ParamMeta, SPA_PARAM_Meta);
    spa_pod_builder_prop(&builder, SPA_PARAM_META_type, 0);
    spa_pod_builder_id(&builder, type);
    spa_pod_builder_prop(&builder, SPA_PARAM_META_size, 0);
    spa_pod_builder_int(&builder, static_cast<std::int32_t>(size));
    return static_cast<const spa_pod*>(spa_pod_builder_pop(&builder, &object));
}

// Buffers in memory we can map (never DMA-BUF); a header to tell a damaged
// frame; the part of the frame that is the picture, and how it is turned
// (a shared part of a monitor, a rotated monitor).
std::array<const spa_pod*, 4> buildBufferParams(spa_pod_builder& builder) {
    spa_pod_frame object{};
    spa_pod_frame choice{};
    spa_pod_builder_push_object(&builder, &object, SPA_TYPE_OBJECT_ParamBuffers, SPA_PARAM_Buffers);
    // One frame is held while the next one arrives.
    spa_pod_builder_prop(&builder, SPA_PARAM_BUFFERS_buffers, 0);
    // Default 4, at least 3, at most 16. With 3 buffers and one held here, two are left for the
    // source to fill.
    spa_pod_builder_push_choice(&builder, &choice, SPA_CHOICE_Range, 0);
    spa_pod_builder_int(&builder, 4);
    spa_pod_builder_int(&builder, 3);
    spa_pod_builder_int(&builder, 16);
    spa_pod_builder_pop(&builder, &choice);
    spa_pod_builder_prop(&builder, SPA_PARAM_BUFFERS_blocks, 0);
    // A packed RGB picture lies in a single block, and holdsPicture() and viewOf() read only
    // datas[0].
    spa_pod_builder_int(&builder, 1);
    spa_pod_builder_prop(&builder, SPA_PARAM_BUFFERS_dataType, 0);
    spa_pod_builder_push_choice(&builder, &choice, SPA_CHOICE_Flags, 0);
    // A bit mask of memory types, one bit per type number: MemPtr is 1 and MemFd is 2, so the
    // value is 2 + 4 = 6. The DMA-BUF bit stays clear.
    spa_pod_builder_int(&builder, (1 << SPA_DATA_MemFd) | (1 << SPA_DATA_MemPtr));
    spa_pod_builder_pop(&builder, &choice);
    const auto* buffers = static_cast<const spa_pod*>(spa_pod_builder_pop(&builder, &object));
    // Braces evaluate from left to right, so the metadata pods are written one after another
    // behind the finished buffers pod. A pod begun before that pop would end up nested inside it.
    return {buffers, buildMeta(builder, SPA_META_Header, sizeof(spa_meta_header)),
            buildMeta(builder, SPA_META_VideoCrop, sizeof(spa_meta_region)),
            buildMeta(builder, SPA_META_VideoTransform, sizeof(spa_meta_videotransform))};
}

// Whether the buffer holds a whole picture: mapped, not empty (a source may
// send a buffer with only its cursor changed) and not marked damaged.
bool holdsPicture(const pw_buffer& buffer) {
    const spa_buffer* spa = buffer.buffer;
    // viewOf() and onProcess() follow these pointers without checking them again, so a buffer has
    // to pass here first.
    if (spa == nullptr || spa->n_datas < 1 || spa->datas[0].data == nullptr ||
        spa->datas[0].chunk == nullptr) {
        return false;
    }
    const spa_chunk& chunk = *spa->datas[0].chunk;
    if (chunk.size == 0 || (chunk.flags & SPA_CHUNK_FLAG_CORRUPTED) != 0) {
        return false;
    }
    // The chunk's flag speaks for one block, the header's for the whole buffer. Without a header
    // the chunk's flag alone decides.
    const auto* header = static_cast<const spa_meta_header*>(
        spa_buffer_find_meta_data(spa, SPA_META_Header, sizeof(spa_meta_header)));
    return header == nullptr || (header->flags & SPA_META_HEADER_FLAG_CORRUPTED) == 0;
}

std::optional<FrameRegion> cropOf(const spa_buffer& buffer) {
    const auto* crop = static_cast<const spa_meta_region*>(
        spa_buffer_find_meta_data(&buffer, SPA_META_VideoCrop, sizeof(spa_meta_region)));
    // The sizes are unsigned 32-bit numbers, so the limit is checked before the casts below:
    // 4294967295 would otherwise become -1. An empty or oversized region counts as no crop.
    if (crop == nullptr || !spa_meta_region_is_valid(crop) ||
        crop->region.size.width > kLargestSide || crop->region.size.height > kLargestSide) {
        return std::nullopt;
    }
    return FrameRegion{crop->region.position.x, crop->region.position.y,
                       static_cast<int>(crop->region.size.width),
                       static_cast<int>(crop->region.size.height)};
}

ImageTurn turnOf(const spa_buffer& buffer) {
    // The transform number is the index into kTransforms: 5 gives mirroredQuarter, while 8 or more
    // falls outside the table. A buffer without this metadata counts as not turned.
    const auto* transform = static_cast<const spa_meta_videotransform*>(spa_buffer_find_meta_data(
        &buffer, SPA_META_VideoTransform, sizeof(spa_meta_videotransform)));
    // An unknown transform is read as none: the picture with its sides
    // wrong rather than none at all.
    return transform != nullptr && transform->transform < kTransforms.size()
               ? kTransforms[transform->transform]
               : ImageTurn::none;
}

}  // namespace

// PipeWire's callbacks and the notifier's lambda keep this object's address, so it must not move
// while a stream exists.
struct PipeWireScreenStream::State {
    // What a frame that cannot be read held, for the log.
    struct UnreadableFrame {
        std::uint32_t bytes = 0;  // its chunk's size
        std::uint32_t maxSize = 0;
        std::int32_t stride = 0;
    };

    // A given clock is only referred to, so it must outlive this object. Without one, the
    // reference points at the member steadyClock.
    explicit State(const MonotonicClock* givenClock)
        : clock(givenClock != nullptr ? *givenClock : steadyClock) {}

    SteadyClock steadyClock;
    const MonotonicClock& clock;
    pw_loop* loop = nullptr;
    pw_context* context = nullptr;
    pw_core* core = nullptr;
    pw_stream* stream = nullptr;
    // Links our callbacks into the stream's list of listeners, so it has to be removed while the
    // stream still exists.
    spa_hook streamListener{};
    std::unique_ptr<QSocketNotifier> notifier;

    // Empty until a format is agreed and again while it is renegotiated; viewOf() gives nothing in
    // that time.
    std::optional<VideoPixelFormat> format;
    // The size as agreed for the stream, before a buffer's crop and turn are applied.
    int width = 0;
    int height = 0;
    // The newest whole picture, ours until a newer one replaces it, and its
    // size as the user sees it.
    pw_buffer* held = nullptr;
    int heldWidth = 0;
    int heldHeight = 0;
    // Since when the frames that arrive cannot be read (-1: the last one
    // could, or none came), and the last of them.
    std::int64_t unreadableSinceMs = -1;
    UnreadableFrame unreadable;
    // The first reason since the last connect(). destroy() leaves it alone; connect() and
    // disconnect() clear it.
    std::optional<QString> failure;
    bool isConnected = false;

    // Keeps the first reason, since later errors may only follow from it. It does not tear
    // anything down: it can run inside a stream callback, where destroying the loop would pull it
    // from under pw_loop_iterate().
    void fail(const QString& why) {
        if (!failure) {
            failure = why;
        }
        releaseHeld();
    }
    // Queueing gives the buffer back to be filled again. The pointer is cleared in every case, so
    // no buffer is given back twice.
    void releaseHeld() {
        if (held != nullptr && stream != nullptr) {
            pw_stream_queue_buffer(stream, held);
        }
        held = nullptr;
    }
    std::optional<ScreenImageView> viewOf(const pw_buffer& buffer) const;
    QString unreadableReason() const;
    // The timeout of 0 handles what is ready and returns at once, so the Qt thread never waits
    // here. The stream callbacks run inside this call.
    void runEvents() {
        if (loop != nullptr) {
            pw_loop_iterate(loop, 0);
        }
    }
    void destroy();

    static void onStateChanged(void* data, pw_stream_state old, pw_stream_state state,
                               const char* error);
    static void onParamChanged(void* data, std::uint32_t id, const spa_pod* param);
    static void onRemoveBuffer(void* data, pw_buffer* buffer);
    static void onProcess(void* data);
};

// Works out the view from the buffer and the agreed format, changing nothing, so onProcess() can
// use it as a test and newestFrame() can repeat it. The buffer must have passed holdsPicture().
std::optional<ScreenImageView> PipeWireScreenStream::State::viewOf(const pw_buffer& buffer) const {
    if (!format) {
        return std::nullopt;
    }
    const spa_data& data = buffer.buffer->datas[0];
    const spa_chunk& chunk = *data.chunk;
    // Checked before the subtraction below, which is unsigned: an offset of 5000 in 4096 bytes
    // would wrap round to a huge length.
    if (chunk.offset > data.maxsize) {
        return std::nullopt;
    }
    VideoFrame frame;
    frame.format = *format;
    frame.data = static_cast<const std::uint8_t*>(data.data) + chunk.offset;
    // The chunk's size is the source's claim, so it is cut to what is mapped: with maxsize
    // 8294400, offset 4096 and size 8294400, 8290304 bytes remain.
    frame.bytes = std::min<std::size_t>(chunk.size, data.maxsize - chunk.offset);
    frame.width = width;
    frame.height = height;
    frame.stride = chunk.stride;
    // Crop and turn are read from each buffer, as they can change from frame to frame without a
    // new format.
    return screenImageOf(frame, {cropOf(*buffer.buffer), turnOf(*buffer.buffer)});
}

// Puts the agreed size beside the last unreadable buffer's numbers. For 1920x1080 at 4 bytes a
// pixel, a row takes 7680 bytes and the picture 8294400, so smaller values in the message point to
// the mismatch.
QString PipeWireScreenStream::State::unreadableReason() const {
    return QStringLiteral(
               "the screen's frames cannot be read (a %1x%2 picture in buffers of %3 "
               "bytes of %4, %5 bytes a row)")
        .arg(width)
        .arg(height)
        .arg(unreadable.bytes)
        .arg(unreadable.maxSize)
        .arg(unreadable.stride);
}

void PipeWireScreenStream::State::onStateChanged(void* data, pw_stream_state /*old*/,
                                                 pw_stream_state streamState, const char* error) {
    auto& state = *static_cast<State*>(data);
    // An error counts at any time, during connect() too, while an unconnected stream counts only
    // after connect() has succeeded. destroy() clears isConnected and removes the listener first,
    // so our own teardown is not reported as a failure.
    if (streamState == PW_STREAM_STATE_ERROR) {
        state.fail(QStringLiteral("the screen's PipeWire stream failed (%1)")
                       .arg(QString::fromLocal8Bit(error ? error : "")));
    } else if (streamState == PW_STREAM_STATE_UNCONNECTED && state.isConnected) {
        // Its node went away, or the daemon did (the stream then says why).
        state.fail(error != nullptr ? QStringLiteral("the screen's PipeWire stream ended (%1)")
                                          .arg(QString::fromLocal8Bit(error))
                                    : QStringLiteral("the screen's PipeWire stream ended"));
    }
}

void PipeWireScreenStream::State::onParamChanged(void* data, std::uint32_t id,
                                                 const spa_pod* param) {
    auto& state = *static_cast<State*>(data);
    if (id != SPA_PARAM_Format) {
        return;
    }
    // The held buffer was laid out in the old format, so it goes back before the format changes;
    // read with the new size its rows would be wrong.
    state.releaseHeld();
    state.format.reset();
    state.width = 0;
    state.height = 0;
    // The time counted so far belongs to the old format; frames in the new one get the full time
    // again.
    state.unreadableSinceMs = -1;
    if (param == nullptr) {
        return;  // the format is being renegotiated
    }
    std::uint32_t mediaType = 0;
    std::uint32_t mediaSubtype = 0;
    spa_video_info_raw info{};
    // The order matters: the raw video fields are parsed only once the media type is known to be
    // raw video.
    if (spa_format_parse(param, &mediaType, &mediaSubtype) < 0 ||
        mediaType != SPA_MEDIA_TYPE_video || mediaSubtype != SPA_MEDIA_SUBTYPE_raw ||
        spa_format_video_raw_parse(param, &info) < 0) {
        state.fail(QStringLiteral("the screen's stream is not raw video"));
        return;
    }
    const std::optional<VideoPixelFormat> format = pixelFormatOf(info.format);
    if (!format || info.size.width == 0 || info.size.height == 0 ||
        info.size.width > kLargestSide || info.size.height > kLargestSide) {
        state.fail(QStringLiteral("the screen's stream format (%1, %2x%3) cannot be read")
                       .arg(info.format)
                       .arg(info.size.width)
                       .arg(info.size.height));
        return;
    }
    state.format = format;
    state.width = static_cast<int>(info.size.width);
    state.height = static_cast<int>(info.size.height);

    // Buffers are negotiated after the format, so the wishes for them are sent from here and not
    // from connect(). The pods lie in this local array and are needed only during the call.
    std::array<std::uint8_t, 1024> space{};
    spa_pod_builder builder{};
    spa_pod_builder_init(&builder, space.data(), static_cast<std::uint32_t>(space.size()));
    std::array<const spa_pod*, 4> params = buildBufferParams(builder);
    pw_stream_update_params(state.stream, params.data(), static_cast<std::uint32_t>(params.size()));
}

// The buffer is about to be freed, so the pointer is dropped without queueing it. Until the next
// picture, frameWidth() and frameHeight() fall back to the agreed size.
void PipeWireScreenStream::State::onRemoveBuffer(void* data, pw_buffer* buffer) {
    auto& state = *static_cast<State*>(data);
    if (state.held == buffer) {
        state.held = nullptr;
    }
}

void PipeWireScreenStream::State::onProcess(void* data) {
    auto& state = *static_cast<State*>(data);
    // Only the newest picture matters: older ones go straight back, and so
    // do those that cannot be read.
    pw_buffer* newest = nullptr;
    std::optional<ScreenImageView> newestView;
    // Empties the queue. If A, B and C wait and B holds no picture, B goes back at once, C takes
    // A's place and A goes back, and C is held after the loop.
    while (pw_buffer* buffer = pw_stream_dequeue_buffer(state.stream)) {
        // A buffer without a picture leaves unreadableSinceMs as it is: it neither starts nor ends
        // a run of unreadable frames.
        if (!holdsPicture(*buffer)) {
            pw_stream_queue_buffer(state.stream, buffer);
            continue;
        }
        std::optional<ScreenImageView> view = state.viewOf(*buffer);
        if (!view) {
            const spa_data& frameData = buffer->buffer->datas[0];
            state.unreadable = {frameData.chunk->size, frameData.maxsize, frameData.chunk->stride};
            // Only the first unreadable frame of a run sets the time, so failure() measures the
            // whole run and not the gap since the last frame.
            if (state.unreadableSinceMs < 0) {
                state.unreadableSinceMs = state.clock.nowMs();
            }
            pw_stream_queue_buffer(state.stream, buffer);
            continue;
        }
        state.unreadableSinceMs = -1;
        if (newest != nullptr) {
            pw_stream_queue_buffer(state.stream, newest);
        }
        newest = buffer;
        newestView = view;
    }
    // With no readable picture in the queue, the one held before stays, so the caller keeps seeing
    // the last good picture.
    if (newest != nullptr) {
        state.releaseHeld();
        state.held = newest;
        // Taken from the view and not from the format: a 1920x1080 frame stored with a quarter
        // turn is 1080x1920 to the user.
        state.heldWidth = newestView->width;
        state.heldHeight = newestView->height;
    }
}

// Works on a half-built connection too, and a second call finds nothing left to do, so connect()
// uses it both to start afresh and to clean up after an error.
void PipeWireScreenStream::State::destroy() {
    isConnected = false;
    // The notifier watches the loop's descriptor, so it goes before the loop; the held buffer can
    // be queued only while the stream exists.
    notifier.reset();
    releaseHeld();
    if (stream != nullptr) {
        spa_hook_remove(&streamListener);
        pw_stream_destroy(stream);
        stream = nullptr;
    }
    if (core != nullptr) {
        pw_core_disconnect(core);
        core = nullptr;
    }
    if (context != nullptr) {
        pw_context_destroy(context);
        context = nullptr;
    }
    if (loop != nullptr) {
        // Pairs with the pw_loop_enter() in connect(), which follows directly on the loop's
        // creation, so a loop found here has been entered.
        pw_loop_leave(loop);
        pw_loop_destroy(loop);
        loop = nullptr;
    }
    format.reset();
    width = 0;
    height = 0;
    unreadableSinceMs = -1;
}

PipeWireScreenStream::PipeWireScreenStream(const MonotonicClock* clock)
    : m_state(std::make_unique<State>(clock)) {}

PipeWireScreenStream::~PipeWireScreenStream() {
    // State holds the PipeWire objects as plain pointers, so deleting it alone would not free
    // them.
    m_state->destroy();
}

// Takes over pipeWireFd on every path, so the caller must not close it. Success means only that
// the request was made; a node that fails later shows up in failure().
Expected<void> PipeWireScreenStream::connect(int pipeWireFd, std::uint32_t nodeId) {
    State& state = *m_state;
    state.destroy();
    state.failure.reset();
    initPipeWireOnce();

    // The listener keeps a pointer to this table, so it is static and outlives every stream.
    static const pw_stream_events streamEvents = [] {
        pw_stream_events events{};
        events.version = PW_VERSION_STREAM_EVENTS;
        events.state_changed = &State::onStateChanged;
        events.param_changed = &State::onParamChanged;
        events.remove_buffer = &State::onRemoveBuffer;
        events.process = &State::onProcess;
        return events;
    }();

    // The loop runs on this thread's event loop, between its other events.
    state.loop = pw_loop_new(nullptr);
    if (state.loop == nullptr) {
        ::close(pipeWireFd);
        return Error{QStringLiteral("PipeWire: no event loop (%1)").arg(std::strerror(errno))};
    }
    // Ties the loop to this thread. Running events and destroy() must therefore happen on the
    // thread that called connect().
    pw_loop_enter(state.loop);
    state.context = pw_context_new(state.loop, nullptr, 0);
    if (state.context == nullptr) {
        ::close(pipeWireFd);
        // The text is fetched before destroy(), whose calls may overwrite errno.
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        state.destroy();
        return Error{QStringLiteral("PipeWire: no context (%1)").arg(why)};
    }
    // Closes the socket itself, on failure too.
    state.core = pw_context_connect_fd(state.context, pipeWireFd, nullptr, 0);
    if (state.core == nullptr) {
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        state.destroy();
        return Error{QStringLiteral("PipeWire: the desktop's connection failed (%1)").arg(why)};
    }

    pw_properties* properties = pw_properties_new(PW_KEY_MEDIA_TYPE, "Video", PW_KEY_MEDIA_CATEGORY,
                                                  "Capture", PW_KEY_MEDIA_ROLE, "Screen", nullptr);
    // The stream takes over the properties, so they are not freed here, even on failure.
    state.stream = pw_stream_new(state.core, "Kelto screen sync", properties);
    if (state.stream == nullptr) {
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        state.destroy();
        return Error{QStringLiteral("PipeWire: no stream (%1)").arg(why)};
    }
    // Added before connecting, so that the first state and format events are not missed.
    pw_stream_add_listener(state.stream, &state.streamListener, &streamEvents, &state);

    std::array<std::uint8_t, 1024> space{};
    spa_pod_builder builder{};
    spa_pod_builder_init(&builder, space.data(), static_cast<std::uint32_t>(space.size()));
    // Both offers share one builder and its 1024 bytes, and they are listed in order of
    // preference: the limited rate first.
    std::array<const spa_pod*, 2> formats{buildFormat(builder, true), buildFormat(builder, false)};
    // No reconnection: another node would be someone else's picture.
    const auto flags = static_cast<pw_stream_flags>(
        PW_STREAM_FLAG_AUTOCONNECT | PW_STREAM_FLAG_MAP_BUFFERS | PW_STREAM_FLAG_DONT_RECONNECT);
    // The error comes back as a negative number, so the message is made from -res and not from
    // errno. MAP_BUFFERS is what fills datas[0].data, without which holdsPicture() would refuse
    // every buffer.
    if (const int res =
            pw_stream_connect(state.stream, PW_DIRECTION_INPUT, nodeId, flags, formats.data(),
                              static_cast<std::uint32_t>(formats.size()));
        res < 0) {
        state.destroy();
        return Error{QStringLiteral("PipeWire: the stream cannot reach node %1 (%2)")
                         .arg(nodeId)
                         .arg(QString::fromLocal8Bit(std::strerror(-res)))};
    }
    // Set only now, so that an unconnected state reported during the setup is not taken for the
    // end of the stream.
    state.isConnected = true;

    // The loop's descriptor becomes readable when any of its sources has work. The lambda may
    // refer to state because State owns the notifier and drops it in destroy().
    state.notifier =
        std::make_unique<QSocketNotifier>(pw_loop_get_fd(state.loop), QSocketNotifier::Read);
    QObject::connect(state.notifier.get(), &QSocketNotifier::activated,
                     [&state]() { state.runEvents(); });
    // Handles what is already waiting instead of leaving it to the notifier's first signal.
    state.runEvents();
    return {};
}

// Does nothing without a stream, and the wish is not remembered for a later connect().
void PipeWireScreenStream::setActive(bool active) {
    if (m_state->stream != nullptr) {
        pw_stream_set_active(m_state->stream, active);
    }
}

std::optional<ScreenImageView> PipeWireScreenStream::newestFrame() const {
    const State& state = *m_state;
    // onProcess() may still take a buffer after a failure, so a held picture alone is not enough.
    if (state.held == nullptr || state.failure) {
        return std::nullopt;
    }
    return state.viewOf(*state.held);
}

int PipeWireScreenStream::frameWidth() const {
    // Before the first picture this is the agreed size, without crop or turn, and 0 while there is
    // no format.
    return m_state->held != nullptr ? m_state->heldWidth : m_state->width;
}

int PipeWireScreenStream::frameHeight() const {
    return m_state->held != nullptr ? m_state->heldHeight : m_state->height;
}

std::optional<QString> PipeWireScreenStream::failure() {
    State& state = *m_state;
    // The time limit is checked only when someone asks, as no timer runs for it. With
    // unreadableSinceMs at 1000, the stream fails from 1000 + kUnreadableFramesFailMs on, that
    // moment included.
    if (!state.failure && state.unreadableSinceMs >= 0 &&
        state.clock.nowMs() - state.unreadableSinceMs >= kUnreadableFramesFailMs) {
        state.fail(state.unreadableReason());
    }
    return state.failure;
}

std::optional<QString> PipeWireScreenStream::unreadableFrames() const {
    const State& state = *m_state;
    // Tells of the trouble while it may still pass; once it has become a failure, only failure()
    // reports it.
    if (state.unreadableSinceMs < 0 || state.failure) {
        return std::nullopt;
    }
    return state.unreadableReason();
}

void PipeWireScreenStream::disconnect() {
    m_state->destroy();
    // destroy() keeps the reason, so it is cleared here: after disconnect() the object reports no
    // failure.
    m_state->failure.reset();
}

}  // namespace kelto
