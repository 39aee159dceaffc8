// A simulated Plim lamp reversed on its page, unplugged and plugged again:
// the stored record turns it back the way the user left it, in the page, in
// the registry and in the frames the lamp receives.
#include "DeviceSimulator.h"
#include "core/RunTimeProductVariable.h"
#include "core/threads/ThreadManager.h"
#include "device/DeviceCommunicateThread.h"
#include "device/DeviceThreadSender.h"
#include "device/SerialPortListController.h"
#include "pages/devices/ModelPageTipRow.h"
#include "pages/devices/Plim310Page.h"
#include "shell/PlatformServices.h"
#include "support/TestContext.h"
#include "ui/base/LayoutScale.h"
#include "ui/widgets/QvImageView.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace kelto {
namespace {

// Real milliseconds, spent by QTest::qWaitFor while the worker thread and the simulator run. The
// delays of the test scheduler are separate and pass through advance().
constexpr int kWaitMs = 8000;
constexpr int kLeftLeds = 4;
constexpr int kRightLeds = 9;  // left and right counts differ, so a lost swap shows
const ColorRgbModel kLeftColour{255, 0, 0};
const ColorRgbModel kRightColour{0, 0, 255};

class PlimLampReplugDeviceTest : public ::testing::Test {
protected:
    // The order is fixed: the lamp is plugged first because its port path goes into the worker's
    // services, then the worker is registered, and it is started once it has its port.
    void SetUp() override {
        layoutScaling(ThreadContext::current()).setScreenMetrics({1920, 1080, 1.0});
        layoutScaling(ThreadContext::current()).computeWindowSize();
        devsim::LedProductProfile profile;
        profile.typeId = 28;
        // The simulated lamp keeps this profile when it is plugged again, so it reports left both
        // times. A direction of right after the replug can therefore only come from the stored
        // record.
        profile.direction = static_cast<int>(LightEffectDirectionEnum::left);
        // With no LEDs at the top or bottom, the LED count of a frame is the count of one side, 4
        // or 9.
        profile.leftBottomLightNum = 0;
        profile.rightBottomLightNum = 0;
        profile.topLightNum = 0;
        profile.leftLightNum = kLeftLeds;
        profile.rightLightNum = kRightLeds;
        lamp.setLedProduct(profile);
        lamp.setLinkPath(env.root() + QStringLiteral("/ttyKELTOPLIM"));
        ASSERT_TRUE(lamp.plug()) << lamp.errorText().toStdString();

        auto worker = std::make_unique<DeviceCommunicateThread>();
        // The path is captured by value, since the installer is kept by the worker and must not
        // depend on locals of SetUp. The listing names the simulator's port alone, which keeps
        // other ports of the machine out of the test.
        worker->setServiceInstaller([path = lamp.portPath()](ThreadContext& context) {
            installDeviceWorkerServices(context, SerialPortListing{false, QStringList{path}});
        });
        threads().registerThread(std::move(worker));
        controller = &serialPortListController(env.context());
        const ThreadHandle& handle = *threads().findHandle(DeviceCommunicateThread::kThreadName);
        ASSERT_TRUE(QTest::qWaitFor([&] { return handle.hasWorkerPort(); }, kWaitMs));
        threads().startThread(DeviceCommunicateThread::kThreadName);
        // The start is delayed on the test scheduler, which does not move by itself.
        env.scheduler().advance(kStartThreadDelayMs);
    }

    // Ends the worker while the simulator and the context still exist; both are destroyed after
    // TearDown.
    void TearDown() override { threads().endAllThreads(); }

    ThreadManager& threads() { return env.context().service<ThreadManager>(); }

    // Gives the lamp only when it is the single listed product, and nullptr for none, for several
    // or for another kind. The test waits on it both for the lamp's arrival and for its removal.
    std::shared_ptr<LedProductModel> listedLamp() {
        const ProductModelList& products =
            runTimeProductVariable(env.context()).allProductModelList();
        return products.size() == 1 ? std::dynamic_pointer_cast<LedProductModel>(products.front())
                                    : nullptr;
    }

    // The lamp's page as the special tab opens it, its arguments read.
    std::unique_ptr<Plim310Page> openPage(const ProductModel& product) {
        const QVariantMap arguments = {
            {SpecialViewModel::kRouteArgument, QVariant::fromValue(*specialViewModelOf(product))}};
        std::unique_ptr<Plim310Page> page(BasePage::create<Plim310Page>(arguments));
        // The page reads its arguments a set delay after it is shown, so the clock has to pass
        // that delay before its state can be checked.
        page->onPageShow();
        env.scheduler().advance(BarPageState::kArgumentsDelayMs);
        env.scheduler().runDue();
        return page;
    }

    // The newest colour frame, with the left side sent red and the right one
    // blue: the lamp's frame carries the side of its direction, so it shows
    // the direction and that side's LED count.
    bool frameShows(int leds, const ColorRgbModel& colour) {
        // Dereferences listedLamp() at once, so the lamp must be listed before this is called.
        OutPutColorAreaModel area(listedLamp()->getIdentityID());
        area.leftLightList = {kLeftColour};
        area.rightLightList = {kRightColour};
        area.colorTransitionRate = 0;  // no blending into the frame before
        return QTest::qWaitFor(
            [&] {
                // Sent again on each poll, until the newest frame fits or the time is up.
                // Correction, boost and processing are off so that the bytes can be compared with
                // the colours exactly.
                env.context().service<DeviceThreadSender>().sendAreaColor(
                    area, false,
                    {.correction = false, .saturationBoost = false, .bypassProcessing = true});
                const auto frames = lamp.framesWithCommand(0x01);
                if (frames.empty()) {
                    return false;
                }
                // AA 55 01 <length: 2 bytes> 00 <R G B ...> 0D 0A
                const QByteArray& frame = frames.back().bytes;
                int count = 0;
                int matching = 0;
                // Colours start after the 6 header bytes and stop before the 2 closing ones. Four
                // LEDs make 6 + 12 + 2 = 20 bytes: i takes 6, 9, 12 and 15, and 18 fails the test,
                // so count is 4.
                for (qsizetype i = 6; i + 2 < frame.size() - 2; i += 3, ++count) {
                    const ColorRgbModel led{static_cast<std::uint8_t>(frame[i]),
                                            static_cast<std::uint8_t>(frame[i + 1]),
                                            static_cast<std::uint8_t>(frame[i + 2])};
                    matching += led == colour ? 1 : 0;
                }
                // Keeps the result of the last poll for the caller's failure message.
                lastSeen = QStringLiteral("%1 LEDs, %2 of the colour").arg(count).arg(matching);
                return count == leds && matching == leds;
            },
            kWaitMs);
    }

    test::TestContext env;
    QString lastSeen = QStringLiteral("no frame");
    devsim::DeviceSimulator lamp;
    SerialPortListController* controller = nullptr;
};

TEST_F(PlimLampReplugDeviceTest, AReversedLampPluggedAgainKeepsItsDirectionAndSideCounts) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return listedLamp() != nullptr; }, kWaitMs));
    runTimeSelectionState(env.context()).currentProductIdentityID = listedLamp()->getIdentityID();
    ASSERT_TRUE(frameShows(kLeftLeds, kLeftColour)) << lastSeen.toStdString();
    {
        const auto page = openPage(*listedLamp());
        ASSERT_TRUE(page->state().isCurrentLeftRightOrderColor());
        QTest::mouseClick(page->tipRow()->swapButton(), Qt::LeftButton);
        EXPECT_FALSE(page->state().isCurrentLeftRightOrderColor());
    }
    EXPECT_EQ(listedLamp()->linkageDirectionEnum, LightEffectDirectionEnum::right);
    // Right now, over the four LEDs that were the left side's.
    ASSERT_TRUE(frameShows(kLeftLeds, kRightColour)) << lastSeen.toStdString();

    lamp.unplug();
    // The old model already has the direction right, so without waiting for its removal the wait
    // after plugging could succeed on it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return listedLamp() == nullptr; }, kWaitMs));
    // Frames from before the unplugging would also match the check further down.
    lamp.clearFrames();
    ASSERT_TRUE(lamp.plug()) << lamp.errorText().toStdString();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Being listed is not enough to wait for, because the lamp may appear as left before
            // the record is applied.
            const auto listed = listedLamp();
            return listed && listed->linkageDirectionEnum == LightEffectDirectionEnum::right;
        },
        kWaitMs))
        << "the record turned the lamp reported left";
    const auto listed = listedLamp();
    // The lamp reported 4 left and 9 right; the record has to swap the counts as well as the
    // direction.
    EXPECT_EQ(listed->leftLightNum, kRightLeds);
    EXPECT_EQ(listed->rightLightNum, kLeftLeds);
    ASSERT_TRUE(frameShows(kLeftLeds, kRightColour)) << lastSeen.toStdString();

    // A new page has no memory of the click, so its order and picture come from the restored lamp.
    const auto page = openPage(*listed);
    EXPECT_FALSE(page->state().isCurrentLeftRightOrderColor());
    EXPECT_TRUE(page->directionPicture()->path().endsWith(u"plim_310_reversal.dll"));
}

}  // namespace
}  // namespace kelto
