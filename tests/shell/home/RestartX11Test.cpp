// The program ended and started again on the same user folder: the sync
// brightness dragged before the end dims the bar after the new start.
#include "support/KeltoSession.h"
#include "support/X11Painter.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace kelto {
namespace {

using devsim::Rgb;

bool allNear(const std::vector<Rgb>& leds, const Rgb& colour, int tolerance) {
    return !leds.empty() && std::all_of(leds.begin(), leds.end(), [&](const Rgb& led) {
        for (std::size_t c = 0; c < 3; ++c) {
            if (std::abs(led[c] - colour[c]) > tolerance) {
                return false;
            }
        }
        return true;
    });
}

std::string describe(const std::vector<Rgb>& leds) {
    return leds.empty() ? std::string("no frame")
                        : std::to_string(leds[0][0]) + "," + std::to_string(leds[0][1]) + "," +
                              std::to_string(leds[0][2]);
}

// The saved sync brightness of config.json; -1 when it holds none.
int savedLightRate(const test::KeltoSession& session) {
    static const QRegularExpression rate(QStringLiteral("\"syncLightRate\":\\s*(\\d+)"));
    const auto match = rate.match(session.readUserFile(QStringLiteral("config.json")));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

bool openSyncPageOfTheBar(test::KeltoSession& session) {
    return session.chooseProduct(QStringLiteral("0-")) &&
           session.waitForWidget(QStringLiteral("SyncPage"));
}

TEST(RestartX11Test, TheBrightnessDraggedBeforeARestartDimsTheBarAfterIt) {
    test::KeltoSession session(QStringLiteral("RestartX11Test"));
    ASSERT_TRUE(session.start()) << session.errorText().toStdString();
    test::X11Painter painter(session.display().constData());
    ASSERT_TRUE(painter.isConnected());
    // The capture cells lie outside the centred window, on the root.
    painter.paintRoot(30, 200, 170);
    ASSERT_TRUE(openSyncPageOfTheBar(session)) << session.widgetNames().join(u' ').toStdString();
    std::vector<Rgb> full;
    ASSERT_TRUE(session.waitFor(
        [&] {
            full = session.lightBarLeds();
            return allNear(full, Rgb{30, 200, 170}, 22);
        },
        15000))
        << describe(session.lightBarLeds());

    SCOPED_TRACE("a drag from the track's right part to below its left part");
    const auto slider = session.widgetRect(QStringLiteral("syncBrightnessSlider"));
    ASSERT_TRUE(slider.has_value());
    // In design points: the window is the 1920 x 1080 design scaled.
    const double scale = session.windowGeometry().width() / 1920.0;
    const double trackLeft = slider->left() / scale + 35 + 8 + 15;
    const double trackWidth = 320 - 2 * 15;
    const double y = slider->center().y() / scale;
    // The press takes 90 %; a click where the drag ends would miss the
    // slider, so only a release after the press sets 40 %.
    ASSERT_TRUE(session.drag({trackLeft + trackWidth * 8 / 9, y},
                             {trackLeft + trackWidth / 3, y + 3 * slider->height() / scale}));
    int rate = -1;
    EXPECT_TRUE(session.waitFor(
        [&] {
            rate = savedLightRate(session);
            return rate >= 38 && rate <= 42;
        },
        5000))
        << session.readUserFile(QStringLiteral("config.json")).toStdString();
    const auto dimmedBy = [&](int percent) {
        return Rgb{static_cast<std::uint8_t>(full[0][0] * percent / 100),
                   static_cast<std::uint8_t>(full[0][1] * percent / 100),
                   static_cast<std::uint8_t>(full[0][2] * percent / 100)};
    };
    EXPECT_TRUE(
        session.waitFor([&] { return allNear(session.lightBarLeds(), dimmedBy(rate), 10); }, 10000))
        << describe(session.lightBarLeds()) << " at " << rate << " % of " << describe(full);
    session.screenshot(QStringLiteral("01-dragged"));

    SCOPED_TRACE("the new start reads the saved brightness");
    ASSERT_TRUE(session.restartKelto()) << session.errorText().toStdString();
    session.lightBar().clearFrames();
    ASSERT_TRUE(openSyncPageOfTheBar(session)) << session.widgetNames().join(u' ').toStdString();
    EXPECT_TRUE(
        session.waitFor([&] { return allNear(session.lightBarLeds(), dimmedBy(rate), 10); }, 15000))
        << describe(session.lightBarLeds());
    EXPECT_EQ(savedLightRate(session), rate);
    session.screenshot(QStringLiteral("02-after-the-restart"));
}

}  // namespace
}  // namespace kelto
