/*
 * Exercises the way from the per-user settings files to newly listed products and on to the
 * commands for the device worker. A test builds products, writes a JSON file through its
 * TestContext, calls applyStoredSettingsToNewProducts, and then compares the product's fields and
 * the commands caught by a recording sink. The sink, and the probe where one is installed, go into
 * the context before that call. Wired products are found in the files by identity id and tree
 * lamps by a key made from their mac, so the models are built before the text that names them. One
 * test lets the recorders write the files themselves and restores from those.
 */
#include "core/BarLightReversalRecorder.h"
#include "core/PlimLampReversalRecorder.h"
#include "core/ProductCatalogue.h"
#include "core/ProductModelFactory.h"
#include "core/StoredProductSettings.h"
#include "core/TreeLampHelper.h"
#include "core/Win11DynamicLightController.h"
#include "model/ProductWirelessManagerModel.h"
#include "platform/dynamiclighting/FakeDynamicLightingProbe.h"
#include "support/RecordingDeviceCommandSink.h"
#include "support/TestContext.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace kelto {

// GoogleTest finds this printer by argument-dependent lookup, so it has to stay in the namespace
// of the type. Moved into the unnamed namespace below, it would no longer be picked up and a
// failed comparison would be printed in some other form.
void PrintTo(const LightDirectionReversalData& data, std::ostream* out) {
    *out << '[' << valueName(data.direction) << ", " << data.isReversal
         << (data.leftRightLightNumberSwap ? ", leftRightLightNumberSwap]" : "]");
}

namespace {

using Dir = LightEffectDirectionEnum;

// Fixes the answer about Dynamic Lighting in advance, so the expected results do not depend on the
// machine that runs the test. The context takes over ownership of the probe.
void installProbe(ThreadContext& context, bool available) {
    context.setService<DynamicLightingProbe>(std::make_unique<FakeDynamicLightingProbe>(available));
}

// The cast gives null for a type id whose model is not an LedProductModel, and the next line
// dereferences the result, so pass only ids of LED products. The left and right counts differ, 5
// and 7, so that an exchange of the two shows. The port is the same on each call; a test that
// needs two products of one type side by side has to change it.
std::shared_ptr<LedProductModel> wiredProduct(int typeId, Dir direction, bool isReversal) {
    auto product = std::dynamic_pointer_cast<LedProductModel>(createProductModel(typeId));
    product->pid = typeId;
    product->portName = QStringLiteral("ttyUSB0");
    product->productName = getProductName(typeId);
    product->linkageDirectionEnum = direction;
    product->isReversal = isReversal;
    product->leftLightNum = 5;
    product->rightLightNum = 7;
    return product;
}

// The device index doubles as the first mac number, which gives each lamp of a test its own record
// key: index 3 leads to "-3-2-3-4-5-6". The type id must be one that creates a TreeLampModel, as
// the cast result is used unchecked.
std::shared_ptr<TreeLampModel> treeLamp(int typeId, int deviceIndex) {
    auto lamp = std::dynamic_pointer_cast<TreeLampModel>(createProductModel(typeId));
    lamp->pid = typeId;
    lamp->deviceIndex = deviceIndex;
    lamp->mac = {deviceIndex, 2, 3, 4, 5, 6};
    return lamp;
}

// Written without spaces and with the keys in this order because the text is also compared byte
// for byte with what a recorder stores. The three-argument arg() fills the places in one pass, so
// a percent sign inside the id cannot disturb the later ones.
QByteArray reversalRecord(const QString& id, bool isReversal, bool isLeftRightReversal) {
    return QStringLiteral(R"({"id":"%1","isReversal":%2,"isLeftRightReversal":%3})")
        .arg(id, isReversal ? "true" : "false", isLeftRightReversal ? "true" : "false")
        .toUtf8();
}

// Wraps one record in an array under `key`, the layout that both reversal files share; only the
// key and the file name differ between them.
QByteArray reversalFile(const char* key, const QString& id, bool isReversal,
                        bool isLeftRightReversal) {
    return QByteArray("{\"") + key + "\":[" + reversalRecord(id, isReversal, isLeftRightReversal) +
           "]}";
}

// The stored settings put back into a newly listed product: one row per case,
// the product as the device reports it, the record the file holds, and what
// the product and the device worker end up with.
TEST(PerModelSettingsTest, StoredReversalAndDynamicLightingOfANewProduct) {
    // Selects the file name, the JSON layout and the kind of command a row expects.
    enum class File { plim, bar, win11 };
    // A stored record: the reversal files' (isReversal, isLeftRightReversal),
    // the Dynamic Lighting file's isWin11DL in `first`.
    using Stored = std::optional<std::pair<bool, bool>>;
    // The fields up to dynamicLighting are input, the ones after it expected results. A reversal
    // row expects a command only if the direction or the reversal ends up different from what the
    // device reported; a Dynamic Lighting row expects one in either case.
    struct Case {
        const char* what;
        int typeId;
        Dir reported;
        bool reportedReversal;
        File file;
        Stored record;
        bool dynamicLighting;  // what the probe answers
        Dir direction;
        bool isReversal;
        bool swapped;  // left and right counts exchanged
        bool isWin11DL;
        // Empty if the worker must receive nothing, otherwise the payload of the one command
        // expected.
        std::optional<ExtraSendData> command;
    };
    const std::optional<ExtraSendData> nothing;
    // Payload of a direction command; its last value is true in the Plim rows that exchange the
    // counts. Those rows keep the reported isReversal and treat a reported `all` like right. So
    // `all` with {F, F} turns left and 5/7 becomes 7/5, while `all` with {T, T} becomes right with
    // the counts untouched, and a command still goes out because the direction changed.
    const auto turn = [](Dir d, bool r, bool swap) {
        return std::optional<ExtraSendData>(LightDirectionReversalData{d, r, swap});
    };
    // True takes both a probe that answers true and a stored true. A stored true with the probe at
    // false gives dl(F), and so does a missing record with the probe at true: the worker is told
    // about "off" as well.
    const auto dl = [](bool flag) { return std::optional<ExtraSendData>(flag); };
    const Stored none = std::nullopt;
    constexpr bool T = true;
    constexpr bool F = false;
    constexpr Dir left = Dir::left, right = Dir::right, all = Dir::all, top = Dir::top;
    // For type 9 the record's first flag chooses between these two, true for lorr and false for
    // rolr, and a reported `all` already counts as lorr. So `all` with {T, F} is left alone, while
    // `all` with {F, T} ends as rolr with isReversal true. Types 12 and 23 keep their reported
    // direction although that flag is false in their rows. In the bar rows the second flag becomes
    // isReversal, and the counts are not exchanged.
    constexpr Dir lorr = Dir::leftOrderRightReversal, rolr = Dir::rightOrderLeftReversal;
    constexpr File plim = File::plim, bar = File::bar, win11 = File::win11;
    // clang-format off
    const Case cases[] = {
        // what, type, reported, rev, file, record, probe; then direction, rev, swap, DL, command
        {"plim turn, swap",  28, left,  F, plim,  {{T, T}}, F, right, F, T, F, turn(right, F, T)},
        {"plim as is",       28, right, T, plim,  {{T, T}}, F, right, T, F, F, nothing},
        {"plim turned left", 28, right, T, plim,  {{F, F}}, F, left,  T, T, F, turn(left, F, T)},
        {"plim all, left",   28, all,   F, plim,  {{F, F}}, F, left,  F, T, F, turn(left, F, T)},
        {"plim all, right",  28, all,   F, plim,  {{T, T}}, F, right, F, F, F, turn(right, F, F)},
        {"plim left as is",  28, left,  T, plim,  {{F, F}}, F, left,  T, F, F, nothing},
        {"plim, no record",  28, left,  T, plim,  none,     F, left,  T, F, F, nothing},
        {"bar 12 reversal",  12, all,   F, bar,   {{F, T}}, F, all,   T, F, F, turn(all, T, F)},
        {"bar 9 shown hung", 9,  all,   F, bar,   {{T, F}}, F, all,   F, F, F, nothing},
        {"bar 9 hung, swap", 9,  all,   F, bar,   {{T, T}}, F, all,   T, F, F, turn(all, T, F)},
        {"bar 9 desk->hung", 9,  rolr,  F, bar,   {{T, F}}, F, lorr,  F, F, F, turn(lorr, F, F)},
        {"bar 9 all->desk",  9,  all,   F, bar,   {{F, T}}, F, rolr,  T, F, F, turn(rolr, T, F)},
        {"bar 9 hanging",    9,  lorr,  F, bar,   {{T, T}}, F, lorr,  T, F, F, turn(lorr, T, F)},
        {"bar 9 on desk",    9,  lorr,  F, bar,   {{F, F}}, F, rolr,  F, F, F, turn(rolr, F, F)},
        {"bar 9 as is",      9,  rolr,  T, bar,   {{F, T}}, F, rolr,  T, F, F, nothing},
        {"bar 23 as is",     23, top,   T, bar,   {{F, T}}, F, top,   T, F, F, nothing},
        {"no DL, 27 on",     27, all,   F, win11, {{T, F}}, F, all,   F, F, F, dl(F)},
        {"no DL, 31 on",     31, all,   F, win11, {{T, F}}, F, all,   F, F, F, dl(F)},
        {"DL, 31 on",        31, all,   F, win11, {{T, F}}, T, all,   F, F, T, dl(T)},
        {"DL, 27 no record", 27, all,   F, win11, none,     T, all,   F, F, F, dl(F)},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new context for each row, so that the file and the commands of one row cannot reach
        // the next.
        test::TestContext env;
        installProbe(env.context(), c.dynamicLighting);
        auto& sink = test::RecordingDeviceCommandSink::install(env.context());
        auto product = wiredProduct(c.typeId, c.reported, c.reportedReversal);
        const QString id = product->getIdentityID();

        QString fileName;
        QByteArray text;
        if (c.file == File::win11) {
            fileName = QStringLiteral("win11DlUserConfig.json");
            if (c.record) {
                text = QStringLiteral(R"({"Win11DL":[{"id":"%1","isWin11DL":%2}]})")
                           .arg(id, c.record->first ? "true" : "false")
                           .toUtf8();
            }
        } else {
            const bool isPlim = c.file == File::plim;
            fileName = isPlim ? QStringLiteral("plimLampUserConfig.json")
                              : QStringLiteral("nolvaVantuUserConfig.json");
            if (c.record) {
                text = reversalFile(isPlim ? "PlimLamp" : "NolvaVantu", id, c.record->first,
                                    c.record->second);
            }
        }
        env.writeUserFile(fileName, text);

        // The file, the probe and the sink must all be in place by now, since this one call reads
        // the settings, changes the product and sends the command.
        applyStoredSettingsToNewProducts({product}, env.context());

        EXPECT_EQ(product->linkageDirectionEnum, c.direction);
        EXPECT_EQ(product->isReversal, c.isReversal);
        EXPECT_EQ(product->leftLightNum, c.swapped ? 7 : 5);
        EXPECT_EQ(product->rightLightNum, c.swapped ? 5 : 7);
        EXPECT_EQ(product->isWin11DL, c.isWin11DL);
        // A wrong count ends the whole test here, not just the row, which keeps front() below from
        // being called on an empty list.
        ASSERT_EQ(sink.commands.size(), c.command ? 1u : 0u);
        if (c.command) {
            const ExtraSendCommand& sent = sink.commands.front();
            EXPECT_EQ(sent.productIdentityID, id);
            EXPECT_EQ(sent.extraSendCommandEnum,
                      c.file == File::win11 ? ExtraSendCommandEnum::win11DlSend
                                            : ExtraSendCommandEnum::lightDirectionAndReversalColor);
            EXPECT_EQ(sent.otherData, *c.command);
            // Holds for the reversal commands too: the selection state sent along repeats the
            // probe's answer, which is false in those rows.
            EXPECT_EQ(sent.runTimeSelectionState.isWin11DynamicLightVersion, c.dynamicLighting);
        }
        EXPECT_EQ(env.readUserFile(fileName), text) << "applying stores nothing";
    }
}

// Both products have a record that would switch reversal on, so isNewProduct being false is what
// keeps the first one as it was. The null entry between them shows that the list may contain one
// and that the pass still reaches the product behind it.
TEST(PerModelSettingsTest, OnlyNewProductsAreTouched) {
    test::TestContext env;
    auto& sink = test::RecordingDeviceCommandSink::install(env.context());
    auto known = wiredProduct(12, Dir::all, false);
    known->isNewProduct = false;
    auto fresh = wiredProduct(12, Dir::all, false);
    // The two products are otherwise set up alike; the other port is what lets their identity ids,
    // and so their records, be told apart.
    fresh->portName = QStringLiteral("ttyUSB1");
    env.writeUserFile(QStringLiteral("nolvaVantuUserConfig.json"),
                      R"({"NolvaVantu":[)" + reversalRecord(known->getIdentityID(), false, true) +
                          ',' + reversalRecord(fresh->getIdentityID(), false, true) + "]}");

    applyStoredSettingsToNewProducts({known, nullptr, fresh}, env.context());

    EXPECT_FALSE(known->isReversal);
    EXPECT_TRUE(fresh->isReversal);
    ASSERT_EQ(sink.commands.size(), 1u);
    EXPECT_EQ(sink.commands[0].productIdentityID, fresh->getIdentityID());
}

// What a page stores is what a reconnected product gets back.
TEST(PerModelSettingsTest, PagesSaveWhatTheNextConnectionRestores) {
    test::TestContext env;
    // With a probe that answers false, the strip's stored true would come back as false, as in the
    // row "no DL, 31 on" above.
    installProbe(env.context(), true);
    auto& sink = test::RecordingDeviceCommandSink::install(env.context());

    // Plim lamp page, one tap on reversal of a lamp reported `left`.
    auto plim = wiredProduct(28, Dir::left, false);
    PlimLampReversalRecorder& plimRecorder = plimLampReversalRecorder(env.context());
    // The lamp is reported left, so wasLeft is true, getDirection(false) gives right, and both
    // flags of the stored record become true.
    const bool wasLeft = plim->linkageDirectionEnum == Dir::left;
    const Dir turned = PlimLampReversalRecorder::getDirection(!wasLeft);
    // This also exchanges the counts of `plim` itself, from 5/7 to 7/5. The checks at the end rely
    // on it when they compare the restored lamp with this one.
    plimRecorder.sendCommandData(*plim, turned, wasLeft, true);
    ASSERT_TRUE(plimRecorder.save(plim->getIdentityID(), turned == Dir::right, wasLeft));
    EXPECT_EQ(env.readUserFile(QStringLiteral("plimLampUserConfig.json")),
              reversalFile("PlimLamp", plim->getIdentityID(), true, true));

    // Bar-light page: left/right reversal switched on.
    auto bar = wiredProduct(20, Dir::bottom, false);
    bar->isReversal = true;
    // The first flag stays false and the second is true, so the restored bar light must gain
    // isReversal and keep Dir::bottom.
    ASSERT_TRUE(barLightReversalRecorder(env.context()).save(bar->getIdentityID(), false, true));

    // Dynamic Lighting button.
    auto strip = wiredProduct(31, Dir::all, false);
    ASSERT_TRUE(win11DynamicLightController(env.context()).save(strip->getIdentityID(), true));

    // Drops whatever the page steps sent, so that the indexes 0 to 2 below belong to the restore
    // alone.
    sink.commands.clear();
    // New models with the same type and port stand for the reconnected products: they get the ids
    // the records were stored under, but none of the changed fields.
    auto plimAgain = wiredProduct(28, Dir::left, false);
    auto barAgain = wiredProduct(20, Dir::bottom, false);
    auto stripAgain = wiredProduct(31, Dir::all, false);
    applyStoredSettingsToNewProducts({plimAgain, barAgain, stripAgain}, env.context());

    EXPECT_EQ(plimAgain->linkageDirectionEnum, Dir::right);
    EXPECT_EQ(plimAgain->leftLightNum, plim->leftLightNum);
    EXPECT_EQ(plimAgain->rightLightNum, plim->rightLightNum);
    EXPECT_TRUE(barAgain->isReversal);
    EXPECT_EQ(barAgain->linkageDirectionEnum, Dir::bottom);
    EXPECT_TRUE(stripAgain->isWin11DL);
    // The commands follow the order of the product list: Plim lamp, bar light, strip.
    ASSERT_EQ(sink.commands.size(), 3u);
    EXPECT_EQ(sink.commands[0].otherData,
              ExtraSendData(LightDirectionReversalData{Dir::right, false, true}));
    EXPECT_EQ(sink.commands[1].otherData,
              ExtraSendData(LightDirectionReversalData{Dir::bottom, true, false}));
    EXPECT_EQ(sink.commands[2].otherData, ExtraSendData(true));
}

// One manager carries lamps with different stored choices: an index past the last picture, -1, a
// valid index, and no record at all. Index and LED count are checked together, because the count
// has to follow the picture.
TEST(PerModelSettingsTest, TreeLampsOfANewManagerGetTheirPictures) {
    test::TestContext env;
    auto manager = std::dynamic_pointer_cast<ProductWirelessManagerModel>(createProductModel(10));
    manager->pid = 10;
    manager->portName = QStringLiteral("ttyACM0");
    auto pastTheEnd = treeLamp(33, 1);  // 9 pictures
    auto aboveAll = treeLamp(33, 2);
    auto chosen = treeLamp(34, 3);
    auto unstored = treeLamp(32, 4);
    auto macNotKnown = treeLamp(32, 5);
    macNotKnown->mac.assign(6, 0);
    auto notALamp = std::dynamic_pointer_cast<SubDeviceModel>(createProductModel(14));
    notALamp->pid = 14;
    // The device that is not a lamp sits in the middle, so the lamps behind it show that it does
    // not end the pass.
    manager->wirelessDeviceList = {pastTheEnd, aboveAll, notALamp, chosen, unstored, macNotKnown};
    auto bar = wiredProduct(12, Dir::all, false);
    env.writeUserFile(QStringLiteral("TreeLampUserConfig.json"),
                      R"({"TreeLamp":[{"id":"-1-2-3-4-5-6","index":9},)"
                      R"({"id":"-2-2-3-4-5-6","index":-1},{"id":"-3-2-3-4-5-6","index":7},)"
                      R"({"id":"-0-0-0-0-0-0","index":1}]})");
    env.writeUserFile(QStringLiteral("nolvaVantuUserConfig.json"),
                      reversalFile("NolvaVantu", bar->getIdentityID(), false, true));
    // Taken as a baseline, so that the check below counts only what the call adds: a single entry
    // for the whole list.
    const int entries = env.errorLogEntryCount();

    applyStoredSettingsToNewProducts({manager, bar}, env.context());

    // Index 9 is kept as stored although the pictures of type 33 run from 0 to 8. picLedNum must
    // then equal what getAllLightNum returns for the same lamp, or the colours and the frames
    // would differ in length.
    EXPECT_EQ(pastTheEnd->selectPicIndex, 9);
    EXPECT_EQ(pastTheEnd->picLedNum, getAllLightNum(*pastTheEnd))
        << "the colours cover what the frames carry";
    EXPECT_EQ(env.errorLogEntryCount(), entries + 1);
    // A stored -1 gives the same index as a lamp without a record, and the LED count stays at the
    // model's own value.
    EXPECT_EQ(aboveAll->selectPicIndex, -1);
    EXPECT_EQ(aboveAll->picLedNum, 18) << "unchanged";
    EXPECT_EQ(chosen->selectPicIndex, 7);
    EXPECT_EQ(chosen->picLedNum, 27);
    EXPECT_EQ(unstored->selectPicIndex, -1);
    EXPECT_EQ(unstored->picLedNum, 41);
    // An all-zero key (written by an older version) names no one lamp.
    EXPECT_EQ(macNotKnown->selectPicIndex, -1);
    EXPECT_EQ(macNotKnown->picLedNum, 41);
    EXPECT_TRUE(bar->isReversal) << "the products after the manager are handled too";

    // The picture page's choice, stored and read back into a fresh model.
    chosen->selectPicIndex = 2;
    ASSERT_TRUE(treeLampHelper(env.context()).save(*chosen));
    // Saving a device that is not a tree lamp reports success yet adds no record, as the
    // comparison of the file text at the end shows.
    ASSERT_TRUE(treeLampHelper(env.context()).save(*notALamp));
    // Same type and device index as `chosen`, hence the same key, but a model that has not seen
    // the choice: 2 and 21 have to come from the file.
    auto again = treeLamp(34, 3);
    treeLampHelper(env.context()).readHandler(*again);
    EXPECT_EQ(again->selectPicIndex, 2);
    EXPECT_EQ(again->picLedNum, 21);
    EXPECT_EQ(getAllLightNum(*again), 21);
    // Only the index of the lamp with key "-3-2-3-4-5-6" changes, from 7 to 2. Its place in the
    // array and the other records, the out-of-range 9 included, stay as they were.
    EXPECT_EQ(env.readUserFile(QStringLiteral("TreeLampUserConfig.json")),
              R"({"TreeLamp":[{"id":"-1-2-3-4-5-6","index":9},)"
              R"({"id":"-2-2-3-4-5-6","index":-1},{"id":"-3-2-3-4-5-6","index":2},)"
              R"({"id":"-0-0-0-0-0-0","index":1}]})");
}

}  // namespace
}  // namespace kelto
