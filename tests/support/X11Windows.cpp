/*
 * Finds, measures and closes windows of other processes on an X display. Searching and measuring
 * run the xdotool and xwininfo programs and parse their text, while the close request goes out
 * over a short-lived xcb connection. Windows are passed around as the decimal id text that xdotool
 * prints.
 */
#include "X11Windows.h"

#include "KeltoProcess.h"

#include <QRegularExpression>
#include <QTest>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace kelto::test {

namespace {

// Reads the number after "name:", so "Width: 640" gives 640. A missing field gives -1, which is
// also a possible coordinate; geometryOf therefore judges by width and height alone.
int fieldOf(const QString& text, const QString& name) {
    const QRegularExpression pattern(name + QStringLiteral(":\\s+(-?\\d+)"));
    const auto match = pattern.match(text);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// The 0 asks the server to create the atom if it does not exist yet, so XCB_ATOM_NONE means that
// the request failed.
xcb_atom_t atomOf(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

}  // namespace

bool askWindowToClose(const QString& window, const QByteArray& display) {
    bool ok = false;
    // Base 10 only: an empty text or a "0x" id is turned down here.
    const xcb_window_t id = window.toUInt(&ok);
    if (!ok) {
        return false;
    }
    xcb_connection_t* connection =
        xcb_connect(display.isEmpty() ? nullptr : display.constData(), nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        xcb_disconnect(connection);
        return false;
    }
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = atomOf(connection, "WM_PROTOCOLS");
    message.data.data32[0] = atomOf(connection, "WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the server sends the event to the client that created the window.
    // The checked form lets xcb_request_check report a window that no longer exists. Success says
    // nothing about whether the program then closes it.
    const xcb_void_cookie_t sent = xcb_send_event_checked(
        connection, 0, id, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    xcb_generic_error_t* error = xcb_request_check(connection, sent);
    const bool delivered = error == nullptr && message.type != xcb_atom_t{XCB_ATOM_NONE};
    std::free(error);
    xcb_disconnect(connection);
    return delivered;
}

QString xdotool(const QStringList& arguments, const QByteArray& display) {
    return runCommand(QStringLiteral("xdotool"), arguments, 10000, display).trimmed();
}

QString visibleWindowOf(qint64 pid, int timeoutMs, const QByteArray& display) {
    QString window;
    [[maybe_unused]] const bool found = QTest::qWaitFor(
        [&]() {
            // Of several matches, one per line, the first is taken. After a timeout window holds
            // the last, empty result, so found is not needed.
            window = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                              QStringLiteral("--pid"), QString::number(pid)},
                             display)
                         .section(u'\n', 0, 0);
            return !window.isEmpty();
        },
        timeoutMs);
    return window;
}

QRect geometryOf(const QString& window, const QByteArray& display) {
    const QString info =
        runCommand(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window}, 10000, display);
    const int width = fieldOf(info, QStringLiteral("Width"));
    const int height = fieldOf(info, QStringLiteral("Height"));
    if (width <= 0 || height <= 0) {
        return {};
    }
    return {fieldOf(info, QStringLiteral("Absolute upper-left X")),
            fieldOf(info, QStringLiteral("Absolute upper-left Y")), width, height};
}

}  // namespace kelto::test
