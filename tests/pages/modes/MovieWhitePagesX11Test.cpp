// The movie and white pages end to end: Kelto on its own display with the
// demo's simulated products, the tabs and buttons clicked as a user does, and
// what the light bar receives.
#include "DeviceSimulator.h"
#include "model/ColorRgbModel.h"
#include "support/KeltoSession.h"
#include "support/WiredFrames.h"
#include "support/X11Painter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace kelto {
namespace {

// The LEDs of the light bar's newest colour frame (none before the first).
std::vector<ColorRgbModel> lastLeds(const devsim::DeviceSimulator& product) {
    return test::newestWiredLeds<ColorRgbModel>(product);
}

bool near(const ColorRgbModel& a, const ColorRgbModel& b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// The strongest value of one channel over the LEDs.
int strongest(const std::vector<ColorRgbModel>& leds, int ColorRgbModel::*channel) {
    int best = 0;
    for (const ColorRgbModel& led : leds) {
        best = std::max(best, led.*channel);
    }
    return best;
}

class MovieWhitePagesX11Test : public ::testing::Test {
protected:
    // From the product page to the home page with the light bar chosen.
    void openHomeWithTheLightBar(test::KeltoSession::Options options = {}) {
        // Each test keeps its own screenshots.
        session = std::make_unique<test::KeltoSession>(
            QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()),
            options);
        ASSERT_TRUE(session->start()) << session->errorText().toStdString();
        ASSERT_TRUE(session->chooseProduct(QString::number(options.lightBarType) + u'-'))
            << "the light bar is not listed";
        ASSERT_TRUE(session->waitForWidget(QStringLiteral("syncMode")));
    }

    void openTab(const char* item, const char* page) {
        ASSERT_TRUE(session->click(QString::fromLatin1(item)));
        ASSERT_TRUE(session->waitForWidget(QString::fromLatin1(page), 3000)) << page;
    }

    // Waits until the light bar's newest frame satisfies done.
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

TEST_F(MovieWhitePagesX11Test, TheLetterBoxLayoutsChangeWhichCellsTheLightBarGets) {
    ASSERT_NO_FATAL_FAILURE(openHomeWithTheLightBar());
    // A red band above every film's picture and a green one left of it: only
    // the full-screen layout sees both, 21:9 sees no red, 4:3 no green.
    test::X11Painter painter(session->display().constData());
    ASSERT_TRUE(painter.isConnected());
    const int w = painter.screenWidth();
    const int h = painter.screenHeight();
    painter.paintRoot(0, 0, 255);
    painter.fillRect(0, 0, w, h / 10, 255, 0, 0);
    painter.fillRect(0, h / 10, w / 10, h, 0, 255, 0);

    ASSERT_NO_FATAL_FAILURE(openTab("movieMode", "MoviePage"));
    struct Case {
        const char* button;
        bool red;
        bool green;
    };
    const Case cases[] = {{"movieScreen_0", true, true},
                          {"movieScreen_1", false, true},
                          {"movieScreen_2", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(session->click(QString::fromLatin1(c.button)));
        const bool shown = barShows([&](const std::vector<ColorRgbModel>& leds) {
            const int red = strongest(leds, &ColorRgbModel::r);
            const int green = strongest(leds, &ColorRgbModel::g);
            return (c.red ? red > 180 : red < 60) && (c.green ? green > 180 : green < 90);
        });
        session->screenshot(QStringLiteral("movie-") + QString::fromLatin1(c.button));
        EXPECT_TRUE(shown) << "red " << strongest(lastLeds(session->lightBar()), &ColorRgbModel::r)
                           << ", green "
                           << strongest(lastLeds(session->lightBar()), &ColorRgbModel::g);
    }
}

TEST_F(MovieWhitePagesX11Test, TheWhitePresetsLightTheBarInTheirColours) {
    ASSERT_NO_FATAL_FAILURE(openHomeWithTheLightBar());
    ASSERT_NO_FATAL_FAILURE(openTab("whiteMode", "WhitePage"));
    struct Case {
        const char* button;  // none: the preset applied when the page shows
        ColorRgbModel color;
    };
    const Case cases[] = {{nullptr, {255, 150, 102}},
                          {"whitePreset_0", {180, 180, 180}},
                          {"whitePreset_2", {255, 90, 25}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button ? c.button : "shown");
        if (c.button) {
            ASSERT_TRUE(session->click(QString::fromLatin1(c.button)));
        }
        // Every LED in the preset's colour, neither corrected nor processed.
        const bool shown = barShows([&](const std::vector<ColorRgbModel>& leds) {
            return std::all_of(leds.begin(), leds.end(),
                               [&](const ColorRgbModel& led) { return near(led, c.color, 3); });
        });
        session->screenshot(QStringLiteral("white-") +
                            QString::fromLatin1(c.button ? c.button : "shown"));
        const auto leds = lastLeds(session->lightBar());
        ASSERT_FALSE(leds.empty());
        EXPECT_TRUE(shown) << leds.front().r << "," << leds.front().g << "," << leds.front().b;
    }
}

TEST_F(MovieWhitePagesX11Test, TheRgbwStripsWhiteLedsFollowTheTemperatureSliderToItsEnds) {
    test::KeltoSession::Options options;
    options.lightBarType = 31;  // the RGBW strip: warm and cool white LEDs between its colours
    ASSERT_NO_FATAL_FAILURE(openHomeWithTheLightBar(options));
    ASSERT_NO_FATAL_FAILURE(openTab("whiteMode", "WhitePage"));
    const QString sliderName = QStringLiteral("whiteTemperatureSlider");
    ASSERT_TRUE(session->waitForWidget(sliderName)) << "the RGBW strip gets the slider";
    EXPECT_FALSE(session->widgetRect(QStringLiteral("whitePreset_0"))) << "and no presets";
    const QRect slider = *session->widgetRect(sliderName);
    // The track right of the icon, 320 design units wide; beyond its insets
    // a press gives the end value.
    const int track = qRound(320.0 * session->windowGeometry().width() / 1920.0);
    struct Case {
        const char* end;
        int x;
        ColorRgbModel white;  // a white position carries (warm, 0, cool)
    };
    const Case cases[] = {{"cool", slider.right() - 1, {22, 0, 232}},
                          {"warm", slider.right() - track + 2, {255, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.end);
        ASSERT_TRUE(session->clickWindowPoint({c.x, slider.center().y()}));
        const bool shown = barShows([&](const std::vector<ColorRgbModel>& leds) {
            return std::any_of(leds.begin(), leds.end(),
                               [&](const ColorRgbModel& led) { return near(led, c.white, 4); });
        });
        session->screenshot(QStringLiteral("rgbw-") + QString::fromLatin1(c.end));
        EXPECT_TRUE(shown) << "no white LED at " << c.white.r << ",0," << c.white.b;
    }
}

}  // namespace
}  // namespace kelto
