#pragma once

// The names on the bus and on standard output that the simulator and the
// tests that drive it share.

namespace kelto::screencastsim {

inline constexpr char kPortalService[] = "org.freedesktop.portal.Desktop";
inline constexpr char kPortalPath[] = "/org/freedesktop/portal/desktop";
inline constexpr char kScreenCastInterface[] = "org.freedesktop.portal.ScreenCast";
inline constexpr char kRequestInterface[] = "org.freedesktop.portal.Request";
inline constexpr char kSessionInterface[] = "org.freedesktop.portal.Session";
inline constexpr char kRequestPathPrefix[] = "/org/freedesktop/portal/desktop/request/";
inline constexpr char kSessionPathPrefix[] = "/org/freedesktop/portal/desktop/session/";

// The tests' own interface on the stand-in's connection.
inline constexpr char kControlPath[] = "/org/kelto/test/ScreenCastControl";
inline constexpr char kControlInterface[] = "org.kelto.test.ScreenCastControl";

// Portal responses (org.freedesktop.portal.Request.Response).
inline constexpr unsigned kResponseSuccess = 0;
inline constexpr unsigned kResponseCancelled = 1;
inline constexpr unsigned kResponseOther = 2;

// Lines the source prints: "node N", "format NAME WxH stride S max-framerate N/D",
// "changed SEQUENCE", "queued SEQUENCE MS"; the portal prints "ready".
inline constexpr char kNodeLine[] = "node";
inline constexpr char kFormatLine[] = "format";
inline constexpr char kChangedLine[] = "changed";
inline constexpr char kQueuedLine[] = "queued";
inline constexpr char kReadyLine[] = "ready";

}  // namespace kelto::screencastsim
