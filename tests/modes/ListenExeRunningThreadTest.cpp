/*
 * Checks how the watcher turns a preferences file and a list of running programs into a report of
 * a newly started game. Most tests call checkRunningGames directly, one call per tick: it reads
 * the file, asks the ProcessLookup service and compares the answer with the games remembered from
 * the tick before. Because of that memory the order of ticks matters, and a test often runs an
 * empty tick to make a program count as new again. The fake lookup and the test share one process
 * table. The last test runs the same watcher on its own thread under a ThreadManager.
 */
#include "modes/ListenExeRunningThread.h"

#include "core/GamePreferenceJson.h"
#include "core/threads/ThreadManager.h"
#include "modes/ProcessLookupService.h"
#include "platform/processwatch/FakeProcessLookup.h"
#include "platform/processwatch/LinuxProcessLookup.h"

#include "support/TestContext.h"

#include <QDir>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

namespace kelto {
namespace {

const QString kFile = QStringLiteral("gamePreferencesConfig.json");

// The icon path is filled in by default, for instance /icons/Quest.png, because a record without
// one is not looked for even when it is marked.
GamePreferenceModel game(const QString& name, bool isAutoGame = true, int gameModeId = 0) {
    GamePreferenceModel preference;
    preference.exeName = name;
    preference.exeImgPath = QStringLiteral("/icons/") + name + QStringLiteral(".png");
    preference.isAutoGame = isAutoGame;
    preference.gameModeId = gameModeId;
    return preference;
}

// What the main thread's page would have written.
QByteArray preferencesFile(const std::vector<GamePreferenceModel>& preferences) {
    // Starting from an explicit array makes an empty list come out as [], which is a readable file
    // with nothing marked in it, not a failed read.
    Json list = Json::array();
    for (const GamePreferenceModel& preference : preferences) {
        list.push_back(ConfigRecordCodec<GamePreferenceModel>::toJson(preference));
    }
    return json::dump(Json{{"gamePreferences", list}});
}

// The watcher's tick on the test thread with a fake process list.
class ListenExeRunningThreadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The fake holds the same table as the fixture, so a test can change the running programs
        // or make the lookup fail after the service is installed.
        env.context().setService<ProcessLookup>(std::make_unique<FakeProcessLookup>(table));
    }

    // Writes the whole file anew, so a second call replaces the earlier list instead of adding to
    // it.
    void registered(const std::vector<GamePreferenceModel>& preferences) {
        env.writeUserFile(kFile, preferencesFile(preferences));
    }

    // One tick with these programs running; the name reported, or "-".
    QString tick(const QStringList& running) {
        table->setRunning(running);
        std::optional<GamePreferenceModel> found = watcher.checkRunningGames();
        // The return value carries just the name, so the full record is kept here for tests that
        // compare the other fields.
        if (found) {
            reported.push_back(*found);
        }
        return found ? found->exeName : QStringLiteral("-");
    }

    // Gives the games the watcher remembers from the last tick, in the order of the preferences,
    // not of the process list: with Fleet.exe before Quest.exe running it is still Quest, Fleet.
    std::vector<QString> lastNames() const {
        std::vector<QString> names;
        for (const GamePreferenceModel& preference : watcher.lastRunningGames()) {
            names.push_back(preference.exeName);
        }
        return names;
    }

    // Declared first and so destroyed last: the context is still there while the watcher and the
    // table go away.
    test::TestContext env;
    std::shared_ptr<FakeProcessTable> table = std::make_shared<FakeProcessTable>();
    ListenExeRunningThread watcher;
    std::vector<GamePreferenceModel> reported;
};

TEST_F(ListenExeRunningThreadTest, AMarkedProgramIsReportedInTheFirstTickThatSeesItRunning) {
    GamePreferenceModel noIcon = game(QStringLiteral("NoIcon"));
    noIcon.exeImgPath.clear();
    GamePreferenceModel quest = game(QStringLiteral("Quest"), true, 81);
    quest.isMusicSync = true;
    quest.speedRate = 0.3;
    registered(
        {quest, game(QStringLiteral("Unmarked"), false), noIcon, game(QStringLiteral("Fleet"))});

    // Each row continues from the state the row before left behind, so rows cannot be moved or run
    // alone. Quest is reported when it appears, stays silent while it runs, is forgotten in the
    // tick that misses it and is reported again when it comes back. Fleet joining a running Quest
    // is reported by itself.
    const struct {
        QStringList running;
        const char* reported;
        std::vector<QString> last;
    } ticks[] = {
        {{}, "-", {}},
        {{"Unmarked.exe", "NoIcon.exe"}, "-", {}},
        {{"Quest.exe"}, "Quest", {"Quest"}},
        {{"Quest.exe"}, "-", {"Quest"}},
        {{"Quest.exe", "Fleet.exe"}, "Fleet", {"Quest", "Fleet"}},
        {{"Fleet.exe"}, "-", {"Fleet"}},
        {{}, "-", {}},
        {{"Quest.exe"}, "Quest", {"Quest"}},
        {{}, "-", {}},
        // Both started between two ticks: the first in the list is reported,
        // the other counts as known while it keeps running.
        {{"Fleet.exe", "Quest.exe"}, "Quest", {"Quest", "Fleet"}},
        {{"Fleet.exe", "Quest.exe"}, "-", {"Quest", "Fleet"}},
        {{"Fleet.exe"}, "-", {"Fleet"}},
    };
    int index = 0;
    for (const auto& t : ticks) {
        SCOPED_TRACE(index++);
        // The tick has to come first, since lastNames reads what that tick stored.
        EXPECT_EQ(tick(t.running), QString::fromUtf8(t.reported));
        EXPECT_EQ(lastNames(), t.last);
    }
    // Only marked programs with an icon are asked for, in list order.
    for (const QString& request : table->requests()) {
        // In the raw string both backslashes are literal, so two of them separate the names, and
        // each name has .exe added. The request is the same in every tick, whatever is running.
        EXPECT_EQ(request, QStringLiteral(R"(Quest.exe\\Fleet.exe)"));
    }
    // Stops the test here if nothing was reported, because front() on an empty vector is
    // undefined.
    ASSERT_FALSE(reported.empty());
    EXPECT_EQ(reported.front(), quest) << "the whole record goes to the main thread";
}

TEST_F(ListenExeRunningThreadTest, AnswersAreMatchedExactlyWithoutTheExeTheRequestAdded) {
    registered({game(QStringLiteral("Quest")), game(QStringLiteral("my.exe.game"))});
    // Answers given as raw text, each ending in one backslash. Only a .exe at the end is removed:
    // my.exe.game.exe becomes my.exe.game, while removing each .exe would leave my.game and match
    // nothing. A name without the ending matches too, but a different case does not.
    const struct {
        const char* answer;
        const char* reported;
    } cases[] = {
        {R"(Quest.exe\)", "Quest"},
        {R"(Quest\)", "Quest"},
        {R"(quest.exe\)", "-"},
        {R"(QUEST.EXE\)", "-"},
        {R"(my.exe.game.exe\)", "my.exe.game"},
        {"", "-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        tick({});  // nothing runs: the next program found is new
        // The raw answer takes the place of the running list, so the tick below can find a game
        // although it passes no programs.
        table->setRawAnswer(QString::fromUtf8(c.answer));
        EXPECT_EQ(tick({}), QString::fromUtf8(c.reported));
        // Without this reset the emptying tick of the next case would still see the old answer,
        // and its game would not count as new.
        table->setRawAnswer(std::nullopt);
    }
}

TEST_F(ListenExeRunningThreadTest, ChangesOfTheFileReachTheRunningWatcher) {
    registered({game(QStringLiteral("Quest"), false)});
    EXPECT_EQ(tick({"Quest.exe"}), "-");
    // Quest.exe was already running in the tick before, but unmarked and so not remembered. Once
    // marked it counts as new and is reported with the mode from the new file.
    registered({game(QStringLiteral("Quest"), true, 7)});
    EXPECT_EQ(tick({"Quest.exe"}), "Quest");
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].gameModeId, 7);
    // The program still runs, but with nothing marked the watcher also forgets it.
    registered({});
    EXPECT_EQ(tick({"Quest.exe"}), "-");
    EXPECT_EQ(lastNames(), std::vector<QString>{});
    EXPECT_EQ(table->requests().back(), QString()) << "nothing marked: an empty request";
}

TEST_F(ListenExeRunningThreadTest, FailuresReportNothingAreLoggedOnceAndTheWatcherGoesOn) {
    registered({game(QStringLiteral("Quest"))});
    table->setFailure(QStringLiteral("process list unavailable"));
    EXPECT_EQ(tick({"Quest.exe"}), "-");
    EXPECT_EQ(tick({"Quest.exe"}), "-");
    EXPECT_EQ(env.errorLogEntryCount(), 1);
    EXPECT_TRUE(env.errorLog().contains("process list unavailable"));
    // The failed ticks did not record Quest as known, so the first tick that works reports it as
    // new.
    table->setFailure(std::nullopt);
    EXPECT_EQ(tick({"Quest.exe"}), "Quest");

    // A record that does not decode fails the read: nothing is reported.
    EXPECT_EQ(tick({}), "-");
    // The record has a name but lacks the other fields. The empty tick just before made the
    // watcher forget Quest, so its report after the file is repaired shows that reading works
    // again.
    env.writeUserFile(kFile, R"({"gamePreferences":[{"exeName":"Quest"}]})");
    EXPECT_EQ(tick({"Quest.exe"}), "-");
    // The two failing lookup ticks gave one entry together; this failure, after good ticks in
    // between, adds the second.
    EXPECT_EQ(env.errorLogEntryCount(), 2);
    registered({game(QStringLiteral("Quest"))});
    EXPECT_EQ(tick({"Quest.exe"}), "Quest");
}

TEST_F(ListenExeRunningThreadTest, IconsAreSavedIntoTheActiveExeFolderItMakes) {
    const QString folder = env.userFolder() + QStringLiteral("/activeExe");
    // The folder must be absent at first, or finding the icon in it later would not show that
    // saving creates it.
    ASSERT_FALSE(QFileInfo::exists(folder));
    EXPECT_EQ(*ProcessLookupService().saveExeFileIcon(QStringLiteral("/opt/quest/Quest")),
              folder + QStringLiteral("/fake-icon.png"));
    // The fake notes each request as program path, a bar and the target folder, which shows that
    // the service passes the folder on to the lookup.
    EXPECT_EQ(table->savedIcons, QStringList{QStringLiteral("/opt/quest/Quest|") + folder});

    // The platform's own lookup writes a PNG there.
    env.context().setService<ProcessLookup>(std::make_unique<LinuxProcessLookup>());
    Expected<QString> saved = ProcessLookupService().saveExeFileIcon(QStringLiteral("/opt/q/Q"));
    ASSERT_TRUE(saved) << saved.error().message.toStdString();
    EXPECT_EQ(QFileInfo(*saved).absolutePath(), folder);
    // Naming the format makes Qt read the file as PNG; the image is null if that fails.
    EXPECT_FALSE(QImage(*saved, "PNG").isNull());
}

// The worker on its own thread: it reads the file from the user folder of
// the thread that started it and sends the record to the main side.
TEST(ListenExeRunningThreadWorkerTest, AProgramRunningAtStartUpIsReportedAfterTheStart) {
    test::TestContext env;
    GamePreferenceModel quest = game(QStringLiteral("Quest"), true, 12);
    // Fleet is marked too but not running, so a report of the first marked record would fail the
    // comparison below.
    env.writeUserFile(kFile, preferencesFile({game(QStringLiteral("Fleet")), quest}));
    auto table = std::make_shared<FakeProcessTable>();
    table->setRunning({QStringLiteral("Quest.exe")});

    ThreadManager manager(env.context());
    auto worker = std::make_unique<ListenExeRunningThread>();
    // The lookup is installed into the worker's own context, not into the one of the test thread.
    // The lambda holds the table by shared_ptr, so it lives as long as the worker needs it.
    worker->setServiceInstaller([table](ThreadContext& context) {
        context.setService<ProcessLookup>(std::make_unique<FakeProcessLookup>(table));
    });
    manager.registerThread(std::move(worker));
    std::vector<GamePreferenceModel> received;
    manager.addThreadListener(
        ListenExeRunningThread::kThreadName,
        std::make_shared<CallbackThreadListener>(
            QStringLiteral("MainPage"), nullptr, [&](const MessageValue& message) {
                // The callback gets messages of any type; get gives null for another type, and
                // such a message is passed over.
                if (const auto* found = message.get<GamePreferenceModel>()) {
                    received.push_back(*found);
                }
            }));
    const ThreadHandle& handle = *manager.findHandle(ListenExeRunningThread::kThreadName);
    // Waits until the worker thread has handed over its port before the start is sent.
    ASSERT_TRUE(QTest::qWaitFor([&]() { return handle.hasWorkerPort(); }, 10000));
    manager.startThread(ListenExeRunningThread::kThreadName);
    // The start is delayed on the test's own scheduler, so it happens when the time is moved
    // forward here, not after a real wait.
    env.scheduler().advance(kStartThreadDelayMs);

    ASSERT_TRUE(QTest::qWaitFor([&]() { return !received.empty(); }, 10000));
    EXPECT_EQ(received, std::vector<GamePreferenceModel>{quest});
    EXPECT_FALSE(table->requests().isEmpty());
    // Ended here while received, which the callback writes through a reference, still exists.
    manager.endAllThreads();
}

}  // namespace
}  // namespace kelto
