// The wireless side of the port finder against a simulated manager.
#include "device/WirelessManagerCommands.h"

#include "DeviceSimulator.h"
#include "core/RunTimeProductVariable.h"
#include "core/config/DeviceConfigStores.h"
#include "device/ColorDataExtraSender.h"
#include "device/LedProductColorSender.h"
#include "device/SerialPortAdapter.h"
#include "device/SerialPortFinder.h"
#include "platform/serialports/LinuxSerialPortLister.h"
#include "runtime/SharedBeat.h"
#include "support/TestContext.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace kelto {
namespace {

// One 5 ms step of virtual time. It also lets a millisecond of real time pass:
// the simulators answer through ptys, whose bytes the kernel hands on
// asynchronously, and on a loaded machine virtual time must not run past an
// answer that is on its way (a reply arrives within 800 virtual ms, the poll
// period, if it takes at most 160 ms of real time).
void step(test::TestContext& env, int ms = 5) {
    // Virtual time moves first, so timers that fall due can write their bytes. The wait then runs
    // the Qt event loop, which gives ports and simulators a turn to pass those bytes on before the
    // next step. A bare sleep would not process events.
    env.scheduler().advance(ms);
    QTest::qWait(1);
}

// Puts one simulated manager behind a real SerialPortFinder on virtual time. SetUp builds the
// finder but does not advance the clock itself, so a test has to call runFor before manager() can
// return a product.
class WirelessManagerCommandsDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        devsim::WirelessManagerProfile profile;
        // The fields are type, index, area, LED count, MAC and whether the sub-device is bound.
        // Index 2 is bound and should turn up in wirelessDeviceList. Index 5 is not, so a scan
        // should report it in findWirelessDeviceList.
        profile.subDevices.push_back({14, 2, 255, 20, {7, 7, 7, 7, 7, 2}, true});
        profile.subDevices.push_back({14, 5, 255, 20, {7, 7, 7, 7, 7, 5}, false});
        sim.setWirelessManager(profile);
        sim.setLinkPath(env.root() + QStringLiteral("/ttyKELTOW"));
        // Received frames are stamped with virtual time, which makes atMs comparable with
        // listedAtMs and with the intervals the tests expect.
        sim.setClock([this] { return env.scheduler().nowMs(); });
        ASSERT_TRUE(sim.plug()) << sim.errorText().toStdString();
        // The lister gets the simulator's port path alone, and is registered before the finder is
        // built from the same context.
        env.context().setService<SerialPortLister>(std::make_unique<LinuxSerialPortLister>(
            SerialPortListing{false, QStringList{sim.portPath()}}));
        // The hook is called from SetUp and not from a constructor, so a derived override is
        // reached and the members of the derived fixture already exist.
        beforeFinder();
        finder = std::make_unique<SerialPortFinder>(env.context());
        // The handler pointer owns nothing: it points into the finder's adapter and is valid while
        // the finder lives. The cast gives null if the adapter holds another kind of handler, and
        // the assertion below then keeps the test body from running.
        handler = dynamic_cast<WirelessManagerCommands*>(
            &finder->serialPortAdapter().wirelessManagerHandler());
        ASSERT_NE(handler, nullptr);
    }

    // What a test starts on the worker's beat before the finder joins it.
    virtual void beforeFinder() {}

    // Virtual time in 5 ms steps; notes when the manager is first listed.
    void runFor(int ms) {
        // A remainder gets a shorter last step: 12 ms runs as 5, 5 and 2.
        for (int left = ms; left > 0; left -= 5) {
            step(env, std::min(left, 5));
            // The first sighting alone is kept. As it is checked after each step, the noted time
            // can be up to 5 ms later than the real listing.
            if (listedAtMs < 0 && manager() != nullptr) {
                listedAtMs = env.scheduler().nowMs();
            }
        }
    }

    std::vector<std::int64_t> timesOf(int command) const {
        std::vector<std::int64_t> times;
        for (const auto& f : sim.framesWithCommand(command)) {
            times.push_back(f.atMs);
        }
        return times;
    }

    // Looks at the first product only. The result is null while the list is empty or when that
    // product is not a manager, so callers have to check it before use.
    std::shared_ptr<ProductWirelessManagerModel> manager() const {
        const auto& list = finder->serialPortAdapter().productModelList();
        return list.empty() ? nullptr
                            : std::dynamic_pointer_cast<ProductWirelessManagerModel>(list[0]);
    }

    // A command of the main side for the manager.
    void command(ExtraSendCommandEnum kind, ExtraSendData data) {
        // The handler runs directly in this call, so changes it makes to the model can be checked
        // before time moves on. The manager must already be listed, because its identity is read
        // here without a null check.
        handler->handleExtraCommandForAll(
            finder->serialPortAdapter(),
            ExtraSendCommand{manager()->getIdentityID(), RunTimeSelectionState(false), kind,
                             std::move(data)});
    }

    // The order of these members matters: they are destroyed from the last to the first, so the
    // finder goes before the simulator, and both go before the context whose scheduler the
    // simulator's clock reads.
    test::TestContext env;
    devsim::DeviceSimulator sim;
    std::unique_ptr<SerialPortFinder> finder;
    WirelessManagerCommands* handler = nullptr;
    // Minus one means that the manager has not been seen yet; virtual times are compared against
    // this only after a listing.
    std::int64_t listedAtMs = -1;
};

TEST_F(WirelessManagerCommandsDeviceTest, ScansOnceAfterIdentificationAndQueriesTheList) {
    runFor(5000);
    ASSERT_NE(manager(), nullptr);

    // One automatic scan, 250 ms after the identification reply was read.
    const std::vector<std::int64_t> scans = timesOf(frame::kScan);
    ASSERT_EQ(scans.size(), 1u);
    // The lower bound is 245 and not 250 because listedAtMs may lag the listing by one 5 ms step.
    EXPECT_GE(scans[0] - listedAtMs, 245);
    EXPECT_LE(scans[0] - listedAtMs, 300);

    // Device-list queries 1.2 s apart.
    const std::vector<std::int64_t> queries = timesOf(frame::kQueryDeviceList);
    // At least two queries are required, or the loop below would compare nothing and pass.
    ASSERT_GE(queries.size(), 2u);
    for (std::size_t k = 1; k < queries.size(); ++k) {
        // The interval can be compared exactly because both stamps come from the virtual clock and
        // 1200 is a whole number of 5 ms steps.
        EXPECT_EQ(queries[k] - queries[k - 1], 1200) << "query " << k << " at " << queries[k];
    }

    const auto m = manager();
    ASSERT_EQ(m->wirelessDeviceList.size(), 1u);
    EXPECT_EQ(m->wirelessDeviceList[0]->deviceIndex, 2);
    // The unknown MAC was asked for once, then carried from list to list.
    EXPECT_EQ(sim.framesWithCommand(frame::kQueryMac).size(), 1u);
    EXPECT_EQ(m->wirelessDeviceList[0]->mac, (std::vector<int>{7, 7, 7, 7, 7, 2}));
    ASSERT_EQ(m->findWirelessDeviceList.size(), 1u);
    EXPECT_EQ(m->findWirelessDeviceList[0]->deviceIndex, 5);
    // The scan result raised the notification and started a countdown of about a second. With the
    // scan some 250 ms after the listing, 5000 ms is long enough for it to run out, so the count
    // is back at zero and no timer is left.
    EXPECT_EQ(m->findNotifyNum, 0);
    EXPECT_FALSE(m->isNeedFindNotify);
    EXPECT_FALSE(handler->countdowns().isRunning(m->getIdentityID()));
}

// The worker's tick shares the finder's beat and, joined first, runs first
// at each of its moments: a tick that sends colours to every product (a
// linked music effect) checks the manager's port gate at the very moment the
// device-list query comes.
class ManagerUnderColourDeviceTest : public WirelessManagerCommandsDeviceTest {
protected:
    void beforeFinder() override {
        // The finder is still null when this callback joins the beat. That is fine because the
        // callback uses it only on a beat, and the clock is first advanced by runFor, after SetUp
        // has created the finder.
        env.context().service<SharedBeats>().of(SerialPort::kBeatMs)->join(&tickOwner, [this] {
            const auto m = manager();
            SerialPortConnection* connection =
                m ? finder->serialPortAdapter().findOpenConnection(m->portName) : nullptr;
            // Beats before the manager is listed, or while its port is not open, send nothing and
            // are not counted in ticks.
            if (connection == nullptr) {
                return;
            }
            DeviceLightModel model;
            model.deviceLightModelSendType = DeviceLightModelSendType::WIRELESS;
            model.isColorCorrection = false;
            // Twenty colours match the 20 LEDs of the bound sub-device. Red follows the tick
            // count, so two frames in a row differ; after 255 it starts again at 0.
            model.exColorRgbList = ColorRgbList(20, ColorRgbModel(ticks % 256, 0, 90));
            paths.handleAndSendColorDataExtra(*connection, *m, model, model.exColorRgbList);
            ++ticks;
        });
    }

    QObject tickOwner;
    // ledSender has to be declared before paths, which is constructed with a reference to it.
    LedProductColorSender ledSender{env.context().service<TimeGate>(),
                                    runTimeSelectionState(env.context())};
    ProductColorPaths paths{env.context(), ledSender};
    int ticks = 0;
};

TEST_F(ManagerUnderColourDeviceTest, TheDeviceListIsQueriedWhileColoursGoOutEveryTick) {
    runFor(7000);
    ASSERT_NE(manager(), nullptr);
    // Guards the point of the test: without many colour sends, the queries below would have met no
    // competition for the port.
    ASSERT_GT(ticks, 100);
    const std::vector<std::int64_t> queries = timesOf(frame::kQueryDeviceList);
    // Counts the queries sent after the listing. At 1200 ms apart, three of them need at most 3600
    // of the 7000 ms, which leaves time for the identification before them.
    const auto afterListing = std::count_if(queries.begin(), queries.end(),
                                            [&](std::int64_t at) { return at > listedAtMs; });
    EXPECT_GE(afterListing, 3) << "listed at " << listedAtMs;
    EXPECT_EQ(manager()->wirelessDeviceList.size(), 1u);
    EXPECT_FALSE(sim.colourFrames().empty()) << "the listed sub-device gets its colours";
}

TEST_F(WirelessManagerCommandsDeviceTest, CommandsReachTheManagerAndAreaResultsTheReports) {
    std::vector<int> areaResults;
    // Every status message adds its area result, so the list also holds values from messages that
    // have nothing to do with an area change. The checks below therefore search it and do not look
    // at the last entry.
    finder->setListener(
        [&](const FindStatusMessage& m) { areaResults.push_back(static_cast<int>(m.areaResult)); });
    runFor(3000);
    const auto m = manager();
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->wirelessDeviceList.size(), 1u);

    // The area is placed at once, whatever the manager answers.
    sim.setAreaChangeAnswer(devsim::AreaChangeAnswer::fail);
    // The payload is the device index, the new area and the six MAC numbers: device 2 goes to area
    // 4.
    command(ExtraSendCommandEnum::wirelessManagerChangeAreaIndex,
            std::vector<int>{2, 4, 7, 7, 7, 7, 7, 2});
    // No time has passed since the command, so this value comes from the command itself and not
    // from a reply or a new device list.
    EXPECT_EQ(m->wirelessDeviceList[0]->areaIndex, 4);
    // 1100 ms is longer than the 800 ms poll period, so the answer can be read and reported. The
    // listener then sees 2 for a refused change and 1 for a confirmed one.
    runFor(1100);
    EXPECT_NE(std::find(areaResults.begin(), areaResults.end(), 2), areaResults.end());
    sim.setAreaChangeAnswer(devsim::AreaChangeAnswer::confirm);
    // The same command is sent again with the other answer. The results of the first attempt are
    // still in the list, but a search for 1 cannot be satisfied by its 2.
    command(ExtraSendCommandEnum::wirelessManagerChangeAreaIndex,
            std::vector<int>{2, 4, 7, 7, 7, 7, 7, 2});
    runFor(1100);
    EXPECT_NE(std::find(areaResults.begin(), areaResults.end(), 1), areaResults.end());

    // Payloads of the wrong length or type: nothing goes out.
    const std::size_t macQueries = sim.framesWithCommand(frame::kQueryMac).size();
    // Here the MAC comes without the device index in front, six numbers where the command takes
    // seven. The next command wraps its index in a list where a plain integer is expected.
    command(ExtraSendCommandEnum::wirelessManagerUnBindOne, std::vector<int>{7, 7, 7, 7, 7, 2});
    command(ExtraSendCommandEnum::wirelessManagerQueryDeviceMac, std::vector<int>{2});
    runFor(100);
    EXPECT_TRUE(sim.framesWithCommand(frame::kUnbind).empty());
    EXPECT_EQ(sim.framesWithCommand(frame::kQueryMac).size(), macQueries)
        << "the device index as a list";
    command(ExtraSendCommandEnum::wirelessManagerQueryDeviceMac, 2);
    runFor(100);
    const auto queried = sim.framesWithCommand(frame::kQueryMac);
    ASSERT_EQ(queried.size(), macQueries + 1);
    EXPECT_EQ(queried.back().bytes, buildQueryMacFrame(2));
    // Unbinding all takes no payload and empties the model's list at once. The frame itself goes
    // out later, which is why time has to run before it is counted.
    command(ExtraSendCommandEnum::wirelessManagerUnBindAll, {});
    EXPECT_TRUE(m->wirelessDeviceList.empty());
    runFor(100);
    EXPECT_EQ(sim.framesWithCommand(frame::kUnbind).size(), 1u);
}

TEST_F(WirelessManagerCommandsDeviceTest, LedNumberAndLampSwitchCommands) {
    runFor(3000);
    const auto m = manager();
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->wirelessDeviceList.size(), 1u);

    // Clearing the frames lets the counts below start from zero; the later check for a single LED
    // number frame depends on it.
    sim.clearFrames();
    command(ExtraSendCommandEnum::wirelessManagerSendLedNumber, std::vector<int>{2});
    command(ExtraSendCommandEnum::wirelessManagerSendLedNumber, std::vector<int>{2, 30});
    runFor(100);
    const auto ledNumbers = sim.framesWithCommand(frame::kLedNumber);
    ASSERT_EQ(ledNumbers.size(), 1u) << "one element is not enough";
    EXPECT_EQ(ledNumbers[0].bytes, buildLedNumberFrame(2, 30));

    // The page saved the switch, then sent the command: the model changes and
    // the worker's copy of the file is read again at once.
    SubdeviceConfigFileProxy& store = env.context().service<SubdeviceConfigFileProxy>();
    // The store reads the file while it still has no entry for this lamp, and the assertion
    // confirms that. An entry found later must then come from the reading that the command
    // triggers.
    store.refreshIfChanged();
    const std::shared_ptr<SubDeviceModel> lamp = m->wirelessDeviceList[0];
    ASSERT_EQ(store.findConfigDevice(lamp->getMacKey()), nullptr);
    // The file is written behind the store's back, with the entry keyed by the lamp's MAC key.
    // Spot is off and ambient is on, so the two switches can be told apart.
    env.writeUserFile(QStringLiteral("subdeviceConfig.json"),
                      R"({"subdevice": [{"subdeviceId": ")" + lamp->getMacKey().toUtf8() +
                          R"(", "isSpotSwitch": false, "isAmbientSwitch": true}]})");
    command(ExtraSendCommandEnum::spotLampSwitch, LampSwitchData{lamp->getIdentityIDMac(), false});
    EXPECT_FALSE(lamp->isSpotSwitch);
    EXPECT_TRUE(lamp->isAmbientSwitch);
    // No virtual time was advanced since the file was written, so the command itself must have
    // made the store read it again.
    const SubdeviceConfigFileModel* stored = store.findConfigDevice(lamp->getMacKey());
    ASSERT_NE(stored, nullptr);
    EXPECT_FALSE(stored->isSpotSwitch);
    command(ExtraSendCommandEnum::ambientLampSwitch,
            LampSwitchData{lamp->getIdentityIDMac(), false});
    EXPECT_FALSE(lamp->isAmbientSwitch);
    // Had the bare boolean been accepted, the switch would now be on. It stays off, so a payload
    // of the wrong type leaves the model alone.
    command(ExtraSendCommandEnum::ambientLampSwitch, true);  // not a switch record
    EXPECT_FALSE(lamp->isAmbientSwitch);
    runFor(100);
    EXPECT_EQ(sim.framesWithCommand(frame::kLedNumber).size(), 1u) << "the switches send no frame";
    EXPECT_TRUE(sim.framesWithCommand(frame::kColour).empty());
}

}  // namespace
}  // namespace kelto

namespace kelto {
namespace {

// Two simulated LED products of one Dynamic Lighting type.
TEST(DynamicLightingCommandDeviceTest, MarksEveryProductOfTheTypeButSendsToTheNamedOne) {
    // No clock is set on these simulators, since the test checks which frames arrive and what they
    // hold, not when.
    test::TestContext env;
    std::array<devsim::DeviceSimulator, 2> sims;
    QStringList paths;
    for (std::size_t i = 0; i < sims.size(); ++i) {
        devsim::LedProductProfile profile;
        profile.typeId = 27;
        sims[i].setLedProduct(profile);
        sims[i].setLinkPath(env.root() + QStringLiteral("/ttyKELTOL%1").arg(i));
        ASSERT_TRUE(sims[i].plug()) << sims[i].errorText().toStdString();
        paths << sims[i].portPath();
    }
    env.context().setService<SerialPortLister>(
        std::make_unique<LinuxSerialPortLister>(SerialPortListing{false, paths}));
    SerialPortFinder finder(env.context());
    for (int left = 3000; left > 0; left -= 5) {
        step(env);
    }
    SerialPortAdapter& adapter = finder.serialPortAdapter();
    ASSERT_EQ(adapter.productModelList().size(), 2u);
    // The shared pointer is copied, so the product stays alive for the test whatever happens to
    // the list.
    const auto named = adapter.productModelList()[1];
    // The finder may list the products in another order than they were plugged in, so the
    // simulator behind the named product is found through its port name.
    const std::size_t namedSim =
        portNameForDevicePath(sims[0].portPath()) == named->portName ? 0 : 1;
    for (auto& sim : sims) {
        sim.clearFrames();
    }

    // The command names one product and goes through the same handler that serves the wireless
    // managers, although both products here are LED products.
    adapter.wirelessManagerHandler().handleExtraCommandForAll(
        adapter, ExtraSendCommand{named->getIdentityID(), RunTimeSelectionState(false),
                                  ExtraSendCommandEnum::win11DlSend, true});
    // The flag is checked before any further step, so both products are marked by the call itself.
    // The frames are counted after another 200 ms.
    for (const auto& product : adapter.productModelList()) {
        const auto* led = dynamic_cast<const LedProductModel*>(product.get());
        ASSERT_NE(led, nullptr);
        EXPECT_TRUE(led->isWin11DL) << led->getIdentityID().toStdString();
    }
    for (int left = 200; left > 0; left -= 5) {
        step(env);
    }
    for (std::size_t i = 0; i < sims.size(); ++i) {
        const auto frames = sims[i].framesWithCommand(frame::kWin11Dl);
        ASSERT_EQ(frames.size(), i == namedSim ? 1u : 0u) << i;
        if (i == namedSim) {
            EXPECT_EQ(frames[0].bytes, buildWin11DlFrame(true));
        }
    }
}

// Two simulated managers behind one finder, for commands in linkage.
class TwoManagersDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        QStringList paths;
        for (std::size_t i = 0; i < sims.size(); ++i) {
            devsim::WirelessManagerProfile profile;
            // The managers' lamps agree in type and index and differ in the fifth MAC number
            // alone: 3,3,3,3,0,1 for the first simulator and 3,3,3,3,1,1 for the second.
            profile.subDevices.push_back(
                {14, 1, 255, 20, {3, 3, 3, 3, static_cast<std::uint8_t>(i), 1}, true});
            sims[i].setWirelessManager(profile);
            sims[i].setLinkPath(env.root() + QStringLiteral("/ttyKELTOM%1").arg(i));
            sims[i].setClock([this] { return env.scheduler().nowMs(); });
            ASSERT_TRUE(sims[i].plug()) << sims[i].errorText().toStdString();
            paths << sims[i].portPath();
        }
        env.context().setService<SerialPortLister>(
            std::make_unique<LinuxSerialPortLister>(SerialPortListing{false, paths}));
        finder = std::make_unique<SerialPortFinder>(env.context());
    }

    void runFor(int ms) {
        for (int left = ms; left > 0; left -= 5) {
            step(env, std::min(left, 5));
        }
    }

    // Sends a command without a payload in linkage. The identity belongs to neither manager, so it
    // is the linkage flag that must bring the command to them.
    void linked(ExtraSendCommandEnum kind) {
        RunTimeSelectionState state(false);
        state.isLinkage = true;
        SerialPortAdapter& adapter = finder->serialPortAdapter();
        adapter.wirelessManagerHandler().handleExtraCommandForAll(
            adapter, ExtraSendCommand{QStringLiteral("999999-linkName"), state, kind, {}});
    }

    // Maps a listed product back to its simulator by port name. The array size is returned when
    // nothing matches, so callers assert that the result is smaller before indexing with it.
    std::size_t simOf(const ProductModel& product) const {
        for (std::size_t i = 0; i < sims.size(); ++i) {
            if (portNameForDevicePath(sims[i].portPath()) == product.portName) {
                return i;
            }
        }
        return sims.size();
    }

    test::TestContext env;
    std::array<devsim::DeviceSimulator, 2> sims;
    std::unique_ptr<SerialPortFinder> finder;
};

TEST_F(TwoManagersDeviceTest, InLinkageOnlyTheFirstManagerScansButEveryManagerUnbinds) {
    runFor(3000);
    const ProductModelList& products = finder->serialPortAdapter().productModelList();
    ASSERT_EQ(products.size(), 2u);
    const std::size_t first = simOf(*products[0]);
    ASSERT_LT(first, sims.size());
    // Each manager was already scanned automatically after its identification. Without clearing,
    // that scan would be counted along with the one from the command.
    for (auto& sim : sims) {
        sim.clearFrames();
    }

    linked(ExtraSendCommandEnum::wirelessManagerScan);
    linked(ExtraSendCommandEnum::wirelessManagerUnBindAll);
    runFor(200);
    for (std::size_t i = 0; i < sims.size(); ++i) {
        EXPECT_EQ(sims[i].framesWithCommand(frame::kScan).size(), i == first ? 1u : 0u) << i;
        EXPECT_EQ(sims[i].framesWithCommand(frame::kUnbind).size(), 1u) << i;
    }
}

TEST_F(TwoManagersDeviceTest, InLinkageASubDeviceCommandReachesItsOwnManagerOnly) {
    std::vector<int> areaResults;
    finder->setListener(
        [&](const FindStatusMessage& m) { areaResults.push_back(static_cast<int>(m.areaResult)); });
    runFor(3000);
    SerialPortAdapter& adapter = finder->serialPortAdapter();
    // This is a copy of the list, so the products named below stay the same objects even if the
    // adapter changes its own list while time runs.
    const ProductModelList products = adapter.productModelList();
    ASSERT_EQ(products.size(), 2u);
    // Both managers hold a lamp of index 1; only the MACs tell them apart.
    const std::size_t first = simOf(*products[0]);
    const std::size_t second = simOf(*products[1]);
    ASSERT_LT(first, sims.size());
    ASSERT_LT(second, sims.size());
    const auto mac = [](std::size_t sim) {
        return std::vector<int>{3, 3, 3, 3, static_cast<int>(sim), 1};
    };
    const auto send = [&](const ProductModel& manager, ExtraSendCommandEnum kind,
                          std::vector<int> head, std::size_t sim) {
        std::vector<int> data = std::move(head);
        const std::vector<int> bytes = mac(sim);
        // The LED number command takes just index and count, so {1, 30} stays as it is. For the
        // others the MAC is appended: {1, 4} becomes {1, 4, 3, 3, 3, 3, sim, 1}.
        if (kind != ExtraSendCommandEnum::wirelessManagerSendLedNumber) {
            data.insert(data.end(), bytes.begin(), bytes.end());
        }
        RunTimeSelectionState state(false);
        state.isLinkage = true;
        adapter.wirelessManagerHandler().handleExtraCommandForAll(
            adapter, ExtraSendCommand{manager.getIdentityID(), state, kind, std::move(data)});
    };
    for (auto& sim : sims) {
        sim.clearFrames();
    }

    // The two commands go to different managers, so a command that reached both or the wrong one
    // would show in the frame counts below.
    send(*products[1], ExtraSendCommandEnum::wirelessManagerChangeAreaIndex, {1, 4}, second);
    send(*products[0], ExtraSendCommandEnum::wirelessManagerSendLedNumber, {1, 30}, first);
    // With queries 1200 ms apart, 2500 ms covers two device lists. The areas checked below must
    // therefore outlast a list and not just the immediate change in the model.
    runFor(2500);  // the answer, and the device lists after it
    EXPECT_TRUE(sims[first].framesWithCommand(frame::kChangeArea).empty());
    ASSERT_EQ(sims[second].framesWithCommand(frame::kChangeArea).size(), 1u);
    EXPECT_NE(std::find(areaResults.begin(), areaResults.end(), 1), areaResults.end());
    // The second manager placed its lamp and lists it there; the first's
    // lamp of the same index stays where it was.
    EXPECT_EQ(sims[second].wirelessManager().subDevices[0].areaIndex, 4);
    EXPECT_EQ(sims[first].wirelessManager().subDevices[0].areaIndex, 255);
    // Both the reference cast and at() throw on a mismatch, so a wrong product type or an empty
    // list fails the test and does not read invalid memory.
    const auto lampOf = [](const ProductModel& product) {
        return dynamic_cast<const ProductWirelessManagerModel&>(product).wirelessDeviceList.at(0);
    };
    EXPECT_EQ(lampOf(*adapter.productModelList()[1])->areaIndex, 4);
    EXPECT_EQ(lampOf(*adapter.productModelList()[0])->areaIndex, 255);
    // The LED number reached one lamp.
    EXPECT_EQ(sims[first].framesWithCommand(frame::kLedNumber).size(), 1u);
    EXPECT_TRUE(sims[second].framesWithCommand(frame::kLedNumber).empty());
    EXPECT_EQ(sims[first].wirelessManager().subDevices[0].ledCount, 30);
    EXPECT_EQ(sims[second].wirelessManager().subDevices[0].ledCount, 20);

    send(*products[1], ExtraSendCommandEnum::wirelessManagerUnBindOne, {1}, second);
    runFor(200);
    EXPECT_TRUE(sims[first].framesWithCommand(frame::kUnbind).empty());
    EXPECT_EQ(sims[second].framesWithCommand(frame::kUnbind).size(), 1u);
}

TEST_F(TwoManagersDeviceTest, DirectionAndSwapApplyOnceToTheNamedProduct) {
    // The product is built by hand and put into the adapter's list. No time is advanced in this
    // test, and the port name has no simulator behind it, as the model alone is checked.
    auto bar = std::make_shared<LedProductModel>();
    bar->pid = 0;
    bar->portName = QStringLiteral("ttyBAR");
    bar->leftLightNum = 4;
    bar->rightLightNum = 9;
    SerialPortAdapter& adapter = finder->serialPortAdapter();
    adapter.productModelList().push_back(bar);
    for (bool linkage : {false, true}) {
        RunTimeSelectionState state(false);
        state.isLinkage = linkage;
        adapter.wirelessManagerHandler().handleExtraCommandForAll(
            adapter,
            ExtraSendCommand{
                bar->getIdentityID(), state, ExtraSendCommandEnum::lightDirectionAndReversalColor,
                LightDirectionReversalData{LightEffectDirectionEnum::left, true, true}});
        // Each command swaps the two counts once: 4 and 9 become 9 and 4, and the linkage round
        // turns them back. A swap applied twice in one round would leave them unchanged and fail
        // here.
        EXPECT_EQ(bar->leftLightNum, linkage ? 4 : 9);
        EXPECT_EQ(bar->rightLightNum, linkage ? 9 : 4);
        // True after both rounds, so the value is taken from the command and not toggled.
        EXPECT_TRUE(bar->isReversal);
        EXPECT_EQ(bar->linkageDirectionEnum, LightEffectDirectionEnum::left);
    }
}

}  // namespace
}  // namespace kelto
