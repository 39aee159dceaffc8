/*
 * Draws known colours on an X display over its own xcb connection and reads the screen back. The
 * root is painted by changing its background and clearing it, rectangles are separate windows
 * above it, and State remembers both so that the destructor can undo them. Drawing methods end
 * with State::sync, which waits for the server. They use the screen unchecked, so callers test
 * isConnected first.
 */
#include "support/X11Painter.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>

namespace kelto::test {

namespace {

// Packs the channels as 0x00RRGGBB: 255, 128, 0 gives 0xFF8000. Only the low 8 bits of a channel
// count, so 256 becomes 0.
std::uint32_t pixelOf(int red, int green, int blue) {
    return (static_cast<std::uint32_t>(red & 0xFF) << 16) |
           (static_cast<std::uint32_t>(green & 0xFF) << 8) |
           static_cast<std::uint32_t>(blue & 0xFF);
}

}  // namespace

// screen points into the connection's set-up data and is valid only until xcb_disconnect.
struct X11Painter::State {
    xcb_connection_t* connection = nullptr;
    xcb_screen_t* screen = nullptr;
    std::vector<xcb_window_t> windows;
    bool paintedRoot = false;

    // A round trip: the server has handled everything sent before.
    void sync() const {
        // The server handles a connection's requests in order, so this reply means the earlier
        // ones are done. The focus itself is of no interest; the reply is freed at once.
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }
};

X11Painter::X11Painter(const char* display) : m_state(std::make_unique<State>()) {
    int screenNumber = 0;
    m_state->connection = xcb_connect(display, &screenNumber);
    if (xcb_connection_has_error(m_state->connection) != 0) {
        return;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_state->connection));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i) {
        xcb_screen_next(&screens);
    }
    // Stays null when the display has no screen of that number, which isConnected reports as not
    // connected.
    m_state->screen = screens.rem > 0 ? screens.data : nullptr;
}

X11Painter::~X11Painter() {
    if (isConnected()) {
        clearWindows();
        // A painter that only read the screen leaves the root as others painted it.
        if (m_state->paintedRoot) {
            paintRoot(0, 0, 0);
        }
    }
    // xcb_connect returns an object even when it fails, so the disconnect is needed in that case
    // too.
    xcb_disconnect(m_state->connection);
}

bool X11Painter::isConnected() const {
    return xcb_connection_has_error(m_state->connection) == 0 && m_state->screen != nullptr;
}

int X11Painter::screenWidth() const {
    return m_state->screen ? m_state->screen->width_in_pixels : 0;
}

int X11Painter::screenHeight() const {
    return m_state->screen ? m_state->screen->height_in_pixels : 0;
}

void X11Painter::paintRoot(int red, int green, int blue) {
    const std::uint32_t pixel = pixelOf(red, green, blue);
    const xcb_window_t root = m_state->screen->root;
    xcb_change_window_attributes(m_state->connection, root, XCB_CW_BACK_PIXEL, &pixel);
    // A new background shows only once the area is cleared. Width and height 0 reach to the
    // window's edges, so this repaints the whole root.
    xcb_clear_area(m_state->connection, 0, root, 0, 0, 0, 0);
    m_state->paintedRoot = true;
    m_state->sync();
}

void X11Painter::paintRootImage(const std::vector<std::uint32_t>& pixels) {
    xcb_connection_t* connection = m_state->connection;
    const xcb_screen_t& screen = *m_state->screen;
    const int width = screen.width_in_pixels;
    const int height = screen.height_in_pixels;
    // A picture of another size is ignored: the root stays as it was and does not count as
    // painted.
    if (pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        return;
    }
    const xcb_pixmap_t pixmap = xcb_generate_id(connection);
    // A background pixmap must have the window's depth, hence root_depth.
    xcb_create_pixmap(connection, screen.root_depth, pixmap, screen.root, screen.width_in_pixels,
                      screen.height_in_pixels);
    const xcb_gcontext_t gc = xcb_generate_id(connection);
    xcb_create_gc(connection, gc, pixmap, 0, nullptr);
    // Strips that fit a request without BIG-REQUESTS.
    const int rowsPerStrip = std::max(1, (1 << 18) / (width * 4));
    for (int top = 0; top < height; top += rowsPerStrip) {
        // The last strip may be shorter. At 1920 x 1080 a strip has 34 rows: 31 strips cover 1054
        // rows and the last one 26.
        const int rows = std::min(rowsPerStrip, height - top);
        xcb_put_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc,
                      static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(rows), 0,
                      static_cast<std::int16_t>(top), 0, screen.root_depth,
                      static_cast<std::uint32_t>(rows * width * 4),
                      reinterpret_cast<const std::uint8_t*>(pixels.data() +
                                                            static_cast<std::size_t>(top) * width));
    }
    xcb_free_gc(connection, gc);
    xcb_change_window_attributes(connection, screen.root, XCB_CW_BACK_PIXMAP, &pixmap);
    // This gives up only the id; the server keeps the pixmap for as long as the root's background
    // uses it.
    xcb_free_pixmap(connection, pixmap);
    xcb_clear_area(connection, 0, screen.root, 0, 0, 0, 0);
    m_state->paintedRoot = true;
    m_state->sync();
}

void X11Painter::fillRect(int left, int top, int right, int bottom, int red, int green, int blue) {
    const xcb_window_t window = xcb_generate_id(m_state->connection);
    // No window manager runs here; override-redirect keeps it that way for
    // one that would.
    const std::uint32_t values[] = {pixelOf(red, green, blue), 1};
    // The values follow the order of the mask bits, background before override-redirect. Right and
    // bottom are exclusive: 10 to 30 is 20 pixels wide. X refuses a window of zero width or
    // height. A new window is stacked on top, so later rectangles cover earlier ones.
    xcb_create_window(m_state->connection, XCB_COPY_FROM_PARENT, window, m_state->screen->root,
                      static_cast<std::int16_t>(left), static_cast<std::int16_t>(top),
                      static_cast<std::uint16_t>(right - left),
                      static_cast<std::uint16_t>(bottom - top), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      m_state->screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT,
                      values);
    xcb_map_window(m_state->connection, window);
    m_state->windows.push_back(window);
    m_state->sync();
}

// Where a window goes, the server repaints the root from its background, so the last root colour
// or picture shows again.
void X11Painter::clearWindows() {
    for (const xcb_window_t window : m_state->windows) {
        xcb_destroy_window(m_state->connection, window);
    }
    m_state->windows.clear();
    m_state->sync();
}

}  // namespace kelto::test

namespace kelto::test {

QImage X11Painter::grabScreen() const {
    if (!isConnected()) {
        return {};
    }
    xcb_screen_t* screen = m_state->screen;
    // An image of the root includes the visible windows above it, those of other programs too.
    xcb_get_image_reply_t* reply = xcb_get_image_reply(
        m_state->connection,
        xcb_get_image(m_state->connection, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, 0, 0,
                      screen->width_in_pixels, screen->height_in_pixels, ~0u),
        nullptr);
    if (reply == nullptr) {
        return {};
    }
    const int width = screen->width_in_pixels;
    const int height = screen->height_in_pixels;
    // Stays null when the reply holds fewer than 4 bytes per pixel, as on a 16-bit display.
    QImage image;
    // A 24-bit display hands out 32-bit pixels, blue first.
    if (xcb_get_image_data_length(reply) >= width * height * 4) {
        // This QImage only wraps the reply's memory; copy gives it pixels of its own before the
        // reply is freed.
        image = QImage(xcb_get_image_data(reply), width, height, width * 4, QImage::Format_RGB32)
                    .copy();
    }
    std::free(reply);
    return image;
}

}  // namespace kelto::test
