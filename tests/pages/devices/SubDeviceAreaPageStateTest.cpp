/*
 * Runs the sub-device area page's state against a bench in place of a window with real hardware,
 * stepping time by hand so that each delay can be checked to the millisecond. A test shows the
 * page, lets its first refresh fill the list, then drops, unbinds or scans, and feeds board
 * results in through the thread's serial port controller. What follows is read back from three
 * places: the commands and light models the bench's sender recorded, the dialogs open on its
 * window, and the lists of the page and its manager. The page must be shown before its list can be
 * used, and disposed before its element goes.
 */
#include "pages/devices/SubDeviceAreaPageState.h"

#include "core/RunTimeProductVariable.h"
#include "device/SerialPortListController.h"
#include "pages/devices/NewSubDeviceNotifier.h"
#include "support/AreaPageBench.h"
#include "support/ForwardingElement.h"
#include "ui/base/DialogManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kelto {
namespace {

using Enum = ExtraSendCommandEnum;
using State = SubDeviceAreaPageState;
// The product identity expected on commands that address linked managers together instead of one
// of them.
const QString kLinked = QStringLiteral("999999-linkName");

using ForwardingElement = test::ForwardingElement<State>;

// Gives an empty list when the command carries another kind of data, so a wrong payload fails the
// comparison instead of throwing as std::get would. An area change reads as index, new area, six
// MAC bytes; an unbind as index and MAC, without an area.
std::vector<int> ints(const ExtraSendCommand& command) {
    const auto* list = std::get_if<std::vector<int>>(&command.otherData);
    return list != nullptr ? *list : std::vector<int>{};
}

// Each test gets a fresh fixture, so recorded commands and light models start from its own bench
// and counts need no reset between tests.
class SubDeviceAreaPageStateTest : public ::testing::Test {
protected:
    // A lamp placed in T1, a lamp in L1 whose MAC is not known yet, and a
    // lamp found by the last scan.
    SubDeviceAreaPageStateTest() {
        // After the first number come device index, area and MAC. The empty MAC marks the lamp
        // that cannot be addressed yet, and the closing false puts the third lamp in
        // findWirelessDeviceList, not wirelessDeviceList; its area 255 is none of those the tests
        // drop on.
        manager = bench.addManager({{14, 0, 2, {1, 2, 3, 4, 5, 6}},
                                    {15, 1, 5, {}},
                                    {17, 2, 255, {1, 2, 3, 4, 5, 8}, false}});
        bench.select(manager);
    }
    // Runs before the members are destroyed, so the page is disposed while its element and the
    // bench still exist, even when an ASSERT ended the test early.
    ~SubDeviceAreaPageStateTest() override { closePage(); }

    // The page shown, before its first refresh.
    State& showPage() {
        // A page can be shown again after closePage(), which the tests with several waits rely on:
        // state and element are both built anew.
        state = std::make_unique<State>(bench.env.context());
        element = std::make_unique<ForwardingElement>(*state);
        // Stands in for the page's widget: the state asks for a loading dialog and this puts a
        // real one on the bench's window, where openDialogs() counts it.
        state->setLoadingPresenter(
            [this] { showLoadingDialog(dialogManager(bench.env.context()), &bench.window); });
        // The state is handed a plain pointer, so the fixture keeps the element alive until the
        // state is disposed.
        state->initBasePageState(element.get());
        return *state;
    }
    // The page shown, its first refresh done.
    State& openPage() {
        showPage();
        // Ends exactly on the first refresh. Before it the page's list is empty and shown() finds
        // nothing to drop.
        bench.advance(State::kFirstRefreshDelayMs);
        return *state;
    }
    void closePage() {
        // The check lets a test close the page itself and the destructor close it again without
        // effect. Disposing comes before the reset because it needs the living state.
        if (state) {
            state->disposeBasePageState();
            state.reset();
        }
    }

    // Searches the page's list, not the manager's, so null means the page no longer shows that
    // sub-device. With linked managers an index can occur twice and the first match wins.
    std::shared_ptr<SubDeviceModel> shown(int deviceIndex) const {
        for (const auto& subDevice : state->subDeviceAreaModelList()) {
            if (subDevice->deviceIndex == deviceIndex) {
                return subDevice;
            }
        }
        return nullptr;
    }
    // A drop of that sub-device as the board reports it; the dialog is up.
    void drop(int deviceIndex, int areaIndex) {
        // The 100 ms are part of every drop made this way; tests that measure a time-out have to
        // subtract them.
        state->onAreaAccept(shown(deviceIndex), areaIndex);
        bench.advance(100);
    }
    void result(int value) {
        // Takes the path through the controller, so the result reaches whichever page is
        // registered there, or none. 1 is a success, 2 a failure.
        serialPortListController(ThreadContext::current())
            .onAreaResult(static_cast<AreaChangeResult>(value));
    }
    // Counts attempts, not drops: a drop repeated after three failures counts four.
    std::size_t changes() const {
        return bench.commandsOf(Enum::wirelessManagerChangeAreaIndex).size();
    }
    // Counts light models sent to the first manager; those for a second, linked manager are left
    // out.
    std::size_t identifications() const {
        return bench.sender.modelsFor(manager->getIdentityID()).size();
    }

    // Declared first and so destroyed last, since the state is built on this bench's context.
    test::AreaPageBench bench;
    std::shared_ptr<ProductWirelessManagerModel> manager;
    std::unique_ptr<State> state;
    std::unique_ptr<ForwardingElement> element;
};

TEST_F(SubDeviceAreaPageStateTest,
       ShowingLightsEveryAreaInItsOwnColourAndRefreshesEverySecondAndAHalf) {
    showPage();
    bench.advance(349);
    EXPECT_TRUE(state->subDeviceAreaModelList().empty());
    EXPECT_EQ(identifications(), 0u);
    bench.advance(1);
    ASSERT_EQ(state->subDeviceAreaModelList().size(), 3u);
    EXPECT_EQ(state->subDeviceAreaModelList()[2]->deviceIndex, 2) << "bound first, then found";
    EXPECT_EQ(manager->modeAttribute.modeKey, ModeKey::specialDeviceScene);
    // The first refresh, and the periodic step run once with it.
    const auto sent = bench.sender.modelsFor(manager->getIdentityID());
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].deviceLightModelSendType, DeviceLightModelSendType::COMMON);
    const OutPutColorAreaModel& areas = *sent[0].outPutColorAreaModel;
    // Each area's colour with its HSV saturation set to 0.95, worked out by hand.
    EXPECT_EQ(areas.rightBottomLightList, (ColorRgbList{{12, 243, 247}}));
    EXPECT_EQ(areas.rightLightList, (ColorRgbList{{49, 245, 12}}));
    // The middle one starts as (255, 137, 57). At saturation 0.95 the lowest channel becomes 255 *
    // 0.05 = 12.75, so 13; green keeps its place between the two, (137 - 57) / 198 = 0.404, which
    // gives 12.75 + 0.404 * 242.25 = 110.6, so 111.
    EXPECT_EQ(areas.topLightList, (ColorRgbList{{255, 255, 13}, {255, 111, 13}, {255, 13, 13}}));
    EXPECT_EQ(areas.leftLightList, (ColorRgbList{{237, 13, 255}}));
    EXPECT_EQ(areas.leftBottomLightList, (ColorRgbList{{12, 12, 232}}));
    EXPECT_TRUE(areas.exeCenterBottomLightList.empty());
    EXPECT_EQ(state->areaColorModel().topLightList[1], (ColorRgbModel{255, 137, 57}))
        << "the page keeps its colours as they are";

    // Checks both edges of the 1500 ms period: nothing one millisecond early, one more model on
    // time.
    bench.advance(1499);
    EXPECT_EQ(identifications(), 2u);
    bench.advance(1);
    EXPECT_EQ(identifications(), 3u);
    bench.advance(1500);
    EXPECT_EQ(identifications(), 4u);

    // Closed, the page neither refreshes nor lights the lamps.
    element->onPageClose();
    bench.advance(5 * State::kBasePeriodMs);
    EXPECT_EQ(identifications(), 4u);
}

TEST_F(SubDeviceAreaPageStateTest, WhileTheLightIsOffTheLampsStayDark) {
    bench.sender.setLightOpen(false);
    const std::size_t before = bench.sender.lightModels.size();  // the black frame of the switch
    openPage();
    // With the light on, this stretch would have sent five models: two at the first refresh and
    // one for each period.
    bench.advance(3 * State::kBasePeriodMs);
    EXPECT_EQ(bench.sender.lightModels.size(), before);
    EXPECT_EQ(state->subDeviceAreaModelList().size(), 3u) << "the list still refreshes";
}

TEST_F(SubDeviceAreaPageStateTest, ASuccessAfterThreeFailuresClosesTheDialog2500MsAfterIt) {
    openPage();
    drop(0, 3);
    ASSERT_EQ(bench.openDialogs(), 1u);
    for (int failure = 0; failure < 3; ++failure) {
        result(2);
    }
    const auto sent = bench.commandsOf(Enum::wirelessManagerChangeAreaIndex);
    ASSERT_EQ(sent.size(), 4u) << "the first attempt and three repetitions";
    for (const ExtraSendCommand& command : sent) {
        // Each repetition carries the same payload as the first attempt: lamp 0, new area 3, then
        // its MAC.
        EXPECT_EQ(ints(command), (std::vector<int>{0, 3, 1, 2, 3, 4, 5, 6}));
        EXPECT_EQ(command.productIdentityID, manager->getIdentityID());
    }
    result(1);
    // The change is over as soon as the success arrives, while its dialog stays up for the time
    // checked below.
    EXPECT_FALSE(state->isChangeAreaing());
    bench.advance(2499);
    EXPECT_EQ(bench.openDialogs(), 1u);
    bench.advance(1);
    EXPECT_EQ(bench.openDialogs(), 0u);
    EXPECT_EQ(manager->wirelessDeviceList[0]->areaIndex, 3);
    EXPECT_EQ(state->listItems().size(), 2u);
}

TEST_F(SubDeviceAreaPageStateTest, TheTenthFailureGivesUpAndScansSoonAfter) {
    openPage();
    drop(0, 3);
    // Nine failures, each answered by another attempt: 1 + 9 = 10 commands. The tenth failure then
    // ends the change instead of sending an eleventh.
    for (int failure = 1; failure < State::kAreaChangeFailureLimit; ++failure) {
        result(2);
        EXPECT_EQ(bench.openDialogs(), 1u) << failure;
    }
    EXPECT_EQ(changes(), 10u);
    result(2);
    EXPECT_EQ(changes(), 10u) << "ten attempts at most";
    EXPECT_FALSE(state->isChangeAreaing());
    EXPECT_EQ(bench.openDialogs(), 0u);
    // The dialog closes at once but the scan comes later, so both sides of its delay are checked.
    bench.advance(State::kGiveUpScanDelayMs - 1);
    EXPECT_TRUE(bench.commandsOf(Enum::wirelessManagerScan).empty());
    bench.advance(1);
    const auto scans = bench.commandsOf(Enum::wirelessManagerScan);
    ASSERT_EQ(scans.size(), 1u);
    EXPECT_EQ(scans[0].productIdentityID, manager->getIdentityID());
}

TEST_F(SubDeviceAreaPageStateTest, TimeOutsBelongToTheirDropAndLaterResultsAreIgnored) {
    openPage();
    drop(0, 3);
    bench.advance(5000);
    result(1);  // the first drop succeeds
    bench.advance(State::kSuccessCloseMs);
    drop(0, 4);  // the second waits
    const int second = state->currentRecordDialogIndex();
    // Counted from the first drop, 100 + 5000 + kSuccessCloseMs + 100 ms have passed. This step
    // brings the total to kAreaChangeTimeoutMs + 100, just beyond the first drop's time-out, while
    // the second drop is still young.
    bench.advance(State::kAreaChangeTimeoutMs - 5000 - State::kSuccessCloseMs - 100);
    EXPECT_TRUE(state->isChangeAreaing()) << "the first drop's time-out does nothing";
    // Lands exactly on the second drop's own time-out, as it was made 5100 + kSuccessCloseMs after
    // the first.
    bench.advance(5000 + State::kSuccessCloseMs);
    EXPECT_EQ(state->recordDialogIndex(), second);
    EXPECT_FALSE(state->isChangeAreaing());
    EXPECT_TRUE(state->isChangeAreaTimeout());
    EXPECT_EQ(bench.openDialogs(), 0u);

    // Results of a change that timed out change nothing, and neither does a
    // success that no change waits for.
    const std::size_t sent = changes();
    for (int value : {2, 1, 2}) {
        result(value);
    }
    bench.advance(3000);
    EXPECT_EQ(changes(), sent);
    EXPECT_FALSE(state->isChangeAreaing());
}

TEST_F(SubDeviceAreaPageStateTest, ALateSuccessWithNothingPendingChangesNothing) {
    openPage();
    state->onScanClick();
    bench.advance(100);
    result(1);
    // Goes past the moment at which a real success would have closed its dialog, to show that this
    // one started no such close.
    bench.advance(State::kSuccessCloseMs + 200);
    EXPECT_EQ(bench.openDialogs(), 1u) << "the scan still waits";
    EXPECT_FALSE(state->isChangeAreaing());
    bench.advance(State::kScanWaitMs);
    EXPECT_EQ(bench.openDialogs(), 0u);
    // Here the loading dialog is still up when the wait ends, so it just closes. A second scan
    // follows only when something has replaced it, as in the next test.
    EXPECT_EQ(bench.commandsOf(Enum::wirelessManagerScan).size(), 1u);
}

// A notice that answered the scan took the loading dialog's place: the
// wait's end scans once more and leaves the notice up.
TEST_F(SubDeviceAreaPageStateTest, AScanThatANoticeAnsweredScansOnceMoreAtTheWaitsEnd) {
    openPage();
    NewSubDeviceNotifier notifier({}, bench.env.context());
    state->onScanClick();
    EXPECT_TRUE(isScanClicked(ThreadContext::current()));
    bench.advance(1000);
    notifier.showUnFindSubDevicesDialog(&bench.window);
    // Stops at 4999 ms after the click; the next millisecond completes the 5000 ms wait.
    bench.advance(3999);
    ASSERT_EQ(bench.commandsOf(Enum::wirelessManagerScan).size(), 1u);
    bench.advance(1);
    const auto scans = bench.commandsOf(Enum::wirelessManagerScan);
    ASSERT_EQ(scans.size(), 2u);
    EXPECT_EQ(scans[1].productIdentityID, manager->getIdentityID());
    EXPECT_FALSE(isScanClicked(ThreadContext::current())) << "the second scan sets no flag";
    EXPECT_EQ(bench.openDialogs(), 1u);
    EXPECT_NE(bench.window.findChild<QWidget*>(QStringLiteral("unFindSubDevicesDialog")), nullptr)
        << "the notice stays";
    bench.advance(10000);
    EXPECT_EQ(bench.commandsOf(Enum::wirelessManagerScan).size(), 2u) << "and no third";
}

TEST_F(SubDeviceAreaPageStateTest, DropsAreNumberedOneTo9998ThenZero) {
    openPage();
    // Without a presenter the thousands of drops below open no dialogs.
    state->setLoadingPresenter({});
    for (int i = 1; i <= 9998; ++i) {
        // The areas alternate because a drop on the lamp's present area is not numbered. The lamp
        // starts in area 2, goes to 4, then 3, and so on; drop 9998 leaves it in 3, so the last
        // drop on 2 counts as well.
        state->onAreaAccept(shown(0), i % 2 == 0 ? 3 : 4);
    }
    EXPECT_EQ(state->recordDialogIndex(), 9998);
    state->onAreaAccept(shown(0), 2);
    EXPECT_EQ(state->recordDialogIndex(), 0);
    EXPECT_EQ(state->currentRecordDialogIndex(), 0);
}

TEST_F(SubDeviceAreaPageStateTest, ADropOnItsOwnAreaSendsNothingAndShowsNoDialog) {
    openPage();
    // Lamp 0 already sits in area 2. The drop is turned away before it takes a number, so the
    // record index stays at 0.
    drop(0, 2);
    EXPECT_EQ(changes(), 0u);
    EXPECT_EQ(bench.openDialogs(), 0u);
    EXPECT_FALSE(state->isChangeAreaing());
    EXPECT_EQ(state->recordDialogIndex(), 0);
}

TEST_F(SubDeviceAreaPageStateTest, UnbindingOneWithoutItsMacSendsNothingYetWaits) {
    openPage();
    // Lamp 1 has an empty MAC, so no command can name it, yet the page still enters its unbinding
    // wait and keeps the lamp listed.
    state->onUnbindOneClick(shown(1));
    bench.advance(100);
    EXPECT_TRUE(bench.commandsOf(Enum::wirelessManagerUnBindOne).empty());
    EXPECT_EQ(state->subDeviceAreaModelList().size(), 3u);
    EXPECT_TRUE(state->isUnbinding());
    // Together with the 100 ms above this makes kUnbindWaitMs - 1, the last moment at which the
    // dialog must still be up.
    bench.advance(State::kUnbindWaitMs - 101);
    EXPECT_EQ(bench.openDialogs(), 1u);
    bench.advance(1);
    EXPECT_FALSE(state->isUnbinding());
    EXPECT_EQ(bench.openDialogs(), 0u);

    // With a known MAC the command goes out and the lamp leaves the list within the call; no time
    // is advanced before the checks.
    state->onUnbindOneClick(shown(0));
    const auto unbinds = bench.commandsOf(Enum::wirelessManagerUnBindOne);
    ASSERT_EQ(unbinds.size(), 1u);
    EXPECT_EQ(ints(unbinds[0]), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(unbinds[0].productIdentityID, manager->getIdentityID());
    EXPECT_EQ(shown(0), nullptr);
}

TEST_F(SubDeviceAreaPageStateTest, NoRefreshWhileACommandWaits) {
    struct Wait {
        const char* name;
        std::function<void(SubDeviceAreaPageState&)> start;
        int lastsMs;
    };
    // The area change first: unbinding all empties the manager.
    const Wait waits[] = {
        {"area change", [this](State&) { drop(0, 3); }, State::kAreaChangeTimeoutMs},
        {"unbind all", [](State& page) { page.onUnbindAllClick(); }, State::kUnbindWaitMs},
    };
    // A copy, because the manager's own list is empty once everything is unbound and the second
    // round still needs a lamp to clone.
    const SubDeviceModel lamp = *manager->wirelessDeviceList[0];
    for (const Wait& wait : waits) {
        SCOPED_TRACE(wait.name);
        openPage();
        wait.start(*state);
        // Taken after the start, since unbinding all changes the list by itself; only later
        // changes should count.
        const std::size_t listed = state->subDeviceAreaModelList().size();
        const std::size_t lit = identifications();
        // The device worker reports a sub-device more meanwhile.
        auto late = std::make_shared<SubDeviceModel>(lamp);
        // An index no other lamp in the fixture has, so finding it on the page proves that a
        // refresh ran.
        late->deviceIndex = 9;
        manager->wirelessDeviceList.push_back(late);
        // Stays inside the wait in both rounds. The area change has already used 100 ms in drop(),
        // so it stands 100 ms before its end, the unbinding 200 ms.
        bench.advance(wait.lastsMs - 200);
        EXPECT_EQ(state->subDeviceAreaModelList().size(), listed);
        EXPECT_EQ(identifications(), lit);
        // Completes the wait and adds one full period, so at least one periodic step falls after
        // it.
        bench.advance(200 + State::kBasePeriodMs);
        EXPECT_GT(identifications(), lit) << "the refresh goes on after the wait";
        EXPECT_NE(shown(9), nullptr);
        closePage();
    }
}

TEST_F(SubDeviceAreaPageStateTest, AFoundSubDeviceMovesToTheBoundListAndIsAskedForAgain) {
    openPage();
    drop(2, 4);
    // Taken from the found list and put at the end of the bound list.
    EXPECT_TRUE(manager->findWirelessDeviceList.empty());
    ASSERT_EQ(manager->wirelessDeviceList.size(), 3u);
    EXPECT_EQ(manager->wirelessDeviceList[2]->deviceIndex, 2);
    EXPECT_EQ(manager->wirelessDeviceList[2]->areaIndex, 4);
    const auto changed = bench.commandsOf(Enum::wirelessManagerChangeAreaIndex);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(ints(changed[0]), (std::vector<int>{2, 4, 1, 2, 3, 4, 5, 8}));
    // The query is delayed, and the 100 ms that drop() advances are just enough for it.
    EXPECT_EQ(bench.commandsOf(Enum::wirelessManagerQueryDeviceList).size(), 1u)
        << "100 ms after the drop";
    EXPECT_EQ(state->listItems().back().subDevice->deviceIndex, 2);
}

TEST_F(SubDeviceAreaPageStateTest, ADropOfAFoundSubDeviceNoLongerOfferedSendsNothing) {
    openPage();
    // Held here so that the lamp outlives its removal from the manager's list, as a drag in
    // progress would hold it.
    const auto dropped = shown(2);
    manager->findWirelessDeviceList.clear();  // a newer scan no longer lists it
    state->onAreaAccept(dropped, 4);
    bench.advance(200);
    EXPECT_EQ(changes(), 0u);
    EXPECT_FALSE(state->isChangeAreaing());
    EXPECT_FALSE(state->pendingAreaChange().has_value());
    EXPECT_EQ(bench.openDialogs(), 0u);
    // Only 200 ms have passed, less than the 1500 ms period, so it was the refused drop that
    // renewed the list.
    EXPECT_EQ(shown(2), nullptr) << "the list shows what the manager offers";
}

TEST_F(SubDeviceAreaPageStateTest, LinkedManagersEachGetTheCommandsOfTheirOwnSubDevices) {
    // A second manager with a lamp of the same device index as the first's.
    const auto second = bench.addManager({{14, 0, 5, {9, 9, 9, 9, 9, 9}}});
    bench.enterLinkage();
    openPage();
    ASSERT_EQ(state->subDeviceAreaModelList().size(), 4u);
    EXPECT_EQ(state->subDeviceAreaModelList()[3]->wirelessManager.lock(), second)
        << "the members in order";

    // Picked by position: shown(0) would return the first manager's lamp, which has the same
    // index.
    const auto otherLamp = state->subDeviceAreaModelList()[3];
    state->onDeviceDragStarted(*otherLamp);
    int lit = 0;
    // Dragging marks rows by device index alone, so the first manager's lamp is marked too. The
    // commands below must still tell the two apart by their owner.
    for (const auto& row : state->listItems()) {
        lit += row.isDragged ? 1 : 0;
    }
    EXPECT_EQ(lit, 2) << "both lamps of index 0";
    state->onDeviceDragEnd(*otherLamp);

    state->onAreaAccept(otherLamp, 3);
    EXPECT_EQ(second->wirelessDeviceList[0]->areaIndex, 3);
    EXPECT_EQ(manager->wirelessDeviceList[0]->areaIndex, 2);
    state->onUnbindOneClick(otherLamp);
    state->onScanClick();
    state->onUnbindAllClick();
    // Commands about one lamp go to the manager that owns it; scanning and unbinding all go to the
    // linked identity. All four still carry the linkage flag.
    const struct {
        Enum command;
        QString target;
    } expected[] = {{Enum::wirelessManagerChangeAreaIndex, second->getIdentityID()},
                    {Enum::wirelessManagerUnBindOne, second->getIdentityID()},
                    {Enum::wirelessManagerScan, kLinked},
                    {Enum::wirelessManagerUnBindAll, kLinked}};
    for (const auto& e : expected) {
        const auto sent = bench.commandsOf(e.command);
        ASSERT_EQ(sent.size(), 1u) << valueName(e.command);
        EXPECT_EQ(sent[0].productIdentityID, e.target) << valueName(e.command);
        EXPECT_TRUE(sent[0].runTimeSelectionState.isLinkage);
    }
}

TEST_F(SubDeviceAreaPageStateTest, TheListenerGoesWithItsPageAndSparesALaterOne) {
    openPage();
    drop(0, 3);
    element->onPageClose();
    result(2);
    EXPECT_EQ(changes(), 1u) << "a closed page hears no results";

    // The next page registers under the same name; the older one going
    // leaves it in place.
    State later(bench.env.context());
    ForwardingElement forward(later);
    // Registered while the older page still exists, so that closing the older one afterwards could
    // remove the wrong listener.
    later.initBasePageState(&forward);
    closePage();
    // The later page needs its own first refresh, or its list would have no first element to drop.
    bench.advance(State::kFirstRefreshDelayMs);
    // Lamp 0 is in area 3 from the first drop, so 4 is a real change. It brings the count to 2,
    // and the failure's repetition to 3.
    later.onAreaAccept(later.subDeviceAreaModelList()[0], 4);
    result(2);
    EXPECT_EQ(changes(), 3u) << "the later page repeats its own change";
    // The fixture knows nothing of this page, so it is disposed by hand while its element,
    // destroyed before it at the end of the scope, still exists.
    later.disposeBasePageState();
}

}  // namespace
}  // namespace kelto
