// The colour page's end-to-end tests wait for its shows' delayed steps,
// which it logs in a category that is off unless a test switches it on.
#pragma once

#include "support/KeltoSession.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace kelto::test {

inline KeltoSession::Options withColourPageShowLog(KeltoSession::Options options) {
    options.environment.emplace_back(QStringLiteral("QT_LOGGING_RULES"),
                                     QStringLiteral("kelto.pages.colour.debug=true"));
    return options;
}

// A session named after the running test, with the show log on; false
// (with the reason added as a failure) when it did not start.
inline bool startColourSession(std::unique_ptr<KeltoSession>& session,
                               KeltoSession::Options options = {}) {
    session = std::make_unique<KeltoSession>(
        QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()),
        withColourPageShowLog(std::move(options)));
    if (!session->start()) {
        ADD_FAILURE() << session->errorText().toStdString();
        return false;
    }
    return true;
}

// The tab's first show comes twice, and each replays the saved colours
// (which the bar shows already): true once both are over and the window
// is still (the saved entries fade in), so that a tap lands where it aims.
inline bool waitForTheFirstShowsReplays(KeltoSession& session, int timeoutMs = 5000) {
    return session.kelto().waitForErrors(
               QStringLiteral("colour page: the show's delayed steps are done"), timeoutMs, 2) &&
           session.waitForStillWindow(timeoutMs);
}

// Picks the listed product whose row starts with prefix, then opens COLOUR;
// false (with the reason added as a failure) when the tab did not show.
inline bool openColourTabWith(KeltoSession& session, const QString& prefix) {
    if (!session.chooseProduct(prefix) || !session.waitForWidget(QStringLiteral("syncMode"))) {
        ADD_FAILURE() << "no product " << prefix.toStdString();
        return false;
    }
    // Until a manager has reported its lamps, a tab tap only asks the user
    // to place one: close that tip and tap again.
    for (int attempt = 0; attempt < 4; ++attempt) {
        if (!session.click(QStringLiteral("colorMode"))) {
            break;
        }
        if (session.waitForWidget(QStringLiteral("ColorPage-parent"), 3000)) {
            session.screenshot(QStringLiteral("00-colour-tab"));
            return true;
        }
        if (session.widgetRect(QStringLiteral("wirelessZeroTip"))) {
            session.screenshot(QStringLiteral("00-lamps-not-reported-yet"));
            if (!session.click(QStringLiteral("dialogButton")) ||
                !session.waitFor(
                    [&] { return !session.widgetRect(QStringLiteral("wirelessZeroTip")); }, 3000)) {
                break;
            }
        }
    }
    ADD_FAILURE() << "the colour tab did not show";
    return false;
}

}  // namespace kelto::test
