/*
 * Checks the product classes: how identities are built, what a new object contains, how mode state
 * is reached and stopped, and what a clone keeps. Wired products and sub-devices override the same
 * identity call with different parts. Cloning goes through a base pointer and must keep the real
 * class and settings but leave running effects behind. A wireless manager's clone also copies both
 * device lists and points the copies back at itself, using weak links so that devices do not keep
 * a manager alive.
 */
#include "model/LinkageProductModel.h"
#include "model/ModeAttribute.h"
#include "model/ProductModel.h"
#include "model/ProductWirelessManagerModel.h"
#include "model/SubDeviceModel.h"

#include <gtest/gtest.h>

#include <memory>

namespace kelto {
namespace {

// Stands in for a real effect and counts the calls to stop, so a test can see that each one was
// stopped exactly once.
class CountingEffect final : public RunningEffect {
public:
    void stop() override { ++stops; }
    int stops = 0;
};

TEST(ProductModelTest, WiredIdentityJoinsTypePortAndName) {
    LedProductModel product;
    product.pid = 0;
    product.portName = QStringLiteral("COM3");
    product.productName = QStringLiteral("Kelto 3");
    // The identity is pid, port and product name joined by hyphens. The port is part of it, so two
    // equal products on different ports stay distinct.
    EXPECT_EQ(product.getIdentityID(), "0-COM3-Kelto 3");

    LedProductModel samePortElsewhere;
    samePortElsewhere.pid = 0;
    samePortElsewhere.portName = QStringLiteral("COM4");
    samePortElsewhere.productName = QStringLiteral("Kelto 3");
    EXPECT_NE(samePortElsewhere.getIdentityID(), product.getIdentityID());

    EXPECT_EQ(ProductModel().getIdentityID(), "-1--") << "defaults: pid -1, empty port and name";
}

TEST(ProductModelTest, SubDeviceIdentitiesAndMacKeys) {
    // The short identity is pid and device index. The longer one appends the MAC as a bracketed
    // list, while the MAC key puts a hyphen before each number, which makes an empty MAC an empty
    // key and {1, 2} would read "-1-2".
    const struct {
        int pid;
        int deviceIndex;
        std::vector<int> mac;
        const char* identity;
        const char* identityMac;
        const char* macKey;
    } cases[] = {
        {14, 2, {12, 34, 0, 255, 7, 9}, "14-2", "14-2-[12, 34, 0, 255, 7, 9]", "-12-34-0-255-7-9"},
        {4, 0, {0, 0, 0, 0, 0, 0}, "4-0", "4-0-[0, 0, 0, 0, 0, 0]", "-0-0-0-0-0-0"},
        {33, 7, {1, 2, 3, 4, 5}, "33-7", "33-7-[1, 2, 3, 4, 5]", "-1-2-3-4-5"},
        {16, 1, {}, "16-1", "16-1-[]", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.identity);
        SubDeviceModel device;
        device.pid = c.pid;
        device.deviceIndex = c.deviceIndex;
        device.mac = c.mac;
        // Set only to show that a sub-device's identity leaves the port out, unlike that of a
        // wired product.
        device.portName = QStringLiteral("ignored");
        EXPECT_EQ(device.getIdentityID(), c.identity);
        EXPECT_EQ(device.getIdentityIDMac(), c.identityMac);
        EXPECT_EQ(device.getMacKey(), c.macKey);
    }
    SubDeviceModel fresh;
    EXPECT_EQ(fresh.getMacKey(), "-0-0-0-0-0-0") << "the default MAC is six zeros";
}

// Both a shorter and a longer list have to fail, so comparing just the common leading values is
// not enough. Two empty lists count as equal.
TEST(ProductModelTest, SameMacNeedsSameLengthAndValues) {
    SubDeviceModel device;
    device.mac = {12, 34, 0, 255, 7, 9};
    EXPECT_TRUE(device.isSameMac({12, 34, 0, 255, 7, 9}));
    EXPECT_FALSE(device.isSameMac({12, 34, 0, 255, 7}));
    EXPECT_FALSE(device.isSameMac({12, 34, 0, 255, 7, 9, 0}));
    EXPECT_FALSE(device.isSameMac({12, 34, 0, 255, 7, 8}));
    device.mac.clear();
    EXPECT_TRUE(device.isSameMac({}));
}

TEST(ProductModelTest, DefaultsOfTheFamilies) {
    const LedProductModel led;
    EXPECT_EQ(led.pid, -1);
    EXPECT_EQ(led.company, CompanyEnum::common);
    EXPECT_DOUBLE_EQ(led.redRate, 0.45);
    EXPECT_DOUBLE_EQ(led.greenRate, 0.35);
    EXPECT_DOUBLE_EQ(led.blueRate, 0.25);
    EXPECT_FALSE(led.useCorrectionTables);
    // Ends the test on a missing table, because the lines below dereference the pointers.
    ASSERT_TRUE(led.redTable && led.greenTable && led.blueTable);
    EXPECT_EQ((*led.redTable)[255], 179);
    EXPECT_EQ((*led.blueTable)[255], 191);
    EXPECT_EQ(led.topLightNum, 12);
    EXPECT_EQ(led.leftBottomLightNum, 6);
    EXPECT_EQ(led.rightBottomLightNum, 6);
    EXPECT_EQ(led.leftLightNum, 6);
    EXPECT_EQ(led.rightLightNum, 6);
    EXPECT_EQ(led.exeCenterBottomLightNum, 0);
    // The total agrees with the strips above: 12 + 6 + 6 + 6 + 6 = 36, with a centre count of 0.
    EXPECT_EQ(led.allLightNum, 36);
    EXPECT_TRUE(led.isLightOpen && led.isSpotSwitch && led.isAmbientSwitch && led.isNewProduct);
    EXPECT_EQ(led.spotLedCount, 0);
    EXPECT_TRUE(led.isSingleColorNoColorCard);
    EXPECT_EQ(led.colorCardId, 0);
    EXPECT_EQ(led.linkageDirectionEnum, LightEffectDirectionEnum::all);
    EXPECT_FALSE(led.isReversal);
    EXPECT_FALSE(led.isWin11DL);

    const SubDeviceModel device;
    EXPECT_EQ(device.deviceIndex, -1);
    EXPECT_EQ(device.areaIndex, 255);
    // The list form starts with the same 255 as the single area index, so the two agree on a new
    // device.
    EXPECT_EQ(device.areaIndexList, std::vector<int>{255});
    EXPECT_EQ(device.segmentCount, 1);
    EXPECT_EQ(device.segmentLedCounts, std::vector<int>{0});
    EXPECT_TRUE(device.needSendLedNum);
    EXPECT_FALSE(device.isPerLedColor || device.isMultiSegment || device.isLeftAreaReversed);
    EXPECT_TRUE(device.wirelessManager.expired());

    const LinkageProductModel group(nullptr);
    EXPECT_EQ(group.getIdentityID(), "999999-linkName");
    // One more than the 36 of a single product, in step with the centre count of 1 on the next
    // line.
    EXPECT_EQ(group.allLightNum, 37);
    EXPECT_EQ(group.exeCenterBottomLightNum, 1);
    EXPECT_TRUE(group.isLightOpen);
    // Constructing the group with a null list still leaves it with a list of its own, so callers
    // can iterate without a null check.
    ASSERT_NE(group.productModelList, nullptr);
    EXPECT_TRUE(group.productModelList->empty());
}

TEST(ProductModelTest, NewModeStateHasNullKeyAndScreenDefaults) {
    const ModeAttribute mode;
    EXPECT_EQ(mode.modeKey, ModeKey::null);
    EXPECT_EQ(mode.sceneEffect, nullptr);
    EXPECT_EQ(mode.musicEffect, nullptr);
    EXPECT_EQ(mode.gameAttribute.keyMouseEffect, nullptr);
    EXPECT_EQ(mode.gameAttribute.gameModeModel, nullptr);
    // The casts bring the three records to one pointer type, which the braced list needs, and let
    // the shared defaults be checked in a single loop.
    for (const SyncModeAttribute* screen :
         {static_cast<const SyncModeAttribute*>(&mode.syncAttribute),
          static_cast<const SyncModeAttribute*>(&mode.movieAttribute),
          static_cast<const SyncModeAttribute*>(&mode.gameAttribute)}) {
        EXPECT_TRUE(screen->useConfigDefaults);
        EXPECT_DOUBLE_EQ(screen->brignessPercent, 1.0);
        EXPECT_DOUBLE_EQ(screen->speed, 0.65);
        EXPECT_FALSE(screen->isMusicSyn);
        EXPECT_EQ(screen->screenCaptureColorModeEmun, ScreenCaptureColorModeEmun::multiGrid);
    }
    EXPECT_EQ(mode.movieAttribute.movieScreenIndex, 0);
}

TEST(ProductModelTest, OnlyTheThreeScreenModesHaveAScreenRecord) {
    ModeAttribute mode;
    // The result points into the mode object itself, so a change made through it reaches the
    // stored settings. It is valid only as long as the mode object lives.
    EXPECT_EQ(mode.screenAttribute(ModeKey::sync), &mode.syncAttribute);
    EXPECT_EQ(mode.screenAttribute(ModeKey::movie), &mode.movieAttribute);
    EXPECT_EQ(mode.screenAttribute(ModeKey::game), &mode.gameAttribute);
    for (const ModeKey key : {ModeKey::white, ModeKey::color, ModeKey::scene, ModeKey::music,
                              ModeKey::specialDeviceScene, ModeKey::null}) {
        SCOPED_TRACE(modeKeyName(key).data());
        // Modes without screen settings give a null pointer, which callers have to check before
        // use.
        EXPECT_EQ(mode.screenAttribute(key), nullptr);
    }
}

TEST(ProductModelTest, StopEffectsStopsEachPresentEffectAndKeepsThem) {
    ModeAttribute mode;
    auto scene = std::make_shared<CountingEffect>();
    auto key = std::make_shared<CountingEffect>();
    mode.sceneEffect = scene;
    // The key and mouse effect sits inside the game settings, one level deeper than the scene
    // effect, and still has to be reached by the stop.
    mode.gameAttribute.keyMouseEffect = key;
    mode.stopEffects();  // no music effect: skipped
    EXPECT_EQ(scene->stops, 1);
    EXPECT_EQ(key->stops, 1);
    EXPECT_EQ(mode.sceneEffect, scene) << "a stopped effect is kept";
}

// The settings differ from their defaults, so a field forgotten in the copy would fall back and be
// noticed. For example, colorCardId 77 would read 0.
TEST(ProductModelTest, CloneIsDeepAndKeepsSettingsButNotEffects) {
    LedProductModel product;
    product.pid = 22;
    product.portName = QStringLiteral("/dev/serial/by-id/usb-kelto");
    product.productName = QStringLiteral("Kelto 3W ARGB");
    product.isReversal = true;
    product.linkageDirectionEnum = LightEffectDirectionEnum::leftTop;
    product.colorCardId = 77;
    product.modeAttribute.modeKey = ModeKey::movie;
    product.modeAttribute.movieAttribute.movieScreenIndex = 2;
    product.modeAttribute.gameAttribute.speed = 0.1;
    product.modeAttribute.sceneEffect = std::make_shared<CountingEffect>();

    const auto copy = product.clone();
    // The clone arrives through a base pointer; the cast succeeds only if the whole derived object
    // was copied and not just its base part.
    auto* led = dynamic_cast<LedProductModel*>(copy.get());
    ASSERT_NE(led, nullptr);
    EXPECT_EQ(led->getIdentityID(), product.getIdentityID());
    EXPECT_TRUE(led->isReversal);
    EXPECT_EQ(led->linkageDirectionEnum, LightEffectDirectionEnum::leftTop);
    EXPECT_EQ(led->colorCardId, 77);
    EXPECT_EQ(led->modeAttribute.modeKey, ModeKey::movie);
    EXPECT_EQ(led->modeAttribute.movieAttribute.movieScreenIndex, 2);
    EXPECT_DOUBLE_EQ(led->modeAttribute.gameAttribute.speed, 0.1);
    EXPECT_EQ(led->modeAttribute.sceneEffect, nullptr) << "effects stay with their thread";
    // Writes to the clone and then reads the source, which must still have its default of 12.
    led->topLightNum = 3;
    EXPECT_EQ(product.topLightNum, 12);
}

TEST(ProductModelTest, ManagerCloneRelinksItsOwnCopiesOfTheSubDevices) {
    auto manager = std::make_shared<ProductWirelessManagerModel>();
    manager->pid = 10;
    auto bound = std::make_shared<SubDeviceModel>();
    bound->pid = 14;
    bound->deviceIndex = 2;
    auto lamp = std::make_shared<TreeLampModel>();
    lamp->pid = 33;
    lamp->selectPicIndex = 4;
    // One device goes in each list, so a clone that handled only one of the two lists would fail.
    manager->wirelessDeviceList = {bound};
    manager->findWirelessDeviceList = {lamp};
    // Has to follow the filling of the lists, since it sets the back link on the devices found in
    // them.
    manager->linkSubDevices();
    ASSERT_EQ(bound->wirelessManager.lock(), manager);

    const auto copy = std::static_pointer_cast<ProductWirelessManagerModel>(manager->clone());
    // Both sizes are asserted because the first element of each list is read next.
    ASSERT_EQ(copy->wirelessDeviceList.size(), 1u);
    ASSERT_EQ(copy->findWirelessDeviceList.size(), 1u);
    const auto& copiedBound = copy->wirelessDeviceList[0];
    const auto copiedLamp =
        std::dynamic_pointer_cast<TreeLampModel>(copy->findWirelessDeviceList[0]);
    ASSERT_NE(copiedLamp, nullptr) << "a sub-device keeps its class";
    // Two managers sharing one device could not both be its parent, as a device has a single back
    // link.
    EXPECT_NE(copiedBound, bound) << "sub-devices are copied, not shared";
    EXPECT_EQ(copiedBound->getIdentityID(), "14-2");
    EXPECT_EQ(copiedLamp->selectPicIndex, 4);
    EXPECT_EQ(copiedBound->wirelessManager.lock(), copy);
    EXPECT_EQ(copiedLamp->wirelessManager.lock(), copy);
    EXPECT_EQ(bound->wirelessManager.lock(), manager) << "the original links are untouched";

    // This drops the last owning pointer to the original manager. The device refers to it weakly,
    // so there is no ownership cycle and the manager is destroyed even though the device is still
    // held here.
    manager.reset();
    EXPECT_TRUE(bound->wirelessManager.expired()) << "a device outliving its manager finds it gone";
}

}  // namespace
}  // namespace kelto
