#pragma once

#include <QByteArray>
#include <QString>

namespace kelto {

// How this process sees the screen: X11's root window on an X11 session,
// the desktop's ScreenCast portal on a Wayland one (where DISPLAY, if set,
// is Xwayland, whose root holds none of the Wayland windows).
enum class ScreenCaptureKind { x11, portal };

struct ScreenCaptureChoice {
    ScreenCaptureKind kind = ScreenCaptureKind::x11;
    QString reason;  // for the log

    friend bool operator==(const ScreenCaptureChoice&, const ScreenCaptureChoice&) = default;
};

// From the values of KELTO_SCREEN_CAPTURE ("x11" or "portal": the user's
// word wins), XDG_SESSION_TYPE and WAYLAND_DISPLAY.
ScreenCaptureChoice chooseScreenCapture(const QByteArray& override, const QByteArray& sessionType,
                                        const QByteArray& waylandDisplay);

// The process's choice, from its environment at the first call.
const ScreenCaptureChoice& processScreenCaptureChoice();

}  // namespace kelto
