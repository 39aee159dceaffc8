/*
 * Publishes a ScreenPicture as a PipeWire driver stream. start() offers the formats; the
 * consumer's choice comes back through onParamChanged() to acceptFormat(), which settles layout,
 * stride and frame interval and asks for matching buffers. fill() and paintRect() raise
 * m_changeSequence and go through requestFrame(), which queues at once or arms m_frameTimer;
 * queueFrame() then copies the picture into a buffer and reports the changes it carries for the
 * first time. m_streaming and m_resized gate the frames: none goes out before streaming starts, or
 * between a resize and the format that answers it. Nothing here takes a lock, so callbacks, timers
 * and public calls must share one thread.
 */
#include "VideoSource.h"

#include "PipeWireLoop.h"

#include <pipewire/pipewire.h>
#include <spa/buffer/meta.h>
#include <spa/param/video/format-utils.h>
#include <spa/pod/builder.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <utility>
#include <vector>

namespace kelto::screencastsim {

namespace {

// The seconds are widened to 64 bits before the multiplication, which would overflow a 32-bit
// time_t. Nanoseconds are cut, not rounded: 12 s and 345678901 ns give 12345678.
std::int64_t monotonicUs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

// The only table between the two enumerations; pixelFormatOf() inverts it by search. Without a
// default label the compiler can warn about an enumerator that has no case, and the return at the
// end serves values outside the enumeration.
spa_video_format spaFormatOf(PixelFormat format) {
    switch (format) {
        case PixelFormat::BGRx:
            return SPA_VIDEO_FORMAT_BGRx;
        case PixelFormat::RGBx:
            return SPA_VIDEO_FORMAT_RGBx;
        case PixelFormat::xRGB:
            return SPA_VIDEO_FORMAT_xRGB;
        case PixelFormat::xBGR:
            return SPA_VIDEO_FORMAT_xBGR;
        case PixelFormat::BGRA:
            return SPA_VIDEO_FORMAT_BGRA;
        case PixelFormat::RGBA:
            return SPA_VIDEO_FORMAT_RGBA;
        case PixelFormat::ARGB:
            return SPA_VIDEO_FORMAT_ARGB;
        case PixelFormat::ABGR:
            return SPA_VIDEO_FORMAT_ABGR;
        case PixelFormat::xRGB_210LE:
            return SPA_VIDEO_FORMAT_xRGB_210LE;
        case PixelFormat::xBGR_210LE:
            return SPA_VIDEO_FORMAT_xBGR_210LE;
        case PixelFormat::RGBx_102LE:
            return SPA_VIDEO_FORMAT_RGBx_102LE;
        case PixelFormat::BGRx_102LE:
            return SPA_VIDEO_FORMAT_BGRx_102LE;
        case PixelFormat::ARGB_210LE:
            return SPA_VIDEO_FORMAT_ARGB_210LE;
        case PixelFormat::ABGR_210LE:
            return SPA_VIDEO_FORMAT_ABGR_210LE;
        case PixelFormat::RGBA_102LE:
            return SPA_VIDEO_FORMAT_RGBA_102LE;
        case PixelFormat::BGRA_102LE:
            return SPA_VIDEO_FORMAT_BGRA_102LE;
    }
    return SPA_VIDEO_FORMAT_UNKNOWN;
}

// Needs every PixelFormat: one left out could be offered, but pixelFormatOf() would not know it
// and acceptFormat() would drop the consumer's choice. With too few initialisers the rest of the
// array silently becomes BGRx, the enumerator of value 0.
constexpr std::array<PixelFormat, 16> kAllFormats{
    PixelFormat::BGRx,       PixelFormat::RGBx,       PixelFormat::xRGB,
    PixelFormat::xBGR,       PixelFormat::BGRA,       PixelFormat::RGBA,
    PixelFormat::ARGB,       PixelFormat::ABGR,       PixelFormat::xRGB_210LE,
    PixelFormat::xBGR_210LE, PixelFormat::RGBx_102LE, PixelFormat::BGRx_102LE,
    PixelFormat::ARGB_210LE, PixelFormat::ABGR_210LE, PixelFormat::RGBA_102LE,
    PixelFormat::BGRA_102LE};

std::optional<PixelFormat> pixelFormatOf(std::uint32_t spaFormat) {
    for (PixelFormat format : kAllFormats) {
        if (static_cast<std::uint32_t>(spaFormatOf(format)) == spaFormat) {
            return format;
        }
    }
    return std::nullopt;
}

// Size, frame rate 0/1 (frames come when the picture changes) and a range of
// maximum frame rates for the consumer to choose in.
const spa_pod* buildEnumFormat(spa_pod_builder* builder, const VideoSourceOptions& options,
                               const ScreenPicture& picture) {
    // The pod is written into the array the caller gave the builder, so the returned pointer is
    // good only as long as that array. Frames nest: each push is popped before the one around it.
    spa_pod_frame object{};
    spa_pod_frame choice{};
    spa_pod_builder_push_object(builder, &object, SPA_TYPE_OBJECT_Format, SPA_PARAM_EnumFormat);
    spa_pod_builder_prop(builder, SPA_FORMAT_mediaType, 0);
    spa_pod_builder_id(builder, SPA_MEDIA_TYPE_video);
    spa_pod_builder_prop(builder, SPA_FORMAT_mediaSubtype, 0);
    spa_pod_builder_id(builder, SPA_MEDIA_SUBTYPE_raw);
    spa_pod_builder_prop(builder, SPA_FORMAT_VIDEO_format, 0);
    // A single format is written as a plain value, since there is nothing to choose. The list must
    // not be empty, as front() is read in both branches.
    if (options.formats.size() == 1) {
        spa_pod_builder_id(builder, spaFormatOf(options.formats.front()));
    } else {
        // An enumeration's first value is its default.
        spa_pod_builder_push_choice(builder, &choice, SPA_CHOICE_Enum, 0);
        // The preferred format is therefore written twice, as the default and as an alternative:
        // BGRx and RGBx give the values BGRx, BGRx, RGBx.
        spa_pod_builder_id(builder, spaFormatOf(options.formats.front()));
        for (PixelFormat format : options.formats) {
            spa_pod_builder_id(builder, spaFormatOf(format));
        }
        spa_pod_builder_pop(builder, &choice);
    }
    // The stored size, not the seen one: a 1920x1080 picture with transform 1 is offered as
    // 1080x1920.
    spa_pod_builder_prop(builder, SPA_FORMAT_VIDEO_size, 0);
    spa_pod_builder_rectangle(builder, static_cast<std::uint32_t>(picture.storedWidth()),
                              static_cast<std::uint32_t>(picture.storedHeight()));
    spa_pod_builder_prop(builder, SPA_FORMAT_VIDEO_framerate, 0);
    spa_pod_builder_fraction(builder, 0, 1);
    spa_pod_builder_prop(builder, SPA_FORMAT_VIDEO_maxFramerate, 0);
    spa_pod_builder_push_choice(builder, &choice, SPA_CHOICE_Range, 0);
    // A range is default, minimum, maximum: here 30/1, 1/1 and 60/1.
    spa_pod_builder_fraction(builder, VideoSource::kDefaultMaxFps, 1);
    spa_pod_builder_fraction(builder, 1, 1);
    spa_pod_builder_fraction(builder, VideoSource::kHighestMaxFps, 1);
    spa_pod_builder_pop(builder, &choice);
    return static_cast<const spa_pod*>(spa_pod_builder_pop(builder, &object));
}

// Takes the stored height and the stride with its padding, because their product is the size of a
// buffer: 1920x1080 without padding gives 7680 * 1080 = 8294400 bytes.
const spa_pod* buildBuffers(spa_pod_builder* builder, int strideBytes, int height) {
    spa_pod_frame object{};
    spa_pod_frame choice{};
    spa_pod_builder_push_object(builder, &object, SPA_TYPE_OBJECT_ParamBuffers, SPA_PARAM_Buffers);
    spa_pod_builder_prop(builder, SPA_PARAM_BUFFERS_buffers, 0);
    spa_pod_builder_push_choice(builder, &choice, SPA_CHOICE_Range, 0);
    // Default, minimum and maximum again: four buffers preferred, two to eight accepted.
    spa_pod_builder_int(builder, 4);
    spa_pod_builder_int(builder, 2);
    spa_pod_builder_int(builder, 8);
    spa_pod_builder_pop(builder, &choice);
    // The pixels are packed in one plane, so one block holds the frame; queueFrame() relies on it
    // by using datas[0] alone.
    spa_pod_builder_prop(builder, SPA_PARAM_BUFFERS_blocks, 0);
    spa_pod_builder_int(builder, 1);
    spa_pod_builder_prop(builder, SPA_PARAM_BUFFERS_size, 0);
    spa_pod_builder_int(builder, strideBytes * height);
    spa_pod_builder_prop(builder, SPA_PARAM_BUFFERS_stride, 0);
    spa_pod_builder_int(builder, strideBytes);
    // Shared memory only: a file descriptor, or plain memory where the
    // consumer offers no more.
    spa_pod_builder_prop(builder, SPA_PARAM_BUFFERS_dataType, 0);
    spa_pod_builder_push_choice(builder, &choice, SPA_CHOICE_Flags, 0);
    spa_pod_builder_int(builder, (1 << SPA_DATA_MemFd) | (1 << SPA_DATA_MemPtr));
    spa_pod_builder_pop(builder, &choice);
    return static_cast<const spa_pod*>(spa_pod_builder_pop(builder, &object));
}

// Asks for room for one kind of metadata in the buffers. queueFrame() looks it up by the same type
// and size, and copes with a buffer that lacks it.
const spa_pod* buildMeta(spa_pod_builder* builder, spa_meta_type type, std::size_t size) {
    spa_pod_frame object{};
    spa_pod_builder_push_object(builder, &object, SPA_TYPE_OBJECT_ParamMeta, SPA_PARAM_Meta);
    spa_pod_builder_prop(builder, SPA_PARAM_META_type, 0);
    spa_pod_builder_id(builder, type);
    spa_pod_builder_prop(builder, SPA_PARAM_META_size, 0);
    spa_pod_builder_int(builder, static_cast<std::int32_t>(size));
    return static_cast<const spa_pod*>(spa_pod_builder_pop(builder, &object));
}

}  // namespace

std::int64_t monotonicMs() {
    return monotonicUs() / 1000;
}

// Defined here so that the header needs no PipeWire includes. PipeWire keeps pointers to both
// members while the listener is attached, so they sit on the heap and go only after the destructor
// body has destroyed the stream.
struct VideoSource::Hooks {
    pw_stream_events streamEvents{};
    spa_hook streamListener{};
};

// m_picture is built from m_options, not from the parameter, which has been moved from by then;
// this needs m_options declared before m_picture. options.formats must have at least one entry.
VideoSource::VideoSource(VideoSourceOptions options, QObject* parent)
    : QObject(parent),
      m_options(std::move(options)),
      m_picture(m_options.width, m_options.height, m_options.formats.front(),
                m_options.transform.value_or(0)),
      m_hooks(std::make_unique<Hooks>()) {
    // The first colour is not a change: m_changeSequence stays 0, so the first frame alone emits
    // no changeQueued().
    m_picture.fill(m_options.firstColour);
    m_frameTimer.setSingleShot(true);
    // Qt's default coarse timer may be off by 5 percent, too much for a frame interval.
    m_frameTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_frameTimer, &QTimer::timeout, this, &VideoSource::queueFrame);
    m_secondFrameTimer.setSingleShot(true);
    // Held to the frame rate as a change is: it carries any change made
    // since the first frame.
    connect(&m_secondFrameTimer, &QTimer::timeout, this, &VideoSource::requestFrame);
}

// Releases in the reverse order of start(), with null checks because start() can stop after any
// step. m_loop is a member and so outlives this body, as the context needs its loop until it is
// destroyed.
VideoSource::~VideoSource() {
    if (m_stream != nullptr) {
        pw_stream_destroy(m_stream);
    }
    if (m_core != nullptr) {
        pw_core_disconnect(m_core);
    }
    if (m_context != nullptr) {
        pw_context_destroy(m_context);
    }
}

// Call it once per object. On failure it leaves what it made to the destructor. True means only
// that the connection was requested: the node is there when nodeReady() comes.
bool VideoSource::start() {
    m_loop = std::make_unique<PipeWireLoop>();
    m_context = pw_context_new(m_loop->loop(), nullptr, 0);
    if (m_context == nullptr) {
        m_errorText = QStringLiteral("cannot make a PipeWire context: %1")
                          .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    // The daemon named by PIPEWIRE_REMOTE / PIPEWIRE_RUNTIME_DIR / XDG_RUNTIME_DIR.
    m_core = pw_context_connect(m_context, nullptr, 0);
    if (m_core == nullptr) {
        m_errorText = QStringLiteral("cannot connect to the PipeWire daemon: %1")
                          .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    // A lost daemon puts the stream into its error state.
    const QByteArray nodeName = m_options.nodeName.toUtf8();
    // The list is key and value in turn, ended by nullptr. pw_stream_new() takes ownership of the
    // properties, so they are not freed here.
    pw_properties* properties = pw_properties_new(
        PW_KEY_MEDIA_CLASS, "Video/Source", PW_KEY_MEDIA_TYPE, "Video", PW_KEY_MEDIA_CATEGORY,
        "Capture", PW_KEY_MEDIA_ROLE, "Screen", PW_KEY_NODE_NAME, nodeName.constData(),
        PW_KEY_NODE_DESCRIPTION, "Simulated screen", nullptr);
    m_stream = pw_stream_new(m_core, nodeName.constData(), properties);
    if (m_stream == nullptr) {
        m_errorText = QStringLiteral("cannot make a PipeWire stream: %1")
                          .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    m_hooks->streamEvents.version = PW_VERSION_STREAM_EVENTS;
    // The header declares the states as int to stay free of PipeWire's enumerations, so this
    // lambda converts between the two signatures. It captures nothing, as a C function pointer
    // requires.
    m_hooks->streamEvents.state_changed = [](void* data, pw_stream_state oldState,
                                             pw_stream_state state, const char* error) {
        onStateChanged(data, oldState, state, error);
    };
    m_hooks->streamEvents.param_changed = &VideoSource::onParamChanged;
    // Attached before connecting, so that no state change is missed. PipeWire hands this back as
    // the data argument of both callbacks.
    pw_stream_add_listener(m_stream, &m_hooks->streamListener, &m_hooks->streamEvents, this);

    std::array<std::uint8_t, 1024> buffer{};
    spa_pod_builder builder{};
    spa_pod_builder_init(&builder, buffer.data(), buffer.size());
    const spa_pod* params[] = {buildEnumFormat(&builder, m_options, m_picture)};
    // As a driver the node starts the graph's cycles itself, in queueFrame(). MAP_BUFFERS makes
    // PipeWire map the memory, which gives queueFrame() an address to write to.
    const int result = pw_stream_connect(
        m_stream, PW_DIRECTION_OUTPUT, PW_ID_ANY,
        static_cast<pw_stream_flags>(PW_STREAM_FLAG_DRIVER | PW_STREAM_FLAG_MAP_BUFFERS), params,
        1);
    // This call returns a negative error number, where the creating calls above return null and
    // set errno.
    if (result < 0) {
        m_errorText = QStringLiteral("cannot connect the stream: %1")
                          .arg(QString::fromLocal8Bit(std::strerror(-result)));
        return false;
    }
    return true;
}

// changed() can queue a frame before it returns, so changeQueued() may be emitted before the
// caller has this number.
int VideoSource::fill(Rgb colour) {
    m_picture.fill(colour);
    changed();
    return m_changeSequence;
}

int VideoSource::paintRect(int left, int top, int right, int bottom, Rgb colour) {
    m_picture.paintRect(left, top, right, bottom, colour);
    changed();
    return m_changeSequence;
}

// Keeps the negotiated layout and the transform but none of the old content. It counts as one
// change, without changed(), as no frame may be requested yet.
int VideoSource::resize(int width, int height, Rgb colour) {
    m_options.width = width;
    m_options.height = height;
    m_picture = ScreenPicture(width, height, m_picture.format(), m_options.transform.value_or(0));
    m_picture.fill(colour);
    ++m_changeSequence;
    // No frame until the consumer took the new size: its format sends one.
    m_frameTimer.stop();
    m_secondFrameTimer.stop();
    // Set before the offer, so that an answer arriving during the call finds it and clears it.
    m_resized = true;
    offerFormat();
    return m_changeSequence;
}

// Offers the full format list again, not just the layout in use, so the consumer may choose
// another one along with the size.
bool VideoSource::offerFormat() {
    std::array<std::uint8_t, 1024> buffer{};
    spa_pod_builder builder{};
    spa_pod_builder_init(&builder, buffer.data(), buffer.size());
    const spa_pod* params[] = {buildEnumFormat(&builder, m_options, m_picture)};
    return pw_stream_update_params(m_stream, params, 1) >= 0;
}

void VideoSource::setPaused(bool paused) {
    if (paused) {
        // Changes made while paused are still painted and numbered. The first frame after the
        // pause reports them together.
        m_frameTimer.stop();
        m_secondFrameTimer.stop();
        m_streaming = false;
        pw_stream_set_active(m_stream, false);
        // The link is negotiated again: both ends drop their buffers.
        offerFormat();
    } else {
        // m_streaming is left alone: the streaming state sets it and sends the picture.
        pw_stream_set_active(m_stream, true);
    }
}

void VideoSource::changed() {
    ++m_changeSequence;
    requestFrame();
}

void VideoSource::onStateChanged(void* data, int oldState, int state, const char* error) {
    Q_UNUSED(oldState);
    auto* self = static_cast<VideoSource*>(data);
    switch (state) {
        case PW_STREAM_STATE_ERROR:
            Q_EMIT self->failed(QStringLiteral("stream error: %1")
                                    .arg(QString::fromUtf8(error != nullptr ? error : "")));
            break;
        // Reached first once the node exists, which makes its id valid, and again when a stream
        // stops. m_announced keeps nodeReady() to the first time.
        case PW_STREAM_STATE_PAUSED:
            self->m_streaming = false;
            self->m_frameTimer.stop();
            self->m_secondFrameTimer.stop();
            if (!self->m_announced) {
                self->m_announced = true;
                self->m_nodeId = pw_stream_get_node_id(self->m_stream);
                Q_EMIT self->nodeReady(self->m_nodeId);
            }
            break;
        case PW_STREAM_STATE_STREAMING:
            // A new consumer gets the picture at once, as from a compositor,
            // and again one frame later: the first cycle can run before the
            // consumer's side of the link takes buffers.
            self->m_streaming = true;
            // -1 stands for no frame yet, which requestFrame() takes as no wait.
            self->m_lastFrameUs = -1;
            self->queueFrame();
            // Cut to whole milliseconds but at least 1: 33333 us gives 33 ms, and requestFrame()
            // then waits out the rest.
            self->m_secondFrameTimer.start(std::max(self->m_minFrameIntervalUs / 1000, 1));
            break;
        default:
            self->m_streaming = false;
            break;
    }
}

// A null parameter clears the format; it is ignored, so the last choice stays in m_format.
void VideoSource::onParamChanged(void* data, std::uint32_t id, const spa_pod* param) {
    if (id == SPA_PARAM_Format && param != nullptr) {
        static_cast<VideoSource*>(data)->acceptFormat(param);
    }
}

void VideoSource::acceptFormat(const spa_pod* param) {
    spa_video_info_raw info{};
    if (spa_format_video_raw_parse(param, &info) < 0) {
        return;
    }
    const std::optional<PixelFormat> format = pixelFormatOf(info.format);
    if (!format) {
        return;
    }
    m_picture.setFormat(*format);
    m_format.format = *format;
    m_format.width = static_cast<int>(info.size.width);
    m_format.height = static_cast<int>(info.size.height);
    // Rows are 4 bytes a pixel plus the padding: a stored width of 1920 with 64 padding bytes
    // gives 7744.
    m_format.strideBytes = m_picture.storedWidth() * 4 + m_options.paddingBytes;
    m_format.maxFramerateNum = static_cast<int>(info.max_framerate.num);
    m_format.maxFramerateDenom = static_cast<int>(info.max_framerate.denom);
    if (info.max_framerate.num > 0 && info.max_framerate.denom > 0) {
        // Multiplied in 64 bits, as a large denominator would overflow an int. A rate of 60/1
        // gives 16666 us, 30/1 gives 33333.
        m_minFrameIntervalUs = static_cast<int>(static_cast<std::int64_t>(1000000) *
                                                info.max_framerate.denom / info.max_framerate.num);
    } else {
        m_minFrameIntervalUs = 1000000 / kDefaultMaxFps;
    }

    // One builder writes the two to four pods one after another into this array, so it must last
    // until pw_stream_update_params() has taken them.
    std::array<std::uint8_t, 1024> buffer{};
    spa_pod_builder builder{};
    spa_pod_builder_init(&builder, buffer.data(), buffer.size());
    std::vector<const spa_pod*> params{
        buildBuffers(&builder, m_format.strideBytes, m_picture.storedHeight()),
        buildMeta(&builder, SPA_META_Header, sizeof(spa_meta_header))};
    if (m_options.crop) {
        params.push_back(buildMeta(&builder, SPA_META_VideoCrop, sizeof(spa_meta_region)));
    }
    if (m_options.transform) {
        params.push_back(
            buildMeta(&builder, SPA_META_VideoTransform, sizeof(spa_meta_videotransform)));
    }
    pw_stream_update_params(m_stream, params.data(), static_cast<std::uint32_t>(params.size()));
    Q_EMIT formatNegotiated(m_format);
    // The exchange comes first so that the flag is cleared even when not streaming; the streaming
    // state then sends the picture.
    if (std::exchange(m_resized, false) && m_streaming) {
        // The link may stream on through the change: the new picture comes
        // once a buffer of the new size is there, and again a frame later,
        // as at a start.
        m_lastFrameUs = -1;
        // Goes through the event loop rather than calling queueFrame(), since the new buffers can
        // only come after this callback returns.
        m_frameTimer.start(0);
        m_secondFrameTimer.start(std::max(m_minFrameIntervalUs / 1000, 1) * 2);
    }
}

void VideoSource::requestFrame() {
    if (!m_streaming || m_frameTimer.isActive() || m_resized) {
        return;  // the frame that streaming starts with, or the one held back, shows it
    }
    // With the last frame at 1000000, an interval of 33333 and now 1010000, 23333 us remain,
    // rounded up to 24 ms so that the timer does not undercut the rate. Changes made meanwhile
    // find the timer active and share that frame.
    const std::int64_t waitUs =
        m_lastFrameUs < 0 ? 0 : m_lastFrameUs + m_minFrameIntervalUs - monotonicUs();
    if (waitUs <= 0) {
        queueFrame();
    } else {
        m_frameTimer.start(static_cast<int>((waitUs + 999) / 1000));
    }
}

void VideoSource::queueFrame() {
    if (!m_streaming || m_resized) {
        return;  // a frame now would carry the new picture in the old format
    }
    pw_buffer* buffer = pw_stream_dequeue_buffer(m_stream);
    if (buffer == nullptr) {
        // Every buffer is with the consumer: try again when one may be back.
        m_frameTimer.start(2);
        return;
    }
    spa_buffer* spaBuffer = buffer->buffer;
    spa_data& data = spaBuffer->datas[0];
    const int stride = m_format.strideBytes;
    if (data.data == nullptr ||
        !m_picture.copyTo(static_cast<std::uint8_t*>(data.data), data.maxsize, stride)) {
        // A dequeued buffer must go back on this path too, or the stream would run out of them.
        // Size 0 marks it as holding no picture.
        data.chunk->size = 0;
        pw_stream_queue_buffer(m_stream, buffer);
        // A buffer of the size before a change: those of the new size come.
        if (++m_unfitBuffers < kMaxUnfitBuffers) {
            // At 2 ms a try, 500 misfits in a row take about a second. After that only a new
            // request makes another attempt.
            m_frameTimer.start(2);
        }
        return;
    }
    m_unfitBuffers = 0;
    data.chunk->offset = 0;
    data.chunk->size = static_cast<std::uint32_t>(stride * m_picture.storedHeight());
    data.chunk->stride = stride;
    data.chunk->flags = SPA_CHUNK_FLAG_NONE;
    // Only the description is falsified, after a full copy. For 1920x1080 without padding a short
    // chunk claims 8286720 of 8294400 bytes, and a narrow stride 7676 instead of 7680.
    if (m_options.badFrames == BadFrames::shortChunk) {
        data.chunk->size -= static_cast<std::uint32_t>(stride);
    } else if (m_options.badFrames == BadFrames::narrowStride) {
        data.chunk->stride = m_picture.storedWidth() * 4 - 4;
    }
    if (auto* crop = static_cast<spa_meta_region*>(
            spa_buffer_find_meta_data(spaBuffer, SPA_META_VideoCrop, sizeof(spa_meta_region)));
        crop != nullptr && m_options.crop) {
        const std::array<int, 4>& region = *m_options.crop;
        crop->region.position.x = region[0];
        crop->region.position.y = region[1];
        crop->region.size.width = static_cast<std::uint32_t>(region[2]);
        crop->region.size.height = static_cast<std::uint32_t>(region[3]);
    }
    if (auto* transform = static_cast<spa_meta_videotransform*>(spa_buffer_find_meta_data(
            spaBuffer, SPA_META_VideoTransform, sizeof(spa_meta_videotransform)));
        transform != nullptr) {
        transform->transform = static_cast<std::uint32_t>(m_options.transform.value_or(0));
    }
    const std::int64_t nowUs = monotonicUs();
    // The time stamp is in nanoseconds. The sequence number starts at 0 and runs on across pauses
    // and resizes.
    auto* header = static_cast<spa_meta_header*>(
        spa_buffer_find_meta_data(spaBuffer, SPA_META_Header, sizeof(spa_meta_header)));
    if (header != nullptr) {
        header->flags = 0;
        header->offset = 0;
        header->pts = nowUs * 1000;
        header->dts_offset = 0;
        header->seq = m_frameCount;
    }
    ++m_frameCount;
    pw_stream_queue_buffer(m_stream, buffer);
    // Queuing alone moves nothing: as the driver, this node has to start the cycle that carries
    // the buffer to the consumer.
    pw_stream_trigger_process(m_stream);
    m_lastFrameUs = nowUs;
    // With 3 already reported and 5 the latest, this emits 4 and 5 with the same time. A repeated
    // frame emits nothing.
    for (int sequence = m_queuedSequence + 1; sequence <= m_changeSequence; ++sequence) {
        Q_EMIT changeQueued(sequence, nowUs / 1000);
    }
    m_queuedSequence = m_changeSequence;
}

}  // namespace kelto::screencastsim
