/*
 * Runs the device worker on its own thread against simulated serial products and checks what
 * reaches the main side: the product lists, the status text, the colour ticks and the release of
 * ports. The fixture plugs in the products first, startWorker then registers the worker, attaches
 * a listener and starts it, and the tests wait for conditions because scans run on real timers.
 * One test instead runs the worker on the current thread, and the parameterised suite gives the
 * first product a fault while the second must stay listed.
 */
#include "device/DeviceCommunicateThread.h"

#include "DeviceSimulator.h"
#include "core/RunTimeProductVariable.h"
#include "core/threads/ThreadManager.h"
#include "device/SerialPortListController.h"
#include "shell/PlatformServices.h"
#include "support/DeviceWorker.h"
#include "support/TestContext.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSerialPort>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <atomic>

namespace kelto {
namespace {

using devsim::DeviceSimulator;
using devsim::LedProductProfile;

// An upper limit only: a wait ends as soon as its condition holds, so a generous value slows down
// failing runs alone.
constexpr int kWaitMs = 5000;

// The counts are plain ints in the order left-bottom, right-bottom, top, left, right, so a swap
// compiles unnoticed. ledProfile(0, 6, 6, 12, 6, 6) puts the 12 on top; fields not named here keep
// the profile's defaults.
LedProductProfile ledProfile(int typeId, int leftBottom, int rightBottom, int top, int left,
                             int right) {
    LedProductProfile profile;
    profile.typeId = typeId;
    profile.leftBottomLightNum = leftBottom;
    profile.rightBottomLightNum = rightBottom;
    profile.topLightNum = top;
    profile.leftLightNum = left;
    profile.rightLightNum = right;
    return profile;
}

// The device worker on its own thread (real timers) against two simulated
// products; the main side is the test thread with its registry, controller
// and worker manager.
class DeviceCommunicateThreadDeviceTest : public ::testing::Test {
protected:
    // Both products are plugged in before a worker exists, so a test can still unplug one or give
    // it a fault ahead of the first scan. paths is filled in step with sims, and nameOf relies on
    // the two sharing an index.
    void SetUp() override {
        for (std::size_t i = 0; i < sims.size(); ++i) {
            sims[i].setLinkPath(env.root() + QStringLiteral("/ttyKELTO%1").arg(i));
            ASSERT_TRUE(sims[i].plug()) << sims[i].errorText().toStdString();
            paths << sims[i].portPath();
        }
        sims[0].setLedProduct(ledProfile(0, 6, 6, 12, 6, 6));
        sims[1].setLedProduct(ledProfile(13, 4, 4, 20, 8, 8));
    }

    // Runs after a failed assertion too, so the worker is told to end before the fixture members
    // it works with are destroyed.
    void TearDown() override { manager().endAllThreads(); }

    ThreadManager& manager() { return env.context().service<ThreadManager>(); }

    // The listener is attached before the start, so the first product change cannot slip past
    // notifications. Tests call this themselves rather than SetUp, which leaves them room to
    // change the simulators or pass their own colour output.
    void startWorker(DeviceCommunicateThread::ColorOutputFactory colorOutput = {}) {
        test::registerDeviceWorker(manager(), paths, std::move(colorOutput));
        controller = &serialPortListController(env.context());
        controller->addProductListListener(QStringLiteral("HomePage"), nullptr,
                                           [this](const QString&, AreaChangeResult value) {
                                               notifications.push_back(static_cast<int>(value));
                                           });
        ASSERT_TRUE(test::startDeviceWorker(manager(), env.scheduler(), kWaitMs));
    }

    // qWaitFor handles Qt events while it waits, which lets messages from the worker arrive on the
    // test thread. A plain sleep would block them and the lists would not change.
    bool waitFor(const std::function<bool()>& condition) {
        return QTest::qWaitFor(condition, kWaitMs);
    }

    QString nameOf(std::size_t sim) const { return portNameForDevicePath(paths[sim]); }

    std::vector<QString> listedPorts() const {
        std::vector<QString> names;
        for (const auto& product : controller->productModelList()) {
            names.push_back(product->portName);
        }
        return names;
    }

    // Whether someone else holds the device open (a serial port is opened
    // exclusively).
    bool isHeldOpen(std::size_t sim) {
        // The probe really opens a free port, so it is closed again at once to leave the port as
        // it was found. The product has to be plugged in, since a failed open for whatever reason
        // counts as held.
        QSerialPort probe;
        probe.setPortName(paths[sim]);
        const bool opened = probe.open(QIODevice::ReadWrite);
        probe.close();
        return !opened;
    }

    // Declared first and therefore destroyed last: the simulators' link paths lie under its root.
    test::TestContext env;
    std::array<DeviceSimulator, 2> sims;
    QStringList paths;
    SerialPortListController* controller = nullptr;
    std::vector<int> notifications;
};

TEST_F(DeviceCommunicateThreadDeviceTest, TheRegistryListsBothProductsAndLosesAnUnpluggedOne) {
    startWorker();
    ASSERT_TRUE(waitFor([&] { return controller->productModelList().size() == 2; }));
    EXPECT_EQ(listedPorts(), (std::vector<QString>{nameOf(0), nameOf(1)}));
    EXPECT_FALSE(notifications.empty());

    const ProductModelList& registry = runTimeProductVariable(env.context()).allProductModelList();
    ASSERT_EQ(registry.size(), 2u);
    EXPECT_EQ(registry[0]->getIdentityID(),
              QStringLiteral("0-") + nameOf(0) + QStringLiteral("-Kelto 3"));
    EXPECT_EQ(registry[0]->leftBottomLightNum, 6);
    EXPECT_EQ(registry[0]->rightBottomLightNum, 6);
    EXPECT_EQ(registry[0]->topLightNum, 12);
    EXPECT_EQ(registry[0]->leftLightNum, 6);
    EXPECT_EQ(registry[0]->rightLightNum, 6);
    EXPECT_EQ(registry[1]->getIdentityID(),
              QStringLiteral("13-") + nameOf(1) + QStringLiteral("-Kelto 3W ARGB+Nolva Spot 2"));
    EXPECT_EQ(registry[1]->topLightNum, 20);
    // The total is one more than the five areas together: 4 + 4 + 20 + 8 + 8 gives 44, and the
    // expected count is 45.
    EXPECT_EQ(registry[1]->allLightNum, 4 + 4 + 20 + 8 + 8 + 1);

    sims[0].unplug();
    // The wait below would allow five seconds, so the timer is what holds the removal to the
    // tighter limit.
    QElapsedTimer sinceUnplug;
    sinceUnplug.start();
    ASSERT_TRUE(waitFor([&] { return controller->productModelList().size() == 1; }));
    EXPECT_LT(sinceUnplug.elapsed(), 1500) << "gone at the next scan";
    EXPECT_EQ(listedPorts(), std::vector<QString>{nameOf(1)});
    ASSERT_EQ(runTimeProductVariable(env.context()).allProductModelList().size(), 1u);
}

TEST_F(DeviceCommunicateThreadDeviceTest, AKilledWorkerClosesEveryPortAndEndsWithinTheExitDelay) {
    startWorker();
    ASSERT_TRUE(waitFor([&] { return controller->productModelList().size() == 2; }));
    EXPECT_TRUE(isHeldOpen(0));
    EXPECT_TRUE(isHeldOpen(1));

    // Fetched before the kill because the wait below polls this same handle until the thread has
    // stopped.
    const ThreadHandle& handle = *manager().findHandle(DeviceCommunicateThread::kThreadName);
    QElapsedTimer sinceKill;
    sinceKill.start();
    manager().killAllThreads();
    // The ports may be probed only after the thread has ended; a probe made earlier could still
    // find them open during the shutdown.
    ASSERT_TRUE(waitFor([&] { return !handle.isWorkerThreadRunning(); }));
    EXPECT_LT(sinceKill.elapsed(), 600);
    EXPECT_FALSE(isHeldOpen(0));
    EXPECT_FALSE(isHeldOpen(1));
}

// Counts the ticks that reach the colour output, and those that came while paused.
struct TickCounts {
    // Atomic because the worker thread writes these while the test thread polls them. pausedTicks
    // counts a subset of ticks, whereas productsSeen is overwritten by each tick and holds the
    // latest list size.
    std::atomic<int> ticks{0};
    std::atomic<int> pausedTicks{0};
    std::atomic<int> productsSeen{0};
};

class CountingColorOutput final : public ColorOutputDispatcher {
public:
    // The counts are shared, not owned, so the test can read them whatever the lifetime of the
    // output object that the worker's factory creates.
    explicit CountingColorOutput(std::shared_ptr<TickCounts> counts)
        : m_counts(std::move(counts)) {}
    void sendColors(DeviceColorState& /*state*/, SerialPortAdapter& adapter,
                    bool isPause) override {
        ++m_counts->ticks;
        if (isPause) {
            ++m_counts->pausedTicks;
        }
        m_counts->productsSeen = static_cast<int>(adapter.productModelList().size());
    }

private:
    std::shared_ptr<TickCounts> m_counts;
};

TEST_F(DeviceCommunicateThreadDeviceTest,
       TheTickFeedsTheColourOutputOnceProductsAreKnownPausedOrNot) {
    auto counts = std::make_shared<TickCounts>();
    // Its path stays in the worker's list, so the worker also has to cope with a configured port
    // that is not there.
    sims[1].unplug();  // one product is enough here
    startWorker([counts](ThreadContext&) { return std::make_unique<CountingColorOutput>(counts); });
    ASSERT_TRUE(waitFor([&] { return !controller->productModelList().empty(); }));
    ASSERT_TRUE(waitFor([&] { return counts->ticks >= 5; }));
    // sendColors raises ticks before it stores productsSeen, so five counted ticks mean that at
    // least four calls have already stored their value.
    EXPECT_EQ(counts->productsSeen, 1);
    // Checked before the pause, so the paused ticks counted below can come only from the pause
    // itself.
    EXPECT_EQ(counts->pausedTicks, 0);

    manager().pauseThread(DeviceCommunicateThread::kThreadName);
    ASSERT_TRUE(waitFor([&] { return counts->pausedTicks >= 5; })) << "paused, it goes on";
}

// Reports go out from the worker's running copy only: the main side's
// object has the main port too, but run is never called on it.
TEST(DeviceCommunicateThreadReportTest, NoReportIsPostedBeforeRun) {
    test::TestContext env;
    std::vector<QString> posted;
    ReceivePort mainPort([&](const MessageValue& message) {
        if (const auto* report = message.get<FindStatusMessage>()) {
            posted.push_back(report->statusText);
        }
    });
    DeviceCommunicateThread thread;
    // The running copy is a separate object on this same thread, so posted reports can be
    // delivered on demand without waiting. worker owns it, and running below is only a typed view
    // of it.
    const std::unique_ptr<BaseThread> worker = thread.startOnCurrentThread(mainPort.sendPort());
    auto* running = dynamic_cast<DeviceCommunicateThread*>(worker.get());
    ASSERT_NE(running, nullptr);
    FindStatusMessage report;
    report.statusText = FindStatusMessage::kUsbOccupy;

    thread.sendMainThreadFindStatus(report);
    // Delivery is forced before the check; otherwise posted could be empty merely because a report
    // was still queued.
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(thread.isRunning());
    EXPECT_TRUE(posted.empty());

    running->sendMainThreadFindStatus(report);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(running->isRunning());
    EXPECT_EQ(posted, std::vector<QString>{FindStatusMessage::kUsbOccupy});
}

enum class Fault { busy, foreignBrand, corruptReply, splitReply };

class DeviceFaultDeviceTest : public DeviceCommunicateThreadDeviceTest,
                              public ::testing::WithParamInterface<Fault> {};

// A fault of the first product; the second is listed all the same.
TEST_P(DeviceFaultDeviceTest, AFaultOfOneProductLeavesTheOtherListed) {
    // The profile is only prepared here and handed over after the switch, because foreignBrand
    // changes it. Everything is in place before startWorker, so the worker's first contact already
    // meets the fault.
    LedProductProfile first = ledProfile(0, 6, 6, 12, 6, 6);
    switch (GetParam()) {
        case Fault::busy:
            sims[0].setBusy(true);
            break;
        case Fault::foreignBrand:
            first.company = 1;
            break;
        case Fault::corruptReply:
            sims[0].corruptNextReply();
            break;
        case Fault::splitReply:
            sims[0].splitNextReply(9);
            break;
    }
    sims[0].setLedProduct(first);
    startWorker();

    // Waits for exactly this many products. Cases that ask for one and then two therefore prove
    // that the faulty product was missing first and joined later.
    const auto listed = [&](std::size_t count) {
        return waitFor([&] { return controller->productModelList().size() == count; });
    };
    switch (GetParam()) {
        case Fault::busy:
            ASSERT_TRUE(
                waitFor([&] { return controller->statusText() == FindStatusMessage::kUsbOccupy; }));
            ASSERT_TRUE(listed(1));
            EXPECT_EQ(listedPorts(), std::vector<QString>{nameOf(1)});
            sims[0].setBusy(false);
            ASSERT_TRUE(listed(2)) << "opened once the port is free";
            EXPECT_TRUE(controller->statusText().isEmpty());
            break;
        case Fault::foreignBrand:
            ASSERT_TRUE(listed(1));
            // Three identify requests show that the product had repeated chances to be listed, so
            // its absence below is not just a scan that has yet to come.
            ASSERT_TRUE(waitFor([&] { return sims[0].framesWithCommand(0).size() >= 3; }))
                << "asked again by every scan";
            EXPECT_EQ(listedPorts(), std::vector<QString>{nameOf(1)});
            break;
        case Fault::corruptReply:
            ASSERT_TRUE(listed(1));
            EXPECT_EQ(listedPorts(), std::vector<QString>{nameOf(1)});
            ASSERT_TRUE(listed(2)) << "identified again on a new connection";
            EXPECT_GE(sims[0].framesWithCommand(0).size(), 2u);
            break;
        case Fault::splitReply:
            ASSERT_TRUE(listed(1));  // the head of the reply has been read by now
            sims[0].releasePending();
            ASSERT_TRUE(listed(2)) << "the tail joined the head at the next read";
            // The list follows the order of identification, not of ports: the second product was
            // complete first, so it stands ahead of the first one.
            EXPECT_EQ(listedPorts(), (std::vector<QString>{nameOf(1), nameOf(0)}));
            break;
    }
}

// Each value runs as its own test with a fresh fixture. A new Fault needs an entry here, its setup
// in the first switch and its expectations in the second.
INSTANTIATE_TEST_SUITE_P(Faults, DeviceFaultDeviceTest,
                         ::testing::Values(Fault::busy, Fault::foreignBrand, Fault::corruptReply,
                                           Fault::splitReply));

}  // namespace
}  // namespace kelto
