/*
 * Exercises the state behind the GAME page without building its widgets: the tests call what
 * tiles, buttons and switches would call and read back the page's state, the product's mode
 * record, the stored preferences and the registered keys. Callbacks set in open stand in for the
 * list, the dialog and the navigator, and a kept result callback lets a test act as the editor.
 * Delayed steps run on the bench's scheduler, so a show or a deletion needs an advance to take
 * effect. Built-in modes come before the user's in the page's list, so with three installed the
 * user's begin at index 3.
 */
#include "core/EffectJson.h"
#include "core/NewRecords.h"
#include "core/RunTimeProductVariable.h"
#include "core/config/ConfigReadWrite.h"
#include "core/config/EffectConfigStores.h"
#include "core/i18n/AppLocalizations.h"
#include "modes/KeyMouseListenerNative.h"
#include "modes/ModeControllerRegistry.h"
#include "modes/SyncMovieGameModeController.h"
#include "pages/modes/GamePageState.h"
#include "platform/keylistener/FakeKeyListener.h"
#include "support/ScreenPageBench.h"
#include "support/StartedPageState.h"
#include "support/StoredConfig.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace kelto {
namespace {

GameModeModel gameMode(int id, const QString& name, int keyCode) {
    GameModeModel mode;
    mode.id = id;
    mode.name = name;
    GameKeyModel key;
    key.keys = {keyCode};
    key.result = id * 10;
    key.KeyMouseEffect.colorRgbs = {ColorRgbModel{255, 0, 0}};
    mode.gameKeyModelList = {key};
    return mode;
}

// What the page pushed on the tab's navigator, and how to pop it.
struct PushedRoute {
    QString route;
    GameKeyDiyArguments arguments;
    // Calling it ends the route as the editor would: with true after a save, with no value when
    // the user leaves without one.
    std::function<void(const std::optional<QVariant>&)> onResult;
};

// Built-in modes 80, 81, 82 (keys Q, W, E) in the installed file, user modes
// 900.. (keys 1, 2, ...) in the user's, a key listener whose answer the test
// sets, and the products of ScreenPageBench.
class GamePageStateTest : public ::testing::Test {
protected:
    GamePageStateTest() {
        // The listener service and the test share the same fake, so keys registered through the
        // service can be read from it and its answer changed in the middle of a test.
        bench.env.context().setService(std::make_unique<KeyMouseListenerNative>(keys));
        AppLocalizationsDelegate::install(bench.env.context(),
                                          AppLocale{QStringLiteral("en"), {}, {}});
        setBuiltInModes(3);
        // Asked for last, when the key listener, the texts and the built-in modes are in place for
        // whatever it sets up.
        modeControllerRegistry(ThreadContext::current());
    }

    void setBuiltInModes(int count) {
        // Mode i gets id 80 + i and key code 0x51 + i, so mode 81 is recognised by 0x52 among the
        // registered keys. Calling this later rewrites the installed file and nothing else; a
        // store that has read it before has to be replaced as well.
        Json list = Json::array();
        for (int i = 0; i < count; ++i) {
            list.push_back(ConfigRecordCodec<GameModeModel>::toJson(
                gameMode(80 + i, QStringLiteral("Built-in %1").arg(i), 0x51 + i)));
        }
        bench.env.writeInstalledConfig(QStringLiteral("gameKeyConfig.json"),
                                       QByteArray::fromStdString(Json{{"game", list}}.dump()));
    }
    void addUserModes(int count) {
        UserGameKeyConfigFileProxy& user =
            bench.env.context().service<UserGameKeyConfigFileProxy>();
        // Ids start at 900 in each call, and a mode whose id is already stored keeps its place. A
        // call with 1 and then one with 2 therefore leave two modes, 900 and 901, and not three.
        for (int i = 0; i < count; ++i) {
            ASSERT_TRUE(
                user.saveGameMode(gameMode(900 + i, QStringLiteral("Mine %1").arg(i), 0x31 + i)));
        }
    }
    std::vector<int> storedUserIds() {
        std::vector<int> ids;
        auto list = bench.env.context().service<UserGameKeyConfigFileProxy>().getGameModeList();
        for (const GameModeModel& mode : list.value()) {
            ids.push_back(mode.id);
        }
        return ids;
    }

    // config.json as the user left it, then the page's start, its first build
    // and its show 5 ms later.
    GamePageState& open(const QByteArray& config = "{}") {
        // The preferences have to be on disk before the page starts. On a second call the new page
        // is started before the old one is destroyed.
        bench.env.writeUserFile(QStringLiteral("config.json"), config);
        page = std::make_unique<test::StartedPageState<GamePageState>>();
        GamePageState& state = page->state;
        // The callbacks go in before the first build and the clock's first step, or the entry
        // animation would run unseen.
        state.setRoutePusher(
            [this](const QString& route, const QVariantMap& arguments, auto onResult) {
                pushes.push_back({route, gameKeyDiyArguments(arguments), std::move(onResult)});
            });
        state.setListAnimation([this] { ++listAnimations; });
        state.setListItemRemoval([this](int index) { removedTiles.push_back(index); });
        state.setListJumpToEnd([this] { ++listJumps; });
        state.setHelpDialog([this] { ++helpDialogs; });
        state.onBuild();
        advance(GamePageState::kShowDelayMs);
        return state;
    }
    GamePageState& state() { return page->state; }
    void advance(int ms) { bench.env.scheduler().advance(ms); }
    ConfigReadWrite& config() { return bench.env.context().service<ConfigReadWrite>(); }
    Json stored() const { return test::storedConfig(bench.env); }
    // The game mode the product (or group) plays, and the keys registered.
    static int playedId(const ModeAttribute& attribute) {
        const auto& mode = attribute.gameAttribute.gameModeModel;
        return mode ? mode->id : -1;
    }
    std::vector<std::int32_t> registeredKeys() const {
        // Flattens the combinations into one list, so {17} and {65} look like {17, 65}. The tests
        // here use modes with a single key, where the two cannot be confused.
        std::vector<std::int32_t> codes;
        for (const KeyCombination& combination : keys->combinations()) {
            codes.insert(codes.end(), combination.keys.begin(), combination.keys.end());
        }
        return codes;
    }

    // Declared before the page, which is destroyed first and can still reach the bench's services
    // and scheduler while it ends.
    test::ScreenPageBench bench;
    std::shared_ptr<FakeKeyListener> keys = std::make_shared<FakeKeyListener>();
    std::unique_ptr<test::StartedPageState<GamePageState>> page;
    std::vector<PushedRoute> pushes;
    std::vector<int> removedTiles;
    int listAnimations = 0;
    int listJumps = 0;
    int helpDialogs = 0;
};

// The first show seeds a product from the preferences (speed snapped to a
// choice, brightness from gameSyncLightRate); a seeded product keeps its own
// values whatever the preferences say.
TEST_F(GamePageStateTest, ShowingSeedsAProductOnceAndOtherwiseShowsItsOwnValues) {
    // speed is what the page shows and storedSpeed what the file holds afterwards. 0.3 is no
    // choice and is shown as 0.65, the same as when nothing is stored, rather than as the nearest
    // choice 0.1; the file keeps 0.3. A brightness of 55 becomes 0.55. In the last case the file's
    // gameId 82 gives way to the product's own mode 81.
    const struct {
        const char* name;
        const char* config;
        bool productSeeded;  // the GAME record was filled before: 0.95, music on, mode 81
        double speed;
        bool music;
        double brightness;
        Json storedSpeed;
        int playedId;
    } cases[] = {
        {"no speed stored", "{}", false, 0.65, false, 1.0, 0.65, 80},
        // The page shows the snapped choice; the file keeps the user's value.
        {"an odd speed", R"({"gameSyncSpeed": 0.3})", false, 0.65, false, 1.0, 0.3, 80},
        {"stored choices", R"({"gameSyncSpeed": 0.1, "isGameSyncMusic": true,
                               "gameSyncLightRate": 55, "gameId": 82})",
         false, 0.1, true, 0.55, 0.1, 82},
        {"seeded product keeps its own", R"({"gameSyncSpeed": 0.1, "gameId": 82})", true, 0.95,
         true, 0.4, 0.1, 81},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A bench for each case keeps the record and the preferences of one from reaching the
        // next.
        test::ScreenPageBench local;
        local.env.context().setService(std::make_unique<KeyMouseListenerNative>(keys));
        Json list = Json::array();
        for (int i = 0; i < 3; ++i) {
            list.push_back(
                ConfigRecordCodec<GameModeModel>::toJson(gameMode(80 + i, "B", 0x51 + i)));
        }
        local.env.writeInstalledConfig(QStringLiteral("gameKeyConfig.json"),
                                       QByteArray::fromStdString(Json{{"game", list}}.dump()));
        auto product = local.addProduct(0);
        local.select(product);
        GameModeAttribute& record = product->modeAttribute.gameAttribute;
        // A value the show has to replace, so the later check for multiGrid cannot pass by
        // default.
        record.screenCaptureColorModeEmun = ScreenCaptureColorModeEmun::movie_21_9;
        if (c.productSeeded) {
            record.useConfigDefaults = false;
            record.speed = 0.95;
            record.isMusicSyn = true;
            record.brignessPercent = 0.4;
            record.gameModeModel = std::make_shared<GameModeModel>(gameMode(81, "B", 0x52));
        }
        local.env.writeUserFile(QStringLiteral("config.json"), c.config);
        test::StartedPageState<GamePageState> started;
        local.env.scheduler().advance(GamePageState::kShowDelayMs);
        const GamePageState& shown = started.state;

        EXPECT_DOUBLE_EQ(shown.gameSpeed(), c.speed);
        EXPECT_EQ(shown.isGameSyncMusic(), c.music);
        EXPECT_FALSE(record.useConfigDefaults);
        EXPECT_DOUBLE_EQ(record.speed, c.speed);
        EXPECT_EQ(record.isMusicSyn, c.music);
        EXPECT_DOUBLE_EQ(record.brignessPercent, c.brightness);
        EXPECT_EQ(product->modeAttribute.modeKey, ModeKey::game);
        EXPECT_EQ(record.screenCaptureColorModeEmun, ScreenCaptureColorModeEmun::multiGrid);
        EXPECT_EQ(playedId(product->modeAttribute), c.playedId);
        EXPECT_EQ(shown.selectedGameIndex(), c.playedId - 80);
        const Json file = test::storedConfig(local.env);
        EXPECT_EQ(file.value("gameSyncSpeed", Json()), c.storedSpeed);
        EXPECT_EQ(file.value("gameId", Json()), c.playedId);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(shown.isSpeedSelected(i), speedOptions()[i].speed == c.speed) << i;
        }
    }
}

// An id that names no mode selects the first one and overwrites gameId; a
// seeded record without a mode takes gameId; an index off the list selects
// nothing.
TEST_F(GamePageStateTest, TheGameIdFindsItsModeOrTheFirstOne) {
    addUserModes(1);
    auto product = bench.addProduct(0);
    bench.select(product);
    GameController& games = modeControllerRegistry(ThreadContext::current())
                                .syncMovieGameModeController()
                                .gameController();
    // Three built-in modes take indexes 0 to 2 and the user's first mode 3. An id in neither list
    // falls back to 0.
    const struct {
        int id;
        int index;
    } lookups[] = {{80, 0}, {82, 2}, {900, 3}, {12345, 0}, {-1, 0}};
    for (const auto& lookup : lookups) {
        EXPECT_EQ(games.gameIdToIndex(lookup.id), lookup.index) << lookup.id;
    }
    // Saves 900 again and adds 901 behind it, at 3 + 1 = 4. The controller has answered lookups
    // before this, so a list kept from then would miss the new mode and give 0.
    addUserModes(2);
    EXPECT_EQ(games.gameIdToIndex(901), 4) << "the lists are read again";

    GamePageState& shown = open(R"({"gameId": 12345})");
    // The fallback reaches the page and the product, which plays mode 80, but not the file.
    EXPECT_EQ(shown.selectedGameIndex(), 0);
    EXPECT_EQ(stored()["gameId"], 12345) << "the unknown id stays until the user chooses";
    EXPECT_EQ(playedId(product->modeAttribute), 80);

    SCOPED_TRACE("a seeded record that holds no mode");
    auto other = bench.addProduct(9);
    // Marked as seeded, so its values are not taken from the preferences, yet without a mode; that
    // gap is filled from gameId.
    other->modeAttribute.gameAttribute.useConfigDefaults = false;
    config().setGameId(901);
    bench.select(other);
    shown.onPageShow();
    advance(GamePageState::kShowDelayMs);
    EXPECT_EQ(playedId(other->modeAttribute), 901);
    EXPECT_EQ(shown.selectedGameIndex(), 4);

    SCOPED_TRACE("indexes off the list");
    for (const int index : {-1, 5, 99}) {
        shown.selectGame(index, true);
        EXPECT_EQ(shown.selectedGameIndex(), 4) << index;
        EXPECT_EQ(stored()["gameId"], 901) << index;
    }
    shown.tapGame(1);
    EXPECT_EQ(shown.selectedGameIndex(), 1);
    EXPECT_EQ(playedId(other->modeAttribute), 81);
    EXPECT_EQ(registeredKeys(), std::vector<std::int32_t>{0x52}) << "its keys are registered";
}

// The add button shows below eight modes; edit and delete for a user's mode.
TEST_F(GamePageStateTest, AddEditAndDeleteAreOfferedWhereTheyApply) {
    const struct {
        int userModes;
        bool canAdd;
    } cases[] = {{0, true}, {4, true}, {5, false}};
    // Runs on across the cases, because the modes of earlier cases stay stored: the third case
    // adds one to the four already there.
    int saved = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.userModes);
        UserGameKeyConfigFileProxy& user =
            bench.env.context().service<UserGameKeyConfigFileProxy>();
        for (; saved < c.userModes; ++saved) {
            ASSERT_TRUE(user.saveGameMode(gameMode(900 + saved, "M", 0x31)));
        }
        GamePageState& shown = open();
        EXPECT_EQ(shown.gameCount(), 3 + c.userModes);
        EXPECT_EQ(shown.canAddGame(), c.canAdd);
        for (int index = 0; index < shown.gameCount(); ++index) {
            shown.tapGame(index);
            EXPECT_EQ(shown.showsEditButtons(), index >= 3) << index;
        }
    }
    SCOPED_TRACE("deleting from eight brings the add button back");
    state().deleteSelectedGame();
    advance(GamePageState::kDeleteDelayMs);
    state().onBuild();
    EXPECT_EQ(state().gameCount(), 7);
    EXPECT_TRUE(state().canAddGame());
}

// The tile leaves at once, the mode leaves the user's file 80 ms later, and
// the mode before it is selected: the last built-in one for the first user
// mode. Without built-in modes the first remaining mode, then none.
TEST_F(GamePageStateTest, DeletingAModeSelectsTheOneBeforeIt) {
    addUserModes(2);
    auto product = bench.addProduct(0);
    bench.select(product);
    GamePageState& shown = open(R"({"gameId": 900})");
    ASSERT_EQ(shown.selectedGameIndex(), 3);
    // The second call comes while the first removal is still waiting for its 80 ms and is ignored.
    // Otherwise a second tile would leave the list for one mode removed.
    shown.deleteSelectedGame();
    shown.deleteSelectedGame();
    EXPECT_EQ(removedTiles, std::vector<int>{3}) << "one removal at a time";
    advance(79);
    EXPECT_EQ(storedUserIds(), (std::vector<int>{900, 901}));
    advance(1);
    EXPECT_EQ(storedUserIds(), std::vector<int>{901});
    // Index 3 was deleted, so 2 is selected, the built-in mode 82. The place at 3 is taken by the
    // mode that followed, 901.
    EXPECT_EQ(shown.selectedGameIndex(), 2);
    EXPECT_EQ(stored()["gameId"], 82);
    EXPECT_EQ(playedId(product->modeAttribute), 82);
    EXPECT_EQ(shown.gameName(3), QStringLiteral("Mine 1"));
    EXPECT_EQ(GamePageState::gameTilePicture(3), QStringLiteral("assets/images/game_3.png"))
        << "the next mode takes the place's picture";

    SCOPED_TRACE("a built-in mode is never deleted");
    shown.deleteSelectedGame();
    advance(GamePageState::kDeleteDelayMs);
    EXPECT_EQ(removedTiles.size(), 1u);

    SCOPED_TRACE("no built-in modes");
    setBuiltInModes(0);
    // A new store reads the emptied file; the one in use may still hold the three modes it read
    // before.
    bench.env.context().setService(
        std::make_unique<DefaultGameKeyConfigFileProxy>(bench.env.context()));
    addUserModes(2);  // 901 stays first, 900 comes after it
    shown.onPageShow();
    advance(GamePageState::kShowDelayMs);
    ASSERT_EQ(shown.selectedGameIndex(), 0);
    ASSERT_TRUE(shown.showsEditButtons());
    // Index 0 has nothing before it, so the selection stays at 0, where 900 moves up once 901 is
    // gone.
    shown.deleteSelectedGame();
    advance(GamePageState::kDeleteDelayMs);
    EXPECT_EQ(shown.selectedGameIndex(), 0) << "the first remaining mode";
    EXPECT_EQ(playedId(product->modeAttribute), 900);
    shown.deleteSelectedGame();
    advance(GamePageState::kDeleteDelayMs);
    EXPECT_TRUE(storedUserIds().empty());
    EXPECT_EQ(shown.selectedGameIndex(), -1) << "nothing left to select";
    EXPECT_FALSE(shown.showsEditButtons());
}

// What the editor's return does: a saved new mode is the last tile and is
// applied; back from an edit applies the stored mode again; back from a new
// mode applies the selected one instead of the editor's preview.
TEST_F(GamePageStateTest, TheEditorsReturnAppliesTheStoredMode) {
    addUserModes(1);
    auto product = bench.addProduct(0);
    bench.select(product);
    GamePageState& shown = open(R"({"gameId": 81})");
    UserGameKeyConfigFileProxy& user = bench.env.context().service<UserGameKeyConfigFileProxy>();
    GameController& games = modeControllerRegistry(ThreadContext::current())
                                .syncMovieGameModeController()
                                .gameController();
    // What an editor's preview does: the working mode on the product.
    const auto preview = [&](const GameModeModel& mode) { games.applyGameMode(mode); };

    SCOPED_TRACE("a new mode, saved");
    // The id the draw would give first is taken: the next one is used.
    GameModeModel scratch;
    // The seed fixes the sequence of ids. The first draw shows which id comes first and that id is
    // then stored; the second, from the same seed, passes over it and yields the id the page has
    // to reach with a source seeded alike.
    RandomSource probe(7);
    initDefaults(scratch, probe);
    const int taken = scratch.id;
    ASSERT_TRUE(user.saveGameMode(gameMode(taken, QStringLiteral("Taken"), 0x39)));
    probe.seed(7);
    initDefaults(scratch, probe, [taken](int id) { return id == taken; });
    const int expectedId = scratch.id;
    bench.env.context().setService(std::make_unique<RandomSource>(7));
    // The mode was stored directly, past the page, so a build comes before the new game is opened.
    // Its index is then 5, behind three built-in modes and two of the user's.
    shown.onBuild();
    shown.openNewGame();
    ASSERT_EQ(pushes.size(), 1u);
    EXPECT_EQ(pushes[0].route, QStringLiteral("/gameKeyDiyPage"));
    EXPECT_FALSE(pushes[0].arguments.isEdit);
    EXPECT_EQ(pushes[0].arguments.index, 5);
    // The test edits the very model handed to the editor and saves it itself, as the editor would
    // before it returns true.
    GameModeModel& made = *pushes[0].arguments.model;
    EXPECT_EQ(made.name, QStringLiteral("Game"));
    EXPECT_EQ(made.id, expectedId) << "an id in use is drawn again";
    ASSERT_EQ(made.gameKeyModelList.size(), 1u);
    EXPECT_EQ(made.gameKeyModelList[0].keys, std::vector<int>{65});
    made.name = QStringLiteral("Racer");
    preview(made);
    ASSERT_TRUE(user.saveGameMode(made));
    const std::uint64_t reloads = shown.listReloadCount();
    pushes[0].onResult(QVariant(true));
    EXPECT_EQ(shown.listReloadCount(), reloads + 1);
    EXPECT_EQ(shown.selectedGameIndex(), 5);
    EXPECT_EQ(shown.gameName(5), QStringLiteral("Racer"));
    EXPECT_EQ(playedId(product->modeAttribute), made.id);
    EXPECT_EQ(stored()["gameId"], made.id);
    EXPECT_EQ(listJumps, 0);
    advance(GamePageState::kListJumpDelayMs);
    EXPECT_EQ(listJumps, 1) << "the list scrolls to its end 10 ms later";

    SCOPED_TRACE("an edit left without saving");
    shown.tapGame(3);
    shown.editSelectedGame();
    ASSERT_EQ(pushes.size(), 2u);
    EXPECT_TRUE(pushes[1].arguments.isEdit);
    EXPECT_EQ(pushes[1].arguments.index, 3);
    GameModeModel& edited = *pushes[1].arguments.model;
    EXPECT_EQ(edited.id, 900);
    // The editor's changes go to a copy: the preview registers 0x5A while the page's own list
    // still holds the stored mode.
    edited.gameKeyModelList[0].keys = {0x5A};
    preview(edited);
    EXPECT_EQ(registeredKeys(), std::vector<std::int32_t>{0x5A});
    EXPECT_EQ(shown.gameName(3), QStringLiteral("Mine 0")) << "the page's list is not edited";
    // The selection does not move here, so the page has to apply the mode again even though its
    // index is unchanged. Skipping that would leave the preview's 0x5A registered.
    pushes[1].onResult(std::nullopt);
    EXPECT_EQ(shown.selectedGameIndex(), 3);
    EXPECT_EQ(product->modeAttribute.gameAttribute.gameModeModel->gameKeyModelList[0].keys,
              std::vector<int>{0x31})
        << "the stored version again";
    EXPECT_EQ(registeredKeys(), std::vector<std::int32_t>{0x31});

    SCOPED_TRACE("a new mode left without saving");
    // Mode 81 is selected first, so it is the one to return to. The count below stays at 6: three
    // built-in modes and 900, the taken id and Racer.
    shown.tapGame(1);
    shown.openNewGame();
    ASSERT_EQ(pushes.size(), 3u);
    preview(*pushes[2].arguments.model);
    pushes[2].onResult(std::nullopt);
    EXPECT_EQ(shown.gameCount(), 6) << "nothing of it stays";
    EXPECT_EQ(shown.selectedGameIndex(), 1);
    EXPECT_EQ(playedId(product->modeAttribute), 81) << "the preview is replaced";
    EXPECT_EQ(registeredKeys(), std::vector<std::int32_t>{0x52});
}

TEST_F(GamePageStateTest, SoundSyncBlinksThePictureForTwoSeconds) {
    auto product = bench.addProduct(0);
    bench.select(product);
    GamePageState& shown = open();
    for (const bool value : {true, false}) {
        SCOPED_TRACE(value);
        shown.onSyncMusicChanged(value);
        EXPECT_EQ(product->modeAttribute.gameAttribute.isMusicSyn, value);
        EXPECT_EQ(stored()["isGameSyncMusic"], value);
        EXPECT_EQ(shown.isGameSyncMusic(), value);
        EXPECT_TRUE(shown.isBlinking());
        EXPECT_EQ(shown.fadeDuration(), 500);
        const double opacities[] = {0, 1, 0, 1};  // at 0, 500, 1000, 1500 ms
        for (int k = 0; k < 4; ++k) {
            // The first round advances by 0 ms because the picture goes dark at once, as a step
            // due immediately. Steps at 500, 1000 and 1500 follow, and the blink ends one fade
            // later, at 2000 ms.
            advance(k == 0 ? 0 : 500);
            EXPECT_DOUBLE_EQ(shown.pictureOpacity(), opacities[k]) << k * 500 << " ms";
            EXPECT_TRUE(shown.isBlinking());
        }
        advance(499);
        EXPECT_TRUE(shown.isBlinking());
        advance(1);
        EXPECT_FALSE(shown.isBlinking());
        EXPECT_DOUBLE_EQ(shown.pictureOpacity(), 1.0);
        EXPECT_EQ(shown.fadeDuration(), 50);
    }
}

// The help button and the first-use tip belong where the listener cannot
// hear every program; the tip shows once, 5 ms after a build.
TEST_F(GamePageStateTest, TheTipShowsOnceAndOnlyWhereGameKeysCannotBeHeard) {
    const struct {
        bool hears;
        const char* config;
        int tips;
    } cases[] = {
        {true, R"({"isGameInitTip": true})", 0},
        {false, R"({"isGameInitTip": true})", 1},
        {false, R"({"isGameInitTip": false})", 0},
        {false, "{}", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hears << " " << c.config);
        keys->setHearsEveryProgram(c.hears);
        helpDialogs = 0;
        bench.env.writeUserFile(QStringLiteral("config.json"), c.config);
        // The page is started here and not through open, which would build it and let 5 ms pass;
        // the moment the tip appears is what is measured.
        page = std::make_unique<test::StartedPageState<GamePageState>>();
        GamePageState& shown = state();
        shown.setHelpDialog([this] { ++helpDialogs; });
        EXPECT_EQ(shown.showsHelpButton(), !c.hears) << "asked before the first show";
        shown.onBuild();
        advance(4);
        EXPECT_EQ(helpDialogs, 0);
        advance(1);
        EXPECT_EQ(helpDialogs, c.tips);
        shown.onBuild();
        shown.onBuild();
        advance(100);
        EXPECT_EQ(helpDialogs, c.tips) << "never again";
        // After the tip was shown its preference is false in the file, so a later start does not
        // repeat it either.
        if (c.tips > 0) {
            EXPECT_EQ(stored()["isGameInitTip"], false);
        }
        shown.popRootTipDialog();
        EXPECT_EQ(helpDialogs, c.tips + 1) << "the help button's tap";
    }
    SCOPED_TRACE("each show asks the listener again");
    keys->setHearsEveryProgram(true);
    // The last case left a listener that does not hear every program, so the button was offered
    // until this show.
    state().onPageShow();
    advance(GamePageState::kShowDelayMs);
    EXPECT_FALSE(state().showsHelpButton());
}

// With linkage the group's record takes the settings and every product the
// mode key; the page shows the linked picture. Without a product only the
// preferences change.
TEST_F(GamePageStateTest, LinkedSettingsGoToTheGroupAndWithoutAProductToThePreferences) {
    auto bar = bench.addProduct(0);
    auto manager = bench.addManager({33});
    bench.select(bar);
    bench.enterLinkage();
    GamePageState& shown = open(R"({"gameId": 82})");
    // With linkage the choice goes to the group and to the preferences. Index 0 is the speed 0.95,
    // and it is still the stored one when the manager is shown later.
    shown.onSpeedSelected(0);
    shown.onSyncMusicChanged(true);
    ModeAttribute& group = bench.groupAttribute();
    EXPECT_TRUE(shown.isMixedPicture());
    EXPECT_TRUE(shown.productPictures().overlays.empty());
    EXPECT_DOUBLE_EQ(shown.speedRowLeft(), GamePageState::kSpeedRowLeftMixed);
    EXPECT_DOUBLE_EQ(group.gameAttribute.speed, 0.95);
    EXPECT_TRUE(group.gameAttribute.isMusicSyn);
    EXPECT_EQ(playedId(group), 82);
    EXPECT_EQ(group.modeKey, ModeKey::game);
    // The members take the mode key but keep their records unseeded, so each can still be filled
    // from the preferences once linkage ends.
    for (const std::shared_ptr<ProductModel>& member :
         {bar, std::shared_ptr<ProductModel>(manager)}) {
        EXPECT_EQ(member->modeAttribute.modeKey, ModeKey::game);
        EXPECT_TRUE(member->modeAttribute.gameAttribute.useConfigDefaults) << "never seeded";
    }
    shown.onPageClose();
    EXPECT_EQ(group.modeKey, ModeKey::game) << "leaving the tab changes nothing";

    SCOPED_TRACE("a tree lamp behind the current manager lowers the speed row");
    bench.leaveLinkage();
    // The manager's record was never filled, so this show seeds it with the 0.95 chosen during
    // linkage. That is the value checked again after the speed of 0.1 is chosen with no product.
    bench.select(manager);
    shown.onPageShow();
    advance(GamePageState::kShowDelayMs);
    EXPECT_DOUBLE_EQ(shown.speedRowDrop(), GamePageState::kTreeLampRowDrop);
    EXPECT_DOUBLE_EQ(shown.speedRowLeft(), GamePageState::kSpeedRowLeft);

    SCOPED_TRACE("no product");
    bench.selectNone();
    shown.onPageShow();
    advance(GamePageState::kShowDelayMs);
    shown.onSpeedSelected(2);
    EXPECT_EQ(stored()["gameSyncSpeed"], 0.1);
    EXPECT_DOUBLE_EQ(manager->modeAttribute.gameAttribute.speed, 0.95) << "seeded at its show";
    EXPECT_DOUBLE_EQ(shown.speedRowDrop(), 0);
}

// The list's entry animation runs 5 ms after the start and again at every
// later show; the page's delayed steps end with it.
TEST_F(GamePageStateTest, TheListReplaysItsEntryAndDelayedStepsEndWithThePage) {
    bench.select(bench.addProduct(0));
    GamePageState& shown = open();
    EXPECT_EQ(listAnimations, 1);
    EXPECT_FALSE(shown.isFirstShowPending());
    shown.onPageShow();
    advance(4);
    EXPECT_EQ(listAnimations, 1) << "the show's steps wait 5 ms";
    advance(1);
    EXPECT_EQ(listAnimations, 2);

    // Enter and leave of two tiles can arrive in either order, so a leave clears the index only if
    // it still names that tile.
    shown.setHoverSpeedIndex(1);
    shown.clearHoverSpeedIndex(2);
    EXPECT_EQ(shown.hoverSpeedIndex(), 1) << "leaving another tile changes nothing";
    shown.clearHoverSpeedIndex(1);
    EXPECT_EQ(shown.hoverSpeedIndex(), -1);

    shown.onSyncMusicChanged(true);
    ASSERT_TRUE(shown.isBlinking());
    // Leaves two kinds of steps waiting when the page ends: the show's, due in 5 ms, and the
    // blink's, the last of them due at 2000 ms.
    shown.onPageShow();
    const int animationsWithPage = listAnimations;
    const double opacityWithPage = shown.pictureOpacity();
    // The page ends while its state is still there, past the show's step and
    // the blink's last: a step that still ran would show.
    shown.disposeBasePageState();
    // 3000 ms passes both. A blink that stays on is the proof here, as its last step would have
    // switched it off.
    advance(3000);
    EXPECT_EQ(listAnimations, animationsWithPage) << "no show step after the page ended";
    EXPECT_TRUE(shown.isBlinking()) << "no blink step after the page ended";
    EXPECT_DOUBLE_EQ(shown.pictureOpacity(), opacityWithPage);
    page.reset();
    advance(3000);  // the steps of a state gone find nothing (the sanitizers see any that ran)
}

}  // namespace
}  // namespace kelto
