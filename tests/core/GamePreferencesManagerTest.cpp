/*
 * Checks how registered programs are saved, matched, deleted and reloaded by the preferences
 * manager, and how a controller keeps its mode listeners. Saves go to the JSON file, and the tests
 * reload before they read the manager's program list; the auto-game list is then rebuilt from it.
 * Programs are identified by exact name, and a saved one keeps its place in the list. The listener
 * test works without a file and expects the same replace-in-place rule.
 */
#include "core/GamePreferencesManager.h"

#include "support/TestContext.h"

#include <gtest/gtest.h>

namespace kelto {
namespace {

const QString kFile = QStringLiteral("gamePreferencesConfig.json");

// Sets only the name and the icon; the rest keeps the defaults, which the written text below shows
// as a rate of 0.65, mode 0 and both flags false.
GamePreferenceModel program(const QString& name) {
    GamePreferenceModel preference;
    preference.exeName = name;
    preference.exeImgPath = "/icons/" + name + ".png";
    return preference;
}

class GamePreferencesManagerTest : public ::testing::Test {
protected:
    test::TestContext env;
    // Asks the context on each call and gets the same manager back, so loaded lists carry over
    // from one call to the next.
    GamePreferencesManager& manager() { return env.context().service<GamePreferencesManager>(); }
};

TEST_F(GamePreferencesManagerTest, RecordsRoundTripWithTheRateAsAReal) {
    GamePreferenceModel game = program("game");
    game.isAutoGame = true;
    game.gameModeId = 81;
    GamePreferenceModel whole = program("whole");
    // A whole rate has to be written as 1.0, because a record with the integer 1 is refused on
    // reading, as a later test shows.
    whole.speedRate = 1.0;
    whole.isMusicSync = true;
    ASSERT_TRUE(manager().saveGamePreference(game));
    ASSERT_TRUE(manager().saveGamePreference(whole));
    const QByteArray written =
        R"({"gamePreferences":[{"exeName":"game","exeImgPath":"/icons/game.png",)"
        R"("isAutoGame":true,"speedRate":0.65,"gameModeId":81,"isMusicSync":false},)"
        R"({"exeName":"whole","exeImgPath":"/icons/whole.png","isAutoGame":false,)"
        R"("speedRate":1.0,"gameModeId":0,"isMusicSync":true}]})";
    EXPECT_EQ(env.readUserFile(kFile), written);

    // A second thread's manager reads what the first wrote.
    test::TestContext other;
    other.writeUserFile(kFile, written);
    GamePreferencesManager& reader = other.context().service<GamePreferencesManager>();
    ASSERT_TRUE(reader.reloadGamePreferences());
    ASSERT_EQ(reader.exeAllModelList().size(), 2u);
    EXPECT_EQ(reader.exeAllModelList()[0], game);
    EXPECT_EQ(reader.exeAllModelList()[0].speedRate, 0.65);
    EXPECT_EQ(reader.exeAllModelList()[1], whole);
}

TEST_F(GamePreferencesManagerTest, ProgramsAreMatchedByTheirExactName) {
    ASSERT_TRUE(manager().saveGamePreference(program("Game")));
    ASSERT_TRUE(manager().saveGamePreference(program("other")));
    // Saved after "other", so the record would end up last if saving removed and appended it; it
    // has to stay at index 0.
    GamePreferenceModel again = program("Game");
    again.isAutoGame = true;
    ASSERT_TRUE(manager().saveGamePreference(again));
    ASSERT_TRUE(manager().saveGamePreference(program("game")));
    ASSERT_TRUE(manager().reloadGamePreferences());
    const auto& list = manager().exeAllModelList();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].exeName, "Game");
    EXPECT_TRUE(list[0].isAutoGame) << "replaced in place";
    EXPECT_EQ(list[1].exeName, "other");
    EXPECT_EQ(list[2].exeName, "game") << "a name differing in case is another program";
}

TEST_F(GamePreferencesManagerTest, DeletingAnUnregisteredProgramWritesNothing) {
    // The odd spacing is the probe: a save writes the compact form, so a rewrite would show even
    // if the records were the same.
    const QByteArray text =
        "{ \"gamePreferences\": [ {\"exeName\":\"a\",\"exeImgPath\":\"i\",\"isAutoGame\":false,"
        "\"speedRate\":0.5,\"gameModeId\":1,\"isMusicSync\":false} ] }";
    env.writeUserFile(kFile, text);
    // Differs from the stored "a" only in case, so nothing matches and the result is false, not an
    // error.
    EXPECT_FALSE(*manager().deleteGamePreference(program("A")));
    EXPECT_EQ(env.readUserFile(kFile), text);
    EXPECT_TRUE(*manager().deleteGamePreference(program("a")));
    EXPECT_EQ(env.readUserFile(kFile), R"({"gamePreferences":[]})");
}

// A record that does not decode is left out and logged once with the file;
// a list that is no list keeps the programs as they were.
TEST_F(GamePreferencesManagerTest, AFileThatDoesNotParseKeepsTheProgramsAndIsLoggedOnce) {
    ASSERT_TRUE(manager().saveGamePreference(program("kept")));
    ASSERT_TRUE(manager().reloadGamePreferences());
    const QByteArray good =
        R"({"exeName":"kept","exeImgPath":"i","isAutoGame":false,"speedRate":0.5,)"
        R"("gameModeId":1,"isMusicSync":false})";
    // The first text has an integer rate and the second lacks isMusicSync; in both, the good
    // record that follows must still load. In the third the list is a string, so "kept" has to
    // survive from the load before.
    const QByteArray bad[] = {
        R"({"gamePreferences":[{"exeName":"a","exeImgPath":"i","isAutoGame":false,)"
        R"("speedRate":1,"gameModeId":1,"isMusicSync":false},)" +
            good + "]}",
        R"({"gamePreferences":[{"exeName":"a","exeImgPath":"i","isAutoGame":false,)"
        R"("speedRate":0.5,"gameModeId":1},)" +
            good + "]}",
        R"({"gamePreferences":"none"})",
    };
    int entries = env.errorLogEntryCount();
    for (const QByteArray& text : bad) {
        SCOPED_TRACE(text.constData());
        env.writeUserFile(kFile, text);
        // The new text is read once here, and the three reloads after it must not log the same
        // fault again.
        manager().store().readConfig();
        for (int tick = 0; tick < 3; ++tick) {
            // As the watcher's ticks: what is kept and logged is the result.
            static_cast<void>(manager().reloadGamePreferences());
        }
        ASSERT_EQ(manager().exeAllModelList().size(), 1u);
        EXPECT_EQ(manager().exeAllModelList()[0].exeName, "kept");
        // Exactly one more entry for each text, so the expected count rises with every pass of the
        // loop.
        EXPECT_EQ(env.errorLogEntryCount(), ++entries);
        EXPECT_TRUE(QString::fromUtf8(env.errorLog()).contains(env.userPath(kFile)))
            << "the entry names the file";
    }
}

TEST_F(GamePreferencesManagerTest, TheAutoGameListHoldsTheProgramsThatStartGame) {
    GamePreferenceModel automatic = program("auto");
    // Only this program has the flag, and it is saved second, so simply taking the first program
    // would fail.
    automatic.isAutoGame = true;
    ASSERT_TRUE(manager().saveGamePreference(program("manual")));
    ASSERT_TRUE(manager().saveGamePreference(automatic));
    ASSERT_TRUE(manager().reloadGamePreferences());
    // Comes after the reload, so that the programs it picks from are loaded.
    manager().rebuildAutoGameList();
    ASSERT_EQ(manager().autoGameModelList().size(), 1u);
    EXPECT_EQ(manager().autoGameModelList()[0].exeName, "auto");
}

TEST(BaseControllerTest, AListenerRegisteredAgainKeepsItsPlaceAndTakesTheNewController) {
    struct Controller : BaseController {};
    struct Listener : ModeControllerListener {
        void callBackColorRgbList(const QString&, const MessageValue&) override {}
    };
    // Listeners are registered by address and stay owned by the test; declared before the
    // controller, they outlive it.
    Listener first;
    Listener second;
    Listener replacement;
    Controller controller;
    controller.addModeListener("SyncMovieGameModeController", &first);
    controller.addModeListener("MusicModeController", &second);
    // Uses the first name again, so the pointer in slot 0 changes and the size stays 2. The order
    // is that of first registration, not of the alphabet, which would put "MusicModeController" in
    // front.
    controller.addModeListener("SyncMovieGameModeController", &replacement);
    const auto& listeners = controller.modeListeners();
    ASSERT_EQ(listeners.size(), 2u);
    EXPECT_EQ(listeners[0].first, "SyncMovieGameModeController");
    EXPECT_EQ(listeners[0].second, &replacement);
    EXPECT_EQ(listeners[1].first, "MusicModeController");
    EXPECT_EQ(listeners[1].second, &second);
}

}  // namespace
}  // namespace kelto
