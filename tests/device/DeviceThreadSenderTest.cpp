/*
 * Tests the sender that turns calls on the main side into messages for the device worker. The
 * fixture puts an echoing worker under the device thread's name, so a message travels from main to
 * worker and back into received, where the tests inspect it. A marker posted after the calls under
 * test shows, once it returns, that what was posted earlier is back too; this rests on messages
 * keeping their order both ways.
 */
#include "device/DeviceThreadSender.h"

#include "core/RunTimeProductVariable.h"
#include "core/threads/ThreadManager.h"
#include "device/DeviceCommunicateThread.h"
#include "support/TestContext.h"

#include <QTest>

#include <gtest/gtest.h>

namespace kelto {
namespace {

// Stands in for the device worker under its name and sends back every
// "mainSend" value it gets, so the test sees what crossed the threads.
class EchoDeviceThread final : public BaseThread {
public:
    EchoDeviceThread() : BaseThread(DeviceCommunicateThread::kThreadName) {}
    std::unique_ptr<BaseThread> clone() const override {
        return std::make_unique<EchoDeviceThread>(*this);
    }

protected:
    void onMainMessage(const MessageValue& value) override { sendToMain(value); }
};

struct Marker {
    int id = 0;
};

class DeviceThreadSenderTest : public ::testing::Test {
protected:
    // The steps depend on each other: the worker is registered, listened to, awaited until it has
    // a port, and then started. The start is delayed by kStartThreadDelayMs on the test scheduler,
    // which is moved forward by hand. The closing round trip proves the path works both ways, and
    // its marker is cleared so that received[0] is a test's own first message.
    void SetUp() override {
        manager().registerThread(std::make_unique<EchoDeviceThread>());
        manager().addThreadListener(DeviceCommunicateThread::kThreadName,
                                    std::make_shared<CallbackThreadListener>(
                                        QStringLiteral("test"), nullptr,
                                        [this](const MessageValue& m) { received.push_back(m); }));
        const ThreadHandle& handle = *manager().findHandle(DeviceCommunicateThread::kThreadName);
        ASSERT_TRUE(QTest::qWaitFor([&] { return handle.hasWorkerPort(); }, 5000));
        manager().startThread(DeviceCommunicateThread::kThreadName);
        env.scheduler().advance(kStartThreadDelayMs);
        ASSERT_TRUE(roundTrip());
        received.clear();
    }

    void TearDown() override { manager().endAllThreads(); }

    ThreadManager& manager() { return env.context().service<ThreadManager>(); }
    RunTimeSelectionState& state() { return runTimeSelectionState(env.context()); }
    DeviceThreadSender& sender() { return deviceThreadSender(env.context()); }

    // Everything posted before has come back once a marker has.
    bool roundTrip() {
        // A new id per call keeps the echo of an earlier marker from ending the wait. qWaitFor
        // processes events while it polls, so echoes can reach received; after 5000 ms without the
        // marker the result is false.
        const int id = ++lastMarker;
        manager().sendToThread(DeviceCommunicateThread::kThreadName, Marker{id});
        return QTest::qWaitFor(
            [&] {
                return !received.empty() && received.back().get<Marker>() != nullptr &&
                       received.back().get<Marker>()->id == id;
            },
            5000);
    }

    // Waits for outstanding echoes, then copies out the models in arrival order, skipping markers
    // and other types. The list is emptied, so a second call returns just what came since the
    // first. EXPECT is used because a gtest ASSERT cannot stand in a function that returns a
    // value.
    std::vector<DeviceLightModel> models() {
        EXPECT_TRUE(roundTrip());
        std::vector<DeviceLightModel> found;
        for (const MessageValue& m : received) {
            if (const auto* model = m.get<DeviceLightModel>()) {
                found.push_back(*model);
            }
        }
        received.clear();
        return found;
    }

    test::TestContext env;
    std::vector<MessageValue> received;
    int lastMarker = 0;
};

TEST_F(DeviceThreadSenderTest, AreaColoursGoOutOnlyWhileTheTargetIsLit) {
    state().currentProductIdentityID = QStringLiteral("0-ttyUSB0-Kelto 3");
    OutPutColorAreaModel area(QStringLiteral("0-ttyUSB0-Kelto 3"));
    area.topLightList = {ColorRgbModel(1, 2, 3)};
    area.colorTransitionRate = 0.3;

    state().lightOpenMap.insert(QStringLiteral("0-ttyUSB0-Kelto 3"), false);
    sender().sendAreaColor(
        area, true, {.correction = true, .saturationBoost = true, .bypassProcessing = false});
    // Empty after the marker came back means nothing was posted, not that a model is still under
    // way.
    EXPECT_TRUE(models().empty());

    state().lightOpenMap.clear();  // no entry counts as on
    // The three options are the opposite of those in the suppressed call, so a leftover of that
    // call would show in the flags below.
    sender().sendAreaColor(
        area, false, {.correction = false, .saturationBoost = false, .bypassProcessing = true});
    const std::vector<DeviceLightModel> sent = models();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].deviceLightModelSendType, DeviceLightModelSendType::KELTO);
    EXPECT_EQ(sent[0].outPutColorAreaModel, area);
    EXPECT_DOUBLE_EQ(sent[0].colorTransitionRate, 0.3);
    EXPECT_FALSE(sent[0].isColorCorrection);
    EXPECT_FALSE(sent[0].isSaturationBoost);
    EXPECT_TRUE(sent[0].isBypassProcessing);
    EXPECT_EQ(sent[0].runTimeSelectionState.currentProductIdentityID,
              QStringLiteral("0-ttyUSB0-Kelto 3"));
}

TEST_F(DeviceThreadSenderTest, WirelessAndAllSendColoursCarryTheirList) {
    // The target is marked off, which would stop sendAreaColor, yet the wireless colours still go
    // out.
    state().lightOpenMap.insert(QStringLiteral("10-ttyUSB2-USB-BLE"), false);
    sender().sendWirelessColor(
        QStringLiteral("10-ttyUSB2-USB-BLE"), {ColorRgbModel(9, 9, 9)},
        {.correction = true, .saturationBoost = true, .bypassProcessing = false});
    sender().sendAllSendColor(
        OutPutColorAreaModel(QStringLiteral("x")), {ColorRgbModel(1, 1, 1)},
        {.correction = true, .saturationBoost = false, .bypassProcessing = false});
    const std::vector<DeviceLightModel> sent = models();
    ASSERT_EQ(sent.size(), 2u) << "no light check for either";
    EXPECT_EQ(sent[0].deviceLightModelSendType, DeviceLightModelSendType::WIRELESS);
    EXPECT_EQ(sent[0].outPutColorAreaModel,
              OutPutColorAreaModel(QStringLiteral("10-ttyUSB2-USB-BLE")))
        << "empty area lists";
    EXPECT_DOUBLE_EQ(sent[0].colorTransitionRate, 0.65);
    EXPECT_EQ(sent[0].exColorRgbList, ColorRgbList{ColorRgbModel(9, 9, 9)});
    EXPECT_EQ(sent[1].deviceLightModelSendType, DeviceLightModelSendType::ALLSEND);
    EXPECT_FALSE(sent[1].isSaturationBoost);
}

// With false the close is bound to the selected product, here none. With true it is bound to the
// linkage id, and both the state inside the message and the main side's own state report that all
// lights are closed.
TEST_F(DeviceThreadSenderTest, ClosingAllLightsPutsTheMainSideIntoLinkage) {
    sender().sendCloseLight(false);
    sender().sendCloseLight(true);
    const std::vector<DeviceLightModel> sent = models();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].bindProductId(), kNoProductIdentityId) << "nothing selected";
    EXPECT_TRUE(sent[0].isMustSend);
    EXPECT_EQ(sent[1].bindProductId(), kLinkageIdentityId);
    EXPECT_TRUE(sent[1].runTimeSelectionState.isCloseAllLight);
    EXPECT_TRUE(isLinkageMessage(sent[1]));
    EXPECT_EQ(sent[1].outPutColorAreaModel->topLightList, ColorRgbList{ColorRgbModel()});
    EXPECT_TRUE(state().isLinkage);
    EXPECT_TRUE(state().isCloseAllLight);
}

TEST_F(DeviceThreadSenderTest, SwitchingOffInLinkageMarksEveryProductAndSendsOneBlackModel) {
    auto first = std::make_shared<LedProductModel>();
    first->pid = 0;
    first->portName = QStringLiteral("ttyUSB0");
    auto second = std::make_shared<LedProductModel>();
    second->pid = 13;
    second->portName = QStringLiteral("ttyUSB1");
    RunTimeProductVariable& registry = runTimeProductVariable(env.context());
    registry.updateAllProductModelList({first, second});
    registry.enterLinkage(registry.sharedAllProductModelList());

    // Both products and the linkage model are switched off, in their own flags and in the state's
    // lookup by id, but the worker gets one message bound to the linkage id instead of one per
    // product.
    sender().setLightOpen(false);
    EXPECT_FALSE(first->isLightOpen);
    EXPECT_FALSE(second->isLightOpen);
    EXPECT_FALSE(registry.linkageProductModel()->isLightOpen);
    EXPECT_FALSE(state().isLightOpenFor(first->getIdentityID()));
    EXPECT_FALSE(state().isLightOpenFor(QString(kLinkageIdentityId)));
    const std::vector<DeviceLightModel> sent = models();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].bindProductId(), kLinkageIdentityId);
    EXPECT_TRUE(sent[0].isMustSend);

    sender().setLightOpen(true);
    EXPECT_TRUE(first->isLightOpen);
    EXPECT_TRUE(models().empty()) << "switching on sends nothing";
}

TEST_F(DeviceThreadSenderTest, TheSenderIsTheThreadsCommandSink) {
    sender();
    postExtraCommand(env.context(), QStringLiteral("10-ttyUSB2-USB-BLE"),
                     ExtraSendCommandEnum::wirelessManagerQueryDeviceMac, 3);
    // A plain round trip, because models() would skip the command and clear it away.
    ASSERT_TRUE(roundTrip());
    ASSERT_GE(received.size(), 2u);
    const auto* command = received[0].get<ExtraSendCommand>();
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->productIdentityID, QStringLiteral("10-ttyUSB2-USB-BLE"));
    EXPECT_EQ(command->extraSendCommandEnum, ExtraSendCommandEnum::wirelessManagerQueryDeviceMac);
    EXPECT_EQ(std::get<int>(command->otherData), 3);
}

}  // namespace
}  // namespace kelto
