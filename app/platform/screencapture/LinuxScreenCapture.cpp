/*
 * Reads the colours of screen cells from an X11 root window. open() connects when no working
 * connection exists and notes the root's pixel format and the server's extensions; a capture then
 * polls events, fetches pixels and hands them to the sampler. The pixels come by one of two
 * routes: the server scales the monitor's area into a small pixmap that is copied, or the whole
 * area is copied. Both copies prefer a shared memory segment and fall back to plain GetImage.
 * Resources are made on first use and kept in one State until release() or a changed size.
 */
#include "platform/screencapture/LinuxScreenCapture.h"

#include "platform/XcbPtr.h"
#include "platform/screencapture/ScreenSampler.h"

#include <xcb/randr.h>
#include <xcb/render.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace kelto {

// A rectangle of the root window in pixels (the capture state's fields, so
// not file-local).
struct RootArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool isEmpty() const { return width <= 0 || height <= 0; }
    friend bool operator==(const RootArea&, const RootArea&) = default;
};

// How the root's pixels lie in an image of the server (an argument of the
// capture state's steps, so not file-local either).
struct RootPixelFormat {
    int bitsPerPixel = 0;
    int scanlinePad = 0;
    // -1 stands for a channel that cannot be read; readRootPixelFormat refuses a format that has
    // one.
    int redShift = -1;
    int greenShift = -1;
    int blueShift = -1;
};

namespace {

// The shift of an 8-bit channel mask, or -1 for any other mask.
int channelShift(std::uint32_t mask) {
    // A zero mask has 32 trailing zeros, and shifting a 32-bit value by 32 is undefined, so it
    // leaves early.
    if (mask == 0) {
        return -1;
    }
    // 0x00FF0000 has 16 trailing zeros and leaves 0xFF, so the answer is 16; the ten-bit mask
    // 0x3FF00000 leaves 0x3FF, so it is -1.
    const int shift = std::countr_zero(mask);
    return (mask >> shift) == 0xFFu ? shift : -1;
}

// RENDER takes 16.16 fixed point numbers: 1.5 becomes 98304. The whole part has to stay below
// 32768 to fit.
xcb_render_fixed_t toFixed(double value) {
    return static_cast<xcb_render_fixed_t>(std::lround(value * 65536.0));
}

// The server picks the pixel under each reduced pixel's centre. A centre
// on a pixel edge (x.5 * 10 = x5.0) belongs to the pixel after the edge, as
// in ScreenSampler: the nudge keeps the 16.16 rounding of the step and the
// server's own rounding from pushing it back over the edge.
double edgeNudge(double step, int reduced) {
    // The rounding error of one step adds up from pixel to pixel, so it is multiplied by the pixel
    // count. A step of 10 is exact and gets only the constant 2/65536; a step of 10/3 gets its
    // error times the count on top.
    const double stepRounding = std::abs(std::lround(step * 65536.0) / 65536.0 - step);
    return stepRounding * reduced + 2.0 / 65536.0;
}

// The capture layouts have 132 cells; a caller with many more gets no clip.
constexpr std::size_t kMaxClipRectangles = 1024;

}  // namespace

// An X id of 0 means that the object does not exist. release() drops what captures built and keeps
// the connection; disconnect() does both.
struct LinuxScreenCapture::State {
    QByteArray displayName;
    LinuxScreenCaptureOptions options;
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
    int rootDepth = 0;
    int rootWidth = 0;
    int rootHeight = 0;
    int bitsPerPixel = 0;
    int scanlinePad = 0;
    // A template for the grabbed views: it holds only the channel shifts, and each grab copies it
    // and adds the pixels and sizes.
    ScreenImageView format;
    bool hasSharedMemory = false;

    // The captured part of the root: the primary monitor's.
    RootArea area;
    bool hasMonitors = false;
    std::uint8_t randrFirstEvent = 0;
    // Set when the monitor may have moved or changed size, cleared by readLayout. It starts true
    // so that the first poll reads the area.
    bool layoutChanged = true;

    // One segment serves both the scaled and the whole image; it is replaced when an image needs
    // more bytes than it has.
    xcb_shm_seg_t segment = 0;
    void* segmentAddress = nullptr;
    std::size_t segmentBytes = 0;
    // Set when the server cannot attach our segment (another IPC namespace,
    // a remote display): plain GetImage from then on.
    bool sharedMemoryFailed = false;
    // Owns the bytes that copyImage points to on the plain route, so it must not be reset before
    // they are sampled.
    XcbPtr<xcb_get_image_reply_t> plainImage;

    // Server scaling: the root as a source picture whose transform maps the
    // small pixmap onto the area, and that pixmap.
    bool hasRender = false;
    // Stays set until the next connect(), so a server that refused the set-up is not asked again
    // at each capture.
    bool renderFailed = false;
    xcb_render_pictformat_t rootFormat = 0;
    xcb_render_picture_t rootPicture = 0;
    xcb_pixmap_t scaledPixmap = 0;
    xcb_render_picture_t scaledPicture = 0;
    // The pixmap holds the grid's pixels of the reduced area.
    SampleGrid scaledGrid;
    int scaledWidth = 0;
    int scaledHeight = 0;
    RootArea scaledArea;
    // The cells the small pixmap's clip was set to: the server fills in only
    // the reduced pixels that some cell samples.
    std::vector<int> clippedCells;
    // Kept apart from clippedCells, because an empty list alone could not tell "no clip yet" from
    // "clipped to no cells".
    bool isClipSet = false;

    ScreenSampler sampler;
    // Backs the span that captureCellColors returns, so that span is good only until the next
    // capture or release().
    std::vector<int> colours;

    // A connection that broke is still an object to be closed, which is why disconnect() tests the
    // pointer alone and not this.
    bool isConnected() const {
        return connection != nullptr && xcb_connection_has_error(connection) == 0;
    }
    bool scalesOnServer() const { return hasRender && !renderFailed; }

    // Connects to the display and reads what capture needs of its root;
    // each step below is one part of that.
    Expected<void> connect();
    void takeRoot(xcb_connection_t* opened, const xcb_screen_t& screen,
                  const RootPixelFormat& pixels);
    void querySharedMemory();
    void queryMonitors();
    void queryServerScaling(xcb_visualid_t rootVisual);
    void findRenderFormat(xcb_visualid_t visual);
    void disconnect();
    void pollEvents();
    void refreshSize();
    void readLayout();
    // Rounds a row up to whole pad units: 3 pixels of 32 bits with a pad of 64 are 96 bits, which
    // become 128 bits or 16 bytes.
    int bytesPerLine(int width) const {
        const int pad = scanlinePad > 0 ? scanlinePad : 32;
        return (width * bitsPerPixel + pad - 1) / pad * pad / 8;
    }
    bool ensureSegment(std::size_t bytes);
    void detachSegment();
    const std::uint8_t* copyImage(xcb_drawable_t drawable, const RootArea& part,
                                  bool& sharedMemoryRefused);
    bool grabArea(ScreenImageView& view);
    bool prepareScaled(const SampleGrid& grid);
    void clipToCells(std::span<const int> areas);
    void composeScaled(std::span<const int> areas);
    bool grabScaled(float scaleRate, std::span<const int> areas, ScreenImageView& view);
    void freeScaled();
    void release();
};

namespace {

// A connection to the display (DISPLAY's unless displayName names one) and
// the number of its default screen.
Expected<xcb_connection_t*> openX11Display(const QByteArray& displayName, int& screenNumber) {
    // Tested before connecting, so that the error can name the unset variable instead of an
    // unreachable display without a name.
    if (displayName.isEmpty() && qEnvironmentVariableIsEmpty("DISPLAY")) {
        return Error{
            screenCaptureNotAvailable(QStringLiteral("no X11 display (DISPLAY is not set)"))};
    }
    xcb_connection_t* opened =
        xcb_connect(displayName.isEmpty() ? nullptr : displayName.constData(), &screenNumber);
    // xcb_connect does not report failure by null: it gives an object in an error state, which
    // must still be disconnected.
    if (xcb_connection_has_error(opened) != 0) {
        xcb_disconnect(opened);
        const QByteArray name = displayName.isEmpty() ? qgetenv("DISPLAY") : displayName;
        return Error{
            screenCaptureNotAvailable(QStringLiteral("the X11 display \"%1\" cannot be reached")
                                          .arg(QString::fromLocal8Bit(name)))};
    }
    return opened;
}

const xcb_screen_t* findX11Screen(const xcb_setup_t* setup, int screenNumber) {
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
    // The screens form a packed list without an index, so screen 2 is reached by two steps. A
    // number past the end uses up the list and gives null.
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i) {
        xcb_screen_next(&screens);
    }
    return screens.rem > 0 ? screens.data : nullptr;
}

const xcb_visualtype_t* findRootVisual(const xcb_screen_t& screen) {
    // The screen names its root visual by id only; the channel masks stand in the visual lists,
    // which are grouped by depth.
    for (xcb_depth_iterator_t depths = xcb_screen_allowed_depths_iterator(&screen); depths.rem > 0;
         xcb_depth_next(&depths)) {
        for (xcb_visualtype_iterator_t visuals = xcb_depth_visuals_iterator(depths.data);
             visuals.rem > 0; xcb_visualtype_next(&visuals)) {
            if (visuals.data->visual_id == screen.root_visual) {
                return visuals.data;
            }
        }
    }
    return nullptr;
}

// Only 32-bit pixels in the host's byte order with 8-bit channels are read.
Expected<RootPixelFormat> readRootPixelFormat(const xcb_setup_t* setup,
                                              const xcb_screen_t& screen) {
    RootPixelFormat format;
    for (xcb_format_iterator_t formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem > 0;
         xcb_format_next(&formats)) {
        if (formats.data->depth == screen.root_depth) {
            format.bitsPerPixel = formats.data->bits_per_pixel;
            format.scanlinePad = formats.data->scanline_pad;
        }
    }
    const xcb_visualtype_t* visual = findRootVisual(screen);
    // True when server and host are both little-endian or both big-endian. Only then does a pixel
    // read as a 32-bit integer have its channels where the masks say.
    const bool hostOrder = (setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST) ==
                           (std::endian::native == std::endian::little);
    format.redShift = visual ? channelShift(visual->red_mask) : -1;
    format.greenShift = visual ? channelShift(visual->green_mask) : -1;
    format.blueShift = visual ? channelShift(visual->blue_mask) : -1;
    // A root of depth 24 stored in 32 bits with three 8-bit masks passes; one of depth 16 stored
    // in 16 bits is refused here, before anything is kept in the state.
    if (format.bitsPerPixel != 32 || !hostOrder || format.redShift < 0 || format.greenShift < 0 ||
        format.blueShift < 0) {
        return Error{screenCaptureNotAvailable(
            QStringLiteral(
                "the screen's pixel format (depth %1, %2 bits per pixel) is not supported")
                .arg(screen.root_depth)
                .arg(format.bitsPerPixel))};
    }
    return format;
}

}  // namespace

Expected<void> LinuxScreenCapture::State::connect() {
    // A broken connection may still be held here, and its ids mean nothing on the new one.
    disconnect();
    int screenNumber = 0;
    Expected<xcb_connection_t*> opened = openX11Display(displayName, screenNumber);
    if (!opened) {
        return opened.error();
    }
    // The setup and the screen lie in memory that the connection owns: there is nothing to free,
    // and neither may be read after xcb_disconnect.
    const xcb_setup_t* setup = xcb_get_setup(*opened);
    const xcb_screen_t* screen = findX11Screen(setup, screenNumber);
    if (screen == nullptr) {
        xcb_disconnect(*opened);
        return Error{screenCaptureNotAvailable(
            QStringLiteral("the X11 display has no screen %1").arg(screenNumber))};
    }
    const Expected<RootPixelFormat> pixels = readRootPixelFormat(setup, *screen);
    if (!pixels) {
        xcb_disconnect(*opened);
        return pixels.error();
    }
    // This comes before the queries because they use the connection and root that it stores. From
    // here on disconnect() closes the connection; the failures above had to do it themselves.
    takeRoot(*opened, *screen, *pixels);
    querySharedMemory();
    queryMonitors();
    queryServerScaling(screen->root_visual);
    // xcb only buffers requests that have no reply, such as the event selections; this sends them
    // now, so changes are reported from the start.
    xcb_flush(connection);
    return {};
}

void LinuxScreenCapture::State::takeRoot(xcb_connection_t* opened, const xcb_screen_t& screen,
                                         const RootPixelFormat& pixels) {
    connection = opened;
    root = screen.root;
    rootDepth = screen.root_depth;
    rootWidth = screen.width_in_pixels;
    rootHeight = screen.height_in_pixels;
    bitsPerPixel = pixels.bitsPerPixel;
    scanlinePad = pixels.scanlinePad;
    format.redShift = pixels.redShift;
    format.greenShift = pixels.greenShift;
    format.blueShift = pixels.blueShift;

    // The root's configure events tell us when the screen is resized and
    // when a client sets or deletes a monitor.
    const std::uint32_t eventMask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &eventMask);
}

void LinuxScreenCapture::State::querySharedMemory() {
    const xcb_query_extension_reply_t* shm = xcb_get_extension_data(connection, &xcb_shm_id);
    hasSharedMemory = false;
    if (options.sharedMemory && shm != nullptr && shm->present != 0) {
        XcbPtr<xcb_shm_query_version_reply_t> version(
            xcb_shm_query_version_reply(connection, xcb_shm_query_version(connection), nullptr));
        // Any reply will do, as no version is compared. This says that the extension answers, not
        // that the server can attach our segment; ensureSegment finds that out.
        hasSharedMemory = version != nullptr;
    }
    // The new connection may lead to another server, so an earlier refusal no longer counts.
    sharedMemoryFailed = false;
}

void LinuxScreenCapture::State::queryMonitors() {
    // Monitors arrived with RandR 1.5.
    const xcb_query_extension_reply_t* randr = xcb_get_extension_data(connection, &xcb_randr_id);
    hasMonitors = false;
    if (randr != nullptr && randr->present != 0) {
        XcbPtr<xcb_randr_query_version_reply_t> version(xcb_randr_query_version_reply(
            connection, xcb_randr_query_version(connection, 1, 5), nullptr));
        // 1.5 and 1.6 pass, and so does 2.0, although its minor number is below 5; 1.4 does not.
        hasMonitors =
            version != nullptr && (version->major_version > 1 ||
                                   (version->major_version == 1 && version->minor_version >= 5));
        if (hasMonitors) {
            // The server assigns an extension's event codes at run time, so pollEvents compares
            // them relative to this base.
            randrFirstEvent = randr->first_event;
            xcb_randr_select_input(connection, root,
                                   XCB_RANDR_NOTIFY_MASK_SCREEN_CHANGE |
                                       XCB_RANDR_NOTIFY_MASK_CRTC_CHANGE |
                                       XCB_RANDR_NOTIFY_MASK_OUTPUT_CHANGE);
        }
    }
    // Set with or without monitors: disconnect() emptied the area, and the next pollEvents has to
    // fill it.
    layoutChanged = true;
}

void LinuxScreenCapture::State::queryServerScaling(xcb_visualid_t rootVisual) {
    // Transforms and filters arrived with RENDER 0.6.
    const xcb_query_extension_reply_t* render = xcb_get_extension_data(connection, &xcb_render_id);
    hasRender = false;
    renderFailed = false;
    if (options.serverScaling && render != nullptr && render->present != 0) {
        XcbPtr<xcb_render_query_version_reply_t> version(xcb_render_query_version_reply(
            connection, xcb_render_query_version(connection, 0, 11), nullptr));
        // 0.6 and 0.11 pass and 0.5 does not; a major number above 0 passes with any minor one.
        if (version != nullptr && (version->major_version > 0 || version->minor_version >= 6)) {
            findRenderFormat(rootVisual);
            // Without a picture format for the root's visual no picture of the root can be made,
            // so the whole area is copied instead.
            hasRender = rootFormat != 0;
        }
    }
}

void LinuxScreenCapture::State::findRenderFormat(xcb_visualid_t visual) {
    // Formats are ids of one connection, so the old one is dropped first; 0 remains when the query
    // fails or the visual is not listed.
    rootFormat = 0;
    XcbPtr<xcb_render_query_pict_formats_reply_t> formats(xcb_render_query_pict_formats_reply(
        connection, xcb_render_query_pict_formats(connection), nullptr));
    if (!formats) {
        return;
    }
    for (xcb_render_pictscreen_iterator_t screens =
             xcb_render_query_pict_formats_screens_iterator(formats.get());
         screens.rem > 0; xcb_render_pictscreen_next(&screens)) {
        for (xcb_render_pictdepth_iterator_t depths =
                 xcb_render_pictscreen_depths_iterator(screens.data);
             depths.rem > 0; xcb_render_pictdepth_next(&depths)) {
            for (xcb_render_pictvisual_iterator_t visuals =
                     xcb_render_pictdepth_visuals_iterator(depths.data);
                 visuals.rem > 0; xcb_render_pictvisual_next(&visuals)) {
                if (visuals.data->visual == visual) {
                    rootFormat = visuals.data->format;
                    return;
                }
            }
        }
    }
}

void LinuxScreenCapture::State::disconnect() {
    // Must come before the connection is closed, as it still sends requests that free server
    // objects and detach the segment.
    release();
    if (connection != nullptr) {
        xcb_disconnect(connection);
        connection = nullptr;
    }
    rootPicture = 0;
    rootWidth = 0;
    rootHeight = 0;
    // With an empty area both grabs fail early instead of asking for an image of a root that is no
    // longer known.
    area = {};
}

void LinuxScreenCapture::State::pollEvents() {
    // Empties the queue without waiting for more, so a burst of events during a resize leads to a
    // single layout read below.
    while (XcbPtr<xcb_generic_event_t> event{xcb_poll_for_event(connection)}) {
        // The top bit only marks an event that another client sent, so it is masked off before the
        // codes are compared.
        const int type = event->response_type & 0x7F;
        if (type == XCB_CONFIGURE_NOTIFY) {
            const auto* configure =
                reinterpret_cast<const xcb_configure_notify_event_t*>(event.get());
            if (configure->window == root) {
                rootWidth = configure->width;
                rootHeight = configure->height;
                layoutChanged = true;
            }
        } else if (hasMonitors && (type == randrFirstEvent + XCB_RANDR_SCREEN_CHANGE_NOTIFY ||
                                   type == randrFirstEvent + XCB_RANDR_NOTIFY)) {
            layoutChanged = true;
        }
    }
    if (layoutChanged) {
        readLayout();
    }
}

void LinuxScreenCapture::State::refreshSize() {
    // Asks the server directly, for the case that the image request failed before the configure
    // event was read. Without a reply the old size stays.
    XcbPtr<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, root), nullptr));
    if (geometry) {
        rootWidth = geometry->width;
        rootHeight = geometry->height;
    }
    readLayout();
}

void LinuxScreenCapture::State::readLayout() {
    // The flag is cleared and the area set to the whole root before monitors are asked for, so
    // each early return below leaves a usable layout.
    layoutChanged = false;
    const RootArea whole{0, 0, rootWidth, rootHeight};
    area = whole;
    if (!hasMonitors) {
        return;
    }
    // The 1 asks for active monitors only.
    XcbPtr<xcb_randr_get_monitors_reply_t> monitors(xcb_randr_get_monitors_reply(
        connection, xcb_randr_get_monitors(connection, root, 1), nullptr));
    if (!monitors) {
        return;
    }
    // The primary one, else the first: the server lists the primary first.
    const xcb_randr_monitor_info_t* chosen = nullptr;
    for (xcb_randr_monitor_info_iterator_t it =
             xcb_randr_get_monitors_monitors_iterator(monitors.get());
         it.rem > 0; xcb_randr_monitor_info_next(&it)) {
        // The first monitor is held until a primary one turns up, which replaces it and ends the
        // search.
        if (chosen == nullptr || it.data->primary != 0) {
            chosen = it.data;
        }
        if (it.data->primary != 0) {
            break;
        }
    }
    if (chosen == nullptr) {
        return;
    }
    // A client may set a monitor that reaches past the root.
    const int left = std::clamp<int>(chosen->x, 0, rootWidth);
    // The edges are clamped before the size is taken, since the server refuses an image that
    // leaves the root. On a root 1920 wide, a monitor at x 1800 with width 400 runs from 1800 to
    // 1920 and keeps 120 columns.
    const int top = std::clamp<int>(chosen->y, 0, rootHeight);
    const int right = std::clamp<int>(chosen->x + chosen->width, 0, rootWidth);
    const int bottom = std::clamp<int>(chosen->y + chosen->height, 0, rootHeight);
    const RootArea monitor{left, top, right - left, bottom - top};
    // A monitor that lies wholly outside the root has nothing left after clamping; the whole root
    // then stays the area.
    if (!monitor.isEmpty()) {
        area = monitor;
    }
}

bool LinuxScreenCapture::State::ensureSegment(std::size_t bytes) {
    // A segment that is larger than needed is kept, so a smaller image costs no new attach.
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
    // shmat reports failure as -1, not as null. Nothing is attached at this point, so removing the
    // id frees the memory at once.
    if (address == reinterpret_cast<void*>(-1)) {
        shmctl(id, IPC_RMID, nullptr);
        sharedMemoryFailed = true;
        return false;
    }
    const xcb_shm_seg_t seg = xcb_generate_id(connection);
    // Waits for the server's verdict. An unchecked request could still be in the buffer when the
    // segment is marked for removal below, and a refusal would go unnoticed here. The last 0 asks
    // for write access, since the server fills the segment.
    XcbPtr<xcb_generic_error_t> error(
        xcb_request_check(connection, xcb_shm_attach_checked(connection, seg, id, 0)));
    // Marked for removal once the server holds it: the segment goes away
    // with the last detach, even when we crash.
    shmctl(id, IPC_RMID, nullptr);
    // The id is already marked for removal, so our own detach is the last one and frees the
    // memory.
    if (error) {
        shmdt(address);
        sharedMemoryFailed = true;
        return false;
    }
    // Stored only after each step has succeeded: a segmentAddress that is set means that both we
    // and the server are attached, which detachSegment relies on.
    segment = seg;
    segmentAddress = address;
    segmentBytes = bytes;
    return true;
}

void LinuxScreenCapture::State::detachSegment() {
    if (segmentAddress == nullptr) {
        return;
    }
    // A broken connection takes no more requests; the server lets go of a client's segments by
    // itself when the client is gone.
    if (isConnected()) {
        xcb_shm_detach(connection, segment);
        // Left in the buffer, the detach would not reach the server, which would go on holding the
        // memory.
        xcb_flush(connection);
    }
    shmdt(segmentAddress);
    segmentAddress = nullptr;
    segmentBytes = 0;
    segment = 0;
}

// Gives null on failure, else a pointer that is good until the next copy or release.
// sharedMemoryRefused is set when the shared memory request gets no image. A rectangle past the
// drawable's edge fails in the same way as a bad segment, so the caller has to find out which it
// was.
const std::uint8_t* LinuxScreenCapture::State::copyImage(xcb_drawable_t drawable,
                                                         const RootArea& part,
                                                         bool& sharedMemoryRefused) {
    sharedMemoryRefused = false;
    // An area of 1920 x 1080 with 32-bit pixels and a pad of 32 takes 7680 * 1080 = 8294400 bytes.
    const std::size_t bytes =
        static_cast<std::size_t>(bytesPerLine(part.width)) * static_cast<std::size_t>(part.height);
    const auto x = static_cast<std::int16_t>(part.x);
    const auto y = static_cast<std::int16_t>(part.y);
    const auto w = static_cast<std::uint16_t>(part.width);
    const auto h = static_cast<std::uint16_t>(part.height);
    // When ensureSegment fails it sets sharedMemoryFailed and control falls to the plain route
    // below, so this same call can still give an image.
    if (hasSharedMemory && !sharedMemoryFailed && ensureSegment(bytes)) {
        xcb_generic_error_t* rawError = nullptr;
        // The reply carries no pixels. The server has written them into the segment by the time it
        // arrives, so the segment must not be read before.
        XcbPtr<xcb_shm_get_image_reply_t> reply(
            xcb_shm_get_image_reply(connection,
                                    xcb_shm_get_image(connection, drawable, x, y, w, h, ~0u,
                                                      XCB_IMAGE_FORMAT_Z_PIXMAP, segment, 0),
                                    &rawError));
        XcbPtr<xcb_generic_error_t> error(rawError);
        if (!reply) {
            sharedMemoryRefused = true;
            return nullptr;
        }
        return static_cast<const std::uint8_t*>(segmentAddress);
    }
    // Drops the previous image before the next is fetched, so that two large images are not held
    // at once.
    plainImage.reset();
    xcb_generic_error_t* rawError = nullptr;
    plainImage.reset(xcb_get_image_reply(
        connection, xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, drawable, x, y, w, h, ~0u),
        &rawError));
    XcbPtr<xcb_generic_error_t> error(rawError);
    // The sampler trusts the computed row length and height; an image with fewer bytes would be
    // read past its end.
    if (!plainImage ||
        static_cast<std::size_t>(xcb_get_image_data_length(plainImage.get())) < bytes) {
        plainImage.reset();
        return nullptr;
    }
    return xcb_get_image_data(plainImage.get());
}

bool LinuxScreenCapture::State::grabArea(ScreenImageView& view) {
    if (area.isEmpty()) {
        return false;
    }
    bool sharedMemoryRefused = false;
    const std::uint8_t* pixels = copyImage(root, area, sharedMemoryRefused);
    if (pixels == nullptr) {
        // Resized before its event reached us; at the same size the server
        // refuses the segment itself, so the plain path takes over.
        const RootArea old = area;
        refreshSize();
        // A changed area explains the refusal, so the segment is kept for the new size. An
        // unchanged one leaves only the segment to blame.
        if (sharedMemoryRefused && area == old) {
            sharedMemoryFailed = true;
            detachSegment();
        }
        // There is no second try in this call: the next capture starts with the new area or the
        // plain route.
        return false;
    }
    view = format;
    view.pixels = pixels;
    view.width = area.width;
    view.height = area.height;
    view.bytesPerLine = bytesPerLine(area.width);
    return true;
}

bool LinuxScreenCapture::State::prepareScaled(const SampleGrid& grid) {
    const int width = grid.columns();
    const int height = grid.rows();
    if (width <= 0 || height <= 0) {
        return false;
    }
    // The grid and the area decide the pixmap's size and the transform, so while both stay the
    // same the objects of the last capture serve again.
    if (scaledPicture != 0 && grid == scaledGrid && area == scaledArea) {
        return true;
    }
    freeScaled();
    // The requests are all issued before the first one is checked, so the set-up does not wait for
    // the server after each of them.
    std::vector<xcb_void_cookie_t> requests;
    // This picture outlives freeScaled: a new grid or area changes only its transform, which is
    // set again below.
    if (rootPicture == 0) {
        rootPicture = xcb_generate_id(connection);
        // The windows on the root are what the user sees.
        const std::uint32_t subwindowMode = XCB_SUBWINDOW_MODE_INCLUDE_INFERIORS;
        requests.push_back(
            xcb_render_create_picture_checked(connection, rootPicture, root, rootFormat,
                                              XCB_RENDER_CP_SUBWINDOW_MODE, &subwindowMode));
        static constexpr char kNearest[] = "nearest";
        // The length leaves out the closing zero, which the protocol does not send: 7 characters.
        // This filter picks one pixel and does not blend neighbours.
        requests.push_back(xcb_render_set_picture_filter_checked(
            connection, rootPicture, sizeof kNearest - 1, kNearest, 0, nullptr));
    }
    scaledPixmap = xcb_generate_id(connection);
    // With the root's depth the pixmap can use the root's picture format, and its pixels come back
    // with the same channel shifts and bits per pixel.
    requests.push_back(xcb_create_pixmap_checked(
        connection, static_cast<std::uint8_t>(rootDepth), scaledPixmap, root,
        static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height)));
    scaledPicture = xcb_generate_id(connection);
    requests.push_back(xcb_render_create_picture_checked(connection, scaledPicture, scaledPixmap,
                                                         rootFormat, 0, nullptr));
    // The small pixmap's pixel (i, j) shows the area's pixel under the
    // centre of the reduced pixel of grid column i and row j: the centre of
    // reduced pixel x is (x + 0.5) * step, and x = stride * i + offset.
    const double stepX = static_cast<double>(area.width) / grid.reducedWidth;
    const double stepY = static_cast<double>(area.height) / grid.reducedHeight;
    const double gridStepX = stepX * grid.stride;
    const double gridStepY = stepY * grid.stride;
    // The server samples at the centre of small pixel i, so at i + 0.5 grid steps, and this moves
    // that point to the wanted centre. With step 10, stride 4 and offset 2 the shift is 0.5: pixel
    // 0 samples at 40 * 0.5 + 10 * 0.5 = 25, which is (2 + 0.5) * 10.
    const double shift = grid.offset() + 0.5 - 0.5 * grid.stride;
    // A transform maps the target back to the source, so shrinking takes factors above 1: 10 makes
    // the pixmap a tenth as wide. The last row, 0 0 1, leaves out perspective. The area's position
    // is part of the move, so composeScaled starts at 0, 0.
    const xcb_render_transform_t transform{
        toFixed(gridStepX),
        0,
        toFixed(area.x + stepX * shift + edgeNudge(gridStepX, width)),
        0,
        toFixed(gridStepY),
        toFixed(area.y + stepY * shift + edgeNudge(gridStepY, height)),
        0,
        0,
        toFixed(1.0)};
    requests.push_back(
        xcb_render_set_picture_transform_checked(connection, rootPicture, transform));
    bool failed = false;
    for (const xcb_void_cookie_t request : requests) {
        // The loop goes on after a failure, so the error of each checked request is fetched and
        // none is left waiting in the connection.
        XcbPtr<xcb_generic_error_t> error(xcb_request_check(connection, request));
        failed = failed || error != nullptr;
    }
    if (failed) {
        renderFailed = true;
        freeScaled();
        return false;
    }
    // Noted only after success, so that the shortcut at the top cannot match a set-up that the
    // server refused.
    scaledGrid = grid;
    scaledWidth = width;
    scaledHeight = height;
    scaledArea = area;
    return true;
}

void LinuxScreenCapture::State::clipToCells(std::span<const int> areas) {
    // The clip stays on the picture between captures, so unchanged cells need no new request. Both
    // ends are given to the comparison, which makes lists of different lengths unequal.
    if (isClipSet &&
        std::equal(areas.begin(), areas.end(), clippedCells.begin(), clippedCells.end())) {
        return;
    }
    // The grid pixels of each cell of the reduced image, as the sampler
    // reads them; the server joins overlaps.
    const SampleGrid& grid = scaledGrid;
    std::vector<xcb_rectangle_t> rectangles;
    rectangles.reserve(areas.size() / 4);
    for (std::size_t i = 0; i + 3 < areas.size(); i += 4) {
        // Right and bottom are exclusive, so mapping all four edges the same way keeps the ranges
        // half-open. With grid pixels at 2, 6, 10 and 14, a cell from 4 to 12 gives left 1 and
        // right 3: columns 1 and 2, the pixels 6 and 10.
        const int left = grid.firstAtOrAfter(std::clamp(areas[i], 0, grid.reducedWidth));
        const int top = grid.firstAtOrAfter(std::clamp(areas[i + 1], 0, grid.reducedHeight));
        const int right = grid.firstAtOrAfter(std::clamp(areas[i + 2], 0, grid.reducedWidth));
        const int bottom = grid.firstAtOrAfter(std::clamp(areas[i + 3], 0, grid.reducedHeight));
        // A cell outside the image, or so narrow that it falls between two grid pixels, has
        // nothing to fill in.
        if (right > left && bottom > top) {
            rectangles.push_back({static_cast<std::int16_t>(left), static_cast<std::int16_t>(top),
                                  static_cast<std::uint16_t>(right - left),
                                  static_cast<std::uint16_t>(bottom - top)});
        }
    }
    if (rectangles.size() <= kMaxClipRectangles) {
        // An empty list does not mean "no clip": with zero rectangles the server draws nothing.
        xcb_render_set_picture_clip_rectangles(connection, scaledPicture, 0, 0,
                                               static_cast<std::uint32_t>(rectangles.size()),
                                               rectangles.data());
    } else {
        // So many cells cover most of the image anyway: no clip.
        const std::uint32_t noClip = XCB_NONE;
        xcb_render_change_picture(connection, scaledPicture, XCB_RENDER_CP_CLIP_MASK, &noClip);
    }
    // Kept as the caller gave them, not clamped, because the test at the top compares them with
    // the next caller's values.
    clippedCells.assign(areas.begin(), areas.end());
    isClipSet = true;
}

void LinuxScreenCapture::State::composeScaled(std::span<const int> areas) {
    // Most of the screen's middle is in no cell: scaling it down would be
    // work for nothing.
    clipToCells(areas);
    // Needed at each capture, as the pixmap is a copy and does not follow the screen. SRC replaces
    // the old pixels instead of blending with them.
    xcb_render_composite(connection, XCB_RENDER_PICT_OP_SRC, rootPicture, XCB_NONE, scaledPicture,
                         0, 0, 0, 0, 0, 0, static_cast<std::uint16_t>(scaledWidth),
                         static_cast<std::uint16_t>(scaledHeight));
}

bool LinuxScreenCapture::State::grabScaled(float scaleRate, std::span<const int> areas,
                                           ScreenImageView& view) {
    if (area.isEmpty()) {
        return false;
    }
    const SampleGrid grid =
        ScreenSampler::sampleGrid(ScreenSampler::reducedLength(area.width, scaleRate),
                                  ScreenSampler::reducedLength(area.height, scaleRate), areas);
    if (!prepareScaled(grid)) {
        return false;
    }
    // No flush or wait is needed after this: the server handles a connection's requests in order,
    // so the image asked for next shows the finished pixmap.
    composeScaled(areas);
    bool sharedMemoryRefused = false;
    const std::uint8_t* pixels =
        copyImage(scaledPixmap, RootArea{0, 0, scaledWidth, scaledHeight}, sharedMemoryRefused);
    if (pixels == nullptr) {
        // Our own pixmap at its own size: only the segment can be refused.
        if (sharedMemoryRefused) {
            sharedMemoryFailed = true;
            detachSegment();
        }
        return false;
    }
    view = format;
    view.pixels = pixels;
    // These sizes count grid pixels, not screen pixels, so the view has to be averaged by
    // averageGridCells together with scaledGrid.
    view.width = scaledWidth;
    view.height = scaledHeight;
    view.bytesPerLine = bytesPerLine(scaledWidth);
    return true;
}

void LinuxScreenCapture::State::freeScaled() {
    // On a broken connection the ids are only forgotten; the server frees a client's objects when
    // its connection ends.
    if (isConnected()) {
        if (scaledPicture != 0) {
            xcb_render_free_picture(connection, scaledPicture);
        }
        if (scaledPixmap != 0) {
            xcb_free_pixmap(connection, scaledPixmap);
        }
    }
    scaledPicture = 0;
    scaledPixmap = 0;
    // A new picture starts without a clip, so the remembered one must not be taken for it.
    isClipSet = false;
    clippedCells.clear();
    scaledGrid = {};
    scaledWidth = 0;
    scaledHeight = 0;
    scaledArea = {};
}

void LinuxScreenCapture::State::release() {
    // The marks for refused shared memory and refused scaling are not reset here, so the next
    // capture rebuilds only what the server accepts.
    freeScaled();
    if (rootPicture != 0 && isConnected()) {
        xcb_render_free_picture(connection, rootPicture);
    }
    rootPicture = 0;
    detachSegment();
    plainImage.reset();
    sampler.release();
    colours = {};
}

LinuxScreenCapture::LinuxScreenCapture(QByteArray displayName, LinuxScreenCaptureOptions options)
    : m_state(std::make_unique<State>()) {
    // Only stores the settings: the display is first contacted by open(), which the size, support
    // and capture calls make themselves.
    m_state->displayName = std::move(displayName);
    m_state->options = options;
}

LinuxScreenCapture::~LinuxScreenCapture() {
    // State has no destructor that closes the connection, so it is done here while State still
    // exists.
    m_state->disconnect();
}

Expected<void> LinuxScreenCapture::open() {
    // Cheap while the connection works, so the other methods can call it first each time. After a
    // break the next such call connects anew.
    if (m_state->isConnected()) {
        return {};
    }
    return m_state->connect();
}

int LinuxScreenCapture::screenImageWidth() {
    if (!open()) {
        return 0;
    }
    // Takes in resizes that are still queued; after a fresh connect it also makes the first layout
    // read, without which the width would be 0.
    m_state->pollEvents();
    return m_state->area.width;
}

int LinuxScreenCapture::screenImageHeight() {
    if (!open()) {
        return 0;
    }
    m_state->pollEvents();
    return m_state->area.height;
}

bool LinuxScreenCapture::isSharedMemorySupported() {
    // The answer can turn from true to false after a capture, since a refused segment shows only
    // when one is tried.
    return open() && m_state->hasSharedMemory && !m_state->sharedMemoryFailed;
}

bool LinuxScreenCapture::isServerScalingSupported() {
    return open() && m_state->scalesOnServer();
}

std::span<const int> LinuxScreenCapture::captureCellColors(float scaleRate,
                                                           std::span<const int> areas,
                                                           ScreenCapturePath /*path*/) {
    // Both paths capture the same way here.
    if (!open() || !(scaleRate > 0.0f && scaleRate <= 1.0f)) {
        // NaN ends here too, as it fails the first comparison; a rate of exactly 1 is accepted.
        return {};
    }
    m_state->pollEvents();
    ScreenImageView view;
    bool onServerGrid = false;
    if (m_state->scalesOnServer()) {
        // The server picked the grid's pixels already.
        onServerGrid = m_state->grabScaled(scaleRate, areas, view);
    }
    // A server that refused the scaling has just turned it off: the plain
    // grab serves this tick already.
    if (!onServerGrid && (m_state->scalesOnServer() || !m_state->grabArea(view))) {
        // Reached when the scaled grab failed while scaling is still on, or when the whole area
        // could not be copied. Both give no colours for this call and leave the next one free to
        // try again.
        return {};
    }
    // Four ints describe a cell and three its colour: 132 cells are 528 ints in and 396 out.
    m_state->colours.resize(areas.size() / 4 * 3);
    const bool averaged =
        onServerGrid
            ? m_state->sampler.averageGridCells(view, m_state->scaledGrid, areas, m_state->colours)
            : m_state->sampler.averageCells(view, scaleRate, areas, m_state->colours);
    if (!averaged) {
        return {};
    }
    return m_state->colours;
}

void LinuxScreenCapture::releaseImage() {
    m_state->release();
    // The frees are only buffered so far. If no capture follows for a while, nothing else would
    // send them and the server would keep the pixmap.
    if (m_state->isConnected()) {
        xcb_flush(m_state->connection);
    }
}

}  // namespace kelto
