// The colour output end to end: a colour message posted on the main side
// through DeviceThreadSender, the device worker on its own thread (real
// timers) with its port finder, and the simulated product that receives the
// frame.
#include "DeviceSimulator.h"
#include "core/threads/ThreadManager.h"
#include "device/DeviceCommunicateThread.h"
#include "device/DeviceThreadSender.h"
#include "device/SerialPortListController.h"
#include "model/ColorResampling.h"
#include "shell/PlatformServices.h"
#include "support/DeviceWorker.h"
#include "support/FrameHex.h"
#include "support/TestContext.h"

#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace kelto {
namespace {

constexpr int kWaitMs = 5000;

class DeviceColorOutputWorkerDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        simulator.setLinkPath(env.root() + QStringLiteral("/ttyKELTO0"));
        ASSERT_TRUE(simulator.plug()) << simulator.errorText().toStdString();
        devsim::LedProductProfile profile;  // counts 6/6/12/6/6, direction all, rates 100 %
        simulator.setLedProduct(profile);

        test::registerDeviceWorker(manager(), QStringList{simulator.portPath()});
        controller = &serialPortListController(env.context());
        ASSERT_TRUE(test::startDeviceWorker(manager(), env.scheduler(), kWaitMs));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return !controller->productModelList().empty(); }, kWaitMs));
    }

    void TearDown() override { manager().endAllThreads(); }

    ThreadManager& manager() { return env.context().service<ThreadManager>(); }

    test::TestContext env;
    devsim::DeviceSimulator simulator;
    SerialPortListController* controller = nullptr;
};

TEST_F(DeviceColorOutputWorkerDeviceTest, APostedColourModelArrivesAsItsColourFrame) {
    const QString identity = controller->productModelList()[0]->getIdentityID();
    DeviceLightModel model;
    model.outPutColorAreaModel = OutPutColorAreaModel(identity);
    OutPutColorAreaModel& area = *model.outPutColorAreaModel;
    // Saturated colours away from red: rates of 100 % and the saturation
    // lift leave them as they are, so the bytes show the LED order alone.
    area.rightBottomLightList = {{0x00, 0x00, 0x90}};
    area.rightLightList = {{0x00, 0x90, 0x00}};
    area.topLightList = {{0x90, 0x90, 0x00}, {0x00, 0x90, 0x90}};
    area.leftLightList = {{0x90, 0x00, 0x90}};
    area.leftBottomLightList = {{0x40, 0x00, 0x90}};
    deviceThreadSender(env.context()).sendDeviceLightModel(model);

    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !simulator.framesWithCommand(0x01).empty(); }, kWaitMs));
    std::string hex = "AA 55 01 00 6D 00";
    const auto repeat = [&hex](const char* rgb, int n) {
        for (int i = 0; i < n; ++i) {
            hex += std::string(" ") + rgb;
        }
    };
    repeat("00 00 90", 6);  // rightBottom
    repeat("00 90 00", 6);  // right
    repeat("90 90 00", 6);  // top, first half
    repeat("00 90 90", 6);  // top, second half
    repeat("90 00 90", 6);  // left
    repeat("40 00 90", 6);  // leftBottom
    hex += " 0D 0A";
    EXPECT_EQ(test::spacedHex(simulator.framesWithCommand(0x01)[0].bytes),
              test::spacedHex(test::hexBytes(hex)));
}

// A strip shorter than the areas it is cut into (a linked colour list made
// for fewer LEDs than the group's largest member now has) leaves the last
// areas without colours: the frame still covers all 36 LEDs, those dark.
TEST_F(DeviceColorOutputWorkerDeviceTest, AFrameCoversEveryLedWhenAreasHaveNoColours) {
    const QString identity = controller->productModelList()[0]->getIdentityID();
    const AreaCounts sides{.top = 12, .leftBottom = 6, .rightBottom = 6, .left = 6, .right = 6};
    const ColorRgbList strip(24, ColorRgbModel(0x00, 0x90, 0x00));
    DeviceLightModel model;
    model.outPutColorAreaModel = splitStripToProductAreaModel(identity, strip, sides, sides);
    ASSERT_TRUE(model.outPutColorAreaModel->leftLightList.empty());
    ASSERT_TRUE(model.outPutColorAreaModel->leftBottomLightList.empty());
    deviceThreadSender(env.context()).sendDeviceLightModel(model);

    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !simulator.framesWithCommand(0x01).empty(); }, kWaitMs));
    std::string hex = "AA 55 01 00 6D 00";
    for (int i = 0; i < 36; ++i) {
        hex += i < 24 ? " 00 90 00" : " 00 00 00";
    }
    hex += " 0D 0A";
    EXPECT_EQ(test::spacedHex(simulator.framesWithCommand(0x01)[0].bytes),
              test::spacedHex(test::hexBytes(hex)));
}

}  // namespace
}  // namespace kelto
