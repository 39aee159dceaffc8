// The special tab end to end with a bar light of a special type: the tab comes
// first, the bar's page lights it blue on the right and red on the left, and
// the swap button moves the red to the other side; the wireless manager's tab
// opens its sub-device area page.
#include "support/KeltoSession.h"

#include <QColor>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace kelto {
namespace {

constexpr int kBarType = 12;  // Nolva Vantu 2-27
constexpr int kWaitMs = 20000;

// The sub-device's newest colours from the manager lead with a lit LED.
bool lampIsLit(const devsim::DeviceSimulator& manager, int deviceIndex) {
    const std::vector<devsim::ColourBlock> blocks = manager.colourBlocksOf(deviceIndex);
    if (blocks.empty() || blocks.back().colours.empty()) {
        return false;
    }
    const devsim::Rgb& first = blocks.back().colours.front();
    return std::max({first[0], first[1], first[2]}) > 24;
}

bool isNearHue(const devsim::Rgb& led, double hue) {
    const QColor colour(led[0], led[1], led[2]);
    const double d = std::abs(colour.hsvHueF() * 360 - hue);
    return colour.value() > 60 && colour.hsvSaturation() > 120 && std::min(d, 360 - d) < 25;
}

constexpr double kRedHue = 358;   // (240, 24, 30)
constexpr double kBlueHue = 198;  // (33, 182, 246)

// The bar's frame begins with its right bottom side and ends with its left bottom one.
bool barShows(const test::KeltoSession& session, double firstHue, double lastHue) {
    const std::vector<devsim::Rgb> leds = session.lightBarLeds();
    return leds.size() > 2 && isNearHue(leds.front(), firstHue) && isNearHue(leds.back(), lastHue);
}

TEST(SpecialTabX11Test, ABarOfASpecialTypeShowsItsSidesAndSwapsThem) {
    test::KeltoSession::Options options;
    options.lightBarType = kBarType;
    test::KeltoSession session(QStringLiteral("SpecialTabX11Test"), options);
    ASSERT_TRUE(session.start()) << session.errorText().toStdString();

    QString bar;
    ASSERT_TRUE(session.waitFor(
        [&] {
            bar = session.widgetStartingWith(QStringLiteral("%1-").arg(kBarType));
            return !bar.isEmpty() && !session.widgetStartingWith(QStringLiteral("10-")).isEmpty();
        },
        kWaitMs))
        << session.screenshot(QStringLiteral("00-failed")).toStdString();
    const QString manager = session.widgetStartingWith(QStringLiteral("10-"));

    SCOPED_TRACE("the bar's home page lists the special tab first");
    ASSERT_TRUE(session.chooseProduct(bar));
    ASSERT_TRUE(session.waitForWidget(QStringLiteral("special")));
    ASSERT_TRUE(session.waitForWidget(QStringLiteral("syncMode")));
    const QRect special = *session.widgetRect(QStringLiteral("special"));
    const QRect sync = *session.widgetRect(QStringLiteral("syncMode"));
    EXPECT_TRUE(special.top() < sync.top() || special.left() < sync.left())
        << "special at " << special.top() << "," << special.left() << ", sync at " << sync.top()
        << "," << sync.left();

    SCOPED_TRACE("its page runs the identification scene: red on the left, blue on the right");
    ASSERT_TRUE(session.click(QStringLiteral("special")));
    ASSERT_TRUE(
        session.waitForWidget(QStringLiteral("NolvaVantu2Page-buildNavigationBar-power"), kWaitMs))
        << session.screenshot(QStringLiteral("01-failed")).toStdString();
    ASSERT_TRUE(session.waitFor([&] { return barShows(session, kBlueHue, kRedHue); }, kWaitMs))
        << session.screenshot(QStringLiteral("02-failed")).toStdString();
    EXPECT_TRUE(session.widgetRect(QStringLiteral("NolvaVantu2Page")))
        << "the bar's own page is shown: " << session.widgetNames().join(u' ').toStdString();
    EXPECT_FALSE(session.screenshot(QStringLiteral("01-bar-page")).isEmpty());

    SCOPED_TRACE("the swap moves the red to the other side and is stored");
    ASSERT_TRUE(session.click(QStringLiteral("NolvaVantu2Page-buildNavigationBar-power")));
    EXPECT_TRUE(session.waitFor([&] { return barShows(session, kRedHue, kBlueHue); }, kWaitMs));
    EXPECT_TRUE(session.waitForUserFile(
        QStringLiteral("nolvaVantuUserConfig.json"),
        [](const QString& saved) {
            return saved.contains(QStringLiteral("\"isLeftRightReversal\":true"));
        },
        kWaitMs))
        << session.readUserFile(QStringLiteral("nolvaVantuUserConfig.json")).toStdString();
    EXPECT_FALSE(session.screenshot(QStringLiteral("02-bar-swapped")).isEmpty());

    SCOPED_TRACE("the wireless manager's special tab is its sub-device area page");
    ASSERT_TRUE(session.click(QStringLiteral("SelectProductHelper")));
    ASSERT_TRUE(session.chooseProduct(manager));
    ASSERT_TRUE(session.waitForWidget(QStringLiteral("special")));
    devsim::DeviceSimulator& lamps = session.wirelessManager();
    lamps.clearFrames();
    ASSERT_TRUE(session.click(QStringLiteral("special")));
    EXPECT_TRUE(session.waitForWidget(QStringLiteral("SubDeviceAreaView"), kWaitMs))
        << session.screenshot(QStringLiteral("03-failed")).toStdString();
    EXPECT_TRUE(session.widgetRect(QStringLiteral("SubDeviceAreaPage")))
        << session.widgetNames().join(u' ').toStdString();
    EXPECT_FALSE(session.widgetRect(QStringLiteral("NolvaVantu2Page"))) << "the bar's page is gone";
    // The page lights each placed lamp in its area's colour; the unplaced one
    // gets no block.
    EXPECT_TRUE(
        session.waitFor([&] { return lampIsLit(lamps, 0) && lampIsLit(lamps, 1); }, kWaitMs))
        << lamps.colourBlocksOf(0).size() << " and " << lamps.colourBlocksOf(1).size() << " blocks";
    EXPECT_TRUE(lamps.colourBlocksOf(2).empty());
    EXPECT_FALSE(session.screenshot(QStringLiteral("03-manager-area-page")).isEmpty());
}

}  // namespace
}  // namespace kelto
