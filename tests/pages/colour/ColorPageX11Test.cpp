// The COLOUR tab end to end: Kelto on its own display with the simulated
// light bar and wireless manager, cells and hue buttons clicked as a user
// does, and what the products receive.
#include "DeviceSimulator.h"
#include "model/ColorRgbModel.h"
#include "pages/colour/ColorLightGeometry.h"
#include "support/ColourPageShows.h"
#include "support/KeltoSession.h"
#include "support/WiredFrames.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace kelto {
namespace {

std::vector<ColorRgbModel> lastLeds(const devsim::DeviceSimulator& product) {
    return test::newestWiredLeds<ColorRgbModel>(product);
}

// Mostly one primary: its channel strong, the other two weak.
bool isGreen(int r, int g, int b) {
    return g > 150 && r < 70 && b < 70;
}
bool isBlue(int r, int g, int b) {
    return b > 150 && r < 70 && g < 70;
}
bool isRed(int r, int g, int b) {
    return r > 150 && g < 70 && b < 70;
}

long countOf(const std::vector<ColorRgbModel>& leds, bool (*kind)(int, int, int)) {
    return std::count_if(leds.begin(), leds.end(),
                         [kind](const ColorRgbModel& led) { return kind(led.r, led.g, led.b); });
}

// The demo light bar (type 0): 6, 6, 12, 6, 6 LEDs right bottom, right, top,
// left, left bottom, drawn as 2, 3, 6, 3, 2 cells.
AreaCounts lightBarCells() {
    AreaCounts cells;
    cells.rightBottom = 2;
    cells.right = 3;
    cells.top = 6;
    cells.left = 3;
    cells.leftBottom = 2;
    return cells;
}

class ColorPageX11Test : public ::testing::Test {
protected:
    void start() { ASSERT_TRUE(test::startColourSession(session)); }

    void openColourTabWith(const QString& prefix) {
        ASSERT_TRUE(test::openColourTabWith(*session, prefix));
    }

    // Where a cell of the outline lies on the window.
    QPoint cellPoint(int globalIndex) {
        const QString name = QStringLiteral("ColorPage-_buildColorView-ColorLightView");
        EXPECT_TRUE(session->waitForWidget(name, 3000));
        const QRect rect = session->widgetRect(name).value_or(QRect());
        const LedOutline design =
            layOutColorLightView(lightBarCells(), false, false, ColorLightMetrics::scaled(1, 1));
        for (const LedSegmentItem& item : design.items) {
            if (item.globalIndex == globalIndex) {
                const QPointF at = item.bar.center();
                return rect.topLeft() +
                       QPoint(qRound(at.x() * rect.width() / design.size.width()),
                              qRound(at.y() * rect.height() / design.size.height()));
            }
        }
        ADD_FAILURE() << "no cell " << globalIndex;
        return {};
    }

    bool barShows(const std::function<bool(const std::vector<ColorRgbModel>&)>& done,
                  int timeoutMs = 8000) {
        return session->waitFor(
            [&] {
                const auto leds = lastLeds(session->lightBar());
                return !leds.empty() && done(leds);
            },
            timeoutMs);
    }

    std::unique_ptr<test::KeltoSession> session;
};

TEST_F(ColorPageX11Test, ACellAndAHueColourThatCellsPartOfTheLightBar) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(openColourTabWith(QStringLiteral("0-")));
    // Showing the tab sends the saved colours.
    ASSERT_TRUE(barShows([](const auto&) { return true; }));
    ASSERT_TRUE(test::waitForTheFirstShowsReplays(*session));
    session->screenshot(QStringLiteral("01-colour-tab"));

    // Every cell blue first, so the one cell's part stands out.
    ASSERT_TRUE(session->click(QStringLiteral("ColorPage-_buildColorView-ElevatedButton")));
    ASSERT_TRUE(session->click(QStringLiteral("ColorPage-_buildColorRect-240")));
    ASSERT_TRUE(barShows([](const auto& leds) {
        return countOf(leds, isBlue) == static_cast<long>(leds.size());
    })) << "not every LED blue";

    // The top row's leftmost bar is the top side's last cell: 2 of its 12 LEDs.
    ASSERT_TRUE(session->clickWindowPoint(cellPoint(10)));
    // The tap auto-saves and holds the save throttle for 350 ms; the hue
    // tap's save within it waits for the release.
    ASSERT_TRUE(session->click(QStringLiteral("ColorPage-_buildColorRect-120")));
    const bool green = barShows([](const auto& leds) {
        return leds.size() == 36 && countOf(leds, isGreen) == 2 && countOf(leds, isBlue) == 34;
    });
    session->screenshot(QStringLiteral("02-top-cell-green"));
    const auto leds = lastLeds(session->lightBar());
    EXPECT_TRUE(green) << countOf(leds, isGreen) << " green of " << leds.size();

    // Away to SYNC, which paints the bar from the screen, and back: the
    // tab sends the page's colours again.
    ASSERT_TRUE(session->click(QStringLiteral("syncMode")));
    ASSERT_TRUE(session->waitForWidget(QStringLiteral("SyncPage"), 3000));
    ASSERT_TRUE(barShows([](const auto& shown) { return countOf(shown, isBlue) < 34; }))
        << "SYNC paints the bar from the screen";
    session->lightBar().clearFrames();
    ASSERT_TRUE(session->click(QStringLiteral("colorMode")));
    // The same two LEDs green, the rest blue (a send may round a channel).
    const auto greenAt = [](const std::vector<ColorRgbModel>& shown) {
        std::vector<std::size_t> at;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            if (isGreen(shown[i].r, shown[i].g, shown[i].b)) {
                at.push_back(i);
            }
        }
        return at;
    };
    const bool replayed = barShows([&](const auto& shown) {
        return countOf(shown, isBlue) == 34 && greenAt(shown) == greenAt(leds);
    });
    session->screenshot(QStringLiteral("03-back-on-colour"));
    const auto back = lastLeds(session->lightBar());
    EXPECT_TRUE(replayed) << session->lightBar().framesWithCommand(0x01).size() << " frames, "
                          << countOf(back, isGreen) << " green and " << countOf(back, isBlue)
                          << " blue of " << back.size();
}

TEST_F(ColorPageX11Test, ASubDevicesTileOpensItsPageWhereAHueColoursThatLamp) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(openColourTabWith(QStringLiteral("10-")));
    session->screenshot(QStringLiteral("00-after-pick"));
    // The demo manager's two placed lamps get tiles.
    ASSERT_TRUE(session->waitForWidget(QStringLiteral("ColorPage-productCard-1"), 5000));
    EXPECT_FALSE(session->widgetRect(QStringLiteral("ColorPage-productCard-2")));
    session->screenshot(QStringLiteral("01-lamp-tiles"));
    // The second lamp (type 15) takes a colour on all its LEDs. Its page
    // finds its lamp also before the manager has reported the lamps'
    // addresses.
    ASSERT_TRUE(session->click(QStringLiteral("ColorPage-productCard-1")));
    ASSERT_TRUE(session->waitForWidget(QStringLiteral("ColorPage-children"), 3000));
    ASSERT_TRUE(session->waitForWidget(QStringLiteral("ColorPage-_buildColorRect-0"), 3000));
    session->wirelessManager().clearFrames();
    const auto lampIsRed = [&](int device) {
        const auto blocks = session->wirelessManager().colourBlocksOf(device);
        if (blocks.empty() || blocks.back().colours.empty()) {
            return false;
        }
        const auto& colours = blocks.back().colours;
        return std::all_of(colours.begin(), colours.end(),
                           [](const devsim::Rgb& c) { return isRed(c[0], c[1], c[2]); });
    };
    EXPECT_TRUE(
        session->waitForWidget(QStringLiteral("ColorPage-buildSingleColorCardSwitch"), 3000))
        << "the lamp's own colour mode";
    // The red hue, tapped again until the lamp shows it: a tap before the
    // page has taken its lamp over colours nothing, and a second red tap
    // changes nothing else.
    const bool red = session->waitFor(
        [&] {
            return session->click(QStringLiteral("ColorPage-_buildColorRect-0")) &&
                   session->waitFor([&] { return lampIsRed(1); }, 1000);
        },
        8000);
    session->screenshot(QStringLiteral("02-lamp-page-red"));
    EXPECT_TRUE(red);
    EXPECT_FALSE(lampIsRed(0)) << "the other lamp keeps its colour";

    ASSERT_TRUE(session->click(QStringLiteral("backButton")));
    EXPECT_TRUE(session->waitFor(
        [&] { return !session->widgetRect(QStringLiteral("ColorPage-children")); }, 3000));
    session->screenshot(QStringLiteral("03-back-on-tiles"));
}

TEST_F(ColorPageX11Test, AManagerChosenWhileTheColourTabIsOpenSendsItsLampsTheirColours) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(openColourTabWith(QStringLiteral("0-")));
    ASSERT_TRUE(barShows([](const auto&) { return true; }));
    // Nothing of the bar's page is left to send once both replays are over;
    // lamps that the manager reports later get their colours when they come.
    ASSERT_TRUE(test::waitForTheFirstShowsReplays(*session));
    session->wirelessManager().clearFrames();

    // Back to the product list (the tab stays COLOUR) and the manager's row.
    ASSERT_TRUE(session->click(QStringLiteral("SelectProductHelper")));
    ASSERT_TRUE(session->waitForWidget(QStringLiteral("productShowNavigationBar")));
    ASSERT_TRUE(session->chooseProduct(QStringLiteral("10-")));
    const auto lampsLit = [&] {
        return !session->wirelessManager().colourBlocksOf(0).empty() &&
               !session->wirelessManager().colourBlocksOf(1).empty();
    };
    // The tab stays COLOUR: its replay gives the lamps their saved colours.
    const bool lit = session->waitFor(lampsLit, 8000);
    session->screenshot(QStringLiteral("01-manager-chosen"));
    EXPECT_TRUE(lit) << "the lamps got no colours";
    EXPECT_TRUE(session->widgetRect(QStringLiteral("ColorPage-parent")));
}

TEST_F(ColorPageX11Test, BothHalvesOfTheColourCardSwitchTakeAClickInEveryLanguage) {
    // French first: its labels are the longer ones.
    for (const int language : {0, 1}) {
        SCOPED_TRACE(language == 0 ? "French" : "English");
        test::KeltoSession::Options options;
        options.languageKey = language;
        session = std::make_unique<test::KeltoSession>(
            QStringLiteral("ColourCardSwitch-%1").arg(language == 0 ? "fr" : "en"), options);
        ASSERT_TRUE(session->start()) << session->errorText().toStdString();
        ASSERT_NO_FATAL_FAILURE(openColourTabWith(QStringLiteral("0-")));
        const QString name = QStringLiteral("ColorPage-buildSingleColorCardSwitch");
        ASSERT_TRUE(session->waitForWidget(name, 5000));
        const QRect bar = session->widgetRect(name).value_or(QRect());
        // Each half at three quarters of its height, below the old 7 px strip.
        const QPoint colour(bar.left() + bar.width() / 4, bar.top() + bar.height() * 3 / 4);
        const QPoint card(bar.left() + bar.width() * 3 / 4, bar.top() + bar.height() * 3 / 4);
        const QString outline = QStringLiteral("ColorPage-_buildColorView-ColorLightView");
        const QString header = QStringLiteral("ColorPage-colorCardHeader");

        ASSERT_TRUE(session->clickWindowPoint(card));
        ASSERT_TRUE(session->waitForWidget(header, 5000)) << "no card view";
        session->screenshot(QStringLiteral("01-colour-card"));
        ASSERT_TRUE(session->clickWindowPoint(colour));
        const bool back = session->waitFor(
            [&] { return session->widgetRect(outline) && !session->widgetRect(header); }, 5000);
        session->screenshot(QStringLiteral("02-single-colour"));
        EXPECT_TRUE(back) << "the Color half did not take the click";
        session.reset();
    }
}

TEST_F(ColorPageX11Test, WithLinkageAndSelectAllThePickerStaysClearOfTheWindowsEdge) {
    for (const int language : {0, 1}) {
        SCOPED_TRACE(language == 0 ? "French" : "English");
        test::KeltoSession::Options options;
        options.languageKey = language;
        // Four placed lamps and the bar: two rows of tiles above the picker.
        options.subDevices = {{14, 30, 0}, {14, 30, 1}, {15, 20, 2}, {17, 16, 5}};
        session = std::make_unique<test::KeltoSession>(
            QStringLiteral("LinkedPicker-%1").arg(language == 0 ? "fr" : "en"), options);
        ASSERT_TRUE(session->start()) << session->errorText().toStdString();
        ASSERT_NO_FATAL_FAILURE(openColourTabWith(QStringLiteral("999999")));
        const QString selectAll = QStringLiteral("ColorPage-buildAllProductsAllSelect");
        ASSERT_TRUE(session->click(selectAll, 8000));
        const QString brightness = QStringLiteral("ColorPage-brightnessSlider");
        ASSERT_TRUE(session->waitForWidget(brightness, 3000));
        session->screenshot(QStringLiteral("01-linked-select-all"));
        const QRect row = session->widgetRect(brightness).value_or(QRect());
        const QRect window = session->windowGeometry();
        // A margin of at least 30 design points below the last row.
        EXPECT_LE(row.bottom(), window.height() - 30 * window.height() / 1080)
            << "the brightness row ends at " << row.bottom() << " of " << window.height();
        session.reset();
    }
}

}  // namespace
}  // namespace kelto
