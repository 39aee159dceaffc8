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

std::string ledsText(const test::KeltoSession& session) {
    std::string text;
    for (const devsim::Rgb& led : session.lightBarLeds()) {
        text += std::to_string(led[0]) + "," + std::to_string(led[1]) + "," +
                std::to_string(led[2]) + " ";
    }
    return text;
}

// Every LED lit in the one colour of the WHITE tab's preset (the
// identification scene has two).
bool barIsWhite(const test::KeltoSession& session) {
    const std::vector<devsim::Rgb> leds = session.lightBarLeds();
    return leds.size() > 2 && QColor(leds[0][0], leds[0][1], leds[0][2]).value() > 60 &&
           std::all_of(leds.begin(), leds.end(),
                       [&](const devsim::Rgb& led) { return led == leds[0]; });
}

// The special tab left before its page opened (half a second after the
// show) opens nothing in the hidden tab: the bar keeps the WHITE tab's light
// and no identification scene takes it over.
TEST(SpecialTabX11Test, ATabLeftBeforeItsPageOpensLeavesTheLightsToTheNextTab) {
    test::KeltoSession::Options options;
    options.lightBarType = kBarType;
    test::KeltoSession session(QStringLiteral("SpecialTabX11Test-leftEarly"), options);
    ASSERT_TRUE(session.start()) << session.errorText().toStdString();
    ASSERT_TRUE(session.chooseProduct(QStringLiteral("%1-").arg(kBarType)))
        << session.screenshot(QStringLiteral("00-failed")).toStdString();
    ASSERT_TRUE(session.waitForWidget(QStringLiteral("whiteMode"), kWaitMs));
    ASSERT_TRUE(session.waitForWidget(QStringLiteral("special"), kWaitMs));
    const QRect white = *session.widgetRect(QStringLiteral("whiteMode"));

    ASSERT_TRUE(session.click(QStringLiteral("special")));
    ASSERT_TRUE(session.waitForWidget(QStringLiteral("SpecialProductHomePage"), kWaitMs));
    // At once: the map shows the tab within 200 ms of its show, well inside its half second.
    ASSERT_TRUE(session.clickWindowPoint(white.center()));
    ASSERT_TRUE(session.waitFor([&] { return barIsWhite(session); }, kWaitMs))
        << session.screenshot(QStringLiteral("01-failed")).toStdString() << " "
        << ledsText(session);
    // Proves an absence: the bar page's scene would start within a second.
    EXPECT_FALSE(session.waitFor([&] { return barShows(session, kBlueHue, kRedHue); }, 3000))
        << session.screenshot(QStringLiteral("02-identification")).toStdString() << " "
        << ledsText(session);
    EXPECT_TRUE(barIsWhite(session));
    EXPECT_FALSE(session.screenshot(QStringLiteral("01-white-kept")).isEmpty());
}

// A special product unplugged and plugged in again: choosing it opens the
// special tab on its page with the identification scene, as the first time.
TEST(SpecialTabX11Test, AReplugedBarOpensItsPageOnTheSpecialTabAgain) {
    test::KeltoSession::Options options;
    options.lightBarType = kBarType;
    test::KeltoSession session(QStringLiteral("SpecialTabX11Test-replug"), options);
    ASSERT_TRUE(session.start()) << session.errorText().toStdString();
    const QString row = QStringLiteral("%1-").arg(kBarType);
    const QString power = QStringLiteral("NolvaVantu2Page-buildNavigationBar-power");
    ASSERT_TRUE(session.chooseProduct(row));
    ASSERT_TRUE(session.click(QStringLiteral("special"), kWaitMs));
    ASSERT_TRUE(session.waitForWidget(power, kWaitMs))
        << session.screenshot(QStringLiteral("00-failed")).toStdString();
    ASSERT_TRUE(session.waitFor([&] { return barShows(session, kBlueHue, kRedHue); }, kWaitMs));

    session.lightBar().unplug();
    // Back on the product list, which no longer lists the bar.
    ASSERT_TRUE(session.waitFor(
        [&] {
            return session.widgetRect(QStringLiteral("productShowNavigationBar")).has_value() &&
                   !session.widgetStartingWith(QStringLiteral("10-")).isEmpty() &&
                   session.widgetStartingWith(row).isEmpty();
        },
        kWaitMs))
        << session.screenshot(QStringLiteral("01-failed")).toStdString();
    session.lightBar().clearFrames();
    ASSERT_TRUE(session.lightBar().plug()) << session.lightBar().errorText().toStdString();
    ASSERT_TRUE(session.chooseProduct(row))
        << session.screenshot(QStringLiteral("02-failed")).toStdString();
    EXPECT_TRUE(session.waitForWidget(power, kWaitMs))
        << session.screenshot(QStringLiteral("03-blank-tab")).toStdString();
    EXPECT_TRUE(session.waitFor([&] { return barShows(session, kBlueHue, kRedHue); }, kWaitMs))
        << session.screenshot(QStringLiteral("04-no-scene")).toStdString();
    EXPECT_FALSE(session.screenshot(QStringLiteral("01-bar-page-again")).isEmpty());
}

}  // namespace
}  // namespace kelto
