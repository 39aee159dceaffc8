#include "platform/screencapture/LinuxScreenCapture.h"

#include "platform/screencapture/ScreenSampler.h"

#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <sys/ipc.h>
#include <sys/shm.h>

#include <bit>
#include <cstdlib>
#include <vector>

namespace kelto {

namespace {

// xcb hands out replies, events and errors allocated with malloc.
template <class T>
struct XcbFree {
    void operator()(T* p) const { std::free(p); }
};
template <class T>
using XcbPtr = std::unique_ptr<T, XcbFree<T>>;

// The shift of an 8-bit channel mask, or -1 for any other mask.
int channelShift(std::uint32_t mask) {
    if (mask == 0) {
        return -1;
    }
    const int shift = std::countr_zero(mask);
    return (mask >> shift) == 0xFFu ? shift : -1;
}

QString unavailable(const QString& why) {
    return QStringLiteral("not available: ") + why;
}

}  // namespace

struct LinuxScreenCapture::State {
    QByteArray displayName;
    bool allowSharedMemory = true;
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    int scanlinePad = 0;
    ScreenImageView format;
    bool hasSharedMemory = false;

    xcb_shm_seg_t segment = 0;
    void* segmentAddress = nullptr;
    std::size_t segmentBytes = 0;
    // Set when the server cannot attach our segment (another IPC namespace,
    // a remote display): plain GetImage from then on.
    bool sharedMemoryFailed = false;
    XcbPtr<xcb_get_image_reply_t> plainImage;

    ScreenSampler sampler;
    std::vector<int> colours;

    bool isConnected() const {
        return connection != nullptr && xcb_connection_has_error(connection) == 0;
    }

    Expected<void> connect();
    void disconnect();
    void pollEvents();
    void refreshSize();
    int bytesPerLine() const {
        const int pad = scanlinePad > 0 ? scanlinePad : 32;
        return (width * bitsPerPixel + pad - 1) / pad * pad / 8;
    }
    bool ensureSegment(std::size_t bytes);
    void detachSegment();
    bool grab(ScreenImageView& view);
    void release();
};

Expected<void> LinuxScreenCapture::State::connect() {
    disconnect();
    if (displayName.isEmpty() && qEnvironmentVariableIsEmpty("DISPLAY")) {
        return Error{unavailable(QStringLiteral("no X11 display (DISPLAY is not set)"))};
    }
    int screenNumber = 0;
    xcb_connection_t* opened =
        xcb_connect(displayName.isEmpty() ? nullptr : displayName.constData(), &screenNumber);
    if (xcb_connection_has_error(opened) != 0) {
        xcb_disconnect(opened);
        const QByteArray name = displayName.isEmpty() ? qgetenv("DISPLAY") : displayName;
        return Error{unavailable(QStringLiteral("the X11 display \"%1\" cannot be reached")
                                     .arg(QString::fromLocal8Bit(name)))};
    }
    const xcb_setup_t* setup = xcb_get_setup(opened);
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i) {
        xcb_screen_next(&screens);
    }
    if (screens.rem <= 0) {
        xcb_disconnect(opened);
        return Error{
            unavailable(QStringLiteral("the X11 display has no screen %1").arg(screenNumber))};
    }
    const xcb_screen_t& screen = *screens.data;

    int formatBits = 0;
    int formatPad = 0;
    for (xcb_format_iterator_t formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem > 0;
         xcb_format_next(&formats)) {
        if (formats.data->depth == screen.root_depth) {
            formatBits = formats.data->bits_per_pixel;
            formatPad = formats.data->scanline_pad;
        }
    }
    const xcb_visualtype_t* visual = nullptr;
    for (xcb_depth_iterator_t depths = xcb_screen_allowed_depths_iterator(&screen);
         depths.rem > 0 && visual == nullptr; xcb_depth_next(&depths)) {
        for (xcb_visualtype_iterator_t visuals = xcb_depth_visuals_iterator(depths.data);
             visuals.rem > 0; xcb_visualtype_next(&visuals)) {
            if (visuals.data->visual_id == screen.root_visual) {
                visual = visuals.data;
                break;
            }
        }
    }
    const bool hostOrder = (setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST) ==
                           (std::endian::native == std::endian::little);
    const int red = visual ? channelShift(visual->red_mask) : -1;
    const int green = visual ? channelShift(visual->green_mask) : -1;
    const int blue = visual ? channelShift(visual->blue_mask) : -1;
    if (formatBits != 32 || !hostOrder || red < 0 || green < 0 || blue < 0) {
        xcb_disconnect(opened);
        return Error{unavailable(
            QStringLiteral(
                "the screen's pixel format (depth %1, %2 bits per pixel) is not supported")
                .arg(screen.root_depth)
                .arg(formatBits))};
    }

    connection = opened;
    root = screen.root;
    width = screen.width_in_pixels;
    height = screen.height_in_pixels;
    bitsPerPixel = formatBits;
    scanlinePad = formatPad;
    format.redShift = red;
    format.greenShift = green;
    format.blueShift = blue;

    // The root's configure events tell us when the screen is resized.
    const std::uint32_t eventMask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &eventMask);

    const xcb_query_extension_reply_t* shm = xcb_get_extension_data(connection, &xcb_shm_id);
    hasSharedMemory = false;
    if (allowSharedMemory && shm != nullptr && shm->present != 0) {
        XcbPtr<xcb_shm_query_version_reply_t> version(
            xcb_shm_query_version_reply(connection, xcb_shm_query_version(connection), nullptr));
        hasSharedMemory = version != nullptr;
    }
    sharedMemoryFailed = false;
    xcb_flush(connection);
    return {};
}

void LinuxScreenCapture::State::disconnect() {
    release();
    if (connection != nullptr) {
        xcb_disconnect(connection);
        connection = nullptr;
    }
    width = 0;
    height = 0;
}

void LinuxScreenCapture::State::pollEvents() {
    while (XcbPtr<xcb_generic_event_t> event{xcb_poll_for_event(connection)}) {
        if ((event->response_type & 0x7F) == XCB_CONFIGURE_NOTIFY) {
            const auto* configure =
                reinterpret_cast<const xcb_configure_notify_event_t*>(event.get());
            if (configure->window == root) {
                width = configure->width;
                height = configure->height;
            }
        }
    }
}

void LinuxScreenCapture::State::refreshSize() {
    XcbPtr<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, root), nullptr));
    if (geometry) {
        width = geometry->width;
        height = geometry->height;
    }
}

bool LinuxScreenCapture::State::ensureSegment(std::size_t bytes) {
    if (segmentAddress != nullptr && segmentBytes >= bytes) {
        return true;
    }
    detachSegment();
    // Private to the user: the screen image is nobody else's business.
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0) {
        sharedMemoryFailed = true;
        return false;
    }
    void* address = shmat(id, nullptr, 0);
    if (address == reinterpret_cast<void*>(-1)) {
        shmctl(id, IPC_RMID, nullptr);
        sharedMemoryFailed = true;
        return false;
    }
    const xcb_shm_seg_t seg = xcb_generate_id(connection);
    XcbPtr<xcb_generic_error_t> error(
        xcb_request_check(connection, xcb_shm_attach_checked(connection, seg, id, 0)));
    // Marked for removal once the server holds it: the segment goes away
    // with the last detach, even when we crash.
    shmctl(id, IPC_RMID, nullptr);
    if (error) {
        shmdt(address);
        sharedMemoryFailed = true;
        return false;
    }
    segment = seg;
    segmentAddress = address;
    segmentBytes = bytes;
    return true;
}

void LinuxScreenCapture::State::detachSegment() {
    if (segmentAddress == nullptr) {
        return;
    }
    if (isConnected()) {
        xcb_shm_detach(connection, segment);
        xcb_flush(connection);
    }
    shmdt(segmentAddress);
    segmentAddress = nullptr;
    segmentBytes = 0;
    segment = 0;
}

bool LinuxScreenCapture::State::grab(ScreenImageView& view) {
    if (width <= 0 || height <= 0) {
        return false;
    }
    const int lineBytes = bytesPerLine();
    const std::size_t bytes =
        static_cast<std::size_t>(lineBytes) * static_cast<std::size_t>(height);
    const auto w = static_cast<std::uint16_t>(width);
    const auto h = static_cast<std::uint16_t>(height);
    const std::uint8_t* pixels = nullptr;
    if (hasSharedMemory && !sharedMemoryFailed && ensureSegment(bytes)) {
        xcb_generic_error_t* rawError = nullptr;
        XcbPtr<xcb_shm_get_image_reply_t> reply(
            xcb_shm_get_image_reply(connection,
                                    xcb_shm_get_image(connection, root, 0, 0, w, h, ~0u,
                                                      XCB_IMAGE_FORMAT_Z_PIXMAP, segment, 0),
                                    &rawError));
        XcbPtr<xcb_generic_error_t> error(rawError);
        if (!reply) {
            // Resized before its event reached us; at the same size the
            // server refuses the segment itself, so the plain path takes over.
            const int oldWidth = width;
            const int oldHeight = height;
            refreshSize();
            sharedMemoryFailed = width == oldWidth && height == oldHeight;
            if (sharedMemoryFailed) {
                detachSegment();
            }
            return false;
        }
        pixels = static_cast<const std::uint8_t*>(segmentAddress);
    } else {
        plainImage.reset();
        xcb_generic_error_t* rawError = nullptr;
        plainImage.reset(xcb_get_image_reply(
            connection, xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, root, 0, 0, w, h, ~0u),
            &rawError));
        XcbPtr<xcb_generic_error_t> error(rawError);
        if (!plainImage ||
            static_cast<std::size_t>(xcb_get_image_data_length(plainImage.get())) < bytes) {
            plainImage.reset();
            refreshSize();
            return false;
        }
        pixels = xcb_get_image_data(plainImage.get());
    }
    view = format;
    view.pixels = pixels;
    view.width = width;
    view.height = height;
    view.bytesPerLine = lineBytes;
    return true;
}

void LinuxScreenCapture::State::release() {
    detachSegment();
    plainImage.reset();
    sampler.release();
    colours = {};
}

LinuxScreenCapture::LinuxScreenCapture(QByteArray displayName, bool allowSharedMemory)
    : m_state(std::make_unique<State>()) {
    m_state->displayName = std::move(displayName);
    m_state->allowSharedMemory = allowSharedMemory;
}

LinuxScreenCapture::~LinuxScreenCapture() {
    m_state->disconnect();
}

Expected<void> LinuxScreenCapture::open() {
    if (m_state->isConnected()) {
        return {};
    }
    return m_state->connect();
}

int LinuxScreenCapture::screenImageWidth() {
    if (!open()) {
        return 0;
    }
    m_state->pollEvents();
    return m_state->width;
}

int LinuxScreenCapture::screenImageHeight() {
    if (!open()) {
        return 0;
    }
    m_state->pollEvents();
    return m_state->height;
}

bool LinuxScreenCapture::isSharedMemorySupported() {
    return open() && m_state->hasSharedMemory && !m_state->sharedMemoryFailed;
}

std::span<const int> LinuxScreenCapture::captureCellColors(float scaleRate,
                                                           std::span<const int> areas,
                                                           ScreenCapturePath /*path*/) {
    // Both paths read the same shared-memory image here.
    if (!open()) {
        return {};
    }
    m_state->pollEvents();
    ScreenImageView view;
    if (!m_state->grab(view)) {
        return {};
    }
    m_state->colours.resize(areas.size() / 4 * 3);
    if (!m_state->sampler.averageCells(view, scaleRate, areas, m_state->colours)) {
        return {};
    }
    return m_state->colours;
}

void LinuxScreenCapture::releaseImage() {
    m_state->release();
    if (m_state->isConnected()) {
        xcb_flush(m_state->connection);
    }
}

}  // namespace kelto
