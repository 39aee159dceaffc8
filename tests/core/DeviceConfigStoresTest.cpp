/*
 * Checks the stores that keep per-device settings in JSON files: a test writes a file, builds a
 * store on the test context and compares the records, the bytes written back or the error log. A
 * store holds what it last parsed, so a write made elsewhere shows only once the file is read
 * again. A record that does not decode is dropped alone, while a file that fails as a whole leaves
 * the worker's earlier records in force. The last test follows a stored picture index into the
 * light count of the catalogue.
 */
#include "core/config/DeviceConfigStores.h"

#include "core/ProductCatalogue.h"
#include "core/ProductModelFactory.h"
#include "model/SubDeviceModel.h"
#include "support/TestContext.h"

#include <gtest/gtest.h>

#include <memory>

namespace kelto {
namespace {

const QString kSubdeviceFile = QStringLiteral("subdeviceConfig.json");
const QString kTreeLampFile = QStringLiteral("TreeLampUserConfig.json");
const QString kWin11File = QStringLiteral("win11DlUserConfig.json");

// The type id must belong to a sub-device, as 4, 14 and 33 do here: for another model the cast
// gives null, and the next line dereferences it. The mac numbers form the key of the stored
// record, each with a dash before it, so {1, 2, 3, 4, 5, 6} is looked up as "-1-2-3-4-5-6".
std::shared_ptr<SubDeviceModel> subDevice(int typeId, std::vector<int> mac) {
    auto model = std::dynamic_pointer_cast<SubDeviceModel>(createProductModel(typeId));
    model->pid = typeId;
    model->mac = std::move(mac);
    return model;
}

class DeviceConfigStoresTest : public ::testing::Test {
protected:
    test::TestContext env;
};

TEST_F(DeviceConfigStoresTest, SubdeviceColoursAreNeverReadAndAlwaysWrittenEmpty) {
    // The stored colour list is filled on purpose, since an empty one could not show that reading
    // ignores it. The foreign key "other" is there to show that a save keeps what the store does
    // not know.
    env.writeUserFile(kSubdeviceFile,
                      R"({"other":1,"subdevice":[{"subdeviceId":"-1-2-3-4-5-6","nikeName":"Desk",)"
                      R"("colorRgbList":[{"r":1,"g":2,"b":3}],"isSpotSwitch":false,)"
                      R"("isAmbientSwitch":true}]})");
    SubdeviceConfigFileProxy store(env.context());
    const auto list = store.getSubdeviceList();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 1u);
    EXPECT_TRUE(list->front().colorRgbList.empty());
    EXPECT_EQ(list->front().nikeName, "Desk");
    EXPECT_FALSE(list->front().isSpotSwitch);

    // A page's new record holds a colour; the file gets [] for it and for the old one.
    RandomSource random(7);
    SubdeviceConfigFileModel added = SubdeviceConfigFileModel::makeNew(random);
    ASSERT_EQ(added.colorRgbList.size(), 1u);
    added.subdeviceId = QStringLiteral("-9-9-9-9-9-9");
    added.isAmbientSwitch = false;
    ASSERT_TRUE(store.saveSubdevice(added));
    // The old record stays first and the new one is appended. Its isSpotSwitch was not set in this
    // test, so the true comes from makeNew.
    EXPECT_EQ(env.readUserFile(kSubdeviceFile),
              R"({"other":1,"subdevice":[{"subdeviceId":"-1-2-3-4-5-6","nikeName":"Desk",)"
              R"("colorRgbList":[],"isSpotSwitch":false,"isAmbientSwitch":true},)"
              R"({"subdeviceId":"-9-9-9-9-9-9","nikeName":"","colorRgbList":[],)"
              R"("isSpotSwitch":true,"isAmbientSwitch":false}]})");
}

TEST_F(DeviceConfigStoresTest, SubdeviceLookupsAndNickNames) {
    env.writeUserFile(kSubdeviceFile, R"({"subdevice":[{"subdeviceId":"-12-34-0-255-7-9"},)"
                                      R"({"subdeviceId":"-1-1-1-1-1-1","nikeName":""}]})");
    SubdeviceConfigFileProxy store(env.context());

    // The result has two layers: the outer one must hold before the inner optional can tell
    // whether a record matched. This record has nothing but its id, so both switches come back as
    // true and the name as empty.
    const auto onlyId = store.findSubdevice(QStringLiteral("-12-34-0-255-7-9"));
    ASSERT_TRUE(onlyId);
    ASSERT_TRUE(onlyId->has_value());
    EXPECT_TRUE((*onlyId)->isSpotSwitch);
    EXPECT_TRUE((*onlyId)->isAmbientSwitch);
    EXPECT_EQ((*onlyId)->nikeName, "");
    // The key lacks only the last number, so a comparison by prefix would wrongly find the first
    // record.
    EXPECT_FALSE(store.findSubdevice(QStringLiteral("-12-34-0-255-7"))->has_value())
        << "keys compare exactly";

    EXPECT_EQ(store.getSubdeviceNickName(*subDevice(14, {1, 1, 1, 1, 1, 1})), "")
        << "an empty stored name stays empty";
    EXPECT_EQ(store.getSubdeviceNickName(*subDevice(14, {2, 2, 2, 2, 2, 2})), "Nolva Tesk4")
        << "no record: the type's name";

    // findSubdevice parses again, so a name saved by another store is seen.
    SubdeviceConfigFileProxy other(env.context());
    SubdeviceConfigFileModel renamed;
    renamed.subdeviceId = QStringLiteral("-1-1-1-1-1-1");
    renamed.nikeName = QStringLiteral("Shelf");
    ASSERT_TRUE(other.saveSubdevice(renamed));
    // This store was built before the other one saved, so it reads the file again first.
    store.readConfig();
    EXPECT_EQ(store.getSubdeviceNickName(*subDevice(14, {1, 1, 1, 1, 1, 1})), "Shelf");
}

// A wrong-typed value leaves its record out; the others answer, and a save
// keeps them beside the change with the file as it was aside.
TEST_F(DeviceConfigStoresTest, AWrongTypedValueLeavesItsRecordOutAndTheOthersAnswer) {
    const QByteArray text = R"({"subdevice":[{"subdeviceId":"-1-1-1-1-1-1","nikeName":"A"},)"
                            R"({"subdeviceId":"-2-2-2-2-2-2","isSpotSwitch":1}]})";
    env.writeUserFile(kSubdeviceFile, text);
    SubdeviceConfigFileProxy store(env.context());
    const auto list = store.getSubdeviceList();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 1u);
    EXPECT_TRUE(env.errorLog().contains("isSpotSwitch")) << env.errorLog().toStdString();
    EXPECT_TRUE(env.errorLog().contains(env.userPath(kSubdeviceFile).toUtf8()));
    EXPECT_EQ(store.getSubdeviceNickName(*subDevice(4, {1, 1, 1, 1, 1, 1})), "A");
    // The file does hold a record for this mac, but it was left out, so the name falls back to
    // that of the type, as if there were none.
    EXPECT_EQ(store.getSubdeviceNickName(*subDevice(4, {2, 2, 2, 2, 2, 2})), "Nolva Tesk1");

    SubdeviceConfigFileModel record;
    record.subdeviceId = QStringLiteral("-3-3-3-3-3-3");
    ASSERT_TRUE(store.saveSubdevice(record));
    EXPECT_EQ(env.readUserFile(kSubdeviceFile + QStringLiteral(".damaged")), text);
    store.readConfig();
    // These are the intact record and the one just saved; the record with the number 1 as a switch
    // is still not among them.
    EXPECT_EQ(store.getSubdeviceList()->size(), 2u);

    // Each text spoils one value: a number in quotes, a whole number written as a real, 4294967296
    // (2 to the power of 32, too large for a 32-bit int), a numeric id and a null flag.
    const struct {
        const char* file;
        QByteArray text;
    } others[] = {
        {"TreeLampUserConfig.json", R"({"TreeLamp":[{"id":"-1-1-1-1-1-1","index":"2"}]})"},
        {"TreeLampUserConfig.json", R"({"TreeLamp":[{"id":"-1-1-1-1-1-1","index":2.0}]})"},
        {"TreeLampUserConfig.json", R"({"TreeLamp":[{"id":"-1-1-1-1-1-1","index":4294967296}]})"},
        {"win11DlUserConfig.json", R"({"Win11DL":[{"id":7,"isWin11DL":true}]})"},
        {"nolvaVantuUserConfig.json", R"({"NolvaVantu":[{"id":"x","isReversal":null}]})"},
    };
    for (const auto& c : others) {
        SCOPED_TRACE(c.text.constData());
        test::TestContext local;
        local.writeUserFile(QString::fromLatin1(c.file), c.text);
        // All three stores are built over each text although only one of them owns the file, so
        // the single log entry also shows that the other two report nothing.
        TreeLampUserConfigFileProxy treeLamps(local.context());
        Win11DlUserConfigFileProxy win11(local.context());
        NolvaVantuUserConfigFileProxy barLights(local.context());
        EXPECT_TRUE(treeLamps.getTreeLampList()->empty() && win11.getWin11DlList()->empty() &&
                    barLights.getReversalList()->empty());
        EXPECT_EQ(local.errorLogEntryCount(), 1) << "the parse at creation logs it";
    }
}

TEST_F(DeviceConfigStoresTest, RecordsTakeTheirDefaultsAndAreParsedAtCreation) {
    env.writeUserFile(kTreeLampFile, R"({"TreeLamp":[{"id":"-5-5-5-5-5-5"},{"index":3}]})");
    env.writeUserFile(QStringLiteral("plimLampUserConfig.json"),
                      R"({"PlimLamp":[{"id":"28-ttyUSB0-Plim-310","isReversal":true}]})");
    // The id ends in a bracket followed by a quote, which would close a plain raw string, hence
    // the delimiter j.
    env.writeUserFile(kWin11File, R"j({"Win11DL":[{"id":"31-ttyUSB1-Kelto 7-34(DL)"}]})j");

    TreeLampUserConfigFileProxy treeLamps(env.context());
    PlimLampUserConfigFileProxy plim(env.context());
    Win11DlUserConfigFileProxy win11(env.context());

    // No getter call before the lookups.
    ASSERT_TRUE(treeLamps.getConfigDevice(QStringLiteral("-5-5-5-5-5-5")));
    EXPECT_EQ(treeLamps.getConfigDevice(QStringLiteral("-5-5-5-5-5-5"))->index, -1);
    // A record without an id is kept under the empty string, which is how the one that has only an
    // index of 3 is found.
    EXPECT_EQ(treeLamps.getConfigDevice(QString())->index, 3);
    const auto reversal = plim.getConfigDevice(QStringLiteral("28-ttyUSB0-Plim-310"));
    ASSERT_TRUE(reversal);
    EXPECT_TRUE(reversal->isReversal);
    EXPECT_FALSE(reversal->isLeftRightReversal);
    EXPECT_FALSE(win11.getConfigDevice(QStringLiteral("31-ttyUSB1-Kelto 7-34(DL)"))->isWin11DL);
    // The "(DL)" ending is part of the key, so the id without it finds no record.
    EXPECT_FALSE(win11.getConfigDevice(QStringLiteral("31-ttyUSB1-Kelto 7-34")));
}

TEST_F(DeviceConfigStoresTest, SavingTheDynamicLightingFlagTwiceKeepsOneRecord) {
    Win11DlUserConfigFileProxy store(env.context());
    const QString id = QStringLiteral("27-ttyUSB0-Kelto-2（DL）");
    ASSERT_TRUE(store.saveWin11Dl({id, true}));
    ASSERT_TRUE(store.saveWin11Dl({id, false}));
    // The id has full-width brackets, so the bytes are decoded as UTF-8 before they are compared.
    EXPECT_EQ(QString::fromUtf8(env.readUserFile(kWin11File)),
              QStringLiteral(R"({"Win11DL":[{"id":"%1","isWin11DL":false}]})").arg(id));

    // The call goes through the base type, while the concrete store settles the file and the name
    // of the list. The second save swaps both flags, which shows that it replaces the record and
    // does not merge into it.
    ReversalConfigFileProxy& barLights = env.context().service<NolvaVantuUserConfigFileProxy>();
    ASSERT_TRUE(barLights.saveReversalOf(QStringLiteral("9-a-b"), true, false));
    ASSERT_TRUE(barLights.saveReversalOf(QStringLiteral("9-a-b"), false, true));
    EXPECT_EQ(env.readUserFile(QStringLiteral("nolvaVantuUserConfig.json")),
              R"({"NolvaVantu":[{"id":"9-a-b","isReversal":false,"isLeftRightReversal":true}]})");
}

// The device worker asks for a lamp's picture on every tick: its store parses
// only when the main thread has written the file since.
TEST_F(DeviceConfigStoresTest, TheWorkerSideReadParsesOnlyAChangedFile) {
    const QString lamp = QStringLiteral("-1-2-3-4-5-6");
    env.writeUserFile(kTreeLampFile, R"({"TreeLamp":[{"id":"-1-2-3-4-5-6","index":2}]})");
    TreeLampUserConfigFileProxy mainStore(env.context());
    TreeLampUserConfigFileProxy workerStore(env.context());
    EXPECT_EQ(workerStore.selectedPictureIndex(lamp), 2);

    // Unchanged file: the map is not parsed again (a changed map goes unseen).
    workerStore.configMap()["TreeLamp"] = Json::array();
    EXPECT_FALSE(workerStore.refreshIfChanged());
    EXPECT_EQ(workerStore.selectedPictureIndex(lamp), 2);

    // A save on the main side is picked up.
    ASSERT_TRUE(mainStore.saveTreeLamp({lamp, 5}));
    EXPECT_EQ(workerStore.selectedPictureIndex(lamp), 5);
    // The lookup just before has already taken in the save, so nothing is left to refresh.
    EXPECT_FALSE(workerStore.refreshIfChanged());

    // A file that fails as a whole, or whose list is no list, keeps the
    // previous records and is logged once, not on every tick.
    const QByteArray broken[] = {
        R"({"TreeLamp":[{"id":"-1-2-3-4-5-6","index":7}]}x)", R"({"TreeLamp":"none"})",
        R"({"TreeLamp":[{"id":"-1-2-3-4-5-6","index":7}])",  // cut: the map above stays
    };
    for (const QByteArray& text : broken) {
        SCOPED_TRACE(text.constData());
        const int entries = env.errorLogEntryCount();
        env.writeUserFile(kTreeLampFile, text);
        // True means that the file had changed, not that its content could be used.
        EXPECT_TRUE(workerStore.refreshIfChanged());
        EXPECT_EQ(workerStore.selectedPictureIndex(lamp), 5);
        // Asked twice on purpose: the second lookup meets the same broken file and must not log it
        // again.
        EXPECT_EQ(workerStore.selectedPictureIndex(lamp), 5);
        EXPECT_EQ(env.errorLogEntryCount(), entries + 1);
    }
    // A record that does not decode is left out, logged once.
    const int entries = env.errorLogEntryCount();
    env.writeUserFile(kTreeLampFile, R"({"TreeLamp":[{"id":"-1-2-3-4-5-6","index":"7"},)"
                                     R"({"id":"-9-9-9-9-9-9","index":3}]})");
    // This file parses as a whole, so its list replaces the old one and the lamp does not keep its
    // earlier 5.
    EXPECT_EQ(workerStore.selectedPictureIndex(lamp), std::nullopt);
    EXPECT_EQ(workerStore.selectedPictureIndex(QStringLiteral("-9-9-9-9-9-9")), 3);
    EXPECT_EQ(env.errorLogEntryCount(), entries + 1);

    // A list that lost the record is taken as it stands.
    env.writeUserFile(kTreeLampFile, R"({"TreeLamp":[]})");
    EXPECT_EQ(workerStore.selectedPictureIndex(lamp), std::nullopt);
}

TEST_F(DeviceConfigStoresTest, TheCatalogueCountsATreeLampByItsStoredPicture) {
    auto lamp = subDevice(33, {1, 2, 3, 4, 5, 6});
    EXPECT_EQ(getAllLightNum(*lamp), 18) << "no record";

    env.writeUserFile(kTreeLampFile, R"({"TreeLamp":[{"id":"-1-2-3-4-5-6","index":4}]})");
    EXPECT_EQ(getAllLightNum(*lamp), 11) << "the thread's store sees the new file";

    // Index -1, which a record without an index also gets, counts 18 lights, the same as no record
    // at all.
    const struct {
        int index;
        int ledNum;
    } cases[] = {{-1, 18}, {0, 15}, {8, 17}, {9, 41}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        ASSERT_TRUE(env.context().service<TreeLampUserConfigFileProxy>().saveTreeLamp(
            {lamp->getMacKey(), c.index}));
        EXPECT_EQ(getAllLightNum(*lamp), c.ledNum);
    }
    // The mac is that of the lamp, whose stored picture is now 9 with 41 lights; type 14 must
    // ignore that record and keep its own 3.
    EXPECT_EQ(getAllLightNum(*subDevice(14, {1, 2, 3, 4, 5, 6})), 3) << "not a tree lamp";
}

}  // namespace
}  // namespace kelto
