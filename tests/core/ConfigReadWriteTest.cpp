/*
 * Checks the typed preferences that ConfigReadWrite offers on top of the key and value map that
 * MainConfigFileProxy keeps for config.json. Getters fall back to a default when the file's value
 * has the wrong type, and setters change the map and then the file. Much of the code guards one
 * rule: a value the program cannot use stays in the user's file until the user changes that
 * setting. The remaining tests cover the reset, the installed default file and the delayed saves.
 * Time moves only when a test advances the context's scheduler, so the delays are exact.
 */
#include "core/config/ConfigReadWrite.h"

#include "core/config/MainConfigFileProxy.h"

#include "support/RecordingShellControls.h"
#include "support/TestContext.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QObject>
#include <QSaveFile>

#include <functional>
#include <memory>
#include <type_traits>
#include <variant>

namespace kelto {
namespace {

const QString kConfig = QStringLiteral("config.json");

// Each test gets its own context, and with it its own config.json, services, error log and
// scheduler.
class ConfigReadWriteTest : public ::testing::Test {
protected:
    test::TestContext env;

    // Writes config.json and makes the store read it, as start-up does.
    ConfigReadWrite& withFile(const QByteArray& text) {
        // The text must be on disk before the store is first asked for, because that request is
        // what reads it.
        env.writeUserFile(kConfig, text);
        env.context().service<MainConfigFileProxy>();
        return env.context().service<ConfigReadWrite>();
    }
    // Parsing discards spacing and number formatting; tests that care about these compare the raw
    // bytes from readUserFile instead.
    Json file() const { return Json::parse(env.readUserFile(kConfig).toStdString()); }
};

TEST_F(ConfigReadWriteTest, ValuesOfTheKeysTypeAreReadAndOthersGiveTheDefault) {
    // One row gives the file, a getter, the value expected from it and the number of log entries.
    // The getters return double so that integer, real and boolean settings fit in one table.
    struct Case {
        const char* file;
        std::function<double(ConfigReadWrite&)> get;
        double expected;
        int logEntries;
    };
    const auto syncSpeed = [](ConfigReadWrite& c) { return c.getSyncSpeed(); };
    const auto language = [](ConfigReadWrite& c) { return c.getLanguageKey(); };
    const auto modeIndex = [](ConfigReadWrite& c) { return c.getModelIndex(); };
    const auto tray = [](ConfigReadWrite& c) { return c.getIsSysTray() ? 1.0 : 0.0; };
    // A setting accepts its own JSON type alone. 50 is an integer and not a real number, so it is
    // logged; the default is also 50.0, so the log count is what tells the two apart. 1.0 is no
    // integer, and 3000000000 is above the int limit of 2147483647. Null counts as absent and
    // gives the default without a log entry, while 0 and "false" are no booleans and are logged.
    const Case cases[] = {
        {R"({"syncSpeed":50})", syncSpeed, 50.0, 1},
        {R"({"syncSpeed":50.0})", syncSpeed, 50.0, 0},
        {R"({"syncSpeed":72.5})", syncSpeed, 72.5, 0},
        {R"({"syncSpeed":"fast"})", syncSpeed, 50.0, 1},
        {R"({"languageKey":"en"})", language, -1, 1},
        {R"({"languageKey":1})", language, 1, 0},
        {R"({"languageKey":1.0})", language, -1, 1},
        {R"({"languageKey":5})", language, 5, 0},
        {R"({"languageKey":3000000000})", language, -1, 1},
        {R"({"modeIndex":null})", modeIndex, 0, 0},
        {R"({"modeIndex":4})", modeIndex, 4, 0},
        {R"({"modeIndex":[4]})", modeIndex, 0, 1},
        {R"({})", modeIndex, 0, 0},
        {R"({"isSysTray":"false"})", tray, 1.0, 1},
        {R"({"isSysTray":0})", tray, 1.0, 1},
        {R"({"isSysTray":false})", tray, 0.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // A context for each row keeps the log count and the loaded values of earlier rows out of
        // this one.
        test::TestContext local;
        local.writeUserFile(kConfig, c.file);
        auto& config = local.context().service<ConfigReadWrite>();
        EXPECT_EQ(c.get(config), c.expected);
        EXPECT_EQ(local.errorLogEntryCount(), c.logEntries);
        EXPECT_EQ(local.readUserFile(kConfig), c.file) << "a read never writes";
    }
}

TEST_F(ConfigReadWriteTest, TheUpdateSettingsAreTextsWithTheBuildsDefaults) {
    // The host has the right type, the key is a number where text is needed, and the public key is
    // absent, which gives one case of each kind.
    ConfigReadWrite& config = withFile(R"({"updateHost":"updates.example.org","updateKey":16})");
    EXPECT_EQ(config.value(ConfigReadWrite::kUpdateHost), QStringLiteral("updates.example.org"));
    // The default is a macro set by the build, so the test compares with the macro and not with a
    // fixed text.
    EXPECT_EQ(config.value(ConfigReadWrite::kUpdateKey), QStringLiteral(KELTO_UPDATE_KEY_DEFAULT));
    EXPECT_EQ(env.errorLogEntryCount(), 1) << "a key of another type is logged";
    EXPECT_EQ(config.value(ConfigReadWrite::kUpdatePublicKey),
              QStringLiteral(KELTO_UPDATE_PUBLIC_KEY_DEFAULT));
    // Setting a value replaces the entry of the wrong type, and from then on the getter returns
    // the stored text.
    config.setValue(ConfigReadWrite::kUpdateKey, QStringLiteral("0123456789abcdef"));
    EXPECT_EQ(file()["updateKey"], "0123456789abcdef");
    EXPECT_EQ(config.value(ConfigReadWrite::kUpdateKey), QStringLiteral("0123456789abcdef"));
}

TEST_F(ConfigReadWriteTest, AWrongTypeIsLoggedOnceAndKeptInTheFileUntilSet) {
    ConfigReadWrite& config = withFile(R"({"syncSpeed":50,"gameId":3})");
    // The error log drops repeats within a short time by itself. Moving the clock past that window
    // on each round shows that the single entry is due to ConfigReadWrite remembering what it has
    // reported.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(config.getSyncSpeed(), 50.0);
        env.scheduler().advance(5000);  // past the error log's own repeat window
    }
    EXPECT_EQ(env.errorLogEntryCount(), 1);
    EXPECT_TRUE(env.errorLog().contains(R"("syncSpeed" holds 50, not a real number)"));

    // Saving one setting writes the whole map, so this is where an unusable neighbour could be
    // lost or replaced by its default.
    config.setGameId(4);
    EXPECT_EQ(file(), Json::parse(R"({"syncSpeed":50,"gameId":4})"))
        << "the hand-edited value stays until the user changes it";

    // The user's change ends the protection: the entry is replaced in its old place in the file,
    // and no further log entry appears.
    config.setSyncSpeed(0.65);
    EXPECT_EQ(env.readUserFile(kConfig), R"({"syncSpeed":0.65,"gameId":4})");
    EXPECT_EQ(config.getSyncSpeed(), 0.65);
    EXPECT_EQ(env.errorLogEntryCount(), 1);
}

// A value the program cannot use stays in the file byte for byte through
// what the pages write as they show (the value they read again, a speed
// snapped to a choice, a rate raised to the slider's start) and through
// writes of other settings; the user's own change replaces it.
TEST_F(ConfigReadWriteTest, AnUnusableValueStaysUntilTheUserChangesThatSetting) {
    // value and changed are raw JSON text, put into the file and searched for in it. pageWrites
    // stands for what a page does on its own, userChange for a deliberate new choice.
    struct Case {
        const char* value;
        std::function<void(ConfigReadWrite&)> pageWrites;
        std::function<void(ConfigReadWrite&)> userChange;
        const char* changed;
    };
    // normalise is the call for a value the page works out itself; unlike a setter it must give
    // way to whatever the file already holds.
    const auto snapSpeed = [](ConfigReadWrite& c) {
        c.normalise(ConfigReadWrite::kSyncSpeed, 0.65);
    };
    // 7.5 has the right type and is still left alone, so normalise goes by the presence of the key
    // and not by its type. Null counts as present here too, although a getter treats it as absent.
    const Case cases[] = {
        {R"("fast")", snapSpeed, [](ConfigReadWrite& c) { c.setSyncSpeed(0.95); }, "0.95"},
        {"null", snapSpeed, [](ConfigReadWrite& c) { c.setSyncSpeed(0.95); }, "0.95"},
        {"7.5", snapSpeed, [](ConfigReadWrite& c) { c.setSyncSpeed(0.95); }, "0.95"},
        {"2", snapSpeed, [](ConfigReadWrite& c) { c.setSyncSpeed(0.95); }, "0.95"},
    };
    // Here the page writes back what it has just read, which is the fallback and not the file's
    // value. The setter must see that nothing changes from the program's point of view and leave
    // the file alone. With "first", for example, storing the fallback again must not erase the
    // text.
    const Case indexCases[] = {
        {R"("first")", [](ConfigReadWrite& c) { c.setMusicIndex(c.getMusicIndex()); },
         [](ConfigReadWrite& c) { c.setMusicIndex(2); }, "2"},
        {"null", [](ConfigReadWrite& c) { c.setMusicIndex(c.getMusicIndex()); },
         [](ConfigReadWrite& c) { c.setMusicIndex(2); }, "2"},
        {"99999999999", [](ConfigReadWrite& c) { c.setMusicIndex(c.getMusicIndex()); },
         [](ConfigReadWrite& c) { c.setMusicIndex(2); }, "2"},
        {"9.5", [](ConfigReadWrite& c) { c.setMusicIndex(c.getMusicIndex()); },
         [](ConfigReadWrite& c) { c.setMusicIndex(1); }, "1"},
    };
    const auto run = [](const Case& c, const char* key) {
        SCOPED_TRACE(std::string(key) + " = " + c.value);
        test::TestContext local;
        // The spacing and the line break differ from what the store writes, so any rewrite shows,
        // even one that keeps the values.
        const QByteArray text =
            QByteArray("{ \"") + key + "\": " + c.value + ",\n  \"gameId\": 3 }";
        local.writeUserFile(kConfig, text);
        local.context().service<MainConfigFileProxy>();
        ConfigReadWrite& config = local.context().service<ConfigReadWrite>();
        c.pageWrites(config);
        EXPECT_EQ(local.readUserFile(kConfig), text);

        // This forces a real write. The file loses its hand-made spacing, but the unusable value
        // must come out as it went in.
        config.setGameId(4);
        const QByteArray kept = QByteArray("\"") + key + "\":" + c.value;
        EXPECT_TRUE(local.readUserFile(kConfig).contains(kept))
            << local.readUserFile(kConfig).toStdString();
        // The page's writes are repeated because the file has been rewritten since; the protection
        // must outlast that.
        c.pageWrites(config);
        EXPECT_TRUE(local.readUserFile(kConfig).contains(kept));

        // A value that differs from the one the getter gives is a real change and replaces the
        // entry.
        c.userChange(config);
        EXPECT_TRUE(
            local.readUserFile(kConfig).contains(QByteArray("\"") + key + "\":" + c.changed))
            << local.readUserFile(kConfig).toStdString();
    };
    for (const Case& c : cases) {
        run(c, "syncSpeed");
    }
    for (const Case& c : indexCases) {
        // The stored key is "musicIndexKey", while the accessors are named after MusicIndex alone.
        run(c, "musicIndexKey");
    }
}

// A page's normalised value is written where the file holds none.
TEST_F(ConfigReadWriteTest, ANormalisedValueIsWrittenOnlyForAnAbsentKey) {
    // Both keys are absent here, so the first two calls add them after the existing key.
    ConfigReadWrite& config = withFile(R"({"gameId":3})");
    config.normalise(ConfigReadWrite::kSyncSpeed, 0.65);
    config.normalise(ConfigReadWrite::kSyncLightRate, 10);
    EXPECT_EQ(file(), Json::parse(R"({"gameId":3,"syncSpeed":0.65,"syncLightRate":10})"));
    // Now the keys are present, and other values change neither the getters nor the file.
    config.normalise(ConfigReadWrite::kSyncSpeed, 0.95);
    config.normalise(ConfigReadWrite::kSyncLightRate, 40);
    EXPECT_EQ(config.getSyncSpeed(), 0.65);
    EXPECT_EQ(config.getSyncLightRate(), 10);
    EXPECT_EQ(file(), Json::parse(R"({"gameId":3,"syncSpeed":0.65,"syncLightRate":10})"));
}

// The pages set their values again as they start: a value the file holds
// already leaves the user's file byte for byte.
TEST_F(ConfigReadWriteTest, SettingTheStoredValueAgainWritesNothing) {
    // The extra spaces and the final line break would vanish in any write, so equal bytes prove
    // that none took place.
    const QByteArray handWritten = "{ \"syncSpeed\": 0.65,\n  \"modeIndex\": 3 }\n";
    ConfigReadWrite& config = withFile(handWritten);
    config.setSyncSpeed(0.65);
    config.setModelIndex(3);
    EXPECT_EQ(env.readUserFile(kConfig), handWritten);
    config.setSyncLightRate(100);  // absent: written
    // A write puts out the whole map in compact form, so the hand-made layout goes with the first
    // real change.
    EXPECT_EQ(env.readUserFile(kConfig), R"({"syncSpeed":0.65,"modeIndex":3,"syncLightRate":100})");
}

TEST_F(ConfigReadWriteTest, EveryAccessorReadsAndWritesItsOwnKey) {
    // A distinct non-default value per key, so a getter or setter wired to the
    // wrong key shows.
    const QByteArray stored =
        R"({"modeIndex":6,"syncLightRate":55,"syncSpeed":33.5,"isSyncMusic":true,)"
        R"("movieScreenIndex":2,"colorHueKey":120.5,"colorSatKey":0.25,)"
        R"("colorBrightnessKey":0.75,"isGameInitTip":true,"gameSyncLightRate":44,)"
        R"("gameSyncSpeed":66.5,"isGameSyncMusic":true,"gameId":7001,"sceneId":7002,)"
        R"("whiteValueKey":0.5,"coolWarmIndexKey":2,"whiteColorTemperatureValueKey":3000.0,)"
        R"("musicIndexKey":9,"languageKey":2,"isSysTray":false,"sysTrayHandleOption":false,)"
        R"("isSystemStartKey":true,"isStartAppSyncKey":true,"isStartAppLightKey":true,)"
        R"("isCloseAppToOffLightKey":false,"isGiveLightToGameModeKey":true,)"
        R"("isGiveLightToVideoModeKey":true})";
    ConfigReadWrite& c = withFile(stored);
    const Json values = Json::parse(stored.toStdString());
    // A key added to kAllKeys without a place in the text above fails here, before the accessors
    // are tried.
    ASSERT_EQ(values.size(), ConfigReadWrite::kAllKeys.size());

    // One row ties a key to its getter and setter. A row without a setter leaves set empty and is
    // checked for reading alone.
    struct Accessor {
        const char* key;
        std::function<Json()> get;
        std::function<void()> set;  // stores `after`
        Json after;
    };
    // The setters of real settings are called with whole numbers on purpose: setSyncSpeed(20) must
    // store 20.0, since a stored 20 would be refused as an integer on the next read.
    // setIsGameInitTipOff takes no argument, as it can only turn the tip off.
    const Accessor accessors[] = {
        {"modeIndex", [&] { return Json(c.getModelIndex()); }, [&] { c.setModelIndex(1); }, 1},
        {"syncLightRate", [&] { return Json(c.getSyncLightRate()); },
         [&] { c.setSyncLightRate(10); }, 10},
        {"syncSpeed", [&] { return Json(c.getSyncSpeed()); }, [&] { c.setSyncSpeed(20); }, 20.0},
        {"isSyncMusic", [&] { return Json(c.getIsSyncMusic()); }, [&] { c.setIsSyncMusic(false); },
         false},
        {"movieScreenIndex", [&] { return Json(c.getMovieScreenIndex()); },
         [&] { c.setMovieScreenIndex(0); }, 0},
        {"colorHueKey", [&] { return Json(c.getColorHue()); }, [&] { c.setColorHue(10); }, 10.0},
        {"colorSatKey", [&] { return Json(c.getColorSat()); }, [&] { c.setColorSat(0); }, 0.0},
        {"colorBrightnessKey", [&] { return Json(c.getColorBrightness()); },
         [&] { c.setColorBrightness(1); }, 1.0},
        {"isGameInitTip", [&] { return Json(c.getIsGameInitTip()); },
         [&] { c.setIsGameInitTipOff(); }, false},
        {"gameSyncLightRate", [&] { return Json(c.getGameSyncLightRate()); }, nullptr, 44},
        {"gameSyncSpeed", [&] { return Json(c.getGameSyncSpeed()); },
         [&] { c.setGameSyncSpeed(1); }, 1.0},
        {"isGameSyncMusic", [&] { return Json(c.getIsGameSyncMusic()); },
         [&] { c.setIsGameSyncMusic(false); }, false},
        {"gameId", [&] { return Json(c.getGameId()); }, [&] { c.setGameId(5); }, 5},
        {"sceneId", [&] { return Json(c.getSceneId()); }, [&] { c.setSceneId(6); }, 6},
        {"whiteValueKey", [&] { return Json(c.getWhiteValue()); }, [&] { c.setWhiteValue(1); },
         1.0},
        {"coolWarmIndexKey", [&] { return Json(c.getCoolWarmIndex()); },
         [&] { c.setCoolWarmIndex(0); }, 0},
        {"whiteColorTemperatureValueKey", [&] { return Json(c.getWhiteColorTemperatureValue()); },
         [&] { c.setWhiteColorTemperatureValue(5000); }, 5000.0},
        {"musicIndexKey", [&] { return Json(c.getMusicIndex()); }, [&] { c.setMusicIndex(3); }, 3},
        {"languageKey", [&] { return Json(c.getLanguageKey()); }, [&] { c.setLanguageKey(-1); },
         -1},
        {"isSysTray", [&] { return Json(c.getIsSysTray()); }, [&] { c.setIsSysTray(true); }, true},
        {"sysTrayHandleOption", [&] { return Json(c.getSysTrayHandleOption()); },
         [&] { c.setSysTrayHandleOption(true); }, true},
        {"isSystemStartKey", [&] { return Json(c.getIsSystemStart()); },
         [&] { c.setIsSystemStart(false); }, false},
        {"isStartAppSyncKey", [&] { return Json(c.getIsStartAppSync()); },
         [&] { c.setIsStartAppSync(false); }, false},
        {"isStartAppLightKey", [&] { return Json(c.getIsStartAppLight()); },
         [&] { c.setIsStartAppLight(false); }, false},
        {"isCloseAppToOffLightKey", [&] { return Json(c.getIsCloseAppToOffLight()); },
         [&] { c.setIsCloseAppToOffLight(true); }, true},
        {"isGiveLightToGameModeKey", [&] { return Json(c.getIsGiveLightToGameMode()); },
         [&] { c.setIsGiveLightToGameMode(false); }, false},
        {"isGiveLightToVideoModeKey", [&] { return Json(c.getIsGiveLightToVideoMode()); },
         [&] { c.setIsGiveLightToVideoMode(false); }, false},
    };
    // Keeps the table as long as kAllKeys, so a new preference needs a row here as well.
    ASSERT_EQ(std::size(accessors), ConfigReadWrite::kAllKeys.size());
    // Changes add up in this copy from row to row. A setter that also touched another key would
    // make the file differ from it.
    Json expected = values;
    for (const Accessor& a : accessors) {
        SCOPED_TRACE(a.key);
        EXPECT_EQ(a.get(), values.at(a.key));
        // Calling an empty std::function throws, so rows without a setter stop here.
        if (!a.set) {
            continue;
        }
        a.set();
        // Assigning to an existing key keeps its position, which the comparison of whole texts
        // relies on.
        expected[a.key] = a.after;
        // The file keeps its key order and holds the setter's JSON type.
        EXPECT_EQ(env.readUserFile(kConfig), json::dump(expected));
        EXPECT_EQ(a.get(), a.after);
    }
    // Each stored value has the type its getter wants, so an entry in the log would mean a getter
    // that expects another type.
    EXPECT_EQ(env.errorLogEntryCount(), 0);
}

TEST_F(ConfigReadWriteTest, TheFirstSettersCreateTheFileWithTheirKeysOnly) {
    ConfigReadWrite& config = env.context().service<ConfigReadWrite>();
    // Creating the service writes nothing; the file appears with the first setter.
    EXPECT_FALSE(QFile::exists(env.userPath(kConfig)));
    config.setModelIndex(4);
    config.setLanguageKey(1);
    // Defaults of other settings are not filled in, and the keys stand in the order in which they
    // were set.
    EXPECT_EQ(env.readUserFile(kConfig), R"({"modeIndex":4,"languageKey":1})");
}

TEST_F(ConfigReadWriteTest, ModeKeysMapToPageIndexes) {
    // Stored MOVIE: NULL gives it.
    ConfigReadWrite& config = withFile(R"({"modeIndex":1})");
    // The named modes have fixed indexes. ModeKey::null has none of its own and gives the stored
    // modeIndex, which is 1 here.
    const std::pair<ModeKey, int> cases[] = {
        {ModeKey::sync, 0},  {ModeKey::movie, 1},
        {ModeKey::game, 2},  {ModeKey::white, 3},
        {ModeKey::color, 4}, {ModeKey::scene, 5},
        {ModeKey::music, 6}, {ModeKey::specialDeviceScene, 7},
        {ModeKey::null, 1},
    };
    for (const auto& [key, index] : cases) {
        SCOPED_TRACE(modeKeyName(key).data());
        EXPECT_EQ(config.modeKeyToModelIndex(key), index);
    }
}

TEST_F(ConfigReadWriteTest, TheResetRewritesOnlyTheBehaviourKeys) {
    // Each preference that the reset handles is stored as the opposite of its default, so one that
    // is skipped shows. The other keys, among them one the program does not know, must come
    // through unchanged.
    const QByteArray stored =
        R"({"modeIndex":4,"languageKey":2,"isGameInitTip":true,"sceneId":12,)"
        R"("isSysTray":false,"isSystemStartKey":true,"isStartAppSyncKey":true,)"
        R"("isStartAppLightKey":true,"isCloseAppToOffLightKey":false,)"
        R"("isGiveLightToGameModeKey":true,"isGiveLightToVideoModeKey":true,)"
        R"("sysTrayHandleOption":false,"whiteValueKey":0.5,"someoneElses":"kept"})";
    ConfigReadWrite& config = withFile(stored);
    // The recording controls have to be in place before the reset, which reaches the tray icon and
    // the autostart entry through the context.
    auto& tray = test::RecordingTrayIconControl::install(env.context());
    auto& autostart = test::RecordingAutostartControl::install(env.context());
    Json fileAtTrayCall;
    Json fileAtAutostartCall;
    // Each callback takes a copy of the file at the moment of the call. That is how the test sees
    // whether the preference was already on disk by then.
    tray.onCall = [&] { fileAtTrayCall = file(); };
    autostart.onCall = [&] { fileAtAutostartCall = file(); };

    QObject page;
    // The page is handed on to the tray control as its context, which the pointer comparison below
    // checks.
    config.resetDefaultPreferences(&page);

    Json expected = Json::parse(stored.toStdString());
    expected["isSysTray"] = true;
    expected["isSystemStartKey"] = false;
    expected["isStartAppSyncKey"] = false;
    expected["isStartAppLightKey"] = false;
    expected["isCloseAppToOffLightKey"] = true;
    expected["isGiveLightToGameModeKey"] = false;
    expected["isGiveLightToVideoModeKey"] = false;
    expected["sysTrayHandleOption"] = true;
    // Comparing the text also shows that the changed keys kept their places.
    EXPECT_EQ(env.readUserFile(kConfig), json::dump(expected));

    ASSERT_EQ(tray.calls.size(), 1u);
    EXPECT_TRUE(tray.calls[0].show);
    EXPECT_EQ(tray.calls[0].context, &page);
    EXPECT_EQ(fileAtTrayCall["isSysTray"], true) << "the preference is saved before the icon";
    // Exactly one call, and it switches autostart off.
    EXPECT_EQ(autostart.calls, std::vector<bool>{false});
    EXPECT_EQ(fileAtAutostartCall["isSystemStartKey"], false);
}

TEST_F(ConfigReadWriteTest, TheInstalledDefaultHoldsEveryKeyWithItsDefaultOrAnOfferedSpeed) {
    // This is the file from the source tree, found through a path fixed at build time, and not one
    // written by a test.
    const QByteArray text =
        test::readFile(QStringLiteral(KELTO_TEST_SOURCE_DIR "/../../assets/config/config.json"));
    const Expected<Json> installed = json::parseObject(text);
    ASSERT_TRUE(installed) << installed.error().message.toStdString();
    // Equal sizes also keep the iterator below from running past the end while it moves in step
    // with kAllKeys.
    ASSERT_EQ(installed->size(), ConfigReadWrite::kAllKeys.size());
    auto it = installed->begin();
    // Position is compared as well as name, so the installed file must list its keys in the order
    // of kAllKeys.
    for (const PreferenceKey& key : ConfigReadWrite::kAllKeys) {
        // Each key is a variant alternative with its own value type. The type of its default
        // decides which JSON type the file must hold, so a real setting written as 50 instead of
        // 50.0 would fail.
        std::visit(
            [&](const auto& k) {
                SCOPED_TRACE(std::string(k.name));
                EXPECT_EQ(it.key(), k.name);
                using Value = decltype(k.defaultValue);
                if constexpr (std::is_same_v<Value, int>) {
                    EXPECT_TRUE(it.value().is_number_integer());
                } else if constexpr (std::is_same_v<Value, double>) {
                    EXPECT_TRUE(it.value().is_number_float());
                } else {
                    EXPECT_TRUE(it.value().is_boolean());
                }
                // The speeds are installed as a speed the pages offer (the
                // middle one), so a first start has nothing to snap.
                const bool isSpeed = std::string_view(k.name) == "syncSpeed" ||
                                     std::string_view(k.name) == "gameSyncSpeed";
                // For the two speeds the installed value differs from the default in the code,
                // hence the exception.
                EXPECT_EQ(it.value(), isSpeed ? Json(0.65) : Json(k.defaultValue));
            },
            key);
        ++it;
    }
    // A file in the store's own format differs after a save only where a value has changed.
    EXPECT_EQ(json::dump(*installed), text) << "written as the store writes it";
}

// A dragged slider's value: the map follows every change, the file at most
// once per 200 ms and always with the last value.
TEST_F(ConfigReadWriteTest, CoalescedSavesWriteAtMostOncePer200MsAndKeepTheLastValue) {
    ConfigReadWrite& config = withFile("{}");
    MainConfigFileProxy& store = env.context().service<MainConfigFileProxy>();
    int writes = 0;
    // The hook runs before a commit, so it counts real file writes and not calls to setters.
    store.setBeforeCommitHook([&](QSaveFile&) { ++writes; });
    // Reads the file and not the map; -1 stands for an absent key.
    const auto stored = [&] { return file().value("syncLightRate", -1); };

    config.setSyncLightRate(40, ConfigSave::coalesced);
    EXPECT_EQ(writes, 1) << "the first change is written at once";
    EXPECT_EQ(stored(), 40);
    env.scheduler().advance(50);
    // This is 50 ms after the first write, so the value has to wait, and the next line replaces it
    // before it reaches the file.
    config.setSyncLightRate(45, ConfigSave::coalesced);
    config.setSyncLightRate(50, ConfigSave::coalesced);
    EXPECT_EQ(config.getSyncLightRate(), 50) << "reads see the change before the file";
    EXPECT_EQ(writes, 1);
    // 50 + 149 = 199 ms since the write, one short of the limit.
    env.scheduler().advance(149);
    EXPECT_EQ(writes, 1);
    // The wait is counted from the last write and not from the last change. Otherwise a steady
    // drag would push the write back again and again.
    env.scheduler().advance(1);
    EXPECT_EQ(writes, 2) << "200 ms after the last write";
    EXPECT_EQ(stored(), 50);

    config.setSyncLightRate(55, ConfigSave::coalesced);
    EXPECT_EQ(writes, 2) << "only 0 ms since the last write";
    // Flushing writes the waiting value now and leaves no later write behind, as the unchanged
    // count after another second shows.
    config.flushPendingSave();
    EXPECT_EQ(writes, 3);
    EXPECT_EQ(stored(), 55);
    env.scheduler().advance(1000);
    EXPECT_EQ(writes, 3) << "nothing left to write";

    SCOPED_TRACE("an immediate save takes the waiting value along");
    env.scheduler().advance(10);
    // More than 200 ms have passed since the last write, so 60 is written at once and 65 is the
    // value that has to wait.
    config.setSyncLightRate(60, ConfigSave::coalesced);
    env.scheduler().advance(10);
    config.setSyncLightRate(65, ConfigSave::coalesced);
    // This setter uses the immediate mode. It writes the whole map, which already holds 65, so the
    // delayed write has nothing left to do.
    config.setIsSyncMusic(true);
    EXPECT_EQ(stored(), 65);
    // The count is taken after the immediate save, and a later rise would mean that the waiting
    // write was not cancelled.
    const int afterImmediate = writes;
    env.scheduler().advance(1000);
    EXPECT_EQ(writes, afterImmediate);
}

TEST_F(ConfigReadWriteTest, AWaitingCoalescedSaveIsWrittenWhenTheStoreGoes) {
    ConfigReadWrite& config = withFile("{}");
    // 30 goes to the file at once. The clock does not move before the next call, so 35 exists in
    // the map alone.
    config.setSyncLightRate(30, ConfigSave::coalesced);
    config.setSyncLightRate(35, ConfigSave::coalesced);
    EXPECT_EQ(file()["syncLightRate"], 30);
    // A new store takes the old one's place: the old one goes.
    env.context().setService(std::make_unique<MainConfigFileProxy>(env.context()));
    // No time has passed and nothing was flushed by hand, so the old store must have written the
    // value as it was replaced.
    EXPECT_EQ(file()["syncLightRate"], 35);
}

}  // namespace
}  // namespace kelto
