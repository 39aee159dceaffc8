// The colour page controller: its model lists and the sends of every
// product's colours, on virtual time with the recording device sender.
#include "pages/colour/ColorPageHelper.h"

#include "core/ProductCatalogue.h"
#include "core/ProductModelFactory.h"
#include "core/RunTimeProductVariable.h"
#include "model/ProductIdentity.h"
#include "modes/EffectModeControllers.h"
#include "support/CapturedLog.h"
#include "support/ColorPageBench.h"

#include <gtest/gtest.h>

#include <memory>

namespace kelto {
namespace {

using test::ColorPageBench;
using enum DeviceLightModelSendType;

constexpr ColorRgbModel kRed{255, 0, 0};
constexpr ColorRgbModel kGreen{0, 255, 0};

// The key by which the stored files name one of the bench's sub-devices. The bench numbers them
// from 1 in the order given, so macKey(2) belongs to wirelessDeviceList[1].
QString macKey(int mac) {
    return QStringLiteral("-7-7-7-7-0-%1").arg(mac);
}

// The receivers of the wired messages in sending order, so one comparison checks who was sent to,
// how often and in what sequence.
std::vector<QString> keltoTargets(const ColorPageBench& bench) {
    std::vector<QString> targets;
    for (const DeviceLightModel& model : bench.messages(KELTO)) {
        targets.push_back(model.bindProductId());
    }
    return targets;
}

TEST(ColorPageHelperTest, WirelessDevicesAreSentAtOnceAndWiredProductsEveryHalfSecond) {
    ColorPageBench bench;
    const auto a = bench.addWired();
    const auto b = bench.addWired();
    const auto c = bench.addWired();
    bench.addManager({{16, 3, 0}, {16, 2, 5}});
    bench.enterLinkage();
    ColorPageHelper helper(bench.env.context(), bench.colorModeController());
    // The sends read the two component lists, so both have to be filled before
    // sendEachProductColor.
    helper.refreshKeltoList(helper.keltoColorComponent, helper.getAutoSaveColorModel());
    helper.refreshWirelessList(helper.wirelessColorComponent);
    ASSERT_EQ(helper.wirelessColorComponent.wirelessColorModelList.size(), 2u);
    // A different colour for each sub-device, in the lengths of their 3 and 2 LEDs, makes the
    // joint in the merged message visible.
    helper.wirelessColorComponent.wirelessColorModelList[0]->colorRgbList.assign(3, kRed);
    helper.wirelessColorComponent.wirelessColorModelList[1]->colorRgbList.assign(2, kGreen);

    helper.sendEachProductColor();
    const std::vector<DeviceLightModel> wireless = bench.messages(WIRELESS);
    // Read without advancing the clock: the wireless message leaves within the call. Both
    // sub-devices share it, their colours joined in list order, three red and then two green.
    ASSERT_EQ(wireless.size(), 1u);
    EXPECT_EQ(wireless[0].bindProductId(), QString(kLinkageIdentityId));
    EXPECT_EQ(wireless[0].exColorRgbList, (ColorRgbList{kRed, kRed, kRed, kGreen, kGreen}));
    EXPECT_TRUE(keltoTargets(bench).empty());

    // The first wired product also waits a full step, so product n is due at n * 500 ms, in list
    // order.
    const std::vector<std::pair<int, QString>> steps = {
        {500, a->getIdentityID()}, {1000, b->getIdentityID()}, {1500, c->getIdentityID()}};
    std::vector<QString> expected;
    int now = 0;
    for (const auto& [atMs, identity] : steps) {
        // Stops one millisecond short of the due time and then takes the last one, which pins the
        // send to that very moment. For the second step this is 1000 - 1 - 500 = 499, then 1.
        bench.env.scheduler().advance(atMs - 1 - now);
        EXPECT_EQ(keltoTargets(bench), expected) << "before " << atMs << " ms";
        bench.env.scheduler().advance(1);
        now = atMs;
        expected.push_back(identity);
        EXPECT_EQ(keltoTargets(bench), expected) << "at " << atMs << " ms";
    }
    // The wireless message is not repeated while the wired sends trickle out.
    EXPECT_EQ(bench.messages(WIRELESS).size(), 1u);
}

TEST(ColorPageHelperTest, NothingIsSentForAProductWhoseLightIsOff) {
    struct Case {
        const char* name;
        bool linkage;
        const char* current;  // "a" or "hub", without linkage
        const char* off;      // "a", "b", "hub", "link" or ""
        std::size_t wireless;
        std::vector<const char*> kelto;
        std::size_t allSend;  // a change while both kinds are shown
    };
    // Switching off the group silences everything, but switching off one member silences that
    // member alone: the other bar, the wireless message and the joint message still go out.
    const std::vector<Case> cases = {
        {"the current wired product off", false, "a", "a", 0, {}, 0},
        {"the current manager off", false, "hub", "hub", 0, {}, 0},
        {"the linked group off", true, "", "link", 0, {}, 0},
        {"one linked member off", true, "", "b", 1, {"a"}, 1},
        {"all on", true, "", "", 1, {"a", "b"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ColorPageBench bench;
        // A braced list is evaluated from left to right, so "a" is the first bar added and "b" the
        // second. The expected targets rely on that order.
        const std::map<QString, std::shared_ptr<ProductModel>> products = {
            {"a", bench.addWired()}, {"b", bench.addWired()}, {"hub", bench.addManager({{}})}};
        // The group is no entry of the map, so "link" has to be handled before at(), which throws
        // on an unknown key.
        const auto identityOf = [&](const QString& name) {
            return name == "link" ? QString(kLinkageIdentityId)
                                  : products.at(name)->getIdentityID();
        };
        if (c.linkage) {
            bench.enterLinkage();
        } else {
            bench.select(products.at(c.current));
        }
        // An empty name means that every light stays on.
        if (*c.off != '\0') {
            // The light is switched before the helper exists, so the lists and the sends both meet
            // the final state.
            bench.setLightOpen(identityOf(c.off), false);
        }
        ColorPageHelper helper(bench.env.context(), bench.colorModeController());
        helper.refreshKeltoList(helper.keltoColorComponent, helper.getAutoSaveColorModel());
        helper.refreshWirelessList(helper.wirelessColorComponent);
        helper.sendEachProductColor();
        // Two wired sends are due by 1000 ms; the rest of the time would let a surplus one show.
        bench.env.scheduler().advance(2000);
        EXPECT_EQ(bench.messages(WIRELESS).size(), c.wireless);
        std::vector<QString> expected;
        for (const char* name : c.kelto) {
            expected.push_back(identityOf(name));
        }
        EXPECT_EQ(keltoTargets(bench), expected);
        // A change made while both kinds are shown goes out at once as a single ALLSEND message,
        // and obeys the same light rule.
        helper.changeAllProductColor(120, 1, 1, false, true);
        EXPECT_EQ(bench.messages(ALLSEND).size(), c.allSend);
    }
}

// The registry always has one; a page wired without it says so once.
TEST(ColorPageHelperTest, APageWithoutAColourControllerSaysSoOnceAndSendsNothing) {
    ColorPageBench bench;
    bench.addWired();
    bench.enterLinkage();
    // Set up before the helper, so that a warning given in its constructor is caught too.
    const test::CapturedLog log("kelto.pages.colour");
    ColorPageHelper helper(bench.env.context(), nullptr);
    helper.refreshKeltoList(helper.keltoColorComponent, helper.getAutoSaveColorModel());
    helper.sendEachProductColor();
    // A second path that needs the controller: the warning must not come again for it.
    helper.changeAllProductColor(120, 1, 1, false, true);
    // Gives a send that was wrongly scheduled time to arrive.
    bench.env.scheduler().advance(2000);
    const QStringList warnings = log.warnings();
    // Exactly one, and asserted because warnings[0] is read next; on failure all the warnings are
    // printed.
    ASSERT_EQ(warnings.size(), 1) << warnings.join(u'\n').toStdString();
    EXPECT_TRUE(warnings[0].contains(u"ColorModeController")) << "names what is missing";
    EXPECT_TRUE(bench.sender.lightModels.empty());
}

TEST(ColorPageHelperTest, StaggeredSendsCarryTheirModelsAndEndWithThePage) {
    ColorPageBench bench;
    const auto a = bench.addWired();
    bench.addWired();
    bench.enterLinkage();
    auto helper =
        std::make_unique<ColorPageHelper>(bench.env.context(), bench.colorModeController());
    helper->refreshKeltoList(helper->keltoColorComponent, helper->getAutoSaveColorModel());
    const auto first = helper->keltoColorComponent.keltoSelectColorModelList[0];
    // Marks the model, so the message can be recognised as this one and not a default.
    first->outPutColorAreaModel->topLightList = {kRed};

    helper->sendEachProductColor();
    // Emptied after scheduling but before the first send is due. The waiting sends must carry
    // their models with them, or they would find nothing here.
    helper->keltoColorComponent.keltoSelectColorModelList.clear();
    bench.env.scheduler().advance(500);
    ASSERT_EQ(keltoTargets(bench), std::vector<QString>{a->getIdentityID()});
    EXPECT_EQ(bench.messages(KELTO)[0].outPutColorAreaModel->topLightList, ColorRgbList{kRed});

    helper.reset();  // the page is gone before the second send
    // Takes the clock from 500 to 1500 ms, past the second send's due time of 1000. A callback
    // that outlived its page would run on a destroyed helper.
    bench.env.scheduler().advance(1000);
    EXPECT_EQ(bench.messages(KELTO).size(), 1u);
}

TEST(ColorPageHelperTest, TheWirelessListHoldsEveryPlacedSubDeviceWithItsLedCount) {
    // The second device's AutoSave colours cover two of its four LEDs.
    const QByteArray subdevices = R"([{"subdeviceId":")" + macKey(2).toUtf8() +
                                  R"(","nikeName":"","colorRgbList":[{"r":1,"g":2,"b":3},)"
                                  R"({"r":4,"g":5,"b":6}]}])";
    // The first argument is the AutoSave record of the wired products, here empty, and the second
    // that of the sub-devices.
    ColorPageBench bench("[]", subdevices.constData());
    constexpr int kTreeShape = 3;
    // Gives the third device a stored lamp shape. It is written before the helper refreshes, as
    // the list's LED counts depend on it.
    bench.env.writeUserFile(
        QStringLiteral("TreeLampUserConfig.json"),
        R"({"TreeLamp": [{"id": ")" + macKey(3).toUtf8() + R"(", "index": 3}]})");
    // The first device's area index of 255 means that it has no place yet; the other two are
    // placed.
    const auto hub = bench.addManager({{16, 3, 255}, {16, 4, 1}, {32, 41, 2}});
    bench.select(hub);
    ColorPageHelper helper(bench.env.context(), bench.colorModeController());
    WirelessColorComponent& wireless = helper.wirelessColorComponent;
    helper.refreshWirelessList(wireless);

    // The lamp's LED count comes from its chosen shape and not from the 41 it was added with. The
    // assertion below keeps the two numbers apart, as otherwise the check on the lamp's colours
    // could not tell which was used.
    const int shapeLeds = getTreeLampPictureList(32)[kTreeShape].ledNum;
    ASSERT_NE(shapeLeds, 41);
    ASSERT_EQ(wireless.wirelessColorModelList.size(), 2u) << "the unplaced device has no model";
    const WirelessColorModel& strip = *wireless.wirelessColorModelList[0];
    const WirelessColorModel& lamp = *wireless.wirelessColorModelList[1];
    // Entry 0 of the list is device 1 of the manager, because device 0 was left out: list
    // positions and device positions are not interchangeable.
    EXPECT_EQ(strip.subDeviceModel, hub->wirelessDeviceList[1]);
    // Two saved colours and two defaults fill the four LEDs; a record shorter than the device is
    // topped up at its end.
    EXPECT_EQ(strip.colorRgbList,
              (ColorRgbList{{1, 2, 3}, {4, 5, 6}, kDefaultColor, kDefaultColor}));
    // Every LED starts selected although the device itself does not: the two selections are
    // separate.
    EXPECT_EQ(strip.colorSelectList, std::vector<bool>(4, true));
    EXPECT_TRUE(strip.isSingleColor);
    EXPECT_FALSE(strip.isSelect);
    EXPECT_EQ(lamp.colorRgbList, ColorRgbList(static_cast<std::size_t>(shapeLeds), kDefaultColor));

    // A refresh keeps the objects of devices still placed; one placed since
    // joins the list.
    const auto kept = wireless.wirelessColorModelList[0];
    // Values that neither the record nor the defaults could give, so a rebuilt model would be
    // noticed.
    kept->colorRgbList.assign(4, kRed);
    kept->isSelect = true;
    // Any index other than the unplaced one gives the device a place.
    hub->wirelessDeviceList[0]->areaIndex = 6;
    helper.refreshWirelessList(wireless);
    ASSERT_EQ(wireless.wirelessColorModelList.size(), 3u);
    // The list follows the manager's device order, so the newly placed device 0 comes first and
    // the kept model moves from 0 to 1. Code that remembers a position instead of the pointer
    // would now hold the wrong device.
    EXPECT_EQ(wireless.wirelessColorModelList[1], kept);
    EXPECT_EQ(kept->colorRgbList, ColorRgbList(4, kRed));
    EXPECT_TRUE(kept->isSelect);
}

TEST(ColorPageHelperTest, TheWiredListTakesEachProductsSavedColoursElseTheStrip) {
    ColorPageBench bench(
        R"([{"name":"0-ttyW0-Bar","rightBottomLightList":[{"r":1,"g":0,"b":0},)"
        R"({"r":2,"g":0,"b":0}],"rightLightList":[],"topLightList":[{"r":3,"g":0,"b":0}],)"
        R"("leftLightList":[],"leftBottomLightList":[],"exeCenterBottomLightList":[]}])");
    const auto saved = bench.addWired();
    const auto plain =
        bench.addWired({.top = 1, .leftBottom = 1, .rightBottom = 1, .left = 1, .right = 1});
    bench.addManager({{}});
    // The record finds its product by this name. If the bench named its first bar differently, the
    // test would check the fallback instead.
    ASSERT_EQ(saved->getIdentityID(), QStringLiteral("0-ttyW0-Bar"));
    bench.enterLinkage();
    ColorPageHelper helper(bench.env.context(), bench.colorModeController());
    KeltoColorComponent& kelto = helper.keltoColorComponent;
    // The group's strip, its sides (2, 3, 6, 3, 2 cells in strip order) in
    // turn red and green.
    ColorRgbList strip;
    // Neighbouring sides differ in colour, so a cut that is off by one cell takes in a colour of
    // the next side.
    for (const auto& [cells, colour] : std::vector<std::pair<std::size_t, ColorRgbModel>>{
             {2, kRed}, {3, kGreen}, {6, kRed}, {3, kGreen}, {2, kRed}}) {
        strip.insert(strip.end(), cells, colour);
    }
    // Set before the refresh, which hands this strip to every product without a record of its own.
    kelto.keltoColorModel.colorRgbList = strip;
    helper.refreshKeltoList(kelto, helper.getAutoSaveColorModel());

    // The manager is part of the linkage but gets no entry, so the two bars are at 0 and 1.
    ASSERT_EQ(kelto.keltoSelectColorModelList.size(), 2u) << "the manager has no strip";
    const OutPutColorAreaModel& first = *kelto.keltoSelectColorModelList[0]->outPutColorAreaModel;
    EXPECT_EQ(first.bindProductId, saved->getIdentityID());
    // Each saved side fitted to the bar's cells (2 right-bottom, 3 right, 6
    // top, 3 left, 2 left-bottom): cut in strip order as saved, the top and
    // the sides after it got nothing.
    EXPECT_EQ(first.rightBottomLightList, (ColorRgbList{{1, 0, 0}, {2, 0, 0}}));
    // A saved side that is empty is filled with the default colour, not with the group's green:
    // once a product has a record, the group's strip is left out of it altogether.
    EXPECT_EQ(first.rightLightList, ColorRgbList(3, kDefaultColor));
    // One saved colour is stretched over all six cells of the side.
    EXPECT_EQ(first.topLightList, ColorRgbList(6, {3, 0, 0}));
    EXPECT_EQ(first.leftLightList, ColorRgbList(3, kDefaultColor));
    EXPECT_EQ(first.leftBottomLightList, ColorRgbList(2, kDefaultColor));
    // The product without its own colours takes the group's side by side.
    const OutPutColorAreaModel& second = *kelto.keltoSelectColorModelList[1]->outPutColorAreaModel;
    // This bar has one cell a side, so each side of the group's strip shrinks to one colour. The
    // result red, green, red, green, red shows that the sides are matched with each other and the
    // strip is not simply read from its start.
    EXPECT_EQ(second.rightBottomLightList, ColorRgbList{kRed});
    EXPECT_EQ(second.rightLightList, ColorRgbList{kGreen});
    EXPECT_EQ(second.topLightList, ColorRgbList{kRed});
    EXPECT_EQ(second.leftLightList, ColorRgbList{kGreen});
    EXPECT_EQ(second.leftBottomLightList, ColorRgbList{kRed});

    // One product operated under linkage: the list holds only it.
    kelto.isOperateOneProduct = true;
    // The operated model has to be set along with the flag, as the refresh takes its single entry
    // from it.
    kelto.operateKeltoSelectColorModel = kelto.keltoSelectColorModelList[1];
    helper.refreshKeltoList(kelto, helper.getAutoSaveColorModel());
    ASSERT_EQ(kelto.keltoSelectColorModelList.size(), 1u);
    EXPECT_EQ(kelto.keltoSelectColorModelList[0]->productModel, plain);
}

TEST(ColorPageHelperTest, WithoutAnAutoSaveRecordAFreshBlueOneIsUsedAndLogged) {
    // A null record leaves the bench without an AutoSave entry, unlike "[]", which is a record
    // without products.
    ColorPageBench bench(nullptr);
    bench.select(bench.addWired());
    ColorPageHelper helper(bench.env.context(), bench.colorModeController());
    // Checked before any refresh: the constructor alone already gives the strip its colours.
    EXPECT_EQ(helper.keltoColorComponent.keltoColorModel.colorRgbList,
              ColorRgbList(16, kDefaultColor));
    const ColorModeModel autoSave = helper.getAutoSaveColorModel();
    EXPECT_EQ(autoSave.id, 0);
    EXPECT_EQ(autoSave.name, QStringLiteral("AutoSave"));
    // The record holds 17 colours, one more than the 16 of the strip shown above.
    EXPECT_EQ(autoSave.getProductColorRgbList(), ColorRgbList(17, kDefaultColor));
    EXPECT_TRUE(bench.env.errorLog().contains("AutoSave")) << bench.env.errorLog().constData();
}

TEST(ColorPageHelperTest, ThePageShowsTheKindsOfItsProducts) {
    struct Case {
        const char* name;
        bool linkage;
        int current;  // index into wired, hub, emptyHub
        ColorPageEnum mode;
        bool kelto;
        bool wireless;
    };
    using enum ColorPageEnum;
    // On the parent page the products decide, and a sub-device counts even without a place: the
    // manager in the second case has one at area index 255. On a child page the page's own kind
    // decides, whatever product is current, which is why each child case selects a product of the
    // other kind.
    const std::vector<Case> cases = {
        {"a wired product", false, 0, ParentColoPage, true, false},
        {"a manager with sub-devices", false, 1, ParentColoPage, false, true},
        {"a manager without", false, 2, ParentColoPage, false, false},
        {"linked", true, 0, ParentColoPage, true, true},
        {"a wired child page", false, 1, ChildrenKeltoColoPage, true, false},
        {"a wireless child page", false, 0, ChildrenWirelessColoPage, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ColorPageBench bench;
        // The order must match the index in Case::current: wired, manager with a sub-device,
        // manager without.
        const std::vector<std::shared_ptr<ProductModel>> products = {
            bench.addWired(), bench.addManager({{16, 3, 255}}), bench.addManager({})};
        if (c.linkage) {
            bench.enterLinkage();
        } else {
            bench.select(products[static_cast<std::size_t>(c.current)]);
        }
        ColorPageHelper helper(bench.env.context(), bench.colorModeController());
        // The two flags are read right after this call, with no list refreshed first.
        helper.adjustShowAllLight(c.mode);
        EXPECT_EQ(helper.isShowKelto, c.kelto);
        EXPECT_EQ(helper.isShowWireless, c.wireless);
    }
}

}  // namespace
}  // namespace kelto
