// A simulated Plim lamp or standing bar set on its page, unplugged and
// plugged again: the stored record brings back what the page showed, in the
// page, in the registry and in the frames the product receives.
#include "DeviceSimulator.h"
#include "core/RunTimeProductVariable.h"
#include "core/threads/ThreadManager.h"
#include "device/DeviceCommunicateThread.h"
#include "device/DeviceThreadSender.h"
#include "device/SerialPortListController.h"
#include "pages/devices/ModelPageTipRow.h"
#include "pages/devices/NolvaVantuPage.h"
#include "pages/devices/Plim310Page.h"
#include "shell/PlatformServices.h"
#include "support/DeviceWorker.h"
#include "support/TestContext.h"
#include "support/WiredFrames.h"
#include "ui/base/DialogManager.h"
#include "ui/base/LayoutScale.h"
#include "ui/widgets/QvImageView.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace kelto {
namespace {

using Dir = LightEffectDirectionEnum;

constexpr int kWaitMs = 8000;
constexpr int kLeftLeds = 4;
constexpr int kRightLeds = 9;  // left and right counts differ, so a lost swap shows
const ColorRgbModel kLeftColour{255, 0, 0};
const ColorRgbModel kRightColour{0, 0, 255};
const ColorRgbModel kOtherColour{0, 255, 0};

class ReversalReplugDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        layoutScaling(ThreadContext::current()).setScreenMetrics({1920, 1080, 1.0});
        layoutScaling(ThreadContext::current()).computeWindowSize();
    }

    // The product plugged and listed, as the device reports it.
    void start(const devsim::LedProductProfile& profile) {
        product.setLedProduct(profile);
        product.setLinkPath(env.root() + QStringLiteral("/ttyKELTOREV"));
        ASSERT_TRUE(product.plug()) << product.errorText().toStdString();

        test::registerDeviceWorker(threads(), QStringList{product.portPath()});
        controller = &serialPortListController(env.context());
        ASSERT_TRUE(test::startDeviceWorker(threads(), env.scheduler(), kWaitMs));
        ASSERT_TRUE(QTest::qWaitFor([&] { return listed() != nullptr; }, kWaitMs));
        runTimeSelectionState(env.context()).currentProductIdentityID = listed()->getIdentityID();
    }

    static devsim::LedProductProfile plimLamp(Dir reported) {
        devsim::LedProductProfile profile;
        profile.typeId = 28;
        profile.direction = static_cast<int>(reported);
        profile.leftBottomLightNum = 0;
        profile.rightBottomLightNum = 0;
        profile.topLightNum = 0;
        profile.leftLightNum = kLeftLeds;
        profile.rightLightNum = kRightLeds;
        return profile;
    }

    void TearDown() override {
        dialogManager(env.context()).closeAllDialogs();
        threads().endAllThreads();
    }

    ThreadManager& threads() { return env.context().service<ThreadManager>(); }

    std::shared_ptr<LedProductModel> listed() {
        const ProductModelList& products =
            runTimeProductVariable(env.context()).allProductModelList();
        return products.size() == 1 ? std::dynamic_pointer_cast<LedProductModel>(products.front())
                                    : nullptr;
    }

    // Unplugged and plugged again: listed anew, with its record applied.
    void replug() {
        product.unplug();
        ASSERT_TRUE(QTest::qWaitFor([&] { return listed() == nullptr; }, kWaitMs));
        product.clearFrames();
        ASSERT_TRUE(product.plug()) << product.errorText().toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return listed() != nullptr; }, kWaitMs));
        // Unplugging dropped the choice: chosen again, as from the list.
        runTimeSelectionState(env.context()).currentProductIdentityID = listed()->getIdentityID();
    }

    // The product's page as the special tab opens it, its arguments read.
    template <class Page>
    std::unique_ptr<Page> openPage() {
        const QVariantMap arguments = {{SpecialViewModel::kRouteArgument,
                                        QVariant::fromValue(*specialViewModelOf(*listed()))}};
        std::unique_ptr<Page> page(BasePage::create<Page>(arguments));
        page->onPageShow();
        env.scheduler().advance(BarPageState::kArgumentsDelayMs);
        env.scheduler().runDue();
        return page;
    }

    // Waits for a newest colour frame that `fits`, with the left side sent
    // red, the right one blue and every other side green: the frame shows
    // the product's layout and its side counts.
    template <class Fits>
    bool frameFits(Fits fits) {
        OutPutColorAreaModel area(listed()->getIdentityID());
        area.leftLightList = {kLeftColour};
        area.rightLightList = {kRightColour};
        area.topLightList = {kOtherColour};
        area.leftBottomLightList = {kOtherColour};
        area.rightBottomLightList = {kOtherColour};
        area.colorTransitionRate = 0;  // no blending into the frame before
        return QTest::qWaitFor(
            [&] {
                deviceThreadSender(env.context())
                    .sendAreaColor(
                        area, false,
                        {.correction = false, .saturationBoost = false, .bypassProcessing = true});
                if (product.framesWithCommand(test::kWiredColourCommand).empty()) {
                    return false;
                }
                const ColorRgbList leds = test::newestWiredLeds<ColorRgbModel>(product);
                lastSeen = QStringLiteral("%1 LEDs").arg(leds.size());
                return fits(leds);
            },
            kWaitMs);
    }
    // A frame of `leds` LEDs, `matching` of them in `colour`.
    bool frameShows(int leds, const ColorRgbModel& colour, int matching) {
        return frameFits([&](const ColorRgbList& frame) {
            return frame.size() == static_cast<std::size_t>(leds) &&
                   std::count(frame.begin(), frame.end(), colour) == matching;
        });
    }
    bool frameShows(int leds, const ColorRgbModel& colour) {
        return frameShows(leds, colour, leds);
    }
    // The standing bar's 36 LEDs in the layout `all` (rightBottom, right,
    // top, left, leftBottom; 6, 6, 12, 6, 6), its right side in `right`.
    bool barFrameShows(const ColorRgbModel& right) {
        return frameFits([&](const ColorRgbList& frame) {
            return frame.size() == 36u && frame[6] == right && frame[11] == right &&
                   frame[24] == (right == kRightColour ? kLeftColour : kRightColour);
        });
    }

    test::TestContext env;
    QString lastSeen = QStringLiteral("no frame");
    devsim::DeviceSimulator product;
    SerialPortListController* controller = nullptr;
};

TEST_F(ReversalReplugDeviceTest, AReversedLampPluggedAgainKeepsItsDirectionAndSideCounts) {
    start(plimLamp(Dir::left));
    ASSERT_TRUE(frameShows(kLeftLeds, kLeftColour)) << lastSeen.toStdString();
    {
        const auto page = openPage<Plim310Page>();
        ASSERT_TRUE(page->state().isCurrentLeftRightOrderColor());
        QTest::mouseClick(page->tipRow()->swapButton(), Qt::LeftButton);
        EXPECT_FALSE(page->state().isCurrentLeftRightOrderColor());
    }
    EXPECT_EQ(listed()->linkageDirectionEnum, Dir::right);
    // Right now, over the four LEDs that were the left side's.
    ASSERT_TRUE(frameShows(kLeftLeds, kRightColour)) << lastSeen.toStdString();

    replug();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return listed()->linkageDirectionEnum == Dir::right; }, kWaitMs))
        << "the record turned the lamp reported left";
    EXPECT_EQ(listed()->leftLightNum, kRightLeds);
    EXPECT_EQ(listed()->rightLightNum, kLeftLeds);
    ASSERT_TRUE(frameShows(kLeftLeds, kRightColour)) << lastSeen.toStdString();

    const auto page = openPage<Plim310Page>();
    EXPECT_FALSE(page->state().isCurrentLeftRightOrderColor());
    EXPECT_TRUE(page->directionPicture()->path().endsWith(u"plim_310_reversal.dll"));
}

// A lamp that reports neither side shows as right: one tap turns it left,
// and that comes back; a second tap's right comes back as the right layout.
TEST_F(ReversalReplugDeviceTest, ALampTurnedLeftFromTheReportedLayoutComesBackLeft) {
    start(plimLamp(Dir::all));
    ASSERT_TRUE(frameShows(kLeftLeds + kRightLeds, kRightColour, kRightLeds))
        << lastSeen.toStdString();
    {
        const auto page = openPage<Plim310Page>();
        ASSERT_FALSE(page->state().isCurrentLeftRightOrderColor());
        QTest::mouseClick(page->tipRow()->swapButton(), Qt::LeftButton);
        EXPECT_TRUE(page->state().isCurrentLeftRightOrderColor());
    }
    // Left, over the nine LEDs that were the right side's.
    ASSERT_TRUE(frameShows(kRightLeds, kLeftColour)) << lastSeen.toStdString();

    replug();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return listed()->linkageDirectionEnum == Dir::left; }, kWaitMs))
        << "the record was read so that nothing was sent";
    EXPECT_EQ(listed()->leftLightNum, kRightLeds);
    ASSERT_TRUE(frameShows(kRightLeds, kLeftColour)) << lastSeen.toStdString();
    {
        const auto page = openPage<Plim310Page>();
        EXPECT_TRUE(page->state().isCurrentLeftRightOrderColor());
        EXPECT_TRUE(page->directionPicture()->path().endsWith(u"plim_310_order.dll"));
        QTest::mouseClick(page->tipRow()->swapButton(), Qt::LeftButton);
    }
    ASSERT_TRUE(frameShows(kRightLeds, kRightColour)) << lastSeen.toStdString();

    replug();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return listed()->linkageDirectionEnum == Dir::right; }, kWaitMs));
    EXPECT_EQ(listed()->rightLightNum, kRightLeds) << "the side counts as reported";
    ASSERT_TRUE(frameShows(kRightLeds, kRightColour)) << lastSeen.toStdString();
}

// A standing bar that reports neither mounting shows as hanging; a swap
// alone comes back as that: the same layout, the colours swapped.
TEST_F(ReversalReplugDeviceTest, ABarWhoseColoursAloneWereSwappedKeepsItsMounting) {
    devsim::LedProductProfile bar;  // counts 6/6/12/6/6, direction all
    bar.typeId = 9;
    start(bar);
    ASSERT_TRUE(barFrameShows(kRightColour)) << lastSeen.toStdString();
    {
        const auto page = openPage<NolvaVantuPage>();
        ASSERT_TRUE(page->state().isSelected(true)) << "hanging on the screen";
        QTest::mouseClick(page->tipRow()->swapButton(), Qt::LeftButton);
    }
    EXPECT_TRUE(listed()->isReversal);
    // Mirrored: the right side's LEDs show the left colour.
    ASSERT_TRUE(barFrameShows(kLeftColour)) << lastSeen.toStdString();

    replug();
    ASSERT_TRUE(QTest::qWaitFor([&] { return listed()->isReversal; }, kWaitMs));
    EXPECT_EQ(listed()->linkageDirectionEnum, Dir::all) << "not the desk's 12 LEDs";
    ASSERT_TRUE(barFrameShows(kLeftColour)) << lastSeen.toStdString();
    const auto page = openPage<NolvaVantuPage>();
    EXPECT_TRUE(page->state().isSelected(true)) << "hanging on the screen";
    EXPECT_TRUE(page->state().isLeftRightReversal());
}

}  // namespace
}  // namespace kelto
