/*
 * Pins down how scenes, musics and game modes pass between their JSON files and their records, and
 * what new records start with. Texts are written to a user or installed file, read through a
 * store, and often saved again to compare the bytes. Decoding is strict about types and missing
 * fields, and a failure costs the whole record but not its neighbours; only a speed out of range
 * is corrected. New records draw their ids from a seeded random source, which makes the draws
 * repeatable.
 */
#include "core/NewRecords.h"
#include "core/config/EffectConfigStores.h"

#include "support/TestContext.h"

#include <gtest/gtest.h>

namespace kelto {
namespace {

// Records as the system writes them: these texts fix the key order.
const QByteArray kScenes =
    R"({"scenes":[{"id":12,"name":"spring","colors":[{"r":1,"g":2,"b":3}],)"
    R"("colorTransform":"FlashColorTemplate","effectTransform":"SparkleSceneTemplate",)"
    R"("speed":35,"classify":"scene_time"}]})";
const QByteArray kMusics =
    R"({"musics":[{"id":7,"name":"Jazz","colors":[{"r":9,"g":8,"b":7},{"r":0,"g":0,"b":0}],)"
    R"("colorTransform":"DefaultTemplateName","effectTransform":"BreatheMusicTemplate",)"
    R"("speed":100}]})";
// The second combination has a negative key code, an empty colour list and values unlike the usual
// defaults, so the round trip covers these too.
const QByteArray kGames =
    R"({"game":[{"id":315,"name":"Game","gameKeyModelList":[{"keys":[65],"result":982,)"
    R"("isKeyboard":true,"KeyMouseEffect":{"colorRgbs":[{"r":255,"g":0,"b":0}],)"
    R"("colorTemplate":"DefaultTemplateName","effectTransform":"DefaultTemplateName",)"
    R"("speed":50}},{"keys":[-10,16],"result":3,"isKeyboard":false,"KeyMouseEffect":)"
    R"({"colorRgbs":[],"colorTemplate":"a","effectTransform":"b","speed":1}}]}]})";

// Answers at compile time whether code outside a store may call saveRecord on it; a member that is
// missing or not accessible makes it false instead of breaking the build.
template <class Store>
concept CanSaveScenes = requires(Store& store, const SceneModel& scene) {
    store.saveRecord(scene);
};

class EffectConfigTest : public ::testing::Test {
protected:
    test::TestContext env;
};

// Reading a written file and saving its records again gives the same bytes.
template <class Store, class Get, class Save>
void expectRoundTrip(test::TestContext& env, const QString& file, const QByteArray& text, Get get,
                     Save save) {
    env.writeUserFile(file, text);
    Store store(env.context());
    auto list = (store.*get)();
    ASSERT_TRUE(list) << list.error().message.toStdString();
    ASSERT_FALSE(list->empty());
    // The file is emptied and read again so that the saves must build the text from the records
    // alone. With the old content in place, a field lost on reading could still be found in the
    // file.
    env.writeUserFile(file, "{}");
    store.readConfig();
    // Records are saved in list order, and each is appended, so their order in the file is
    // compared as well as the order of their keys.
    for (const auto& record : *list) {
        ASSERT_TRUE((store.*save)(record));
    }
    EXPECT_EQ(env.readUserFile(file), text);
}

TEST_F(EffectConfigTest, EachRecordTypeRoundTripsInItsKeyOrder) {
    {
        // A failed ASSERT inside the helper leaves only the helper, so the other record types are
        // still checked; the trace tells which one failed.
        SCOPED_TRACE("scenes");
        expectRoundTrip<UserSceneConfigFileProxy>(env, "sceneConfig.json", kScenes,
                                                  &UserSceneConfigFileProxy::getSceneList,
                                                  &UserSceneConfigFileProxy::saveScene);
    }
    {
        SCOPED_TRACE("musics");
        expectRoundTrip<UserMusicConfigFileProxy>(env, "musicConfig.json", kMusics,
                                                  &UserMusicConfigFileProxy::getMusicList,
                                                  &UserMusicConfigFileProxy::saveMusic);
    }
    {
        SCOPED_TRACE("game modes");
        expectRoundTrip<UserGameKeyConfigFileProxy>(env, "gameKeyConfig.json", kGames,
                                                    &UserGameKeyConfigFileProxy::getGameModeList,
                                                    &UserGameKeyConfigFileProxy::saveGameMode);
    }
}

TEST_F(EffectConfigTest, ParsedGameModesKeepEveryFieldOfTheFile) {
    env.writeUserFile("gameKeyConfig.json", kGames);
    UserGameKeyConfigFileProxy store(env.context());
    const auto modes = store.getGameModeList();
    ASSERT_TRUE(modes);
    ASSERT_EQ(modes->size(), 1u);
    const GameModeModel& mode = modes->front();
    EXPECT_EQ(mode.id, 315);
    ASSERT_EQ(mode.gameKeyModelList.size(), 2u);
    // The second combination is checked because its values differ from those of a new one. The
    // first, with key 65, speed 50 and default templates, would look right even if fields were
    // skipped and defaults kept.
    const GameKeyModel& mouse = mode.gameKeyModelList[1];
    EXPECT_EQ(mouse.keys, (std::vector<int>{-10, 16}));
    EXPECT_EQ(mouse.result, 3);
    EXPECT_FALSE(mouse.isKeyboard);
    EXPECT_TRUE(mouse.KeyMouseEffect.colorRgbs.empty());
    EXPECT_EQ(mouse.KeyMouseEffect.colorTemplate, "a");
    EXPECT_EQ(mouse.KeyMouseEffect.effectTransform, "b");
    EXPECT_EQ(mouse.KeyMouseEffect.speed, 1);
}

TEST_F(EffectConfigTest, EmptyCombinationListsAndKeyListsReadAsEmpty) {
    env.writeUserFile("gameKeyConfig.json",
                      R"({"game":[{"id":1,"name":"n","gameKeyModelList":[]},)"
                      R"({"id":2,"name":"m","gameKeyModelList":[{"keys":[],"result":5,)"
                      R"("isKeyboard":true,"KeyMouseEffect":{"colorRgbs":[],)"
                      R"("colorTemplate":"c","effectTransform":"e","speed":9}}]}]})");
    UserGameKeyConfigFileProxy store(env.context());
    const auto modes = store.getGameModeList();
    ASSERT_TRUE(modes) << modes.error().message.toStdString();
    // An empty list in the file must win over the single combination that initDefaults gives a new
    // mode.
    EXPECT_TRUE((*modes)[0].gameKeyModelList.empty()) << "no default combination is kept";
    ASSERT_EQ((*modes)[1].gameKeyModelList.size(), 1u);
    EXPECT_TRUE((*modes)[1].gameKeyModelList[0].keys.empty());
}

// The record is left out, logged with the file and its index; the others stay.
TEST_F(EffectConfigTest, AnyMissingOrMistypedFieldLeavesItsRecordOut) {
    const QByteArray good = R"({"id":1,"name":"s","colors":[],"colorTransform":"c",)"
                            R"("effectTransform":"e","speed":50,"classify":"scene_time"})";
    // One edit of a good text: `from` is replaced by `to`. `from` has to occur in the text exactly
    // as written, or the edit changes nothing; the ASSERT_NE after each replace catches that.
    struct Case {
        const char* what;
        QByteArray from;
        QByteArray to;
    };
    // Numbers must have the right JSON type as well as a fitting value: 50.0 is refused although
    // it is whole, and 9999999999 lies beyond 2147483647, the largest 32-bit int.
    const Case sceneCases[] = {
        {"real speed", "\"speed\":50", "\"speed\":50.0"},
        {"text id", "\"id\":1", "\"id\":\"1\""},
        {"id past int", "\"id\":1", "\"id\":9999999999"},
        {"no classify", ",\"classify\":\"scene_time\"", ""},
        {"real channel", "\"colors\":[]", "\"colors\":[{\"r\":1,\"g\":2,\"b\":3.5}]"},
        {"null name", "\"name\":\"s\"", "\"name\":null"},
    };
    for (const Case& c : sceneCases) {
        SCOPED_TRACE(c.what);
        // A fresh context for each case keeps the files and log entries of the cases apart.
        test::TestContext local;
        QByteArray bad = good;
        bad.replace(c.from, c.to);
        ASSERT_NE(bad, good);
        // The good record comes first and the spoiled one second, so the log must speak of record
        // 1, counted from zero. Both can share an id, because reading does not merge records.
        local.writeUserFile("sceneConfig.json", "{\"scenes\":[" + good + "," + bad + "]}");
        UserSceneConfigFileProxy store(local.context());
        const auto scenes = store.getSceneList();
        ASSERT_TRUE(scenes);
        EXPECT_EQ(scenes->size(), 1u);
        EXPECT_TRUE(local.errorLog().contains(
            (local.userPath("sceneConfig.json") + R"(: record 1 of "scenes": FormatException)")
                .toUtf8()))
            << local.errorLog().toStdString();
    }

    const QByteArray key = R"({"keys":[65],"result":1,"isKeyboard":true,"KeyMouseEffect":)"
                           R"({"colorRgbs":[],"colorTemplate":"c","effectTransform":"e",)"
                           R"("speed":50}})";
    const Case gameCases[] = {
        {"effect not an object",
         "\"KeyMouseEffect\":{\"colorRgbs\":[],\"colorTemplate\":\"c\","
         "\"effectTransform\":\"e\",\"speed\":50}",
         "\"KeyMouseEffect\":[]"},
        {"real key code", "[65]", "[65.0]"},
        {"text key code", "[65]", "[\"A\"]"},
        {"keys not a list", "[65]", "65"},
        {"effect speed real", "\"speed\":50", "\"speed\":50.0"},
        {"no result", "\"result\":1,", ""},
    };
    for (const Case& c : gameCases) {
        SCOPED_TRACE(c.what);
        test::TestContext local;
        QByteArray bad = key;
        bad.replace(c.from, c.to);
        ASSERT_NE(bad, key);
        local.writeUserFile("gameKeyConfig.json",
                            R"({"game":[{"id":1,"name":"n","gameKeyModelList":[)" + bad + "]}]}");
        UserGameKeyConfigFileProxy store(local.context());
        // The fault sits in a key combination, yet the whole game mode is left out. It does not
        // come back with an empty or shortened combination list.
        EXPECT_TRUE(store.getGameModeList()->empty());
    }
}

TEST_F(EffectConfigTest, StoredSpeedsAreClampedIntoTheTimerRange) {
    env.writeUserFile("musicConfig.json",
                      R"({"musics":[{"id":1,"name":"a","colors":[],"colorTransform":"c",)"
                      R"("effectTransform":"e","speed":0},{"id":2,"name":"b","colors":[],)"
                      R"("colorTransform":"c","effectTransform":"e","speed":250},{"id":3,)"
                      R"("name":"c","colors":[],"colorTransform":"c","effectTransform":"e",)"
                      R"("speed":-7}]})");
    UserMusicConfigFileProxy store(env.context());
    const auto musics = store.getMusicList();
    ASSERT_TRUE(musics);
    // Speeds are held between 1 and 100: 0 and -7 rise to 1, and 250 falls to 100. The records
    // themselves stay, unlike those with a value of the wrong type.
    EXPECT_EQ((*musics)[0].speed, 1);
    EXPECT_EQ((*musics)[1].speed, 100);
    EXPECT_EQ((*musics)[2].speed, 1);
}

TEST_F(EffectConfigTest, UserSavesNeverTouchTheInstalledFile) {
    env.writeInstalledConfig("sceneConfig.json", kScenes);
    DefaultSceneConfigFileProxy installed(env.context());
    UserSceneConfigFileProxy user(env.context());
    // This is a copy of the installed record with its id, 12. The same id then exists in both
    // files, and each store must still answer from its own.
    SceneModel scene = installed.getSceneList()->front();
    scene.name = "mine";
    ASSERT_TRUE(user.saveScene(scene));
    EXPECT_EQ(installed.getSceneList()->front().name, "spring");
    EXPECT_EQ(test::readFile(installed.path()), kScenes);
    EXPECT_EQ(user.getSceneList()->front().name, "mine");

    // Checked at compile time, so opening up saving on the installed store stops the build.
    static_assert(!CanSaveScenes<DefaultSceneConfigFileProxy>, "installed files are read only");
    static_assert(CanSaveScenes<UserSceneConfigFileProxy>);
}

TEST_F(EffectConfigTest, DeletingRemovesOnlyAStoredRecord) {
    env.writeUserFile("musicConfig.json", kMusics);
    UserMusicConfigFileProxy store(env.context());
    MusicModel other;
    other.id = 8;
    // The dereferenced value tells whether a record was removed; finding none is an ordinary
    // false, not an error.
    EXPECT_FALSE(*store.deleteMusic(other));
    EXPECT_EQ(env.readUserFile("musicConfig.json"), kMusics);
    // Only the id is set, and the stored record named "Jazz" still goes: deletion matches by id
    // and ignores the other fields.
    other.id = 7;
    EXPECT_TRUE(*store.deleteMusic(other));
    EXPECT_EQ(env.readUserFile("musicConfig.json"), R"({"musics":[]})");
}

TEST_F(EffectConfigTest, ANewGameModeStartsWithOneCombinationOfTheKeyA) {
    RandomSource random(7);
    GameModeModel mode;
    mode.name = "old";
    // The mode is filled with a name and three combinations first, to show that initDefaults
    // replaces old content and does not add to it.
    mode.gameKeyModelList.resize(3);
    initDefaults(mode, random);
    EXPECT_EQ(mode.name, "Game");
    EXPECT_GE(mode.id, 0);
    EXPECT_LT(mode.id, 9999999);
    ASSERT_EQ(mode.gameKeyModelList.size(), 1u);
    const GameKeyModel& key = mode.gameKeyModelList.front();
    EXPECT_EQ(key.keys, std::vector<int>{65});
    EXPECT_GE(key.result, 0);
    EXPECT_LT(key.result, 9999999);
    EXPECT_TRUE(key.isKeyboard);
    EXPECT_EQ(key.KeyMouseEffect.colorRgbs.size(), 2u);
    EXPECT_EQ(key.KeyMouseEffect.colorTemplate, "DefaultTemplateName");
    EXPECT_EQ(key.KeyMouseEffect.effectTransform, "DefaultTemplateName");
    EXPECT_EQ(key.KeyMouseEffect.speed, 50);
}

TEST_F(EffectConfigTest, NewIdsAreDrawnAgainUntilUnused) {
    RandomSource first(11);
    const int taken = newSceneModel(first).id;
    // The same seed repeats the same draws, so this source will offer the id in `taken` first.
    // With that id marked as in use, newSceneModel has to draw again.
    RandomSource again(11);
    std::vector<SceneModel> inUse(1);
    inUse[0].id = taken;
    const SceneModel scene = newSceneModel(again, [&](int id) { return containsId(inUse, id); });
    EXPECT_NE(scene.id, taken);
    EXPECT_EQ(scene.colors.size(), 1u);
    EXPECT_EQ(scene.classify, "scene_customize");

    RandomSource cards(3);
    const ColorCardModel card = newColorCardModel(cards);
    // Card ids are shifted up by 50, so new cards get 50 to 10000048 and leave 0 to 49 free.
    EXPECT_GE(card.id, 50);
    EXPECT_LT(card.id, 9999999 + 50);
}

}  // namespace
}  // namespace kelto
