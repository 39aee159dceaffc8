/*
 * Checks what one 40 ms step of the colour output puts on the wire, using real serial connections
 * to simulated products and a virtual clock. A test lists products on opened ports, hands light
 * models to the shared state, then runs a tick that reads state, ports and the pause flag. Frames
 * for LED products land in the connections' queues, where the test takes them out. The per-product
 * and manager-area paths end in a recorder, so for them the tests check who was served rather than
 * bytes. A port has to exist before a product is listed on it, because products find their
 * connection by port name.
 */
#include "device/DeviceColorOutput.h"

#include "DeviceSimulator.h"
#include "core/ErrorLogHandler.h"
#include "core/ProductModelFactory.h"
#include "core/RunTimeProductVariable.h"
#include "device/LedColorFrames.h"
#include "support/FrameHex.h"
#include "support/TestContext.h"
#include "support/TestProducts.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kelto {
namespace {

using devsim::DeviceSimulator;

// Target of a group message: with isLinkage set as well, such a model is meant for the listed
// products together rather than for one identity.
const QString kLink = QString(kLinkageIdentityId);

// The ports of the test: real connections to simulated products.
class TestPorts final : public ColorOutputPorts {
public:
    const ProductModelList& productModelList() const override { return products; }
    std::size_t connectionCount() const override { return connections.size(); }
    SerialPortConnection& connectionAt(std::size_t index) override { return *connections[index]; }
    void setPageCode(int code) override { pageCode = code; }

    ProductModelList products;
    std::vector<std::unique_ptr<SerialPortConnection>> connections;
    // Written by the output during a tick; the colour correction test compares it with the page
    // code of the model it sent.
    int pageCode = -100;
};

// Records what reaches the per-product path and the managers' area path.
class RecordingExtraSender final : public ColorDataExtraSender {
public:
    // The call is recorded before the possible throw, so a product that fails still shows up in
    // perProduct and sections.
    void handleAndSendColorDataExtra(SerialPortConnection&, ProductModel& product,
                                     const DeviceLightModel&,
                                     std::span<const ColorRgbModel> exColours) override {
        perProduct.push_back(product.pid);
        sections.emplace_back(exColours.begin(), exColours.end());
        if (throwFor == product.pid) {
            throw std::runtime_error("sub-device too large");
        }
    }
    void sendManagerAreaColor(SerialPortConnection&, ProductWirelessManagerModel& manager,
                              const DeviceLightModel&) override {
        managerArea.push_back(manager.pid);
    }

    std::vector<int> perProduct;
    std::vector<ColorRgbList> sections;  // the extra colours each product was given
    std::vector<int> managerArea;
    // The pid whose per-product call throws. The default -1 matches none of the products these
    // tests create.
    int throwFor = -1;
};

// Builds a model with a single colour in each strip's list; the output spreads a list over the
// LEDs of its strip, so one entry fills the whole strip. Tests that need a gradient or an
// empty-looking strip overwrite the lists afterwards.
DeviceLightModel colourModel(const QString& target, const ColorRgbModel& color) {
    DeviceLightModel model;
    model.outPutColorAreaModel = OutPutColorAreaModel(target);
    for (const LightArea side : kStripOrder) {
        model.outPutColorAreaModel->lightList(side) = {color};
    }
    model.outPutColorAreaModel->modeKey = ModeKey::color;
    return model;
}

class DeviceColorOutputDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ErrorLogHandler().init(QStringLiteral("DeviceCommunicateThread"));
        addSimulatedPort();
    }

    // A simulated product on its own pty, with a connection whose sender is
    // not started: frames stay in the queue for the test to take.
    SerialPortConnection& addSimulatedPort() {
        auto simulator = std::make_unique<DeviceSimulator>();
        // The link number is the count before this simulator is stored, so the ports become
        // ttyKELTO0, ttyKELTO1 and so on without clashing.
        simulator->setLinkPath(env.root() + QStringLiteral("/ttyKELTO%1").arg(simulators.size()));
        EXPECT_TRUE(simulator->plug()) << simulator->errorText().toStdString();
        auto connection =
            std::make_unique<SerialPortConnection>(env.context(), simulator->portPath());
        EXPECT_TRUE(connection->open());
        // Both vectors grow together: simulators[i] is the far end of ports.connections[i], which
        // the golden frame test relies on.
        simulators.push_back(std::move(simulator));
        ports.connections.push_back(std::move(connection));
        // The reference survives later calls, since the vector holds pointers and growing it does
        // not move the connections themselves.
        return *ports.connections.back();
    }

    // Indexes without a check: port i must have been added by addSimulatedPort() first. SetUp()
    // provides port 0.
    QString portName(std::size_t i) const { return ports.connections[i]->serialPort().portName(); }

    // The list and the caller share one object, so a test can change the product's fields after
    // adding it and the next tick sees them.
    std::shared_ptr<LedProductModel> addLedProduct(int typeId, std::size_t port = 0) {
        auto product = test::ledProduct(typeId, portName(port), 6);
        ports.products.push_back(product);
        return product;
    }

    // One 40 ms tick; the frames it queued, taken from every connection.
    std::vector<QByteArray> tick() {
        // Time moves before the run, so a port that took a frame on the previous tick is past its
        // 20 ms gate again.
        env.scheduler().advance(40);
        output.runTick(state, ports, isPaused);
        std::vector<QByteArray> frames;
        for (auto& connection : ports.connections) {
            // Draining the queue to the end keeps one tick's frames out of the next result. Frames
            // come in connection order: with one per port, frames[0] belongs to port 0.
            while (std::optional<QueuedFrame> frame = connection->takeNextFrame()) {
                frames.push_back(frame->bytes);
            }
        }
        return frames;
    }

    // Declared first and therefore destroyed last: the connections and the output below are built
    // on its context.
    test::TestContext env;
    std::vector<std::unique_ptr<DeviceSimulator>> simulators;
    TestPorts ports;
    // Owned by the output; the test keeps a view of what it records.
    std::unique_ptr<RecordingExtraSender> ownedExtra = std::make_unique<RecordingExtraSender>();
    // Members initialise in declaration order, so this reference has to be bound before the next
    // member moves the pointer away. Afterwards ownedExtra is null, while extra still names the
    // object the output holds.
    RecordingExtraSender& extra = *ownedExtra;
    DeviceColorOutput output{env.context(), std::move(ownedExtra)};
    DeviceColorState state;
    // Handed to runTick by tick(), so a test pauses or resumes the worker by setting it between
    // ticks.
    bool isPaused = false;
};

QByteArray blackFrame(int leds) {
    return colorsToSerialData(ColorRgbList(static_cast<std::size_t>(leds)));
}

// The frame a product's simulator receives: what the sender writes is what
// was queued, byte for byte.
TEST_F(DeviceColorOutputDeviceTest, AColourModelArrivesAsTheGoldenFrame) {
    auto product = addLedProduct(0);
    // Rates of 1.0, together with the saturation boost switched off below, leave the colours
    // unchanged, so the model's values can be read directly in the expected bytes.
    product->redRate = 1.0;
    product->greenRate = 1.0;
    product->blueRate = 1.0;
    DeviceLightModel model = colourModel(product->getIdentityID(), {});
    model.isSaturationBoost = false;
    OutPutColorAreaModel& area = *model.outPutColorAreaModel;
    area.rightBottomLightList = {{0x61, 0x62, 0x63}};
    area.rightLightList = {{0x21, 0x22, 0x23}};
    // Two colours share the top strip's 12 LEDs, 6 each. The other strips have one colour for 6
    // LEDs, and each strip has its own range of values, so a swapped strip would show.
    area.topLightList = {{0x31, 0x32, 0x33}, {0x34, 0x35, 0x36}};
    area.leftLightList = {{0x41, 0x42, 0x43}};
    area.leftBottomLightList = {{0x51, 0x52, 0x53}};
    state.takeModel(model);
    // tick() is not used here because it would take the frame out of the queue; the started sender
    // has to carry it to the simulator.
    ports.connections[0]->startSender();
    env.scheduler().advance(40);
    output.runTick(state, ports, false);
    env.scheduler().advance(40);
    ASSERT_TRUE(simulators[0]->waitForFrames(1));

    // The expected frame is 6 leading bytes, 36 LEDs of 3 bytes and 2 closing bytes, 116 in all.
    // The strips follow one another as right bottom, right, top, left, left bottom.
    std::string hex = "AA 55 01 00 6D 00";
    const auto repeat = [&hex](const char* rgb, int n) {
        for (int i = 0; i < n; ++i) {
            hex += std::string(" ") + rgb;
        }
    };
    repeat("61 62 63", 6);
    repeat("21 22 23", 6);
    repeat("31 32 33", 6);
    repeat("34 35 36", 6);
    repeat("41 42 43", 6);
    repeat("51 52 53", 6);
    hex += " 0D 0A";
    EXPECT_EQ(test::spacedHex(simulators[0]->frames()[0].bytes),
              test::spacedHex(test::hexBytes(hex)));
}

TEST_F(DeviceColorOutputDeviceTest, ColourCorrectionAndTheReversedOrderReachTheFrame) {
    auto product = addLedProduct(0);
    product->isReversal = true;
    // With this direction only the two side strips are in the frame, 6 LEDs each, so 12 colours
    // are expected instead of 36.
    product->linkageDirectionEnum = LightEffectDirectionEnum::leftRight;
    DeviceLightModel model = colourModel(product->getIdentityID(), {});
    model.outPutColorAreaModel->rightLightList = {{0, 200, 100}};
    model.outPutColorAreaModel->leftLightList = {{100, 0, 200}, {50, 0, 250}};
    state.takeModel(model);
    const std::vector<QByteArray> frames = tick();
    ASSERT_EQ(frames.size(), 1u);
    // Mirrored: the right side shows the left's colours, last first.
    ColorRgbList expected;
    const LedCorrection rates = LedCorrection::of(*product);
    // The left list {100,0,200}, {50,0,250} is read from its end, and its two colours share 6
    // LEDs, 3 each. The right list's single colour then fills the other 6.
    expected.insert(expected.end(), 3, correctLedColor({50, 0, 250}, true, rates));
    expected.insert(expected.end(), 3, correctLedColor({100, 0, 200}, true, rates));
    expected.insert(expected.end(), 6, correctLedColor({0, 200, 100}, true, rates));
    EXPECT_EQ(test::spacedHex(frames[0]), test::spacedHex(colorsToSerialData(expected)));
    EXPECT_EQ(ports.pageCode, model.runTimeSelectionState.pageCode);
}

TEST_F(DeviceColorOutputDeviceTest, AnUnchangedColourGoesOutOnThreeTicksOfFifty) {
    auto product = addLedProduct(0);
    state.takeModel(colourModel(product->getIdentityID(), {0, 120, 200}));
    std::vector<int> sentOn;
    // Sixty ticks cover one full round of 50 and the start of the next: sent on 1 to 3, held back
    // on 4 to 50, sent again from 51. At 40 ms a tick, a still colour is repeated every 2 seconds.
    for (int t = 1; t <= 60; ++t) {
        if (!tick().empty()) {
            sentOn.push_back(t);
        }
    }
    EXPECT_EQ(sentOn, (std::vector<int>{1, 2, 3, 51, 52, 53}));

    // A change goes out at once and starts the count again.
    state.takeModel(colourModel(product->getIdentityID(), {200, 120, 0}));
    // This is tick 61, inside the held-back stretch after 53, so only the changed colour can
    // explain the frame.
    EXPECT_EQ(tick().size(), 1u);

    // Sub-devices take their colours from the extra list: a change there
    // alone is a change. First the blend settles on the new colour and the
    // filter holds it back.
    int settled = 0;
    // Runs until the first tick without a frame. The limit of 100 turns a blend that never settles
    // into a failed assertion instead of an endless loop.
    while (settled < 100 && !tick().empty()) {
        ++settled;
    }
    ASSERT_LT(settled, 100);
    // The strip colours stay the same and the filter is already holding back, so each of these six
    // frames is due to the new extra list alone.
    for (int t = 1; t <= 6; ++t) {
        DeviceLightModel model = colourModel(product->getIdentityID(), {200, 120, 0});
        model.exColorRgbList = {ColorRgbModel(t, 0, 0)};
        state.takeModel(model);
        EXPECT_EQ(tick().size(), 1u) << "extra list changed on tick " << t;
    }
}

TEST_F(DeviceColorOutputDeviceTest, WhiteOutputAndMustSendModelsGoOutOnEveryTick) {
    auto product = addLedProduct(0);
    DeviceLightModel white = colourModel(product->getIdentityID(), {0, 120, 200});
    white.outPutColorAreaModel->whiteLedModel.whiteLedModeEnum =
        WhiteLedModeEnum::whiteRgbMixAdjust;
    state.takeModel(white);
    // Eight ticks go well past the three sends an unchanged colour gets, so ticks 4 to 8 show that
    // the filter is not applied.
    for (int t = 1; t <= 8; ++t) {
        EXPECT_EQ(tick().size(), 1u) << "tick " << t;
    }
    DeviceLightModel mustSend = colourModel(product->getIdentityID(), {0, 120, 200});
    mustSend.isMustSend = true;
    state.takeModel(mustSend);
    // A must-send model passes the pause as well as the repeat filter; a normal model does not, as
    // the next test shows.
    isPaused = true;
    for (int t = 1; t <= 8; ++t) {
        EXPECT_EQ(tick().size(), 1u) << "must-send, paused, tick " << t;
    }
}

TEST_F(DeviceColorOutputDeviceTest, APausedWorkerHoldsBackNormalModels) {
    auto product = addLedProduct(0);
    state.takeModel(colourModel(product->getIdentityID(), {0, 120, 200}));
    isPaused = true;
    EXPECT_TRUE(tick().empty());
    // Holding back leaves no trace in the output: nothing counts as sent. The model stays in the
    // state, so the tick after the pause sends it without a new message.
    EXPECT_EQ(output.lastSentModel(product->getIdentityID()), nullptr);
    isPaused = false;
    EXPECT_EQ(tick().size(), 1u);
}

TEST_F(DeviceColorOutputDeviceTest, LightOffSendsBlackTurnOffFramesOnEveryTick) {
    auto product = addLedProduct(0);
    DeviceLightModel model = colourModel(product->getIdentityID(), {0, 120, 200});
    // Switches off this one product by its identity, in the selection state that travels with the
    // model.
    model.runTimeSelectionState.lightOpenMap[product->getIdentityID()] = false;
    state.takeModel(model);
    isPaused = true;  // also while paused
    for (int t = 1; t <= 5; ++t) {
        const std::vector<QByteArray> frames = tick();
        ASSERT_EQ(frames.size(), 1u) << "tick " << t;
        EXPECT_EQ(frames[0], blackFrame(36));
    }
    const DeviceLightModel* last = output.lastSentModel(product->getIdentityID());
    ASSERT_NE(last, nullptr);
    // The test set neither flag. The output keeps the turn-off version it made as the last sent
    // model, marked as must-send.
    EXPECT_TRUE(last->outPutColorAreaModel->isTurnOff);
    EXPECT_TRUE(last->isMustSend);
}

TEST_F(DeviceColorOutputDeviceTest, CloseAllLightBlackensEveryLink) {
    addSimulatedPort();
    auto first = addLedProduct(0, 0);
    auto second = addLedProduct(13, 1);
    // These models are not linked, so each product needs one of its own for its link to be served.
    for (const auto& product : {first, second}) {
        DeviceLightModel model = colourModel(product->getIdentityID(), {0, 120, 200});
        model.runTimeSelectionState.isCloseAllLight = true;
        state.takeModel(model);
    }
    for (int t = 1; t <= 3; ++t) {
        const std::vector<QByteArray> frames = tick();
        ASSERT_EQ(frames.size(), 2u);
        EXPECT_EQ(frames[0], blackFrame(36));
        EXPECT_EQ(frames[1], blackFrame(36));
    }
    EXPECT_TRUE(output.lastSentModel(second->getIdentityID())->outPutColorAreaModel->isTurnOff);
}

TEST_F(DeviceColorOutputDeviceTest, SendTypesChooseThePathAndTheProducts) {
    addSimulatedPort();
    auto wired = addLedProduct(0, 0);
    auto manager = createProductModel(10);
    manager->pid = 10;
    manager->productName = QStringLiteral("Manager");
    manager->portName = portName(1);
    ports.products.push_back(manager);

    struct Case {
        DeviceLightModelSendType type;
        std::shared_ptr<ProductModel> target;
        std::size_t wiredFrames;
        std::vector<int> perProduct;
        std::vector<int> managerArea;
    };
    using enum DeviceLightModelSendType;
    // Each row gives type, target, queued frames, per-product calls and area calls. COMMON to the
    // manager takes the area path and KELTO to it does nothing. WIRELESS skips the wired product,
    // while ALLSEND sends both kinds down the per-product path, so even the wired product queues
    // no frame.
    const std::vector<Case> cases = {
        {COMMON, wired, 1, {}, {}},   {COMMON, manager, 0, {}, {10}},
        {KELTO, wired, 1, {}, {}},    {KELTO, manager, 0, {}, {}},
        {WIRELESS, wired, 0, {}, {}}, {WIRELESS, manager, 0, {10}, {}},
        {ALLSEND, wired, 0, {0}, {}}, {ALLSEND, manager, 0, {10}, {}},
    };
    int colour = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(enumText(c.type).toStdString() + " to " + std::to_string(c.target->pid));
        extra.perProduct.clear();
        extra.managerArea.clear();
        state = DeviceColorState();  // no other link repeats its model
        // The output lives on from case to case although the state is reset. A new green value
        // each time, 10 to 17, keeps a case from looking like a repeat of an earlier one.
        DeviceLightModel model = colourModel(c.target->getIdentityID(), {0, 10 + colour++, 200});
        model.deviceLightModelSendType = c.type;
        state.takeModel(model);
        EXPECT_EQ(tick().size(), c.wiredFrames);
        EXPECT_EQ(extra.perProduct, c.perProduct);
        EXPECT_EQ(extra.managerArea, c.managerArea);
    }
}

// A linked message's extra list holds one section per manager, in list
// order; a message for one manager is that manager's alone.
TEST_F(DeviceColorOutputDeviceTest, ALinkedMessageGivesEachManagerItsOwnSection) {
    addSimulatedPort();
    addSimulatedPort();
    // Lists a manager with one sub-device per entry of leds. The sum of the entries is the length
    // of its section, and the order of the calls fixes the order of the sections.
    const auto managerOn = [&](std::size_t port, const std::vector<int>& leds) {
        auto manager =
            std::dynamic_pointer_cast<ProductWirelessManagerModel>(createProductModel(10));
        manager->pid = 10;
        manager->productName = QStringLiteral("Manager");
        manager->portName = portName(port);
        for (std::size_t k = 0; k < leds.size(); ++k) {
            auto device = std::dynamic_pointer_cast<SubDeviceModel>(createProductModel(16));
            device->pid = 16;
            device->deviceIndex = static_cast<int>(k) + 1;
            device->allLightNum = leds[k];
            manager->wirelessDeviceList.push_back(device);
        }
        ports.products.push_back(manager);
        return manager;
    };
    addLedProduct(0, 0);
    const auto first = managerOn(1, {3, 2});
    const auto second = managerOn(2, {4});
    ColorRgbList colours;
    // Nine colours, exactly 3 + 2 for the first manager and 4 for the second. Each has its own red
    // value, so a section cut at the wrong place is noticed: the first gets 0 to 4, the second 5
    // to 8.
    for (int k = 0; k < 9; ++k) {
        colours.push_back({k, 0, 0});
    }
    const ColorRgbList firstSection(colours.begin(), colours.begin() + 5);
    const ColorRgbList secondSection(colours.begin() + 5, colours.end());

    struct Case {
        DeviceLightModelSendType type;
        QString target;
        std::vector<int> perProduct;
        std::vector<ColorRgbList> sections;
    };
    using enum DeviceLightModelSendType;
    // The LED product reached by a linked ALLSEND sees the whole list and does not shift the
    // managers' sections. A manager addressed directly also gets all nine colours, even when its
    // sub-devices have fewer LEDs.
    const std::vector<Case> cases = {
        {WIRELESS, kLink, {10, 10}, {firstSection, secondSection}},
        {ALLSEND, kLink, {0, 10, 10}, {colours, firstSection, secondSection}},
        {WIRELESS, second->getIdentityID(), {10}, {colours}},
        {WIRELESS, first->getIdentityID(), {10}, {colours}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(enumText(c.type).toStdString() + " to " + c.target.toStdString());
        extra.perProduct.clear();
        extra.sections.clear();
        state = DeviceColorState();
        DeviceLightModel model = colourModel(c.target, {0, 10, 200});
        // The group target and the linkage flag go together; the rows addressed to one manager are
        // sent as unlinked messages.
        model.runTimeSelectionState.isLinkage = c.target == kLink;
        model.deviceLightModelSendType = c.type;
        model.exColorRgbList = colours;
        state.takeModel(model);
        tick();
        EXPECT_EQ(extra.perProduct, c.perProduct);
        EXPECT_EQ(extra.sections, c.sections);
    }
}

TEST_F(DeviceColorOutputDeviceTest, LinkageServesOnlyTheGroupUntilItEnds) {
    addSimulatedPort();
    auto first = addLedProduct(0, 0);
    auto second = addLedProduct(13, 1);
    state.takeModel(colourModel(first->getIdentityID(), {0, 120, 200}));
    EXPECT_EQ(tick().size(), 1u);

    DeviceLightModel group = colourModel(kLink, {200, 120, 0});
    group.runTimeSelectionState.isLinkage = true;
    state.takeModel(group);
    EXPECT_TRUE(state.isLinkageMode);
    const std::vector<QByteArray> frames = tick();
    EXPECT_EQ(frames.size(), 2u) << "the group's model reaches every listed product";
    // The first product's own link, taken before the group's, is gone by now, so its old colour
    // cannot compete with the group's.
    EXPECT_EQ(state.linkNames, std::vector<QString>{kLink});

    // Linkage ends: the group is pruned, and the single product comes back
    // only with a new message of its own.
    DeviceLightModel single = colourModel(second->getIdentityID(), {0, 200, 0});
    state.takeModel(single);
    EXPECT_FALSE(state.isLinkageMode);
    // One frame, not two: the first product does not fall back to the model it had before the
    // group.
    EXPECT_EQ(tick().size(), 1u);
    EXPECT_EQ(state.linkNames, std::vector<QString>{second->getIdentityID()});
}

TEST_F(DeviceColorOutputDeviceTest, LinksOfNoKnownProductAndNoTargetAreDropped) {
    addLedProduct(0);
    state.takeModel(colourModel(QStringLiteral("---"), {0, 120, 200}));
    state.takeModel(colourModel(QStringLiteral("7-gone-Kelto"), {0, 120, 200}));
    // The two are dropped at different points. A model without a target never enters the list,
    // while one for an unknown product stays until a tick compares it with the product list.
    EXPECT_EQ(state.linkNames, std::vector<QString>{QStringLiteral("7-gone-Kelto")});
    EXPECT_TRUE(tick().empty());
    EXPECT_TRUE(state.linkNames.empty());
}

TEST_F(DeviceColorOutputDeviceTest, AFailingProductIsReportedOnceAndTheOthersAreServed) {
    addSimulatedPort();
    addSimulatedPort();
    auto tooLong = addLedProduct(0, 0);
    tooLong->topLightNum = 30000;  // more LEDs than one frame can carry
    auto manager = createProductModel(10);
    manager->pid = 10;
    manager->portName = portName(1);
    ports.products.push_back(manager);
    auto fine = addLedProduct(13, 2);
    // The manager sits between the two LED products, so the 13 recorded after it shows that the
    // loop goes on past the exception.
    extra.throwFor = 10;

    DeviceLightModel group = colourModel(kLink, {0, 120, 200});
    group.runTimeSelectionState.isLinkage = true;
    group.deviceLightModelSendType = DeviceLightModelSendType::ALLSEND;
    state.takeModel(group);
    EXPECT_TRUE(tick().empty()) << "ALLSEND reaches only the per-product path";
    EXPECT_EQ(extra.perProduct, (std::vector<int>{0, 10, 13}));

    group.deviceLightModelSendType = DeviceLightModelSendType::COMMON;
    group.outPutColorAreaModel->topLightList = {{0, 0, 255}};
    state.takeModel(group);
    // COMMON makes the oversized product fail on the frame path, while the manager now takes the
    // area path, which does not throw. The last product still gets its frame on each of the three
    // ticks.
    for (int t = 1; t <= 3; ++t) {
        const std::vector<QByteArray> frames = tick();
        ASSERT_EQ(frames.size(), 1u) << "tick " << t;
        EXPECT_EQ(frames[0].size(), 3 * 36 + 8) << "the product after the failing one";
    }
    const QByteArray log = env.errorLog();
    // One entry for the manager's exception and one for the oversized frame; the repeated ticks
    // add no further entries.
    EXPECT_EQ(env.errorLogEntryCount(), 2) << log.toStdString();
    EXPECT_TRUE(log.contains("sub-device too large"));
    EXPECT_TRUE(log.contains("colour frame too long"));
}

TEST_F(DeviceColorOutputDeviceTest, ProductsUnderDynamicLightingAndClosedPortsGetNothing) {
    addSimulatedPort();
    auto handed = addLedProduct(27, 0);
    handed->isWin11DL = true;
    auto closed = addLedProduct(0, 1);
    ports.connections[1]->close();
    // Set in the application's selection state, not in the model's copy. The product's own mark
    // and this flag together keep its colours back.
    runTimeSelectionState(env.context()).isWin11DynamicLightVersion = true;
    DeviceLightModel group = colourModel(kLink, {0, 120, 200});
    group.runTimeSelectionState.isLinkage = true;
    state.takeModel(group);
    EXPECT_TRUE(tick().empty());

    runTimeSelectionState(env.context()).isWin11DynamicLightVersion = false;
    group.outPutColorAreaModel->topLightList = {{0, 0, 255}};
    state.takeModel(group);
    // The mark on the product is still set, but without the application flag it is served again.
    // The other port remains closed, so a single frame is expected.
    EXPECT_EQ(tick().size(), 1u);
}

// Two links on one port within a tick: the second waits for the port's gate.
TEST_F(DeviceColorOutputDeviceTest, OnePortTakesOneFramePerTwentyMs) {
    auto first = addLedProduct(0, 0);
    auto second = addLedProduct(13, 0);
    state.takeModel(colourModel(first->getIdentityID(), {0, 120, 200}));
    state.takeModel(colourModel(second->getIdentityID(), {0, 200, 120}));
    // Both links are handled at the same instant of virtual time, so the second falls within the
    // 20 ms the first one's frame blocks the port.
    EXPECT_EQ(tick().size(), 1u);
}

}  // namespace
}  // namespace kelto
