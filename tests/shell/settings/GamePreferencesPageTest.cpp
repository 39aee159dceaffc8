/*
 * Exercises the per-game preferences from the program name rule through the page state to the page
 * itself. Most cases write a preferences file, start a state on it, change a row and compare the
 * state's list with the JSON read back from disk, so a change that stays in memory fails. Process
 * lookup is replaced by a fake whose shared table decides whether an icon can be had. Failed
 * writes are provoked through a hook in the configuration store, which lives longer than a single
 * page state. The last test clicks the real buttons with a replaced program picker.
 */
#include "shell/settings/GamePreferencesPage.h"
#include "shell/settings/GamePreferencesPageState.h"

#include "core/AppConfig.h"
#include "core/GamePreferencesManager.h"
#include "core/Json.h"
#include "core/config/GamePreferencesConfigFileProxy.h"
#include "core/i18n/AppLocalizations.h"
#include "platform/processwatch/FakeProcessLookup.h"
#include "support/TestContext.h"
#include "ui/base/LayoutScale.h"
#include "ui/widgets/AnimatedListView.h"
#include "ui/widgets/QvImageView.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace kelto {
namespace {

const QString kPreferences = QStringLiteral("gamePreferencesConfig.json");

TEST(GameProgramNameTest, OneTrailingExeGoesWhateverItsCase) {
    // The name is the last part of the path with one ".exe" taken off its end: "game.exe.exe"
    // keeps "game.exe". An ".exe" in the middle, another suffix such as ".sh" and spaces stay.
    const std::pair<const char*, const char*> cases[] = {
        {"/usr/games/supertuxkart", "supertuxkart"},
        {"/home/u/Games/Fleet.exe", "Fleet"},
        {"/home/u/Games/GAME.EXE", "GAME"},
        {"/home/u/Games/Game.Exe", "Game"},
        {"/home/u/Games/game.exe.exe", "game.exe"},
        {"/home/u/Games/my.exe.game", "my.exe.game"},
        {"/home/u/Games/.exe", ".exe"},  // no name would be left
        {"/opt/a b/run game.sh", "run game.sh"},
    };
    for (const auto& [path, name] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(exeNameOfProgram(QString::fromUtf8(path)), QString::fromUtf8(name));
    }
}

// Gives each test its own folder, three installed game modes with the ids 0, 7 and 9, and a
// process lookup under the test's control.
class GamePreferencesTest : public ::testing::Test {
protected:
    GamePreferencesTest() {
        // Two modes share a name; the first has the id a new entry starts with.
        env.writeInstalledConfig(QStringLiteral("gameKeyConfig.json"),
                                 R"({"game":[{"id":0,"name":"Plain","gameKeyModelList":[]},)"
                                 R"({"id":7,"name":"Shooter","gameKeyModelList":[]},)"
                                 R"({"id":9,"name":"Shooter","gameKeyModelList":[]}]})");
        // The lookup and the fixture share the table, so a test can still change the lookup's
        // answers after it has been handed to the context.
        env.context().setService<ProcessLookup>(std::make_unique<FakeProcessLookup>(table));
    }

    // The file has to be on disk before the state loads its lists. A further call replaces the
    // state, so a reference from an earlier call must not be used again.
    GamePreferencesPageState& start(const QByteArray& preferences) {
        env.writeUserFile(kPreferences, preferences);
        m_state = std::make_unique<GamePreferencesPageState>(env.context());
        m_state->initBasePageState(nullptr);
        m_state->reloadLists();
        return *m_state;
    }
    // Reads the disk anew on each call and does not consult the state, which makes it an
    // independent witness of what was saved.
    Json file() const { return Json::parse(env.readUserFile(kPreferences).toStdString()); }
    // A program file in the test's folder.
    QString program(const QString& name, QFile::Permissions permissions) const {
        const QString path = env.root() + QStringLiteral("/games/") + name;
        QDir().mkpath(env.root() + QStringLiteral("/games"));
        test::writeFile(path, "#!/bin/sh\n");
        // The permissions are set explicitly after writing, so the execute bit does not depend on
        // the defaults for new files.
        QFile::setPermissions(path, permissions);
        return path;
    }

    test::TestContext env;
    std::shared_ptr<FakeProcessTable> table = std::make_shared<FakeProcessTable>();

private:
    // Declared after env and therefore destroyed before it, as the state works on that context.
    std::unique_ptr<GamePreferencesPageState> m_state;
};

// The two sets differ in the owner's execute bit alone, so a different verdict on two files of
// like name comes from that bit.
constexpr auto kExecutable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
constexpr auto kPlain = QFile::ReadOwner | QFile::WriteOwner;

// The old entry differs from the defaults in each checked setting: auto start true, speed 0.3,
// mode 9, music true. Finding false, 0.65, 0 and false proves that it was replaced, not merged.
TEST_F(GamePreferencesTest, APickedProgramJoinsWithTheDefaultsAndReplacesItsNamesake) {
    GamePreferencesPageState& state =
        start(R"({"gamePreferences":[{"exeName":"quest","exeImgPath":"","isAutoGame":true,)"
              R"("speedRate":0.3,"gameModeId":9,"isMusicSync":true}]})");
    // Starting the state already loads the lists, so the counters are compared with their values
    // from here, not with zero.
    const int reloads = state.listReloadCount();
    const int animations = state.listAnimationCount();

    ASSERT_TRUE(state.addProgram(program(QStringLiteral("quest"), kExecutable)));
    ASSERT_EQ(state.entries().size(), 1u);
    const GamePreferenceModel& entry = state.entries()[0];
    EXPECT_EQ(entry.exeName, QStringLiteral("quest"));
    EXPECT_EQ(entry.exeImgPath,
              appConfig().activeExeFolderPath() + QStringLiteral("/fake-icon.png"));
    EXPECT_FALSE(entry.isAutoGame);
    EXPECT_DOUBLE_EQ(entry.speedRate, 0.65);
    EXPECT_EQ(entry.gameModeId, 0);
    EXPECT_FALSE(entry.isMusicSync);
    // One entry in the file too: the namesake is gone from disk, not just hidden in the list.
    EXPECT_EQ(file()["gamePreferences"].size(), 1u);
    EXPECT_EQ(file()["gamePreferences"][0]["isAutoGame"], false);
    EXPECT_EQ(state.listReloadCount(), reloads + 1);
    EXPECT_EQ(state.listAnimationCount(), animations + 1);

    // A Windows program need not be marked executable; other files are no
    // programs.
    EXPECT_TRUE(state.addProgram(program(QStringLiteral("FLEET.EXE"), kPlain)));
    EXPECT_FALSE(state.addProgram(program(QStringLiteral("notes.txt"), kPlain)));
    // A folder usually carries an execute bit as well, so that bit alone cannot make a path a
    // program. A missing path is refused in the same way.
    EXPECT_FALSE(state.addProgram(env.root() + QStringLiteral("/games")));
    EXPECT_FALSE(state.addProgram(env.root() + QStringLiteral("/missing")));
    ASSERT_EQ(state.entries().size(), 2u);
    EXPECT_EQ(state.entries()[1].exeName, QStringLiteral("FLEET"));
}

TEST_F(GamePreferencesTest, AnIconThatCannotBeSavedLeavesThePictureEmpty) {
    GamePreferencesPageState& state = start("{}");
    // The failure is set after the start and before the add, so it meets the icon lookup. The add
    // still succeeds: a missing picture is no reason to refuse a game.
    table->setFailure(QStringLiteral("no icon"));
    ASSERT_TRUE(state.addProgram(program(QStringLiteral("quest"), kExecutable)));
    ASSERT_EQ(state.entries().size(), 1u);
    EXPECT_TRUE(state.entries()[0].exeImgPath.isEmpty());
}

TEST_F(GamePreferencesTest, TheGameModeFieldShowsTheFirstModeForAnUnknownId) {
    GamePreferencesPageState& state = start(
        R"({"gamePreferences":[)"
        R"({"exeName":"a","exeImgPath":"","isAutoGame":false,"speedRate":0.65,"gameModeId":9,"isMusicSync":false},)"
        R"({"exeName":"b","exeImgPath":"","isAutoGame":false,"speedRate":0.65,"gameModeId":4242,"isMusicSync":false}]})");
    // Both modes named "Shooter" are listed, so a name cannot identify a mode; the position does.
    EXPECT_EQ(state.gameModeNames(), (QStringList{"Plain", "Shooter", "Shooter"}));
    // Id 9 is third among 0, 7 and 9, hence index 2. Id 4242 matches none and falls back to index
    // 0.
    EXPECT_EQ(state.shownGameModeIndex(state.entries()[0]), 2);
    EXPECT_EQ(state.shownGameModeIndex(state.entries()[1]), 0);
    EXPECT_EQ(state.shownGameModeName(state.entries()[1]), QStringLiteral("Plain"));
    EXPECT_EQ(state.entries()[1].gameModeId, 4242) << "showing changes nothing";
    // The unknown id also survives on disk, so its mode would be found again if it returned to the
    // configuration.
    EXPECT_EQ(file()["gamePreferences"][1]["gameModeId"], 4242);
}

// No save call appears between a setter and the read of the file: the setters write by themselves.
TEST_F(GamePreferencesTest, ChangesOfARowAreSavedAtOnce) {
    GamePreferencesPageState& state =
        start(R"({"gamePreferences":[{"exeName":"a","exeImgPath":"","isAutoGame":false,)"
              R"("speedRate":0.65,"gameModeId":7,"isMusicSync":false}]})");
    // The lists are reloaded before the file is read, so the next change starts from stored data
    // and not from what the last setter left in memory.
    const auto stored = [&](const char* key) {
        state.reloadLists();
        return file()["gamePreferences"][0][key];
    };
    state.setAutoGame(0, true);
    EXPECT_EQ(stored("isAutoGame"), true);
    state.setMusicSync(0, true);
    EXPECT_EQ(stored("isMusicSync"), true);
    // The second of two modes of one name, then the one of id 0.
    state.chooseGameMode(0, 2);
    // Index 2 stands for id 9. A lookup by name would have stopped at the first "Shooter" and
    // stored 7.
    EXPECT_EQ(stored("gameModeId"), 9);
    state.chooseGameMode(0, 0);
    EXPECT_EQ(stored("gameModeId"), 0);
    // Three modes have the indices 0 to 2, so 3 is one past the end. The call is ignored and the
    // stored id stays 0.
    state.chooseGameMode(0, 3);   // off the list
    state.setAutoGame(1, false);  // no such row
    EXPECT_EQ(stored("gameModeId"), 0);
    // Setting a row that does not exist must not append one either.
    EXPECT_EQ(file()["gamePreferences"].size(), 1u);
}

// A change that does not reach the file: the page says so, naming the file,
// and its list keeps the change; the file keeps what it held.
TEST_F(GamePreferencesTest, AChangeThatIsNotWrittenSaysSoAndTheListShowsTheFile) {
    // One value for each kind of change that writes the file here, so the four run through the
    // same checks.
    enum class Change { add, autoGame, gameMode, remove };
    const struct {
        const char* name;
        Change change;
    } cases[] = {{"a program added", Change::add},
                 {"auto start on", Change::autoGame},
                 {"another mode", Change::gameMode},
                 {"the entry deleted", Change::remove}};
    // The message is compared word for word below, so the language is fixed to English first.
    AppLocalizationsDelegate::install(env.context(), AppLocale{QStringLiteral("en"), {}, {}});
    const QString quest = program(QStringLiteral("quest"), kExecutable);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray before =
            R"({"gamePreferences":[{"exeName":"a","exeImgPath":"","isAutoGame":false,)"
            R"("speedRate":0.65,"gameModeId":7,"isMusicSync":false}]})";
        // Writes the original file again for each case, so no case builds on the change of
        // another.
        GamePreferencesPageState& state = start(before);
        // The store outlives a case: it reads the file of this one.
        auto& store = env.context().service<GamePreferencesConfigFileProxy>();
        store.readConfig();
        // The start above filled the list before the store had read this case's file, so the list
        // is loaded once more.
        state.reloadLists();
        std::vector<QString> toasts;
        state.setWarningToastRequest([&toasts](const QString& text) { toasts.push_back(text); });
        // A cancelled QSaveFile fails on commit and leaves the target file as it was. The hook is
        // set after the preparations, so it meets the change under test.
        store.setBeforeCommitHook([](QSaveFile& file) { file.cancelWriting(); });

        switch (c.change) {
            case Change::add:
                ASSERT_TRUE(state.addProgram(quest));
                break;
            case Change::autoGame:
                state.setAutoGame(0, true);
                break;
            case Change::gameMode:
                state.chooseGameMode(0, 2);
                break;
            case Change::remove:
                state.deleteEntry(0);
                break;
        }

        // Comparing the whole list proves that the message comes exactly once for a failed change.
        EXPECT_EQ(toasts, std::vector<QString>{QStringLiteral(
                              "Not saved: gamePreferencesConfig.json could not be written.")});
        // Compared byte for byte, so even a rewrite with equal values in another layout would be
        // noticed.
        EXPECT_EQ(env.readUserFile(kPreferences), before);
        // The list shows what the file holds: the change did not happen.
        state.reloadLists();
        const auto& entries = state.entries();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].exeName, QStringLiteral("a"));
        EXPECT_FALSE(entries[0].isAutoGame);
        EXPECT_EQ(entries[0].gameModeId, 7);
        // The hook sits in the store that the next case shares, so it is taken out before that
        // case starts.
        store.setBeforeCommitHook({});
    }
}

TEST_F(GamePreferencesTest, DeletingTheLastEntryLeavesAnEmptyListThatDoesNotReplay) {
    GamePreferencesPageState& state =
        start(R"({"gamePreferences":[{"exeName":"a","exeImgPath":"","isAutoGame":true,)"
              R"("speedRate":0.65,"gameModeId":0,"isMusicSync":false}]})");
    state.onPageShow();
    // Taken after the show, which proves that the replay is queued: the count rises when the
    // scheduler runs, not inside onPageShow.
    const int before = state.listAnimationCount();
    env.scheduler().advance(0);
    EXPECT_EQ(state.listAnimationCount(), before + 1) << "entries replay on the next turn";

    state.deleteEntry(0);
    EXPECT_TRUE(state.entries().empty());
    EXPECT_TRUE(file()["gamePreferences"].empty());
    // Row 0 no longer exists, and the call has to leave the empty list alone.
    state.deleteEntry(0);  // nothing left to delete
    state.onPageShow();
    env.scheduler().advance(0);
    // Still one above the first count: neither the deletion nor showing an empty list starts an
    // animation.
    EXPECT_EQ(state.listAnimationCount(), before + 1);
}

TEST_F(GamePreferencesTest, ThePageListsTheRowsAndItsAddButtonUsesThePicker) {
    layoutScaling(ThreadContext::current()).setScreenMetrics({1920, 1080, 1.0});
    AppPaths paths = appConfig().paths();
    // The page loads real pictures, so the install folder points at the test program's own
    // directory, where the build keeps them.
    paths.installDirectory = AppConfig::executableDirectory();
    appConfig().setPaths(paths);
    // The page creates its own state and does not pass through the fixture's start, so the file is
    // written before the page exists.
    env.writeUserFile(kPreferences, "{}");
    std::unique_ptr<GamePreferencesPage> page(BasePage::create<GamePreferencesPage>());
    page->resize(1136, 767);
    QString offered = program(QStringLiteral("quest"), kExecutable);
    int picks = 0;
    // Replaces the file dialog, which would block the test. This picker answers at once, within
    // the click.
    page->setProgramPicker([&](QWidget*, std::function<void(const QString&)> chosen) {
        ++picks;
        chosen(offered);
    });
    page->show();
    // Showing the page and clicking its buttons leave work with the scheduler; it has to run
    // before the rows are counted.
    env.scheduler().runDue();
    EXPECT_EQ(page->programList()->shownCount(), 0);

    QTest::mouseClick(page->findChild<QWidget*>(QStringLiteral("addGameButton")), Qt::LeftButton);
    env.scheduler().runDue();
    EXPECT_EQ(picks, 1);
    EXPECT_EQ(page->programList()->shownCount(), 1);
    // The row's object name carries the program's name, which ties the new row to the picked file.
    EXPECT_NE(page->findChild<QWidget*>(QStringLiteral("gameRow_quest")), nullptr);

    offered.clear();  // a cancelled dialog adds nothing
    // This picker counts the request and drops the callback, as a cancelled dialog would. The
    // count of 2 proves that the button did ask, so the unchanged list is no accident.
    page->setProgramPicker([&](QWidget*, std::function<void(const QString&)>) { ++picks; });
    QTest::mouseClick(page->findChild<QWidget*>(QStringLiteral("addGameButton")), Qt::LeftButton);
    env.scheduler().runDue();
    EXPECT_EQ(picks, 2);
    EXPECT_EQ(page->programList()->shownCount(), 1);

    // With a single row on the page, the search by name can find no other row's delete picture.
    QTest::mouseClick(page->findChild<QvImageView*>(QStringLiteral("deleteGame")), Qt::LeftButton);
    env.scheduler().runDue();
    EXPECT_TRUE(page->programList()->items().empty());
    EXPECT_TRUE(file()["gamePreferences"].empty());
}

}  // namespace
}  // namespace kelto
