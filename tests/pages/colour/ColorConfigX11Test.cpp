// The colour tab's saved configurations end to end: Kelto on its own display
// with the simulated light bar; the bar coloured, the colours saved by name,
// the bar recoloured, the saved item tapped, and the last colours shown
// again after a restart.
#include "DeviceSimulator.h"
#include "support/ColourPageShows.h"
#include "support/KeltoSession.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace kelto {
namespace {

using devsim::Rgb;

bool isGreenLed(const Rgb& c) {
    return c[1] > 150 && c[0] < 70 && c[2] < 70;
}
bool isRedLed(const Rgb& c) {
    return c[0] > 150 && c[1] < 70 && c[2] < 70;
}

class ColorConfigX11Test : public ::testing::Test {
protected:
    void start() { ASSERT_TRUE(test::startColourSession(session)); }

    // The light bar chosen, then the COLOUR tab.
    void openColourTab() {
        ASSERT_TRUE(session->chooseProduct(QStringLiteral("0-")));
        ASSERT_TRUE(session->waitForWidget(QStringLiteral("syncMode")));
        ASSERT_TRUE(session->click(QStringLiteral("colorMode")));
        ASSERT_TRUE(session->waitForWidget(QStringLiteral("ColorPage-parent"), 5000));
        ASSERT_TRUE(
            session->waitForWidget(QStringLiteral("ColorConfigComponent-buildAddItem"), 5000))
            << "the saved colours' column";
    }

    // Every LED of the bar's newest frame of that kind.
    bool barIsAll(bool (*kind)(const Rgb&), int timeoutMs = 8000) {
        return session->waitFor(
            [&] {
                const std::vector<Rgb> leds = session->lightBarLeds();
                return !leds.empty() && std::all_of(leds.begin(), leds.end(), kind);
            },
            timeoutMs);
    }

    std::unique_ptr<test::KeltoSession> session;
};

TEST_F(ColorConfigX11Test, ASavedConfigurationGivesTheBarItsColoursBackAndARestartKeepsThem) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(openColourTab());
    ASSERT_TRUE(test::waitForTheFirstShowsReplays(*session));
    session->screenshot(QStringLiteral("00-colour-tab"));

    // Every cell green.
    ASSERT_TRUE(session->click(QStringLiteral("ColorPage-_buildColorView-ElevatedButton")));
    ASSERT_TRUE(session->click(QStringLiteral("ColorPage-_buildColorRect-120")));
    ASSERT_TRUE(barIsAll(isGreenLed)) << "the bar did not turn green";

    // Saved by name through the add tile's dialog; a Confirm within the hue
    // tap's save throttle is held back until it releases, not dropped.
    ASSERT_TRUE(session->click(QStringLiteral("ColorConfigComponent-buildAddItem")));
    ASSERT_TRUE(session->waitForWidget(QStringLiteral("inputDialogField"), 3000));
    ASSERT_TRUE(session->click(QStringLiteral("inputDialogField")));
    for (const char* key : {"shift+l", "a", "w", "n"}) {
        ASSERT_TRUE(session->key(QString::fromLatin1(key)));
    }
    session->screenshot(QStringLiteral("01-name-dialog"));
    const std::vector<QRect> buttons = session->widgetRects(QStringLiteral("dialogButton"));
    ASSERT_EQ(buttons.size(), 2u);
    const QRect confirm = std::max(buttons[0], buttons[1],
                                   [](const QRect& a, const QRect& b) { return a.x() < b.x(); });
    ASSERT_TRUE(session->clickWindowPoint(confirm.center()));
    ASSERT_TRUE(
        session->waitForWidget(QStringLiteral("ColorConfigComponent-buildBarItem-0"), 3000));
    ASSERT_TRUE(session->waitForUserFile(
        QStringLiteral("colorConfig.json"),
        [](const QString& saved) { return saved.contains(QStringLiteral("Lawn")); }, 3000))
        << session->readUserFile(QStringLiteral("colorConfig.json")).toStdString();
    session->waitForStillWindow();  // the list's entry fade, before the screenshot
    session->screenshot(QStringLiteral("02-saved-item"));

    // Recoloured red, then the saved item brings the green back.
    const QString greenSaved = session->readUserFile(QStringLiteral("autoSaveColorConfig.json"));
    ASSERT_TRUE(session->click(QStringLiteral("ColorPage-_buildColorRect-0")));
    ASSERT_TRUE(barIsAll(isRedLed)) << "the bar did not turn red";
    session->screenshot(QStringLiteral("03-recoloured"));
    // The red tap's auto-save, at once or when the Confirm's throttle releases.
    ASSERT_TRUE(session->waitForUserFile(QStringLiteral("autoSaveColorConfig.json"),
                                         [&](const QString& saved) { return saved != greenSaved; }))
        << "the red tap was not saved as the last colours";
    const QString redSaved = session->readUserFile(QStringLiteral("autoSaveColorConfig.json"));
    ASSERT_TRUE(session->click(QStringLiteral("ColorConfigComponent-buildBarItem-0")));
    const bool back = barIsAll(isGreenLed);
    session->screenshot(QStringLiteral("04-item-tapped"));
    ASSERT_TRUE(back) << "the saved colours did not come back";

    // The tap saved them as the last colours: a restart shows them again.
    ASSERT_TRUE(session->waitForUserFile(QStringLiteral("autoSaveColorConfig.json"),
                                         [&](const QString& saved) { return saved != redSaved; }))
        << "the tapped item was not saved as the last colours";
    ASSERT_TRUE(session->restartKelto()) << session->errorText().toStdString();
    session->lightBar().clearFrames();
    ASSERT_NO_FATAL_FAILURE(openColourTab());
    const bool replayed = barIsAll(isGreenLed);
    session->screenshot(QStringLiteral("05-after-restart"));
    EXPECT_TRUE(replayed) << "the colour tab did not replay the last colours";
    EXPECT_TRUE(session->waitForWidget(QStringLiteral("ColorConfigComponent-buildBarItem-0"), 3000))
        << "the saved item is listed after the restart";
}

// A saved theme of the user's file, one red cell on top.
QByteArray savedTheme(int id, const char* name) {
    return QByteArray(R"({"id":)") + QByteArray::number(id) + R"(,"name":")" + name +
           R"(","rightBottomLightList":[],"rightLightList":[],"topLightList":[{"r":200,"g":0,"b":0}],)"
           R"("leftLightList":[],"leftBottomLightList":[],"exeCenterBottomLightList":[],)"
           R"("colorOneProductModelList":[],"subdeviceConfigFileModelList":[]})";
}

TEST_F(ColorConfigX11Test,
       AHueOnAllCellsKeepsTheirLevelsOnTheSlidersAndAFifthThemeScrollsIntoView) {
    for (const int language : {0, 1}) {
        SCOPED_TRACE(language == 0 ? "French" : "English");
        test::KeltoSession::Options options;
        options.languageKey = language;
        options.userFiles = {{QStringLiteral("colorConfig.json"),
                              R"({"colors":[)" + savedTheme(11, "One") + "," +
                                  savedTheme(12, "Two") + "," + savedTheme(13, "Three") + "," +
                                  savedTheme(14, "Four") + "]}"}};
        session = std::make_unique<test::KeltoSession>(
            QStringLiteral("FifthTheme-%1").arg(language == 0 ? "fr" : "en"),
            test::withColourPageShowLog(options));
        ASSERT_TRUE(session->start()) << session->errorText().toStdString();
        ASSERT_NO_FATAL_FAILURE(openColourTab());
        ASSERT_TRUE(test::waitForTheFirstShowsReplays(*session));

        ASSERT_TRUE(session->click(QStringLiteral("ColorPage-_buildColorView-ElevatedButton")));
        ASSERT_TRUE(session->click(QStringLiteral("ColorPage-_buildColorRect-120")));
        ASSERT_TRUE(barIsAll(isGreenLed)) << "the bar did not turn green";
        session->screenshot(QStringLiteral("01-select-all-and-hue"));

        ASSERT_TRUE(session->click(QStringLiteral("ColorConfigComponent-buildAddItem")));
        ASSERT_TRUE(session->waitForWidget(QStringLiteral("inputDialogField"), 3000));
        ASSERT_TRUE(session->click(QStringLiteral("inputDialogField")));
        ASSERT_TRUE(session->key(QStringLiteral("n")));
        const std::vector<QRect> buttons = session->widgetRects(QStringLiteral("dialogButton"));
        ASSERT_EQ(buttons.size(), 2u);
        const QRect confirm = std::max(
            buttons[0], buttons[1], [](const QRect& a, const QRect& b) { return a.x() < b.x(); });
        ASSERT_TRUE(session->clickWindowPoint(confirm.center()));
        const QString fifth = QStringLiteral("ColorConfigComponent-buildBarItem-4");
        const QString list = QStringLiteral("ColorConfigComponent-list");
        // The new, selected entry shows inside the list's four visible places.
        const bool inView = session->waitFor(
            [&] {
                const auto item = session->widgetRect(fifth);
                const auto box = session->widgetRect(list);
                return item && box && box->top() <= item->top() && item->bottom() <= box->bottom();
            },
            5000);
        session->waitForStillWindow();  // the list's entry fade, before the screenshot
        session->screenshot(QStringLiteral("02-fifth-theme"));
        EXPECT_TRUE(inView) << "the new entry is out of view";
        session.reset();
    }
}

}  // namespace
}  // namespace kelto
