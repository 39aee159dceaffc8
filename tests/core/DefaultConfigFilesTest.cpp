/*
 * Parses the default configuration files installed beside the test executable through their stores
 * and compares the results with fixed expectations. Before each test, SetUp copies the installed
 * files into a TestContext, and the test builds its stores on that context, so the copying has to
 * come first. The lists are checked by position against expected names, then for what they refer
 * to: English texts, template names, key labels and pictures. TearDown also fails a test that left
 * an entry in the error log, even if the parse itself succeeded.
 */
#include "core/config/ColorCardConfigStores.h"
#include "core/config/ColorConfigStores.h"
#include "core/config/EffectConfigStores.h"
#include "core/i18n/TranslationTable.h"
#include "model/KeyMouseCodeOutputMap.h"
#include "modes/TemplateNameCatalog.h"

#include "support/TestContext.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <set>

namespace kelto {
namespace {

// The default files as the build installs them next to the executables.
QString builtConfigFolder() {
    // The path hangs on the executable's folder, not the working directory, so the tests can be
    // started from anywhere. The trailing slash is needed because SetUp appends the bare file
    // name.
    return QCoreApplication::applicationDirPath() + "/data/app_assets/assets/config/";
}

// The id goes in without padding: 7 gives scene_7.png, not scene_07.png.
QString builtPicture(int id) {
    return QCoreApplication::applicationDirPath() +
           QStringLiteral("/data/app_assets/assets/images/scene_%1.png").arg(id);
}

// Exact, case-sensitive linear search. The name is converted first because the list elements are
// compared with a std::string.
bool inList(const auto& names, const QString& name) {
    return std::find(names.begin(), names.end(), name.toStdString()) != names.end();
}

// Built-in names are translation keys: each must have an English text.
void expectEnglishText(const QString& key) {
    const TranslationSubTable* english = TranslationTable::instance().subTable("en");
    // A fatal assertion leaves only this helper, which is enough to keep the null pointer from
    // being used below; the calling test carries on.
    ASSERT_NE(english, nullptr);
    EXPECT_TRUE(english->contains(key)) << key.toStdString() << " has no English text";
}

// Reports each repeat without stopping: ids 0, 1, 1 give one failure. Order and gaps are not
// checked, so callers that care about them test that themselves.
template <class Record>
void expectDistinctIds(const std::vector<Record>& records) {
    std::set<int> ids;
    for (const Record& record : records) {
        EXPECT_TRUE(ids.insert(record.id).second) << "id " << record.id << " twice";
    }
}

// Includes scene_customize, so membership alone does not make a category valid for a built-in
// record; the tests exclude that one separately.
const std::set<QString> kSceneCategories = {"scene_time", "scene_scene",    "scene_emotion",
                                            "scene_game", "scene_festival", "scene_customize"};

class DefaultConfigFilesTest : public ::testing::Test {
protected:
    // A fatal failure here makes the framework skip the test body, so no store is run on an
    // incomplete set of files.
    void SetUp() override {
        for (const char* name : {"colorConfig.json", "sceneConfig.json", "musicConfig.json",
                                 "gameKeyConfig.json", "colorCardConfig.json"}) {
            const QByteArray text = test::readFile(builtConfigFolder() + name);
            // An installed file of zero bytes fails here too, with the same message.
            ASSERT_FALSE(text.isEmpty()) << name << " is not installed";
            env.writeInstalledConfig(name, text);
        }
    }
    void TearDown() override { EXPECT_EQ(env.errorLogEntryCount(), 0) << env.errorLog().data(); }

    // The framework builds a new fixture for each test, so what a store changes in one context
    // does not reach the next test.
    test::TestContext env;
};

TEST_F(DefaultConfigFilesTest, TheColourFileStartsWithTheAutoSaveRecord) {
    DefaultColorConfigFileProxy store(env.context());
    const auto list = store.getColorConfigList();
    // The message after << is evaluated only on failure, so error() is not called on a result that
    // holds a list.
    ASSERT_TRUE(list) << list.error().message.toStdString();
    ASSERT_FALSE(list->empty());
    EXPECT_EQ(list->front().id, 0);
    EXPECT_EQ(list->front().name, "AutoSave");
    expectDistinctIds(*list);
    EXPECT_TRUE(store.getAutoSaveColorModel());
}

TEST_F(DefaultConfigFilesTest, BuiltInScenesAreTheNamedScenesInTheirCategories) {
    DefaultSceneConfigFileProxy store(env.context());
    const auto scenes = store.getSceneList();
    ASSERT_TRUE(scenes) << scenes.error().message.toStdString();
    // The order matters, because the position is also the expected id: "sunset" at index 4 must
    // have id 4. Inserting a name in the middle shifts every id after it.
    const std::vector<QString> names = {
        "spring",   "summer",    "autumn",  "winter",   "sunset", "night",      "starry_sky",
        "aurora",   "fun",       "work",    "film",     "party",  "meditation", "cool",
        "miss_you", "enchanted", "excited", "romantic", "chase",  "bounce",     "fight"};
    // Fatal, because a longer list would make names[i] read past the end.
    ASSERT_EQ(scenes->size(), names.size());
    std::set<QString> categories;
    for (std::size_t i = 0; i < scenes->size(); ++i) {
        const SceneModel& scene = (*scenes)[i];
        SCOPED_TRACE(scene.name.toStdString());
        EXPECT_EQ(scene.name, names[i]);
        expectEnglishText(scene.name);
        expectEnglishText(scene.classify);
        // The scene page tells built-in scenes by an id below their count.
        EXPECT_EQ(scene.id, static_cast<int>(i));
        EXPECT_TRUE(kSceneCategories.contains(scene.classify));
        EXPECT_NE(scene.classify, "scene_customize");
        categories.insert(scene.classify);
        EXPECT_GE(scene.colors.size(), 2u);
        EXPECT_TRUE(inList(TemplateNameCatalog::colorTemplateNames, scene.colorTransform));
        EXPECT_TRUE(inList(TemplateNameCatalog::sceneTemplateNames, scene.effectTransform));
    }
    // Six known categories less scene_customize leave five. As the loop checks each category
    // against that set, a count of five means none is empty.
    EXPECT_EQ(categories.size(), 5u) << "every built-in category holds a scene";
}

TEST_F(DefaultConfigFilesTest, BuiltInMusicEffectsAndGameModesUseTheirTemplateFamilies) {
    DefaultMusicConfigFileProxy musicStore(env.context());
    const auto musics = musicStore.getMusicList();
    ASSERT_TRUE(musics) << musics.error().message.toStdString();
    const std::vector<QString> musicNames = {
        "Party", "Scrolling", "Dazzling",   "Colorful", "Slowly Flash",  "Pop",
        "Rock",  "Folk",      "Electronic", "Jazz",     "Absolute Music"};
    ASSERT_EQ(musics->size(), musicNames.size());
    for (std::size_t i = 0; i < musics->size(); ++i) {
        const MusicModel& music = (*musics)[i];
        SCOPED_TRACE(music.name.toStdString());
        EXPECT_EQ(music.name, musicNames[i]);
        expectEnglishText(music.name);
        EXPECT_FALSE(music.colors.empty());
        EXPECT_TRUE(inList(TemplateNameCatalog::colorTemplateNames, music.colorTransform));
        EXPECT_TRUE(inList(TemplateNameCatalog::musicTemplateNames, music.effectTransform));
    }
    // Unlike scene ids, these need only differ; they need not match the position.
    expectDistinctIds(*musics);

    DefaultGameKeyConfigFileProxy gameStore(env.context());
    const auto modes = gameStore.getGameModeList();
    ASSERT_TRUE(modes) << modes.error().message.toStdString();
    const std::vector<QString> modeNames = {"Keyboard", "MOBA", "FPS"};
    ASSERT_EQ(modes->size(), modeNames.size());
    for (std::size_t i = 0; i < modes->size(); ++i) {
        const GameModeModel& mode = (*modes)[i];
        SCOPED_TRACE(mode.name.toStdString());
        EXPECT_EQ(mode.name, modeNames[i]);
        expectEnglishText(mode.name);
        ASSERT_FALSE(mode.gameKeyModelList.empty());
        // Both sets start empty for each mode, so two modes may share a result or a combination,
        // but one mode may not repeat it.
        std::set<int> results;
        std::set<std::vector<int>> combinations;
        for (const GameKeyModel& key : mode.gameKeyModelList) {
            EXPECT_TRUE(results.insert(key.result).second) << "result " << key.result;
            // Vectors compare in element order, so {1, 2} and {2, 1} count as different
            // combinations.
            EXPECT_TRUE(combinations.insert(key.keys).second) << "a combination twice";
            // Without this, an empty combination would pass the loop below unchecked.
            ASSERT_FALSE(key.keys.empty());
            // Mouse combinations hold mouse codes only, keyboard ones key codes.
            for (int code : key.keys) {
                // Code -1 with isKeyboard false passes, as both sides are true; code 65 with
                // isKeyboard false fails. Zero counts as a keyboard code.
                EXPECT_EQ(code < 0, !key.isKeyboard) << code;
                EXPECT_FALSE(KeyMouseCodeOutputMap::labelForCode(code).isEmpty()) << code;
            }
            EXPECT_EQ(key.KeyMouseEffect.colorRgbs.size(), 2u);
            EXPECT_TRUE(
                inList(TemplateNameCatalog::colorTemplateNames, key.KeyMouseEffect.colorTemplate));
            EXPECT_TRUE(inList(TemplateNameCatalog::gameKeyTemplateNames,
                               key.KeyMouseEffect.effectTransform));
        }
    }
    expectDistinctIds(*modes);
}

TEST_F(DefaultConfigFilesTest, BuiltInColourCardsHaveSmallIdsAndKnownTabs) {
    DefaultColorCardConfigFileProxy store(env.context());
    const auto cards = store.getColorCardList();
    ASSERT_TRUE(cards) << cards.error().message.toStdString();
    const std::vector<QString> names = {"sunrise",        "morning_mist", "forest",
                                        "desert",         "meteor",       "lakes",
                                        "bloomscape",     "campfire",     "warm",
                                        "happy",          "surprise",     "hopeful",
                                        "esports",        "adrenaline",   "immersed",
                                        "adventure",      "competition",  "timetrip",
                                        "phantom",        "win",          "new_year",
                                        "valentines_day", "halloween",    "carnival",
                                        "family_day",     "beer_party",   "annual_anniversary",
                                        "match_time",     "birthday"};
    ASSERT_EQ(cards->size(), names.size());
    for (std::size_t i = 0; i < cards->size(); ++i) {
        const ColorCardModel& card = (*cards)[i];
        SCOPED_TRACE(card.name.toStdString());
        EXPECT_EQ(card.name, names[i]);
        expectEnglishText(card.name);
        expectEnglishText(card.classify);
        EXPECT_GE(card.id, 0);
        // With the offset at 50, as the message says, the 21 scenes hold ids 0 to 20 and the 29
        // cards must share 21 to 49 without overlap. That range is then full, so another built-in
        // scene or card has no free id below the offset.
        EXPECT_LT(card.id, kColorCardIdOffset) << "user cards start at 50";
        EXPECT_TRUE(kSceneCategories.contains(card.classify));
        EXPECT_NE(card.classify, "scene_customize");
        EXPECT_GE(card.colorRgbList.size(), 2u);
    }
    expectDistinctIds(*cards);
}

// Scenes and colour cards name their pictures scene_<id>.png alike: no id
// may be both, and each has its picture installed.
TEST_F(DefaultConfigFilesTest, BuiltInScenesAndColourCardsHaveTheirOwnPictures) {
    // Each store lives only for its own statement, so the results must own their records to be
    // usable in the loops below.
    const auto scenes = DefaultSceneConfigFileProxy(env.context()).getSceneList();
    const auto cards = DefaultColorCardConfigFileProxy(env.context()).getColorCardList();
    ASSERT_TRUE(scenes && cards);
    std::set<int> sceneIds;
    for (const SceneModel& scene : *scenes) {
        sceneIds.insert(scene.id);
    }
    // The set drops duplicates silently and ids is filled from it, so equal sizes are what prove
    // that no two scenes share an id.
    ASSERT_EQ(sceneIds.size(), scenes->size());
    std::vector<int> ids(sceneIds.begin(), sceneIds.end());
    for (const ColorCardModel& card : *cards) {
        EXPECT_FALSE(sceneIds.contains(card.id)) << "scene and card " << card.id;
        ids.push_back(card.id);
    }
    for (int id : ids) {
        const QFileInfo picture(builtPicture(id));
        // Rejects a missing file, a folder and an empty file; the image content is not decoded.
        EXPECT_TRUE(picture.isFile() && picture.size() > 0) << picture.filePath().toStdString();
    }
}

}  // namespace
}  // namespace kelto
