/*
 * Settles whether the screen is read through X11 or the desktop portal, and words the reason for
 * the log. The first match wins: a recognised override, then the session type, then a Wayland
 * display name, else X11. The rule works only on the values passed in; the process-wide answer
 * feeds it the environment once and keeps the result.
 */
#include "platform/screencapture/ScreenCaptureChoice.h"

namespace kelto {

ScreenCaptureChoice chooseScreenCapture(const QByteArray& override, const QByteArray& sessionType,
                                        const QByteArray& waylandDisplay) {
    const QByteArray asked = override.trimmed().toLower();
    if (asked == "x11") {
        return {ScreenCaptureKind::x11, QStringLiteral("KELTO_SCREEN_CAPTURE=x11")};
    }
    if (asked == "portal") {
        return {ScreenCaptureKind::portal, QStringLiteral("KELTO_SCREEN_CAPTURE=portal")};
    }
    // An unknown override does not stop the choice: "mir" on an X11 session gives the reason "an
    // X11 session (KELTO_SCREEN_CAPTURE=mir is neither x11 nor portal)".
    QString ignored;
    if (!asked.isEmpty()) {
        ignored = QStringLiteral(" (KELTO_SCREEN_CAPTURE=%1 is neither x11 nor portal)")
                      .arg(QString::fromLocal8Bit(override));
    }
    if (sessionType.trimmed().toLower() == "wayland") {
        return {ScreenCaptureKind::portal,
                QStringLiteral("a Wayland session (XDG_SESSION_TYPE=wayland)") + ignored};
    }
    // Reached for a session type other than wayland, even "x11" or "tty": a display name alone
    // still selects the portal.
    if (!waylandDisplay.isEmpty()) {
        return {ScreenCaptureKind::portal, QStringLiteral("a Wayland session (WAYLAND_DISPLAY=%1)")
                                                   .arg(QString::fromLocal8Bit(waylandDisplay)) +
                                               ignored};
    }
    return {ScreenCaptureKind::x11, QStringLiteral("an X11 session") + ignored};
}

const ScreenCaptureChoice& processScreenCaptureChoice() {
    static const ScreenCaptureChoice choice = chooseScreenCapture(
        qgetenv("KELTO_SCREEN_CAPTURE"), qgetenv("XDG_SESSION_TYPE"), qgetenv("WAYLAND_DISPLAY"));
    return choice;
}

}  // namespace kelto
