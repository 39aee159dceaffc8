/*
 * Checks how colour configurations are read from and written to JSON, and how the automatically
 * saved one is kept. The user store works on colorConfig.json in the user folder. The default
 * store takes the installed file of the same name as a seed and from then on works on its own
 * copy, autoSaveColorConfig.json. In that copy the record with id 0 is the automatic one. Reading
 * is strict about a record's own fields and the five side lists, and lenient about the optional
 * lists.
 */
#include "core/config/ColorConfigStores.h"

#include "support/TestContext.h"

#include <gtest/gtest.h>

#include <QFile>

namespace kelto {
namespace {

// This name is used in both the installed and the user folder; the automatic copy below has its
// own name so that it cannot overwrite the user's configurations.
const QString kFile = QStringLiteral("colorConfig.json");
const QString kAutoSaveFile = QStringLiteral("autoSaveColorConfig.json");

// One configuration with every list, as the system writes it.
const QByteArray kFull =
    R"({"colors":[{"id":815,"name":"desk","rightBottomLightList":[{"r":1,"g":0,"b":0}],)"
    R"("rightLightList":[{"r":2,"g":0,"b":0}],"topLightList":[{"r":3,"g":0,"b":0}],)"
    R"("leftLightList":[{"r":4,"g":0,"b":0}],"leftBottomLightList":[{"r":5,"g":0,"b":0}],)"
    R"("subdeviceConfigFileModelList":[{"subdeviceId":"-1-2-3-4-5-6","nikeName":"lamp",)"
    R"("colorRgbList":[{"r":6,"g":0,"b":0}]}],"exeCenterBottomLightList":[{"r":7,"g":0,"b":0}],)"
    R"("colorOneProductModelList":[{"name":"1-COM3-Bar","rightBottomLightList":[],)"
    R"("rightLightList":[{"r":8,"g":0,"b":0}],"topLightList":[],"leftLightList":[],)"
    R"("leftBottomLightList":[],"exeCenterBottomLightList":[{"r":9,"g":0,"b":0}]}]}]})";

// A record with the five required side lists and nothing else.
QByteArray sidesOnly(int id, const QByteArray& rest = {}) {
    // The text in rest must begin with its own comma, as in sidesOnly(1, ",\"a\":[]"), because it
    // is placed straight after the last side list.
    return "{\"id\":" + QByteArray::number(id) +
           R"(,"name":"n","rightBottomLightList":[],"rightLightList":[],"topLightList":[],)"
           R"("leftLightList":[],"leftBottomLightList":[])" +
           rest + "}";
}

class ColorConfigTest : public ::testing::Test {
protected:
    test::TestContext env;
};

TEST_F(ColorConfigTest, AConfigurationRoundTripsWithEveryList) {
    env.writeUserFile(kFile, kFull);
    UserColorConfigFileProxy store(env.context());
    const auto list = store.getColorConfigList();
    ASSERT_TRUE(list) << list.error().message.toStdString();
    ASSERT_EQ(list->size(), 1u);
    const ColorModeModel& model = list->front();
    // The red values number the lists in file order, so the result shows which lists are joined
    // and in what order. 6 belongs to the sub-device and 8 and 9 to the separate product, so they
    // are not part of it.
    EXPECT_EQ(model.getProductColorRgbList(),
              (ColorRgbList{{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}, {7, 0, 0}}));
    ASSERT_EQ(model.subdeviceConfigFileModelList.size(), 1u);
    EXPECT_EQ(model.subdeviceConfigFileModelList[0].nikeName, "lamp");
    ASSERT_EQ(model.colorOneProductModelList.size(), 1u);
    EXPECT_EQ(model.colorOneProductModelList[0].name, "1-COM3-Bar");

    // With the file emptied and read again, the saved text can come from the model alone.
    env.writeUserFile(kFile, "{}");
    store.readConfig();
    ASSERT_TRUE(store.saveColorConfig(model));
    EXPECT_EQ(env.readUserFile(kFile), kFull);
}

TEST_F(ColorConfigTest, OptionalListsAreReadLeniently) {
    const QByteArray lamp = R"({"subdeviceId":"-1","nikeName":"a","colorRgbList":[]})";
    const QByteArray product =
        R"({"name":"p","rightBottomLightList":[],"rightLightList":[],"topLightList":[],)"
        R"("leftLightList":[],"leftBottomLightList":[],"exeCenterBottomLightList":[]})";
    // Each of the five records is damaged or incomplete in a different way: no optional lists, a
    // centre colour without g and b, a sub-device without colours between two good ones, a
    // mistyped nickname, and an incomplete product between two good ones.
    env.writeUserFile(
        kFile, "{\"colors\":[" + sidesOnly(1) + "," +
                   sidesOnly(2, R"(,"exeCenterBottomLightList":[{"r":1}])") + "," +
                   sidesOnly(3, ",\"subdeviceConfigFileModelList\":[" + lamp +
                                    R"(,{"subdeviceId":"-2"},)" + lamp + "]") +
                   "," +
                   sidesOnly(4, R"(,"subdeviceConfigFileModelList":[{"colorRgbList":[]},)"
                                R"({"nikeName":7,"colorRgbList":[]}])") +
                   "," +
                   sidesOnly(5, ",\"colorOneProductModelList\":[" + product +
                                    R"(,{"name":"q","rightBottomLightList":[]},)" + product + "]") +
                   "]}");
    UserColorConfigFileProxy store(env.context());
    const auto list = store.getColorConfigList();
    ASSERT_TRUE(list) << list.error().message.toStdString();
    ASSERT_EQ(list->size(), 5u) << "no record is lost";
    EXPECT_TRUE((*list)[0].exeCenterBottomLightList.empty());
    EXPECT_TRUE((*list)[1].exeCenterBottomLightList.empty()) << "a bad centre list reads as []";
    ASSERT_EQ((*list)[2].subdeviceConfigFileModelList.size(), 1u)
        << "the entry without colours and all after it are dropped";
    // The first entry has colours but neither id nor nickname, and both read as empty text. The
    // second has a number as nickname and is not kept.
    const auto& defaults = (*list)[3].subdeviceConfigFileModelList;
    ASSERT_EQ(defaults.size(), 1u) << "a mistyped nickname ends the list";
    EXPECT_EQ(defaults[0].subdeviceId, "");
    EXPECT_EQ(defaults[0].nikeName, "");
    // The JSON holds no switches, so both come from the model's defaults, which are on.
    EXPECT_TRUE(defaults[0].isSpotSwitch && defaults[0].isAmbientSwitch);
    // The product list follows the same rule: reading stops at the incomplete entry "q", so the
    // good one after it is lost as well.
    EXPECT_EQ((*list)[4].colorOneProductModelList.size(), 1u);

    // The next save writes the lists whole again.
    ASSERT_TRUE(store.saveColorConfig((*list)[0]));
    // The record was read without its optional lists and is written with them as empty lists. The
    // closing comma shows that another record follows it.
    EXPECT_TRUE(env.readUserFile(kFile).startsWith(
        "{\"colors\":[" +
        sidesOnly(1, R"(,"subdeviceConfigFileModelList":[],)"
                     R"("exeCenterBottomLightList":[],"colorOneProductModelList":[])") +
        ","));
}

TEST_F(ColorConfigTest, ARequiredFieldMissingLeavesItsRecordOut) {
    // Each piece includes one comma so that the record stays valid JSON after the cut. This makes
    // the missing field the cause, not a parse error.
    for (const char* key : {"\"id\":1,", ",\"name\":\"n\"", ",\"topLightList\":[]"}) {
        SCOPED_TRACE(key);
        test::TestContext local;
        QByteArray bad = sidesOnly(1);
        bad.replace(key, "");
        local.writeUserFile(kFile, "{\"colors\":[" + sidesOnly(2) + "," + bad + "]}");
        UserColorConfigFileProxy store(local.context());
        const auto list = store.getColorConfigList();
        // A bad record does not fail the load; the list comes back without it.
        ASSERT_TRUE(list);
        ASSERT_EQ(list->size(), 1u);
        EXPECT_EQ(list->front().id, 2);
    }
}

TEST_F(ColorConfigTest, DeletingAConfigurationRemovesOnlyThatRecord) {
    env.writeUserFile(kFile, "{\"colors\":[" + sidesOnly(1) + "," + sidesOnly(2) + "]}");
    UserColorConfigFileProxy store(env.context());
    // A model with nothing but its id set is enough, since the deletion matches by id.
    ColorModeModel second;
    second.id = 2;
    ASSERT_TRUE(*store.deleteColorConfig(second));
    const auto list = store.getColorConfigList();
    ASSERT_EQ(list->size(), 1u);
    EXPECT_EQ(list->front().id, 1);
}

// Adds an installed file to the fixture. It holds the automatic record, id 0, and a second record,
// id 9, which shows whether saving disturbs its neighbours.
class AutoSaveTest : public ColorConfigTest {
protected:
    const QByteArray kInstalled = "{\"colors\":[" + sidesOnly(0) + "," + sidesOnly(9) + "]}";
    // The file has to be there before a test builds its store, because the constructor makes the
    // user copy from it.
    void SetUp() override { env.writeInstalledConfig(kFile, kInstalled); }
    QByteArray installedFile() const {
        return test::readFile(env.installedConfigFolder() + "/" + kFile);
    }
};

TEST_F(AutoSaveTest, TheRecordLivesInAUserCopySeededOnceFromTheInstalledFile) {
    ColorModeModel changed;
    changed.topLightList = {{1, 2, 3}};
    {
        // The inner scope ends this store, so the second one below can know the change from the
        // file alone.
        DefaultColorConfigFileProxy store(env.context());
        // Nothing has been called on the store yet, so the copy is made on construction.
        EXPECT_EQ(env.readUserFile(kAutoSaveFile), kInstalled);
        ASSERT_TRUE(store.saveAutoSaveColorConfig(changed));
    }
    EXPECT_EQ(installedFile(), kInstalled) << "the installed file is never written";
    EXPECT_TRUE(env.readUserFile(kFile).isEmpty()) << "nor the user's configurations";

    // The installed list is now empty. If the second store seeded its copy again, the saved record
    // would be gone.
    env.writeInstalledConfig(kFile, "{\"colors\":[]}");
    DefaultColorConfigFileProxy again(env.context());
    const auto autoSave = again.getAutoSaveColorModel();
    ASSERT_TRUE(autoSave) << autoSave.error().message.toStdString();
    EXPECT_EQ(autoSave->name, "AutoSave");
    EXPECT_EQ(autoSave->topLightList, changed.topLightList);
    EXPECT_EQ(again.getColorConfigList()->size(), 2u) << "replaced in place, not appended";
}

TEST_F(AutoSaveTest, TheRecordIsFoundByItsIdWhereverItStands) {
    // The user copy exists before the store does, so it is not seeded, and it holds no record with
    // id 0.
    env.writeUserFile(kAutoSaveFile, "{\"colors\":[" + sidesOnly(9) + "]}");
    DefaultColorConfigFileProxy store(env.context());
    EXPECT_FALSE(store.getAutoSaveColorModel()) << "no record with id 0";
    ColorModeModel model;
    // The id passed in is ignored: the record is stored under 0, as the check below shows, so a
    // caller cannot create a second automatic record by mistake.
    model.id = 77;
    model.leftLightList = {{4, 5, 6}};
    ASSERT_TRUE(store.saveAutoSaveColorConfig(model));
    const auto autoSave = store.getAutoSaveColorModel();
    ASSERT_TRUE(autoSave);
    EXPECT_EQ(autoSave->id, 0);
    EXPECT_EQ(autoSave->leftLightList, model.leftLightList);
    EXPECT_EQ(store.getColorConfigList()->front().id, 9) << "appended after the other record";
}

TEST_F(AutoSaveTest, SubDeviceColoursKeepOneEntryPerMacKey) {
    DefaultColorConfigFileProxy store(env.context());
    // The three parts are the key, the nickname and the colours. The seeded record has no
    // sub-devices, so this entry is added.
    ASSERT_TRUE(store.saveAutoSubdeviceColors({{"-1", "first", {{1, 1, 1}}}}));
    // "-2" and "-3" are new and are appended in the order given. "-1" is known and keeps its place
    // between calls; it takes the new colours but not the new nickname.
    ASSERT_TRUE(store.saveAutoSubdeviceColors({
        {"-2", "second", {{2, 2, 2}}},
        {"-1", "renamed", {{3, 3, 3}}},
        {"-3", "third", {}},
    }));
    const auto autoSave = store.getAutoSaveColorModel();
    ASSERT_TRUE(autoSave);
    const auto& entries = autoSave->subdeviceConfigFileModelList;
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].subdeviceId, "-1");
    EXPECT_EQ(entries[0].nikeName, "first") << "a stored entry keeps its nickname";
    EXPECT_EQ(entries[0].colorRgbList, (ColorRgbList{{3, 3, 3}}));
    EXPECT_EQ(entries[1].subdeviceId, "-2");
    EXPECT_EQ(entries[2].nikeName, "third");
    // Still the two seeded records: the entries went into record 0 and made no record of their
    // own.
    EXPECT_EQ(store.getColorConfigList()->size(), 2u);
}

TEST_F(AutoSaveTest, AnEmptyInstalledListGivesNoAutoSave) {
    // This replaces the file from SetUp before the store is built, so the copy is seeded with an
    // empty list.
    env.writeInstalledConfig(kFile, "{\"colors\":[]}");
    DefaultColorConfigFileProxy store(env.context());
    const auto autoSave = store.getAutoSaveColorModel();
    ASSERT_FALSE(autoSave);
    EXPECT_TRUE(autoSave.error().message.startsWith("RangeError"));
    // Sub-device colours need an existing automatic record to go into and fail without one,
    // whereas saveAutoSaveColorConfig appends the record when it is missing.
    EXPECT_FALSE(store.saveAutoSubdeviceColors({{"-1", "a", {}}}));
}

}  // namespace
}  // namespace kelto
