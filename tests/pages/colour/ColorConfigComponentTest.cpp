// The saved colour configurations of the colour page: what a save writes,
// the list's add, save and delete, and applying a configuration to the
// products, over fixture files in the test's user folder on virtual time.
#include "pages/colour/ColorConfigComponent.h"

#include "core/ColorConfigJson.h"
#include "core/ProductModelFactory.h"
#include "core/RandomIds.h"
#include "core/config/ColorConfigStores.h"
#include "model/ColorResampling.h"
#include "model/ProductIdentity.h"
#include "modes/EffectModeControllers.h"
#include "pages/colour/ColorPageHelper.h"
#include "runtime/RandomSource.h"
#include "support/ColorPageBench.h"
#include "ui/Style.h"
#include "ui/base/ClickThrottle.h"

#include <QSaveFile>

#include <gtest/gtest.h>

#include <memory>

namespace kelto {
namespace {

using test::ColorPageBench;
using enum DeviceLightModelSendType;

// Runs the component on fixture files written as JSON text and reads the outcome back as models.
// The small text builders nest into each other up to userFile(), and ConfigPage supplies the
// page's hooks, counting or recording what they are asked. A test chooses its products first,
// since ConfigPage fills its lists on construction, then acts, then looks at the files, the
// models, the items and the sent messages. Saves share a throttle, and deletes and animation
// retries wait on the scheduler, so a test has to advance it to see them finish.
constexpr ColorRgbModel kRed{255, 0, 0};
constexpr ColorRgbModel kGreen{0, 255, 0};
constexpr ColorRgbModel kWhite{255, 255, 255};
const QString kUserFile = QStringLiteral("colorConfig.json");

// Key n belongs to the nth device given to addManager(): the tests find the first one under 1.
// Records in the fixture files are tied to devices by this text.
QString macKey(int mac) {
    return QStringLiteral("-7-7-7-7-0-%1").arg(mac);
}

// A colour list in the files' form: n times one colour.
std::string colours(int n, int r) {
    std::string list = "[";
    for (int i = 0; i < n; ++i) {
        // The conversion to std::string has to come first, as the conditional yields a plain
        // character pointer and two of those cannot be added. A count of 0 skips the loop and
        // gives an empty list.
        list +=
            (i > 0 ? "," : "") + std::string(R"({"r":)") + std::to_string(r) + R"(,"g":0,"b":0})";
    }
    return list + "]";
}

// One area list filled, the other five empty.
std::string areas(const std::string& top) {
    // Has no braces of its own, so that it can be set inside both a product's record and a whole
    // configuration.
    return R"("rightBottomLightList":[],"rightLightList":[],"topLightList":)" + top +
           R"(,"leftLightList":[],"leftBottomLightList":[],"exeCenterBottomLightList":[])";
}

// The name field carries the product's identity, which is the key productEntry() looks for.
std::string product(const QString& identity, const std::string& top) {
    return R"({"name":")" + identity.toStdString() + R"(",)" + areas(top) + "}";
}

std::string subdevice(const QString& key, const std::string& leds) {
    return R"({"subdeviceId":")" + key.toStdString() + R"(","nikeName":"","colorRgbList":)" + leds +
           "}";
}

// products and subdevices take finished records already joined by commas; left empty they make
// empty arrays. The name goes in unescaped, so it must hold no quote or backslash.
std::string config(int id, const char* name, const std::string& top,
                   const std::string& products = "", const std::string& subdevices = "") {
    return R"({"id":)" + std::to_string(id) + R"(,"name":")" + name + R"(",)" + areas(top) +
           R"(,"colorOneProductModelList":[)" + products + R"(],"subdeviceConfigFileModelList":[)" +
           subdevices + "]}";
}

QByteArray userFile(const std::vector<std::string>& configs) {
    std::string text = R"({"colors":[)";
    for (std::size_t i = 0; i < configs.size(); ++i) {
        text += (i > 0 ? "," : "") + configs[i];
    }
    return QByteArray::fromStdString(text + "]}");
}

// A file without the colors key gives an empty list, but an empty text does not parse, so a file
// has to exist before this is called.
std::vector<ColorModeModel> readConfigs(const test::TestContext& env, const QString& name) {
    std::vector<ColorModeModel> list;
    const Json file = Json::parse(env.readUserFile(name).toStdString());
    for (const Json& entry : file.value("colors", Json::array())) {
        list.push_back(ConfigRecordCodec<ColorModeModel>::fromJson(entry).value());
    }
    return list;
}

// n colours of rising red.
ColorRgbList ramp(int n) {
    ColorRgbList list;
    for (int i = 0; i < n; ++i) {
        // Fits a byte up to n = 26, whose last value is 250; with n = 27 the last red would wrap
        // to 4.
        list.push_back({static_cast<std::uint8_t>(i * 10), 0, 0});
    }
    return list;
}

// The first entry of that identity, or null. The pointer looks into model, so the list it came
// from has to outlive it.
const ColorOneProductModel* productEntry(const ColorModeModel& model, const QString& identity) {
    for (const auto& entry : model.colorOneProductModelList) {
        if (entry.name == identity) {
            return &entry;
        }
    }
    return nullptr;
}

// A parent colour page's controller after its setup, with the page's
// widgets stood in for by counters.
struct ConfigPage {
    // Products have to be chosen on the bench before this runs, because the lists are filled here
    // from what is current. The hooks capture this, so the object must stay where it was built.
    explicit ConfigPage(ColorPageBench& testBench) : bench(testBench) {
        helper =
            std::make_unique<ColorPageHelper>(bench.env.context(), bench.colorModeController());
        helper->adjustShowAllLight(ColorPageEnum::ParentColoPage);
        helper->refreshKeltoList(helper->keltoColorComponent, helper->getAutoSaveColorModel());
        helper->refreshWirelessList(helper->wirelessColorComponent);
        ColorConfigComponent::PageHooks hooks;
        hooks.rebuild = [this] { ++rebuilds; };
        hooks.startAnimation = [this] { ++animations; };
        hooks.reloadAllItems = [this] { ++reloads; };
        hooks.removeItemAt = [this](int index) { removed.push_back(index); };
        hooks.isListReady = [this] { return listReady; };
        // The dialog's Confirm is kept for the test to press. Its result tells whether the dialog
        // closes, which is how a failed save keeps it open.
        hooks.openNameDialog = [this](std::function<bool()> onConfirm) {
            confirm = std::move(onConfirm);
        };
        hooks.showWarningToast = [this](const QString& key) { toasts.push_back(key); };
        configs().setPageHooks(std::move(hooks));
    }

    ColorConfigComponent& configs() { return helper->colorConfigComponent; }
    KeltoStripColorModel& strip() { return helper->keltoColorComponent.keltoColorModel; }
    // Past the click throttle's lock of the last save.
    void waitForThrottle() { bench.env.scheduler().advance(ClickThrottle::kDefaultIntervalMs); }

    ColorPageBench& bench;
    // A test resets it to end the page while a save is still waiting.
    std::unique_ptr<ColorPageHelper> helper;
    int rebuilds = 0;
    int animations = 0;
    int reloads = 0;
    std::vector<int> removed;
    // Read at each call of the hook, so a change takes effect at the next retry.
    bool listReady = true;
    std::function<bool()> confirm;
    std::vector<QString> toasts;
};

TEST(ColorConfigComponentTest, ASaveWritesTheRecordsOfTheProductsItOperates) {
    const struct {
        const char* name;
        bool linkage;
        bool writesB;
    } cases[] = {{"linkage off: the current product only", false, false},
                 {"linkage on: every linked wired product", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ColorPageBench bench;
        const auto a = bench.addWired();
        // B has one cell in each of five areas. Its stored top of red 77 is a value no painting
        // here produces, so finding it later shows that the record was left alone.
        const auto b =
            bench.addWired({.top = 1, .leftBottom = 1, .rightBottom = 1, .left = 1, .right = 1});
        // B's record is stored from earlier; the save must leave it alone
        // unless B takes part.
        bench.env.writeUserFile(kUserFile,
                                userFile({config(5, "Evening", colours(1, 9),
                                                 product(b->getIdentityID(), colours(1, 77)))}));
        if (c.linkage) {
            bench.enterLinkage();
        } else {
            bench.select(a);
        }
        ConfigPage page(bench);
        // Loads the stored entries, so that index 0 below names the Evening one.
        page.configs().buildConfigItems();
        auto& wired = page.helper->keltoColorComponent.keltoSelectColorModelList;
        ASSERT_EQ(wired.size(), c.linkage ? 2u : 1u);
        for (const auto& model : wired) {
            // Red marks A and green marks B, so the saved file shows whose lists were written.
            model->outPutColorAreaModel->topLightList = {model->productModel == a ? kRed : kGreen};
        }

        page.configs().selectedIndex = 0;
        page.configs().saveSelectedColorConfig();

        const std::vector<ColorModeModel> saved = readConfigs(bench.env, kUserFile);
        ASSERT_EQ(saved.size(), 1u);
        EXPECT_EQ(saved[0].id, 5) << "an edit keeps its id and name";
        EXPECT_EQ(saved[0].name, QStringLiteral("Evening"));
        const ColorOneProductModel* ownA = productEntry(saved[0], a->getIdentityID());
        const ColorOneProductModel* ownB = productEntry(saved[0], b->getIdentityID());
        ASSERT_NE(ownA, nullptr);
        EXPECT_EQ(ownA->topLightList, ColorRgbList{kRed});
        ASSERT_NE(ownB, nullptr);
        // Without linkage B is not on the page and its old 77 survives; with linkage its green
        // replaces it. Either way two entries remain, as A's is added and B's is kept or replaced,
        // not doubled.
        EXPECT_EQ(ownB->topLightList,
                  (c.writesB ? ColorRgbList{kGreen} : ColorRgbList{ColorRgbModel{77, 0, 0}}));
        EXPECT_EQ(saved[0].colorOneProductModelList.size(), 2u) << "no identity twice";
        EXPECT_EQ(page.configs().selectedIndex, 0);
        EXPECT_EQ(page.reloads, 1) << "the list shows its items anew";
    }
}

TEST(ColorConfigComponentTest, ShownDevicesComeFirstAndAnUnplacedOneKeepsItsRecord) {
    ColorPageBench bench;
    // Device 3 has 255 as its last number, which leaves it out of the shown list: two models are
    // listed, not three.
    const auto hub = bench.addManager({{16, 2, 0}, {16, 3, 5}, {16, 2, 255}});
    bench.select(hub);
    // Devices 3 (now unplaced) and 2 were saved before.
    bench.env.writeUserFile(kUserFile,
                            userFile({config(5, "Lamps", colours(1, 9), "",
                                             subdevice(macKey(3), colours(2, 33)) + "," +
                                                 subdevice(macKey(2), colours(3, 22)))}));
    ConfigPage page(bench);
    page.configs().buildConfigItems();
    const auto& wireless = page.helper->wirelessColorComponent.wirelessColorModelList;
    ASSERT_EQ(wireless.size(), 2u);
    wireless[0]->colorRgbList.assign(2, kRed);
    wireless[1]->colorRgbList.assign(3, kGreen);

    page.configs().selectedIndex = 0;
    page.configs().saveSelectedColorConfig();

    const std::vector<ColorModeModel> saved = readConfigs(bench.env, kUserFile);
    const auto& entries = saved.at(0).subdeviceConfigFileModelList;
    // The file had 3 before 2, and 1 not at all. The save puts the shown 1 and 2 first with their
    // new colours and then carries over 3 with its two old ones.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].subdeviceId, macKey(1));
    EXPECT_EQ(entries[0].colorRgbList, ColorRgbList(2, kRed));
    EXPECT_EQ(entries[1].subdeviceId, macKey(2));
    EXPECT_EQ(entries[1].colorRgbList, ColorRgbList(3, kGreen));
    EXPECT_EQ(entries[2].subdeviceId, macKey(3));
    EXPECT_EQ(entries[2].colorRgbList, ColorRgbList(2, ColorRgbModel{33, 0, 0}));
}

TEST(ColorConfigComponentTest, AnAddWithoutCellsStoresBlueAndSelectsTheNewEntry) {
    ColorPageBench bench;
    // The first id this seed draws is taken already: the new entry gets another.
    RandomSource probe(41);
    // A source of the same seed foretells the component's first draw. The fixture gives that id to
    // Taken, so the add meets a clash and has to draw again.
    const int taken = drawUnusedId(probe, {});
    bench.env.writeUserFile(kUserFile, userFile({config(1, "First", colours(1, 9)),
                                                 config(taken, "Taken", colours(1, 8))}));
    bench.env.context().setService<RandomSource>(std::make_unique<RandomSource>(41));
    ConfigPage page(bench);  // no product: the strip has no cells
    page.configs().buildConfigItems();
    ASSERT_TRUE(page.strip().colorRgbList.empty());

    // Opens the dialog and saves nothing yet; the new entry is written when its Confirm runs.
    page.configs().addNewColorConfig();
    ASSERT_TRUE(page.confirm) << "the name dialog opened";
    page.configs().setInputColorName(QString());
    page.confirm();

    const std::vector<ColorModeModel> saved = readConfigs(bench.env, kUserFile);
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_EQ(saved[1].name, QStringLiteral("Taken")) << "the drawn id did not replace it";
    const ColorModeModel& added = saved[2];
    EXPECT_NE(added.id, taken);
    EXPECT_EQ(added.name, QString()) << "an empty name is kept";
    // The lengths of the blue lists stored when the strip has no cells, 17 colours in all: 6 + 3 +
    // 3 + 2 + 2 + 1.
    const std::pair<LightArea, std::size_t> blue[] = {
        {LightArea::top, 6},         {LightArea::right, 3},      {LightArea::left, 3},
        {LightArea::rightBottom, 2}, {LightArea::leftBottom, 2}, {LightArea::exeCenterBottom, 1}};
    for (const auto& [area, count] : blue) {
        EXPECT_EQ(added.lightList(area), ColorRgbList(count, kDefaultColor));
    }
    EXPECT_EQ(page.configs().selectedIndex, 2);
    ASSERT_EQ(page.configs().items().size(), 3u);
    EXPECT_EQ(page.configs().items()[2].borderColor, style::kSelectedRing);

    // A Confirm within the throttle's lock is held back, not dropped.
    page.configs().addNewColorConfig();
    // Reports success although the save is still waiting: the file stays at three entries until
    // the lock of the first add ends.
    EXPECT_TRUE(page.confirm()) << "the dialog closes";
    EXPECT_EQ(readConfigs(bench.env, kUserFile).size(), 3u);
    page.waitForThrottle();
    EXPECT_EQ(readConfigs(bench.env, kUserFile).size(), 4u);
    EXPECT_EQ(page.configs().selectedIndex, 3);
}

// Gives the first colour alone. An entry that is not there, a product without a record and an
// empty top list all give nullopt, so a test can tell not saved from saved with another colour.
std::optional<ColorRgbModel> storedTopOf(const test::TestContext& env, const QString& file,
                                         std::size_t entry, const QString& identity) {
    const std::vector<ColorModeModel> saved = readConfigs(env, file);
    if (entry >= saved.size()) {
        return std::nullopt;
    }
    const ColorOneProductModel* own = productEntry(saved[entry], identity);
    if (own == nullptr || own->topLightList.empty()) {
        return std::nullopt;
    }
    return own->topLightList.front();
}

TEST(ColorConfigComponentTest, ASaveTheThrottleHoldsBackRunsAtItsReleaseWithTheColoursOfThen) {
    ColorPageBench bench;
    const auto bar = bench.addWired();
    bench.select(bar);
    bench.env.writeUserFile(kUserFile, userFile({config(5, "Evening", colours(1, 9))}));
    ConfigPage page(bench);
    page.configs().buildConfigItems();
    const QString autoSaveFile = QString::fromLatin1(DefaultColorConfigFileProxy::kFileName);
    const QString id = bar->getIdentityID();
    auto& wired = page.helper->keltoColorComponent.keltoSelectColorModelList;
    ASSERT_EQ(wired.size(), 1u);
    // The strip is painted first and then copied to the product's own lists, from which the
    // per-product records are made. Without the second step a save would store the old colours
    // there.
    const auto paint = [&](const ColorRgbModel& colour) {
        page.strip().colorRgbList.assign(page.strip().colorRgbList.size(), colour);
        page.helper->applyStripToKeltoColorModels();
    };
    constexpr ColorRgbModel kDarkRed{128, 0, 0};

    // A hue tap saves at once and locks the throttle for 350 ms.
    paint(kRed);
    page.helper->requestAutoSave();
    EXPECT_EQ(storedTopOf(bench.env, autoSaveFile, 0, id), kRed);
    // A brightness release 200 ms later: held back, then saved with the
    // colours of the moment the lock ends.
    bench.env.scheduler().advance(200);
    paint(kGreen);
    page.helper->requestAutoSave();
    paint(kDarkRed);
    page.helper->requestAutoSave();  // the same save, asked again: it runs once
    // 200 + 149 = 349 ms after the first save, one short of the lock's end, so the file still
    // holds red.
    bench.env.scheduler().advance(149);
    EXPECT_EQ(storedTopOf(bench.env, autoSaveFile, 0, id), kRed);
    int writes = 0;
    // Set after the first save and just before the release, so the count covers the held-back one
    // alone: two requests, one write.
    bench.env.context().service<DefaultColorConfigFileProxy>().setBeforeCommitHook(
        [&writes](QSaveFile&) { ++writes; });
    bench.env.scheduler().advance(1);
    // Dark red, not the green of the first waiting request: the colours are read when the save
    // runs.
    EXPECT_EQ(storedTopOf(bench.env, autoSaveFile, 0, id), kDarkRed);
    EXPECT_EQ(writes, 1);

    // That save holds the lock again: an explicit Save 100 ms later waits
    // for it and stores what the cells show when it runs.
    bench.env.scheduler().advance(100);
    page.configs().selectedIndex = 0;
    page.configs().saveSelectedColorConfig();
    EXPECT_NE(storedTopOf(bench.env, kUserFile, 0, id), kDarkRed);
    paint(kWhite);
    // The lock runs from 350 to 700 ms and the Save came at 450, so this stops at 699. The entry
    // has no record for the bar yet, hence nullopt.
    bench.env.scheduler().advance(249);
    EXPECT_EQ(storedTopOf(bench.env, kUserFile, 0, id), std::nullopt);
    bench.env.scheduler().advance(1);
    EXPECT_EQ(storedTopOf(bench.env, kUserFile, 0, id), kWhite);
    EXPECT_EQ(readConfigs(bench.env, kUserFile).at(0).name, QStringLiteral("Evening"));
    EXPECT_EQ(page.reloads, 1) << "the list shows the saved entry";

    // A held-back save of a page that is gone never runs.
    bench.env.scheduler().advance(100);
    // At 800 ms the lock of the save at 700 still holds, so this request waits. Destroying the
    // helper has to drop it, or it would run for a page that no longer exists once the 1000 ms
    // pass.
    page.helper->requestAutoSave();
    const QByteArray before = bench.env.readUserFile(autoSaveFile);
    page.helper.reset();
    bench.env.scheduler().advance(1000);
    EXPECT_EQ(bench.env.readUserFile(autoSaveFile), before);
}

TEST(ColorConfigComponentTest, AHeldBackSaveWritesTheProductItWasAskedForAfterAnotherIsChosen) {
    ColorPageBench bench;
    const auto a = bench.addWired();
    const auto b = bench.addWired();
    bench.select(a);
    ConfigPage page(bench);
    const QString autoSaveFile = QString::fromLatin1(DefaultColorConfigFileProxy::kFileName);
    const auto paint = [&](const ColorRgbModel& colour) {
        page.strip().colorRgbList.assign(page.strip().colorRgbList.size(), colour);
        page.helper->applyStripToKeltoColorModels();
    };
    constexpr ColorRgbModel kBlue{0, 0, 255};

    paint(kGreen);
    page.helper->requestAutoSave();  // at once
    bench.env.scheduler().advance(100);
    paint(kBlue);
    page.helper->requestAutoSave();  // held back until 350 ms
    bench.env.scheduler().advance(50);
    // B chosen: the page lists it and shows its colours.
    bench.select(b);
    // The page now lists B, so a save that looked up the current product on release would write
    // B's record. The waiting one is bound to A and to the blue A had.
    page.helper->adjustShowAllLight(ColorPageEnum::ParentColoPage);
    page.helper->refreshKeltoList(page.helper->keltoColorComponent,
                                  page.helper->getAutoSaveColorModel());
    paint(kRed);
    // 100 + 50 + 200 = 350 ms, the moment the lock ends.
    bench.env.scheduler().advance(200);

    EXPECT_EQ(storedTopOf(bench.env, autoSaveFile, 0, a->getIdentityID()), kBlue);
    EXPECT_NE(storedTopOf(bench.env, autoSaveFile, 0, b->getIdentityID()), kBlue);
    EXPECT_EQ(readConfigs(bench.env, autoSaveFile).at(0).topLightList.front(), kBlue)
        << "the record's own lists are the product's it was asked for";
}

TEST(ColorConfigComponentTest, AConfigurationShowsAndAppliesTheConnectedProductsOwnColours) {
    ColorPageBench bench;
    const auto a = bench.addWired();
    // An identity that no connected product has; its three colours must not show up in the item.
    const QString gone = QStringLiteral("0-ttyGone-Bar");
    bench.env.writeUserFile(kUserFile, userFile({config(5, "Two", colours(6, 9),
                                                        product(a->getIdentityID(), colours(2, 1)) +
                                                            "," + product(gone, colours(3, 2))),
                                                 config(6, "Plain", colours(8, 9))}));
    bench.select(a);
    ConfigPage page(bench);
    const auto& items = page.configs().buildConfigItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].colours, ColorRgbList(2, ColorRgbModel{1, 0, 0}))
        << "only the connected product's entry";
    // Without an entry of its own the product shows the configuration's own
    // lists cut to its cells.
    EXPECT_EQ(items[1].colours, ColorRgbList(6, ColorRgbModel{9, 0, 0}));

    bench.clearMessages();
    page.configs().tapItem(0);
    EXPECT_EQ(page.configs().selectedIndex, 0);
    const auto& model = page.helper->keltoColorComponent.keltoSelectColorModelList.at(0);
    EXPECT_EQ(model->outPutColorAreaModel->topLightList, ColorRgbList(2, ColorRgbModel{1, 0, 0}));
    // The cells: the top's two saved colours, then blue up to its six cells.
    const ColorRgbList& cells = page.strip().colorRgbList;
    ASSERT_EQ(cells.size(), 16u);
    // The top starts at cell 5, after two cells of the right bottom and three of the right. The
    // two saved colours fill cells 5 and 6, and 7 is the first one padded with blue.
    EXPECT_EQ(cells[5], (ColorRgbModel{1, 0, 0}));
    EXPECT_EQ(cells[7], kDefaultColor);
    bench.env.scheduler().advance(ColorPageHelper::kKeltoSendStepMs);
    const auto sent = bench.messages(KELTO);
    ASSERT_EQ(sent.size(), 1u);
    // The message carries the saved list of two as it is; the blue padding belongs to the cells
    // alone.
    EXPECT_EQ(sent[0].outPutColorAreaModel->topLightList, ColorRgbList(2, ColorRgbModel{1, 0, 0}));
    // Applying a saved configuration saves it as AutoSave.
    const std::vector<ColorModeModel> autoSave =
        readConfigs(bench.env, QString::fromLatin1(DefaultColorConfigFileProxy::kFileName));
    const ColorOneProductModel* own = productEntry(autoSave.at(0), a->getIdentityID());
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->topLightList, ColorRgbList(2, ColorRgbModel{1, 0, 0}));
}

TEST(ColorConfigComponentTest, WithLinkageTheCellsTakeTheOwnListsAndEachMemberItsEntry) {
    ColorPageBench bench;
    const auto a = bench.addWired();
    const auto b = bench.addWired();
    bench.enterLinkage();
    // The configuration's own lists say white and its one entry says red for A. The cells show the
    // white, A takes its red, and B, which has no entry, falls back to the white.
    ColorModeModel c;
    c.topLightList = {kWhite};
    ColorOneProductModel ownA;
    ownA.name = a->getIdentityID();
    ownA.topLightList = {kRed};
    c.colorOneProductModelList = {ownA};
    ConfigPage page(bench);

    page.configs().startColor(c, false);

    EXPECT_EQ(page.strip().colorRgbList.at(5), kWhite) << "the group's first top cell";
    const auto& wired = page.helper->keltoColorComponent.keltoSelectColorModelList;
    ASSERT_EQ(wired.size(), 2u);
    EXPECT_EQ(wired[0]->outPutColorAreaModel->topLightList, ColorRgbList{kRed});
    EXPECT_EQ(wired[1]->outPutColorAreaModel->topLightList, ColorRgbList{kWhite});
    EXPECT_EQ(wired[1]->productModel, b);
}

TEST(ColorConfigComponentTest, ATreeLampsItemShowsOnlyTheColoursOfItsPattern) {
    ColorPageBench bench;
    // Has to match the index written in the lamp file below.
    constexpr int kShape = 3;
    // The lamp's stored pattern; its saved list is longer than the pattern.
    bench.env.writeUserFile(
        QStringLiteral("TreeLampUserConfig.json"),
        R"({"TreeLamp": [{"id": ")" + macKey(1).toUtf8() + R"(", "index": 3}]})");
    const auto hub = bench.addManager({{32, 41, 2}});
    bench.select(hub);
    const int shapeLeds = getTreeLampPictureList(32)[kShape].ledNum;
    // Were the pattern as long as the saved 41 colours, the cut would not show and the test would
    // prove nothing.
    ASSERT_LT(shapeLeds, 41);
    bench.env.writeUserFile(
        kUserFile,
        userFile({config(5, "Tree", colours(1, 9), "", subdevice(macKey(1), colours(41, 77)))}));
    ConfigPage page(bench);
    const std::vector<ColorConfigItem>& items = page.configs().buildConfigItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].colours,
              ColorRgbList(static_cast<std::size_t>(shapeLeds), ColorRgbModel{77, 0, 0}));
}

TEST(ColorConfigComponentTest,
     TheSelectedEntryKeepsItsBorderWhileHoveredAndLeavingClearsOnlyItsOwn) {
    ColorPageBench bench;
    bench.select(bench.addWired());
    bench.env.writeUserFile(
        kUserFile, userFile({config(1, "One", colours(1, 1)), config(2, "Two", colours(1, 2)),
                             config(3, "Three", colours(1, 3))}));
    ConfigPage page(bench);
    ColorConfigComponent& configs = page.configs();
    configs.selectedIndex = 0;
    // Builds the items again at each call, so the colours reflect the hover state of that moment.
    const auto borders = [&] {
        std::vector<QRgb> shown;
        for (const ColorConfigItem& item : configs.buildConfigItems()) {
            shown.push_back(item.borderColor);
        }
        return shown;
    };
    constexpr QRgb kOn = 0xFFFFFFFF;     // opaque white
    constexpr QRgb kHover = 0x64FFFFFF;  // white at alpha 100
    constexpr QRgb kOff = 0x00000000;
    // The steps build on each other: the third needs entry 1 still hovered from the second, and
    // leaving 2 must not clear it. In the first, the selected entry's white wins over its own
    // hover.
    const struct {
        const char* name;
        int index;
        bool entered;
        std::vector<QRgb> expected;
    } steps[] = {
        {"over the selected entry", 0, true, {kOn, kOff, kOff}},
        {"over another", 1, true, {kOn, kHover, kOff}},
        {"leaving one not hovered", 2, false, {kOn, kHover, kOff}},
        {"leaving the hovered one", 1, false, {kOn, kOff, kOff}},
    };
    for (const auto& step : steps) {
        configs.hoverItem(step.index, step.entered);
        EXPECT_EQ(borders(), step.expected) << step.name;
    }
}

TEST(ColorConfigComponentTest, SavedDeviceListsOfAnotherLengthFitTheLeds) {
    // Ten LEDs over five colours is two each, so colour i fills LEDs 2i and 2i + 1.
    const ColorRgbList five = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}};
    const struct {
        const char* name;
        ColorRgbList saved;
        ColorRgbList leds;  // of a 10-LED device, all red before
    } cases[] = {
        {"five colours cover two LEDs each",
         five,
         {{1, 0, 0},
          {1, 0, 0},
          {2, 0, 0},
          {2, 0, 0},
          {3, 0, 0},
          {3, 0, 0},
          {4, 0, 0},
          {4, 0, 0},
          {5, 0, 0},
          {5, 0, 0}}},
        {"an empty list leaves the LEDs", {}, ColorRgbList(10, kRed)},
        {"twenty colours are sampled down", ramp(20), areaColorToPixelColorList(ramp(20), 10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ColorPageBench bench;
        const auto hub = bench.addManager({{16, 10, 0}});
        bench.select(hub);
        ConfigPage page(bench);
        auto& model = *page.helper->wirelessColorComponent.wirelessColorModelList.at(0);
        // Red beforehand makes an untouched LED visible: the empty list has to leave all ten red,
        // and a message is sent even then.
        model.colorRgbList.assign(10, kRed);
        ColorModeModel configuration;
        configuration.subdeviceConfigFileModelList = {{macKey(1), QString(), c.saved}};

        page.configs().startColor(configuration, false);

        EXPECT_EQ(model.colorRgbList, c.leds);
        const auto sent = bench.messages(WIRELESS);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].exColorRgbList, c.leds);
    }
    // The sampling keeps more than the ends (stretching would not).
    const ColorRgbList sampled = cases[2].leds;
    // The expected list comes from the sampling function itself, so its content is checked here
    // too: LED 4 has to differ from both ends.
    EXPECT_NE(sampled[4], sampled[0]);
    EXPECT_NE(sampled[4], sampled[9]);
}

TEST(ColorConfigComponentTest, AnEmptyConfigurationShowsTwoBluesAndFillsTheCellsBlue) {
    ColorPageBench bench;
    const auto a = bench.addWired();
    bench.env.writeUserFile(kUserFile, userFile({config(5, "Empty", "[]")}));
    bench.select(a);
    ConfigPage page(bench);
    // Red first, so that the blue can be told from cells left as they were. The item shows two
    // blues while all 16 cells are filled.
    page.strip().colorRgbList.assign(16, kRed);

    EXPECT_EQ(page.configs().buildConfigItems().at(0).colours, ColorRgbList(2, kDefaultColor));
    page.configs().startColorFromList(0);
    EXPECT_EQ(page.strip().colorRgbList, ColorRgbList(16, kDefaultColor));
}

TEST(ColorConfigComponentTest, DeletingTheFirstEntryKeepsIndexZeroSelected) {
    ColorPageBench bench;
    bench.env.writeUserFile(
        kUserFile, userFile({config(1, "One", colours(1, 1)), config(2, "Two", colours(1, 2))}));
    ConfigPage page(bench);
    page.configs().buildConfigItems();
    page.configs().selectedIndex = 0;

    // Works in two steps: the item leaves the screen at once, and the file loses its entry after
    // kDeleteDelayMs. Index 0 then names Two, which moved up.
    page.configs().deleteSelectedColorConfig();
    EXPECT_EQ(page.removed, std::vector<int>{0}) << "the removal animation first";
    EXPECT_EQ(readConfigs(bench.env, kUserFile).size(), 2u);
    bench.env.scheduler().advance(ColorConfigComponent::kDeleteDelayMs);

    const std::vector<ColorModeModel> left = readConfigs(bench.env, kUserFile);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].name, QStringLiteral("Two"));
    EXPECT_EQ(page.configs().selectedIndex, 0);
    EXPECT_EQ(page.configs().items().at(0).borderColor, style::kSelectedRing);
    EXPECT_TRUE(page.toasts.empty());

    // Nothing selected: the warning, nothing removed.
    page.configs().selectedIndex = -1;
    page.configs().deleteSelectedColorConfig();
    page.configs().saveSelectedColorConfig();
    // One warning each from the delete and the save; removed still holds the one index from
    // before.
    EXPECT_EQ(page.toasts, (std::vector<QString>(2, ColorConfigComponent::kNoSelectText)));
    EXPECT_EQ(page.removed.size(), 1u);
}

TEST(ColorConfigComponentTest, AtMostFiveListAnimationCallsTakeEffectRetriesIncluded) {
    ColorPageBench bench;
    ConfigPage page(bench);
    page.listReady = false;
    page.configs().startListAnimation();
    // Try 1 failed at once and tries 2 and 3 fail after one and two intervals; the next interval
    // brings try 4. Failed tries count too, so one more call is left after it.
    bench.env.scheduler().advance(2 * ColorConfigComponent::kAnimationRetryMs);
    EXPECT_EQ(page.animations, 0);
    page.listReady = true;
    bench.env.scheduler().advance(ColorConfigComponent::kAnimationRetryMs);
    EXPECT_EQ(page.animations, 1) << "the fourth try found the list";
    EXPECT_EQ(page.configs().animationCalls, 4);

    page.configs().startListAnimation();
    EXPECT_EQ(page.animations, 2);
    page.configs().startListAnimation();  // the sixth call
    EXPECT_EQ(page.animations, 2);
}

TEST(ColorConfigComponentTest, AnAutoSaveWithThreeSubDevicesWritesTheFileOnce) {
    ColorPageBench bench;
    const auto hub = bench.addManager({{16, 2, 0}, {16, 3, 1}, {16, 1, 5}});
    bench.select(hub);
    ConfigPage page(bench);
    const auto& wireless = page.helper->wirelessColorComponent.wirelessColorModelList;
    ASSERT_EQ(wireless.size(), 3u);
    for (const auto& model : wireless) {
        model->colorRgbList.assign(model->colorRgbList.size(), kGreen);
    }
    int writes = 0;
    // Called before a commit, so it counts file writes and not list changes: three devices have to
    // end up in one commit.
    bench.env.context().service<DefaultColorConfigFileProxy>().setBeforeCommitHook(
        [&writes](QSaveFile&) { ++writes; });

    page.helper->requestAutoSave();

    EXPECT_EQ(writes, 1);
    const ColorModeModel autoSave =
        readConfigs(bench.env, QString::fromLatin1(DefaultColorConfigFileProxy::kFileName)).at(0);
    EXPECT_EQ(autoSave.id, 0);
    ASSERT_EQ(autoSave.subdeviceConfigFileModelList.size(), 3u);
    EXPECT_EQ(autoSave.subdeviceConfigFileModelList[1].subdeviceId, macKey(2));
    EXPECT_EQ(autoSave.subdeviceConfigFileModelList[1].colorRgbList, ColorRgbList(3, kGreen));
    // An empty file would not parse, so it is ruled out before readConfigs() is called.
    EXPECT_TRUE(bench.env.readUserFile(kUserFile).isEmpty() ||
                readConfigs(bench.env, kUserFile).empty())
        << "an auto-save leaves the user's file alone";
}

TEST(ColorConfigComponentTest, AFailedWriteWarnsOnlyWhenTheUserAskedAndKeepsTheList) {
    enum class Action { add, overwrite, remove, autoSave };
    const struct {
        const char* name;
        Action action;
        std::vector<QString> toasts;
    } cases[] = {
        {"an add", Action::add, {ColorConfigComponent::kSaveFailedText}},
        {"an overwrite", Action::overwrite, {ColorConfigComponent::kSaveFailedText}},
        {"a delete", Action::remove, {ColorConfigComponent::kDeleteFailedText}},
        // A background save: the store's own notice tells the user once.
        {"a tap's AutoSave", Action::autoSave, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ColorPageBench bench;
        bench.select(bench.addWired());
        const QByteArray before = userFile({config(1, "One", colours(1, 1))});
        bench.env.writeUserFile(kUserFile, before);
        const QString autoSaveFile = QString::fromLatin1(DefaultColorConfigFileProxy::kFileName);
        ConfigPage page(bench);
        // Read after the page is built, so that anything its construction stores is part of the
        // baseline.
        const QByteArray autoSaveBefore = bench.env.readUserFile(autoSaveFile);
        page.configs().selectedIndex = 0;
        page.configs().buildConfigItems();
        // A copy from before the action, to compare with the rebuilt list. The index is set
        // beforehand so that the copy already has the selected border.
        const std::vector<ColorConfigItem> shown = page.configs().items();
        // Neither file can be replaced (as a read-only file is for a user
        // other than root).
        const auto cancel = [](QSaveFile& file) { file.cancelWriting(); };
        // Cancelling makes the QSaveFile's commit fail and leaves the target file as it was. Both
        // stores are hooked, because a tap writes the AutoSave file and the other actions the
        // user's file.
        bench.env.context().service<UserColorConfigFileProxy>().setBeforeCommitHook(cancel);
        bench.env.context().service<DefaultColorConfigFileProxy>().setBeforeCommitHook(cancel);
        // White differs from the stored red, so a write that got through would change the file.
        page.strip().colorRgbList.assign(page.strip().colorRgbList.size(), kWhite);

        switch (c.action) {
            case Action::add:
                page.configs().addNewColorConfig();
                page.configs().setInputColorName(QStringLiteral("Night"));
                // False keeps the dialog open with the typed name, so the user can try again
                // without entering it anew.
                EXPECT_FALSE(page.confirm()) << "the name dialog stays open";
                EXPECT_EQ(page.configs().inputColorName, QStringLiteral("Night"));
                break;
            case Action::overwrite:
                page.configs().saveSelectedColorConfig();
                break;
            case Action::remove:
                page.configs().deleteSelectedColorConfig();
                // The write, and with it the failure, comes after the delay that the removal
                // animation is given.
                bench.env.scheduler().advance(ColorConfigComponent::kDeleteDelayMs);
                break;
            case Action::autoSave:
                page.configs().tapItem(0);
                break;
        }

        EXPECT_EQ(page.toasts, c.toasts);
        EXPECT_EQ(bench.env.readUserFile(kUserFile), before);
        EXPECT_EQ(bench.env.readUserFile(autoSaveFile), autoSaveBefore);
        page.configs().buildConfigItems();
        EXPECT_EQ(page.configs().items(), shown) << "the list as it was";
        EXPECT_EQ(page.configs().selectedIndex, 0);
        // The delete has already taken its item off the screen, so the list is shown again; the
        // other actions removed nothing that has to return.
        EXPECT_EQ(page.reloads, c.action == Action::remove ? 1 : 0) << "a removed item comes back";
        // The log names the file that failed: the AutoSave file for a tap, the user's file
        // otherwise.
        EXPECT_TRUE(bench.env.errorLog().contains(
            (c.action == Action::autoSave ? autoSaveFile : kUserFile).toUtf8()));
    }
}

}  // namespace
}  // namespace kelto
