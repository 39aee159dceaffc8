// The GAME tab between two starts: a user's mode chosen below the list's fold
// is selected again after a restart and its tile is scrolled into view; the
// console of the run holds no debug lines.
#include "support/KeltoSession.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <tuple>

namespace kelto {
namespace {

// Both modes go into the user's file before the first start. Tiles count from 0 and three modes
// come before these, so gameItem_3 is the mode with id 901.
QByteArray twoUserModes() {
    QJsonArray modes;
    for (const auto& [id, name, code] :
         {std::tuple{901, "Racing", 49}, std::tuple{902, "Flying", 50}}) {
        const QJsonObject effect{
            {"colorRgbs", QJsonArray{QJsonObject{{"r", 255}, {"g", 120}, {"b", 0}}}},
            {"colorTemplate", "AllOneStaticColorTemplate"},
            {"effectTransform", "EmptyGameTemplate"},
            {"speed", 50}};
        const QJsonObject key{{"keys", QJsonArray{code}},
                              {"result", id * 10},
                              {"isKeyboard", true},
                              {"KeyMouseEffect", effect}};
        modes.append(
            QJsonObject{{"id", id}, {"name", name}, {"gameKeyModelList", QJsonArray{key}}});
    }
    return QJsonDocument(QJsonObject{{"game", modes}}).toJson();
}

class GamePageRestartX11Test : public ::testing::Test {
protected:
    GamePageRestartX11Test() : session(QStringLiteral("GamePageRestartX11Test"), options()) {}

    static test::KeltoSession::Options options() {
        test::KeltoSession::Options chosen;
        chosen.languageKey = 0;  // French: its screenshots show the page in a second language
        chosen.userFiles = {{QStringLiteral("gameKeyConfig.json"), twoUserModes()}};
        return chosen;
    }
    // The chain stops at the first step that fails, so the wait for the page does not start after
    // a failed click.
    bool openGamePage() {
        return session.chooseProduct(QStringLiteral("0-")) &&
               session.click(QStringLiteral("gameMode")) &&
               session.waitForWidget(QStringLiteral("GamePage"), 10000);
    }
    // The tile lies whole inside the list's view.
    bool tileInView(const QString& tile) const {
        // Either rectangle can be missing while its widget is not on screen, and that counts as
        // out of view. A tile cut by the list's edge does too.
        const std::optional<QRect> list = session.widgetRect(QStringLiteral("gameList"));
        const std::optional<QRect> shown = session.widgetRect(tile);
        return list && shown && list->contains(*shown);
    }
    int storedGameId() const {
        // A file that is missing, half written or without a gameId gives -1 and no error, which
        // lets the test poll while another process writes it.
        return QJsonDocument::fromJson(session.readUserFile(QStringLiteral("config.json")).toUtf8())
            .object()
            .value(QStringLiteral("gameId"))
            .toInt(-1);
    }

    test::KeltoSession session;
};

TEST_F(GamePageRestartX11Test, TheSelectedTileIsInViewAfterARestartAndTheConsoleHoldsNoDebugLines) {
    ASSERT_TRUE(session.start()) << session.errorText().toStdString();
    ASSERT_TRUE(openGamePage()) << session.widgetNames().join(u' ').toStdString();
    const QString fourth = QStringLiteral("gameItem_3");
    ASSERT_TRUE(session.waitFor([&] { return session.widgetRect(fourth).has_value(); }, 5000));
    EXPECT_FALSE(tileInView(fourth)) << "three tiles show at once";

    SCOPED_TRACE("the fourth tile scrolled to with the wheel and chosen");
    const std::optional<QRect> list = session.widgetRect(QStringLiteral("gameList"));
    ASSERT_TRUE(list.has_value());
    // Each attempt turns the wheel a little further and looks again, so the test needs no
    // knowledge of how far a turn scrolls.
    ASSERT_TRUE(session.waitFor(
        [&] { return session.wheel(list->center(), 3) && tileInView(fourth); }, 5000));
    // The list's entry may still be moving its tiles: click where the tile stands.
    ASSERT_TRUE(session.waitForSteadyWidget(fourth));
    ASSERT_TRUE(session.click(fourth));
    // The program runs as a process of its own and writes the file after the click, so the id is
    // polled for.
    ASSERT_TRUE(session.waitFor([&] { return storedGameId() == 901; }, 5000)) << storedGameId();
    session.screenshot(QStringLiteral("01-fourth-chosen"));

    SCOPED_TRACE("after a restart");
    ASSERT_TRUE(session.restartKelto()) << session.errorText().toStdString();
    ASSERT_TRUE(openGamePage()) << session.widgetNames().join(u' ').toStdString();
    // No wheel is turned this time: the page has to bring the stored mode's tile into view by
    // itself.
    EXPECT_TRUE(session.waitFor([&] { return tileInView(fourth); }, 5000))
        << "the list: " << session.widgetRect(QStringLiteral("gameList")).value_or(QRect()).y()
        << ", the tile: " << session.widgetRect(fourth).value_or(QRect()).y();
    EXPECT_EQ(storedGameId(), 901);
    session.screenshot(QStringLiteral("02-after-the-restart"));

    SCOPED_TRACE("the console at the end of a run");
    test::KeltoProcess& kelto = session.kelto();
    // kill treats 0 and negative numbers as process groups, so a missing pid must stop the test
    // before the signal is sent.
    ASSERT_GT(kelto.pid(), 0);
    ::kill(static_cast<pid_t>(kelto.pid()), SIGTERM);
    ASSERT_TRUE(kelto.waitForExit(10000));
    // Read after the process has ended, so the lines written during its shutdown are included.
    const QString console = kelto.output() + kelto.errors();
    for (const char* debugLine :
         {"--sharedMemory--", "shared memory capture", "nativeWindowsApp: appWillTerminate",
          "asks the program to end", "process elevated", "key event"}) {
        EXPECT_FALSE(console.contains(QLatin1String(debugLine))) << debugLine << " in:\n"
                                                                 << console.toStdString();
    }
}

}  // namespace
}  // namespace kelto
