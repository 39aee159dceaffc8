// The product-level colour paths on a real connection: the frames they queue
// are written to a simulated product, which reads them back.
#include "device/ColorDataExtraSender.h"

#include "DeviceSimulator.h"
#include "core/ErrorLogHandler.h"
#include "core/ProductModelFactory.h"
#include "core/RunTimeProductVariable.h"
#include "device/LedColorFrames.h"
#include "device/RgbwColorFrames.h"
#include "device/SerialPortConnection.h"
#include "support/FrameHex.h"
#include "support/TestContext.h"
#include "support/TestProducts.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kelto {
namespace {

using devsim::ColourBlock;
using devsim::Rgb;

// Tests share one sequence: plug() opens the connection, managerWith() or test::ledProduct()
// builds a model bound to that port, a sender queues frames, and deliver() passes them on to the
// simulator. The queue belongs to the connection and frames only leave it when the test takes
// them, so a test can check it between two calls. Time comes from env.scheduler() and moves only
// when a test advances it.
class ProductColorPathsDeviceTest : public ::testing::Test {
protected:
    void SetUp() override { ErrorLogHandler().init(QStringLiteral("DeviceCommunicateThread")); }

    // A simulated product on a pty and an open connection whose sender is not
    // started: the test takes the frames from its queue.
    void plug(bool asManager) {
        if (asManager) {
            simulator.setWirelessManager({});
        }
        // The ASSERT_ macros return from the enclosing function without a value, which is why
        // plug() is void and reports through gtest instead of returning a flag.
        ASSERT_TRUE(simulator.plug()) << simulator.errorText().toStdString();
        connection = std::make_unique<SerialPortConnection>(env.context(), simulator.portPath());
        ASSERT_TRUE(connection->open());
    }

    // Builds a manager with one sub-device for each entry of counts. The k-th entry, counted from
    // 0, becomes device k + 1, so {36, 30} gives device 1 with 36 LEDs and device 2 with 30. The
    // name and the last MAC number carry the same index, which keeps the devices apart. Call
    // plug() first, since the port name is read from the open connection.
    std::shared_ptr<ProductWirelessManagerModel> managerWith(const std::vector<int>& counts,
                                                             int typeId = 14) {
        auto manager =
            std::dynamic_pointer_cast<ProductWirelessManagerModel>(createProductModel(10));
        manager->pid = 10;
        manager->portName = connection->serialPort().portName();
        for (std::size_t k = 0; k < counts.size(); ++k) {
            const int index = static_cast<int>(k) + 1;
            auto device = std::dynamic_pointer_cast<SubDeviceModel>(createProductModel(typeId));
            device->pid = typeId;
            device->productName = QStringLiteral("Strip %1").arg(index);
            device->deviceIndex = index;
            device->mac = {4, 4, 4, 4, 4, index};
            device->allLightNum = counts[k];
            // The link goes both ways: the device points at its manager, and the manager's list,
            // in the order of counts, holds the device.
            device->wirelessManager = manager;
            manager->wirelessDeviceList.push_back(device);
        }
        return manager;
    }

    // The queued frames, written to the simulator in order; the next call
    // comes 40 ms later so the port's gate is open again.
    std::vector<QByteArray> deliver() {
        std::vector<QByteArray> frames;
        // The bytes are copied before the loop below empties the queue, because they are still
        // needed for writing and as the return value.
        for (const QueuedFrame& queued : connection->frameQueue()) {
            frames.push_back(queued.bytes);
        }
        while (connection->takeNextFrame()) {
        }
        // The simulator's frame list grows over the whole test, so the wait has to aim at the old
        // total plus the new frames. Waiting for frames.size() alone would be met at once on a
        // second call.
        const std::size_t before = simulator.frames().size();
        for (const QByteArray& frame : frames) {
            EXPECT_TRUE(connection->serialPort().write(frame, true));
            env.scheduler().advance(30);  // the port's own write gate
        }
        EXPECT_TRUE(simulator.waitForFrames(before + frames.size()));
        env.scheduler().advance(40);
        return frames;
    }

    // Gives the LED counts of the blocks, one inner list for each colour frame. It covers what the
    // simulator has recorded since the start of the test, not just the last deliver(), so three
    // deliveries of two frames give six lists. A malformed frame fails the test here as well.
    std::vector<std::vector<int>> blockCountsPerFrame() const {
        std::vector<std::vector<int>> counts;
        for (const devsim::WirelessColourFrame& frame : simulator.colourFrames()) {
            EXPECT_TRUE(frame.wellFormed);
            std::vector<int> leds;
            for (const ColourBlock& block : frame.blocks) {
                leds.push_back(block.ledCount);
            }
            counts.push_back(leds);
        }
        return counts;
    }

    // The per-product path with the whole extra list, as a message for one product.
    void sendExtra(ProductModel& product, const DeviceLightModel& model) {
        paths.handleAndSendColorDataExtra(*connection, product, model, model.exColorRgbList);
    }

    // The order of these members matters, because they are initialised from top to bottom:
    // ledSender takes services from env, and paths takes both env and ledSender. Destruction runs
    // the other way, so env outlives everything that uses its context.
    test::TestContext env;
    devsim::DeviceSimulator simulator;
    std::unique_ptr<SerialPortConnection> connection;
    LedProductColorSender ledSender{env.context().service<TimeGate>(),
                                    runTimeSelectionState(env.context())};
    ProductColorPaths paths{env.context(), ledSender};
};

// Colour k is (k, 0, 255 - k), so a received colour tells which list position it came from. Entry
// 10, for example, is (10, 0, 245). Up to 256 entries stay within a byte.
ColorRgbList numbered(int count) {
    ColorRgbList colours;
    for (int k = 0; k < count; ++k) {
        colours.emplace_back(k, 0, 255 - k);
    }
    return colours;
}

// Narrows the model's channels to the bytes the simulator reports. The channels must lie in
// 0..255, as the cast would wrap larger values.
Rgb rgb(const ColorRgbModel& c) {
    return {static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g),
            static_cast<std::uint8_t>(c.b)};
}

std::vector<Rgb> rgbs(const ColorRgbList& colours) {
    std::vector<Rgb> out;
    for (const ColorRgbModel& c : colours) {
        out.push_back(rgb(c));
    }
    return out;
}

// Correction is off so that the colours read back can be compared directly with the list that was
// sent.
DeviceLightModel wirelessModel(const ColorRgbList& extra) {
    DeviceLightModel model;
    model.deviceLightModelSendType = DeviceLightModelSendType::WIRELESS;
    model.isColorCorrection = false;
    model.exColorRgbList = extra;
    return model;
}

// The four devices need 36 + 30 + 25 + 16 = 107 colours, exactly the length of the list. The
// slices start at the running sums 0, 36, 66 and 91, in the order of the device list, although the
// frames carry the devices in another order.
TEST_F(ProductColorPathsDeviceTest, AManagersExtraListIsCutByItsWholeDeviceList) {
    plug(true);
    auto manager = managerWith({36, 30, 25, 16});
    sendExtra(*manager, wirelessModel(numbered(107)));
    deliver();
    // Devices 1 and 3 share the first frame, 2 and 4 the second. The numbers fit a block of 3
    // bytes per LED plus 2 and a limit of 192: 110 + 92 is too much for devices 1 and 2, while 110
    // + 77 = 187 still fits, and 92 + 50 = 142 goes into the next frame.
    EXPECT_EQ(blockCountsPerFrame(), (std::vector<std::vector<int>>{{36, 25}, {30, 16}}));
    const ColorRgbList all = numbered(107);
    // Each pair is a device index and the position of its first colour in the whole list.
    const std::vector<std::pair<int, int>> slices = {{1, 0}, {2, 36}, {3, 66}, {4, 91}};
    for (const auto& [index, first] : slices) {
        const std::vector<ColourBlock> blocks = simulator.colourBlocksOf(index);
        ASSERT_EQ(blocks.size(), 1u) << "device " << index;
        const int count = blocks[0].ledCount;
        EXPECT_EQ(blocks[0].colours,
                  rgbs(ColorRgbList(all.begin() + first, all.begin() + first + count)))
            << "device " << index;
    }

    // Within the port's 20 ms gate a second message sends nothing.
    sendExtra(*manager, wirelessModel(numbered(107)));
    env.scheduler().advance(10);
    sendExtra(*manager, wirelessModel(numbered(107)));
    // One message makes two frames. If the second call, 10 ms after the first, had passed the
    // gate, four would be waiting here.
    EXPECT_EQ(connection->frameQueue().size(), 2u);
}

TEST_F(ProductColorPathsDeviceTest, AShortExtraListServesTheFirstDevicesOfTheManagersOrder) {
    plug(true);
    auto manager = managerWith({10, 10, 10});
    // Device 1 gets its ten, device 2 the last four stretched to ten, device 3 nothing.
    sendExtra(*manager, wirelessModel(numbered(14)));
    deliver();
    ASSERT_EQ(simulator.colourFrames().size(), 1u);
    EXPECT_EQ(simulator.colourBlocksOf(1)[0].colours.size(), 10u);
    const std::vector<Rgb> second = simulator.colourBlocksOf(2)[0].colours;
    ASSERT_EQ(second.size(), 10u);
    // The stretch keeps both ends of the remaining colours: the first LED shows entry 10, (10, 0,
    // 245), and the last one entry 13, (13, 0, 242).
    EXPECT_EQ(second.front(), rgb(numbered(14)[10]));
    EXPECT_EQ(second.back(), rgb(numbered(14)[13]));
    const ColourBlock third = simulator.colourBlocksOf(3)[0];
    EXPECT_EQ(third.ledCount, 10) << "the count byte still gives the device's LEDs";
    EXPECT_TRUE(third.colours.empty());
}

// 63 LEDs are the most that fit: 3 x 63 + 2 = 191 stays within 192, while 64 give 194. Devices 1
// and 3 cannot share a frame either, since 191 + 62 is over the limit, so each tick sends two
// frames.
TEST_F(ProductColorPathsDeviceTest, ASubDeviceOverTheBlockLimitIsLoggedOnceAndTheRestServed) {
    plug(true);
    auto manager = managerWith({63, 64, 20});
    // Several ticks are needed to show that the log entry is not repeated. deliver() moves the
    // clock past the gate, so that each tick really sends.
    for (int tick = 0; tick < 3; ++tick) {
        sendExtra(*manager, wirelessModel(numbered(147)));
        deliver();
    }
    EXPECT_EQ(blockCountsPerFrame(),
              (std::vector<std::vector<int>>{{63}, {20}, {63}, {20}, {63}, {20}}));
    EXPECT_TRUE(simulator.colourBlocksOf(2).empty());
    const QString log = QString::fromUtf8(env.errorLog());
    // Three ticks met the oversized device, yet there is one entry. Its text names the product,
    // the computed size 194 and the limit 192.
    EXPECT_EQ(env.errorLogEntryCount(), 1) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("产品 Strip 2 的计算大小 194 超过最大限制 192")))
        << log.toStdString();
}

TEST_F(ProductColorPathsDeviceTest, TheAreaPathFollowsTheStoredLampSwitches) {
    plug(true);
    auto manager = managerWith({2, 3});
    // This device is built by hand because it has another type than those of managerWith(). Its
    // LED count is left as createProductModel() makes it, and the checks below expect five
    // colours.
    auto spot = std::dynamic_pointer_cast<SubDeviceModel>(createProductModel(4));
    spot->pid = 4;
    spot->deviceIndex = 7;
    spot->mac = {4, 4, 4, 4, 4, 7};
    spot->wirelessManager = manager;
    manager->wirelessDeviceList.push_back(spot);
    for (const auto& device : manager->wirelessDeviceList) {
        device->areaIndex = 2;  // placed at the top
    }
    // The stored switches are found by the device's MAC key, so the MAC has to be set before this
    // text is put together. The file has the spot off and the ambient light on, which lets the
    // test tell the two switches apart.
    env.writeUserFile(QStringLiteral("subdeviceConfig.json"),
                      R"({"subdevice": [{"subdeviceId": ")" + spot->getMacKey().toUtf8() +
                          R"(", "nikeName": "", "colorRgbList": [], "isSpotSwitch": false,
                          "isAmbientSwitch": true}]})");

    DeviceLightModel model;
    model.isColorCorrection = false;
    model.outPutColorAreaModel = OutPutColorAreaModel(manager->getIdentityID());
    paths.sendManagerAreaColor(*connection, *manager, model);
    EXPECT_TRUE(connection->frameQueue().empty()) << "six empty areas send nothing";

    const ColorRgbModel teal(0, 160, 140);
    for (const LightArea side : kStripOrder) {
        model.outPutColorAreaModel->lightList(side) = {teal};
    }
    // Moves the clock on, so that the time gate cannot be what decides whether the second call
    // sends, whatever the empty call did to it.
    env.scheduler().advance(40);
    paths.sendManagerAreaColor(*connection, *manager, model);
    deliver();
    ASSERT_EQ(simulator.colourFrames().size(), 1u);
    // One colour in the area is enough for all three LEDs of device 2.
    EXPECT_EQ(simulator.colourBlocksOf(2)[0].colours, std::vector<Rgb>(3, rgb(teal)));
    const ColourBlock spotBlock = simulator.colourBlocksOf(7)[0];
    ASSERT_EQ(spotBlock.colours.size(), 5u);
    EXPECT_EQ(spotBlock.colours[0], (Rgb{0, 0, 0})) << "the spot LED is switched off";
    EXPECT_EQ(spotBlock.colours[1], rgb(teal)) << "the ambient LEDs are on";
    // The send writes the stored value into the model it was given, so the caller's object changes
    // too.
    EXPECT_FALSE(spot->isSpotSwitch) << "the model takes the stored switch";
}

TEST_F(ProductColorPathsDeviceTest, AnLedProductGetsItsAreaColoursCorrectedPerLed) {
    plug(false);
    auto product = test::ledProduct(27, connection->serialPort().portName(), 2);
    // Reversal gives mirrorAreaModel() something to do, and each side has its own colour, so a
    // missing or doubled mirroring would show in the bytes.
    product->isReversal = true;
    product->isWin11DL = true;  // this path does not hand products to Dynamic Lighting
    runTimeSelectionState(env.context()).isWin11DynamicLightVersion = true;
    DeviceLightModel model;
    model.deviceLightModelSendType = DeviceLightModelSendType::ALLSEND;
    model.outPutColorAreaModel = OutPutColorAreaModel(product->getIdentityID());
    OutPutColorAreaModel& area = *model.outPutColorAreaModel;
    area.rightBottomLightList = {{10, 200, 30}};
    area.rightLightList = {{0, 200, 100}};
    area.topLightList = {{200, 40, 0}};
    area.leftLightList = {{100, 0, 200}};
    area.leftBottomLightList = {{90, 90, 20}};
    model.exColorRgbList = numbered(3);  // only managers read it

    sendExtra(*product, model);
    const std::vector<QByteArray> frames = deliver();
    ASSERT_EQ(frames.size(), 1u);
    // The expected frame is built in the order mirror, arrange into strip order, correct each LED.
    // The mirroring works on a copy because the unmirrored area is needed again for the second
    // half of the test.
    AreaColorModel mirrored = area;
    ColorRgbList expected = orderLedColors(mirrorAreaModel(mirrored, *product), *product);
    for (ColorRgbModel& led : expected) {
        led = correctLedColor(led, true, LedCorrection::of(*product));
    }
    EXPECT_EQ(test::spacedHex(simulator.frames().back().bytes),
              test::spacedHex(colorsToSerialData(expected)));

    // Without correction the mirrored colours go out as they are.
    model.isBypassProcessing = true;
    sendExtra(*product, model);
    deliver();
    // Starts again from the unmirrored area, so that the earlier mirroring cannot carry over into
    // this expectation.
    mirrored = area;
    EXPECT_EQ(test::spacedHex(simulator.frames().back().bytes),
              test::spacedHex(colorsToSerialData(
                  orderLedColors(mirrorAreaModel(mirrored, *product), *product))));
}

// A product that reports no LEDs is sent no colour frame on either path,
// where it used to get an empty one with every tick.
TEST_F(ProductColorPathsDeviceTest, AnLedProductWithNoLedsIsSentNothing) {
    plug(false);
    for (const int typeId : {27, 31}) {
        SCOPED_TRACE(typeId);
        auto product = test::ledProduct(typeId, connection->serialPort().portName(), 0);
        DeviceLightModel model;
        model.deviceLightModelSendType = DeviceLightModelSendType::ALLSEND;
        model.outPutColorAreaModel = OutPutColorAreaModel(product->getIdentityID());
        model.outPutColorAreaModel->topLightList = {{200, 40, 0}};
        sendExtra(*product, model);
        env.scheduler().advance(40);
        // Having no LEDs is not a failure: the call returns true although nothing is queued. The
        // clock was advanced before it so that the gate left by the first path cannot explain the
        // empty queue.
        EXPECT_TRUE(ledSender.sendLedProductColor(*connection, *product, model));
        EXPECT_TRUE(connection->frameQueue().empty()) << connection->frameQueue().size();

        // The same product and message now produce a frame, which proves that the zero count alone
        // held it back before. The final deliver() empties the queue for the next type.
        product->topLightNum = 1;  // one LED is enough
        env.scheduler().advance(40);
        sendExtra(*product, model);
        EXPECT_EQ(connection->frameQueue().size(), 1u);
        deliver();
    }
}

// On the area path the RGBW product balances its colours in its own frame
// builder only; the area balance of the other products would correct them a
// second time.
TEST_F(ProductColorPathsDeviceTest, TheRgbwProductSkipsTheAreaColourBalance) {
    plug(false);
    auto product = test::ledProduct(kRgbwProductType, connection->serialPort().portName(), 2);
    DeviceLightModel model;
    model.isColorCorrection = true;
    model.outPutColorAreaModel = OutPutColorAreaModel(product->getIdentityID());
    for (const LightArea side : kStripOrder) {
        model.outPutColorAreaModel->lightList(side) = {{200, 40, 0}, {100, 0, 200}};
    }

    ASSERT_TRUE(ledSender.sendLedProductColor(*connection, *product, model));
    ASSERT_EQ(deliver().size(), 1u);
    AreaColorModel area = *model.outPutColorAreaModel;
    const ColorRgbList leds = orderLedColors(mirrorAreaModel(area, *product), *product);
    // A fresh builder starts with its whites at zero, just as the sender's does for its first
    // frame. Comparing a later frame would need a builder with the same past, because the whites
    // are smoothed from one frame to the next.
    const QByteArray expected = RgbwFrameBuilder().colorsToSerialDataFromKelto7(
        liftsSaturation(model), *product, leds, model.outPutColorAreaModel->whiteLedModel);
    EXPECT_EQ(test::spacedHex(simulator.frames().back().bytes), test::spacedHex(expected));
}

}  // namespace
}  // namespace kelto
