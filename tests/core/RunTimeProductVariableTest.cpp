/*
 * Exercises the registry of connected products together with the selection state that steers it.
 * Updates match products by identity: known objects stay, missing ones are removed after their
 * effects stop, and new ones are appended. Queries then follow the selected identity or, while
 * isLinkage is set, the linked group, which shares the registry's list. Registry and state both
 * belong to a thread context, so the tests change the state directly and read the effect through
 * the registry.
 */
#include "core/RunTimeProductVariable.h"

#include "core/ProductModelFactory.h"
#include "platform/dynamiclighting/FakeDynamicLightingProbe.h"
#include "support/TestContext.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace kelto {
namespace {

// Records its stops and, through a hook, what the registry looked like then.
class RecordingEffect final : public RunningEffect {
public:
    // The hook runs inside the stop call, so it sees the registry at that very moment in the
    // update and not afterwards.
    void stop() override {
        ++stops;
        if (onStop) {
            onStop();
        }
    }
    int stops = 0;
    std::function<void()> onStop;
};

// The factory leaves pid at -1, so it is set here with the port and name. Two calls with the same
// arguments give separate objects with the same identity, which the update and merge tests rely
// on.
std::shared_ptr<ProductModel> wired(int pid, const char* port) {
    auto model = createProductModel(pid);
    model->pid = pid;
    model->portName = QString::fromLatin1(port);
    model->productName = QStringLiteral("P") + QString::number(pid);
    return model;
}

std::shared_ptr<ProductWirelessManagerModel> manager(const char* port) {
    // The static cast is valid because the factory makes a ProductWirelessManagerModel for type
    // 10.
    return std::static_pointer_cast<ProductWirelessManagerModel>(wired(10, port));
}

class RunTimeProductVariableTest : public ::testing::Test {
protected:
    // Must be declared before the two references, since members are initialised in order and both
    // are taken from its context.
    test::TestContext env;
    RunTimeProductVariable& registry = runTimeProductVariable(env.context());
    RunTimeSelectionState& state = runTimeSelectionState(env.context());
};

TEST_F(RunTimeProductVariableTest, SelectionStateStartsWithItsDefaults) {
    EXPECT_EQ(state.pageCode, -1);
    EXPECT_FALSE(state.isLinkage);
    // This placeholder matches no product, and the registry reports it as no selection.
    EXPECT_EQ(state.currentProductIdentityID, "---");
    EXPECT_FALSE(state.isCloseAllLight);
    EXPECT_TRUE(state.isStartLightPending);
    EXPECT_TRUE(state.lightOpenMap.isEmpty());
    EXPECT_FALSE(state.isWin11DynamicLightVersion) << "never available on Linux";
    EXPECT_TRUE(registry.isNoProductSelected());
    EXPECT_EQ(registry.getCurrentModeAttribute(), nullptr);
    EXPECT_TRUE(registry.isCurrentLightOpen());
}

TEST_F(RunTimeProductVariableTest, UpdateRemovesNeighboursTogetherAfterStoppingTheirEffects) {
    auto a = wired(0, "ttyA");
    auto b = wired(1, "ttyB");
    auto c = wired(2, "ttyC");
    registry.updateAllProductModelList({a, b, c});
    ASSERT_EQ(registry.allProductModelList().size(), 3u);

    auto bScene = std::make_shared<RecordingEffect>();
    auto bKey = std::make_shared<RecordingEffect>();
    auto cMusic = std::make_shared<RecordingEffect>();
    b->modeAttribute.sceneEffect = bScene;
    b->modeAttribute.gameAttribute.keyMouseEffect = bKey;
    c->modeAttribute.musicEffect = cMusic;
    std::size_t sizeWhenStopped = 0;
    // Taken from the last product's effect: a registry that stopped and removed products one by
    // one would already be shorter than 3 here.
    cMusic->onStop = [&] { sizeWhenStopped = registry.allProductModelList().size(); };

    // The device worker's copy of A: same identity, other values.
    auto aCopy = wired(0, "ttyA");
    // The default for type 0 is 12, so a registry that took over the copy's values would be caught
    // by the checks on topLightNum and modeKey.
    aCopy->topLightNum = 3;
    aCopy->modeAttribute.modeKey = ModeKey::sync;
    registry.updateAllProductModelList({aCopy});

    // B and C stand side by side on purpose: erasing while walking forward by index would skip C
    // once B is gone.
    ASSERT_EQ(registry.allProductModelList().size(), 1u) << "both neighbours go in one update";
    EXPECT_EQ(registry.allProductModelList()[0], a) << "A keeps its registry object";
    EXPECT_EQ(a->topLightNum, 12);
    EXPECT_EQ(a->modeAttribute.modeKey, ModeKey::null);
    EXPECT_EQ(bScene->stops, 1);
    EXPECT_EQ(bKey->stops, 1);
    EXPECT_EQ(cMusic->stops, 1);
    EXPECT_EQ(sizeWhenStopped, 3u) << "effects stop before anything is removed";
}

TEST_F(RunTimeProductVariableTest, UpdateAppendsNewIdentitiesAndKeepsOrder) {
    auto a = wired(0, "ttyA");
    auto b = wired(1, "ttyB");
    auto c = wired(2, "ttyC");
    registry.updateAllProductModelList({a, b, c});
    auto d = wired(3, "ttyD");
    // B leaves, D arrives first in the new list; C and A keep their places.
    registry.updateAllProductModelList({d, wired(2, "ttyC"), wired(0, "ttyA")});
    const ProductModelList& list = registry.allProductModelList();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], a);
    EXPECT_EQ(list[1], c);
    EXPECT_EQ(list[2], d);

    registry.updateAllProductModelList({});
    EXPECT_TRUE(registry.allProductModelList().empty());
}

TEST_F(RunTimeProductVariableTest, LinkedGroupHoldsTheRegistrysOwnList) {
    auto a = wired(0, "ttyA");
    registry.updateAllProductModelList({a});
    // The group gets the shared list itself, not a copy, which is why the later updates reach it
    // without another call to enterLinkage.
    LinkageProductModel& group = registry.enterLinkage(registry.sharedAllProductModelList());
    EXPECT_TRUE(state.isLinkage);
    EXPECT_EQ(registry.linkageProductModel(), &group);

    auto b = wired(1, "ttyB");
    registry.updateAllProductModelList({a, b});
    ASSERT_EQ(group.productModelList->size(), 2u) << "a product listed later is a member too";
    registry.updateAllProductModelList({b});
    ASSERT_EQ(group.productModelList->size(), 1u) << "a removed product leaves the group";
    EXPECT_EQ((*group.productModelList)[0], b);

    state.isLinkage = false;
    // Once a group exists the list passed in is ignored: this one is empty, yet the group still
    // has its one member.
    LinkageProductModel& again = registry.enterLinkage(std::make_shared<ProductModelList>());
    EXPECT_EQ(&again, &group) << "the first group is kept";
    EXPECT_EQ(again.productModelList->size(), 1u);
}

TEST_F(RunTimeProductVariableTest, BindTargetAndLightSwitches) {
    auto a = wired(0, "ttyA");
    registry.updateAllProductModelList({a});
    state.currentProductIdentityID = a->getIdentityID();
    EXPECT_EQ(registry.getBindProductId(), a->getIdentityID());
    EXPECT_EQ(registry.getCurrentOneProductModel(), a);
    EXPECT_EQ(registry.getCurrentModeAttribute(), &a->modeAttribute);
    EXPECT_TRUE(registry.isLightOpenForBindProduct()) << "an empty map means on";
    // Entries exist only for lights that were switched, so a missing one counts as on and false
    // must be stored explicitly.
    state.lightOpenMap.insert(a->getIdentityID(), false);
    EXPECT_FALSE(registry.isLightOpenForBindProduct());
    // A second, separate switch: isCurrentLightOpen reads the flag on the product, while
    // isLightOpenForBindProduct reads the map.
    a->isLightOpen = false;
    EXPECT_FALSE(registry.isCurrentLightOpen());

    // Setting the flag without enterLinkage gives linkage with no group behind it, a state the
    // queries must survive.
    state.isLinkage = true;
    EXPECT_EQ(registry.getBindProductId(), "999999-linkName")
        << "linkage wins over the selected product";
    // The map now holds an entry for A alone; the group's own id has none and therefore counts as
    // on.
    EXPECT_TRUE(registry.isLightOpenForBindProduct());
    EXPECT_TRUE(registry.isCurrentLightOpen()) << "no group yet counts as on";
    EXPECT_EQ(registry.getCurrentModeAttribute(), nullptr) << "no group yet";
    EXPECT_FALSE(registry.isNoProductSelected());
    LinkageProductModel& group = registry.enterLinkage(registry.sharedAllProductModelList());
    EXPECT_EQ(registry.getCurrentModeAttribute(), &group.modeAttribute);
    group.isLightOpen = false;
    EXPECT_FALSE(registry.isCurrentLightOpen());
}

TEST_F(RunTimeProductVariableTest, WirelessManagerLists) {
    auto first = manager("ttyM1");
    auto bar = wired(0, "ttyA");
    auto second = manager("ttyM2");
    registry.updateAllProductModelList({first, bar, second});

    // With an ordinary product selected the list is empty, even though two managers are
    // registered.
    state.currentProductIdentityID = bar->getIdentityID();
    EXPECT_TRUE(registry.getWirelessManagerList().empty());
    EXPECT_FALSE(registry.isCurrentWirelessManager());
    state.currentProductIdentityID = second->getIdentityID();
    ASSERT_EQ(registry.getWirelessManagerList().size(), 1u);
    EXPECT_EQ(registry.getWirelessManagerList()[0], second);
    EXPECT_TRUE(registry.isCurrentWirelessManager());

    state.isLinkage = true;  // no group yet: the registry's managers
    // The flag alone is not enough here: the answer turns true only after enterLinkage has made a
    // group that contains managers.
    EXPECT_FALSE(registry.isCurrentWirelessManager());
    auto managers = registry.getWirelessManagerList();
    ASSERT_EQ(managers.size(), 2u);
    EXPECT_EQ(managers[0], first);
    EXPECT_EQ(managers[1], second);
    registry.enterLinkage(registry.sharedAllProductModelList());
    EXPECT_TRUE(registry.isCurrentWirelessManager());
    EXPECT_EQ(registry.getWirelessManagerList().size(), 2u);
}

TEST_F(RunTimeProductVariableTest, MergeTakesTheReportedSubDevicesAndRelinksThem) {
    auto entry = manager("ttyM");
    registry.updateAllProductModelList({entry});

    auto reported = manager("ttyM");
    auto bound = std::static_pointer_cast<SubDeviceModel>(createProductModel(14));
    auto found = std::static_pointer_cast<SubDeviceModel>(createProductModel(16));
    reported->wirelessDeviceList = {bound};
    reported->findWirelessDeviceList = {found};
    // Ties the devices to the reported manager first, so the check after the merge shows that the
    // link really moved to the registry's object.
    reported->linkSubDevices();

    registry.mergeWirelessDevices({wired(0, "ttyA"), reported});
    ASSERT_EQ(entry->wirelessDeviceList.size(), 1u);
    EXPECT_EQ(entry->wirelessDeviceList[0], bound);
    EXPECT_EQ(bound->wirelessManager.lock(), entry) << "the device now belongs to the registry's";
    EXPECT_TRUE(entry->findWirelessDeviceList.empty()) << "no scan result waits";

    // Scan results are taken over only while this flag is set on the reported manager; the bound
    // devices above came across without it.
    reported->isNeedFindNotify = true;
    registry.mergeWirelessDevices({reported});
    ASSERT_EQ(entry->findWirelessDeviceList.size(), 1u);
    EXPECT_EQ(entry->findWirelessDeviceList[0], found);
    EXPECT_EQ(registry.allProductModelList()[0], entry) << "the manager object stays";
}

TEST_F(RunTimeProductVariableTest, DynamicLightingFollowsTheProbeOfTheThread) {
    EXPECT_FALSE(registry.isWin11DlProduct(31)) << "not available on Linux";

    test::TestContext probed;
    // The probe must be in place before the state of this context is first requested, because the
    // state asks it once when it is made.
    auto& probe = probed.context().setService<DynamicLightingProbe>(
        std::make_unique<FakeDynamicLightingProbe>(true));
    RunTimeProductVariable& other = runTimeProductVariable(probed.context());
    RunTimeSelectionState& otherState = runTimeSelectionState(probed.context());
    EXPECT_TRUE(otherState.isWin11DynamicLightVersion);
    EXPECT_NE(&otherState, &state) << "each thread context has its own state";
    EXPECT_FALSE(state.isWin11DynamicLightVersion);
    const RunTimeSelectionState copy = otherState;
    EXPECT_TRUE(copy.isWin11DynamicLightVersion);
    EXPECT_EQ(static_cast<FakeDynamicLightingProbe&>(probe).questions, 1)
        << "asked once per state, never for a copy";
    EXPECT_TRUE(other.isWin11DlProduct(27));
    EXPECT_TRUE(other.isWin11DlProduct(31));
    EXPECT_FALSE(other.isWin11DlProduct(22));

    auto product = wired(31, "ttyD");
    other.updateAllProductModelList({product});
    otherState.currentProductIdentityID = product->getIdentityID();
    EXPECT_FALSE(other.isWin11DlActiveOnCurrent()) << "the product's flag is off";
    // The flag is a member of LedProductModel, hence the cast. Three things are needed for a true
    // result: a probe that says yes, a fitting type such as 31, and this flag.
    static_cast<LedProductModel&>(*product).isWin11DL = true;
    EXPECT_TRUE(other.isWin11DlActiveOnCurrent());
    otherState.isLinkage = true;
    EXPECT_FALSE(other.isWin11DlActiveOnCurrent()) << "never with linkage on";
}

}  // namespace
}  // namespace kelto
