/*
 * Checks how the screen capture kind is picked from an override, a session type and a Wayland
 * display name. A table of inputs goes through chooseScreenCapture for the kind, then a second
 * test pins the exact wording of the reason.
 */
#include "platform/screencapture/ScreenCaptureChoice.h"

#include <gtest/gtest.h>

namespace kelto {
namespace {

TEST(ScreenCaptureChoiceTest, AWaylandSessionTakesThePortalEvenWithADisplay) {
    struct Case {
        const char* override;
        const char* sessionType;
        const char* waylandDisplay;
        ScreenCaptureKind kind;
    };
    // An x11 or portal override beats the session, whatever its case or surrounding blanks.
    // Without one, either a wayland session type or a display name is enough for the portal, so
    // x11 with wayland-0 still gives the portal. An unknown override such as pipewire leaves the
    // decision to the session.
    const Case cases[] = {
        {"", "x11", "", ScreenCaptureKind::x11},
        {"", "", "", ScreenCaptureKind::x11},
        {"", "tty", "", ScreenCaptureKind::x11},
        {"", "wayland", "", ScreenCaptureKind::portal},
        {"", "Wayland", "", ScreenCaptureKind::portal},
        {"", "", "wayland-0", ScreenCaptureKind::portal},
        {"", "x11", "wayland-0", ScreenCaptureKind::portal},
        {"x11", "wayland", "wayland-0", ScreenCaptureKind::x11},
        {"portal", "x11", "", ScreenCaptureKind::portal},
        {" PORTAL ", "", "", ScreenCaptureKind::portal},
        {"pipewire", "x11", "", ScreenCaptureKind::x11},
        {"pipewire", "wayland", "", ScreenCaptureKind::portal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "override '" << c.override << "', session '" << c.sessionType
                     << "', display '" << c.waylandDisplay << "'");
        const ScreenCaptureChoice choice =
            chooseScreenCapture(c.override, c.sessionType, c.waylandDisplay);
        EXPECT_EQ(choice.kind, c.kind);
        EXPECT_FALSE(choice.reason.isEmpty());
    }
}

TEST(ScreenCaptureChoiceTest, TheReasonSaysWhatDecidedAndWhatWasIgnored) {
    EXPECT_EQ(chooseScreenCapture("", "wayland", "").reason,
              QStringLiteral("a Wayland session (XDG_SESSION_TYPE=wayland)"));
    EXPECT_EQ(chooseScreenCapture("x11", "wayland", "").reason,
              QStringLiteral("KELTO_SCREEN_CAPTURE=x11"));
    // With no session type and no display the session counts as X11, and the ignored override is
    // still quoted.
    EXPECT_EQ(
        chooseScreenCapture("pipewire", "", "").reason,
        QStringLiteral("an X11 session (KELTO_SCREEN_CAPTURE=pipewire is neither x11 nor portal)"));
}

}  // namespace
}  // namespace kelto
