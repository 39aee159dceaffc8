// The colour page's end-to-end tests wait for its shows' delayed steps,
// which it logs in a category that is off unless a test switches it on.
#pragma once

#include "support/KeltoSession.h"

namespace kelto::test {

inline KeltoSession::Options withColourPageShowLog(KeltoSession::Options options) {
    options.environment.emplace_back(QStringLiteral("QT_LOGGING_RULES"),
                                     QStringLiteral("kelto.pages.colour.debug=true"));
    return options;
}

// The tab's first show comes twice, and each replays the saved colours
// (which the bar shows already): true once both are over and the window
// is still (the saved entries fade in), so that a tap lands where it aims.
inline bool waitForTheFirstShowsReplays(KeltoSession& session, int timeoutMs = 5000) {
    return session.kelto().waitForErrors(
               QStringLiteral("colour page: the show's delayed steps are done"), timeoutMs, 2) &&
           session.waitForStillWindow(timeoutMs);
}

}  // namespace kelto::test
