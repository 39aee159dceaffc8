// Device ticks of the colour output. Linked wired products (four of 100
// LEDs; the two of screen sync): from the stored model of the group to the
// colour frames queued on their ports (blend, clean-up, pass rules, colour correction,
// side order, frame bytes). The ports are simulated products on ptys; the
// queued frames are taken off again inside the loop, as the senders would.
#include "DeviceSimulator.h"
#include "core/AppConfig.h"
#include "core/ProductModelFactory.h"
#include "device/DeviceColorOutput.h"
#include "device/RgbwColorFrames.h"
#include "model/ProductIdentity.h"
#include "runtime/Clock.h"
#include "runtime/ThreadContext.h"
#include "runtime/VirtualScheduler.h"
#include "shell/PlatformServices.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace kelto {
namespace {

constexpr int kProducts = 4;

class BenchPorts final : public ColorOutputPorts {
public:
    const ProductModelList& productModelList() const override { return products; }
    std::size_t connectionCount() const override { return connections.size(); }
    SerialPortConnection& connectionAt(std::size_t index) override { return *connections[index]; }
    void setPageCode(int) override {}

    ProductModelList products;
    std::vector<std::unique_ptr<SerialPortConnection>> connections;
};

// 100 LEDs: rightBottom 15, right 18, top 32, left 18, leftBottom 16, centre 1.
std::shared_ptr<LedProductModel> product(int index, const QString& portName) {
    auto model = std::make_shared<LedProductModel>();
    model->pid = 0;
    model->productName = QStringLiteral("Kelto %1").arg(index);
    model->portName = portName;
    model->rightBottomLightNum = 15;
    model->rightLightNum = 18;
    model->topLightNum = 32;
    model->leftLightNum = 18;
    model->leftBottomLightNum = 16;
    model->exeCenterBottomLightNum = 1;
    return model;
}

// The colour cells per side of a frame: 12 top cells, 6 per other side, one
// centre; the sync controller's capture gives 4 to each bottom half.
constexpr AreaCounts kBenchSpans{12, 6, 6, 6, 6, 1};
constexpr AreaCounts kSyncSpans{12, 4, 4, 6, 6, 1};

// A frame for the linked group.
DeviceLightModel groupModel(int shift, const AreaCounts& cells = kBenchSpans) {
    DeviceLightModel model;
    model.outPutColorAreaModel = OutPutColorAreaModel(QString(kLinkageIdentityId));
    model.runTimeSelectionState.isLinkage = true;
    model.colorTransitionRate = 0.5;
    int n = shift;
    for (const LightArea side : kStripOrder) {
        ColorRgbList& list = model.outPutColorAreaModel->lightList(side);
        for (int i = 0; i < cells.of(side); ++i, n += 37) {
            list.emplace_back(n % 256, (n * 3) % 256, (n * 7) % 256);
        }
    }
    return model;
}

// Simulated wired products on ptys, one open connection each.
class WiredPorts {
public:
    // False (with the benchmark skipped) when a port cannot be made.
    bool plug(benchmark::State& state, ThreadContext& context, const QString& folder, int count) {
        for (int i = 0; i < count; ++i) {
            auto simulator = std::make_unique<devsim::DeviceSimulator>();
            simulator->setLinkPath(folder + QStringLiteral("/ttyBENCH%1").arg(i));
            if (!simulator->plug()) {
                state.SkipWithError("no pty");
                return false;
            }
            auto connection =
                std::make_unique<SerialPortConnection>(context, simulator->portPath());
            if (!connection->open()) {
                state.SkipWithError("port does not open");
                return false;
            }
            ports.connections.push_back(std::move(connection));
            m_simulators.push_back(std::move(simulator));
        }
        return true;
    }
    QString portName(int index) const {
        return ports.connections[static_cast<std::size_t>(index)]->serialPort().portName();
    }

    BenchPorts ports;

private:
    std::vector<std::unique_ptr<devsim::DeviceSimulator>> m_simulators;
};

// Ticks with the two frames in turn, so every tick has new colours to send;
// the frames queued are taken off the ports again, as the senders would.
void runLinkedTicks(benchmark::State& state, ThreadContext& context, VirtualScheduler& scheduler,
                    BenchPorts& ports, const DeviceLightModel (&frames)[2]) {
    DeviceColorOutput output(context);
    DeviceColorState colorState;
    int tick = 0;
    std::size_t queued = 0;
    for (auto _ : state) {
        colorState.takeModel(frames[tick++ % 2]);
        scheduler.advance(40);
        output.runTick(colorState, ports, false);
        for (auto& connection : ports.connections) {
            while (std::optional<QueuedFrame> frame = connection->takeNextFrame()) {
                benchmark::DoNotOptimize(frame->bytes.constData());
                ++queued;
            }
        }
    }
    if (queued != static_cast<std::size_t>(tick) * ports.connections.size()) {
        state.SkipWithError("a tick queued fewer frames than products");
    }
}

void BM_DeviceTickFourLinkedProducts(benchmark::State& state) {
    auto scheduler = std::make_shared<VirtualScheduler>();
    ThreadContext context(scheduler, scheduler, std::make_shared<SystemWallClock>());
    ScopedThreadContext scope(context);
    installDeviceWorkerServices(context);
    QTemporaryDir dir;
    WiredPorts wired;
    if (!wired.plug(state, context, dir.path(), kProducts)) {
        return;
    }
    for (int i = 0; i < kProducts; ++i) {
        wired.ports.products.push_back(product(i, wired.portName(i)));
    }
    const DeviceLightModel frames[] = {groupModel(0), groupModel(101)};
    runLinkedTicks(state, context, *scheduler, wired.ports, frames);
}
BENCHMARK(BM_DeviceTickFourLinkedProducts)->Unit(benchmark::kMicrosecond);

// Screen sync as devlink runs it: two linked products as the simulator
// describes them by default (36 LEDs, rates 100 %), the type of the
// argument, and the sync controller's frames (its capture spans, the
// white LEDs mixed with the colours, so the same-colour filter never holds
// a frame back).
void BM_DeviceTickScreenSyncTwoLinkedProducts(benchmark::State& state) {
    constexpr int kSyncProducts = 2;
    const int typeId = static_cast<int>(state.range(0));
    auto scheduler = std::make_shared<VirtualScheduler>();
    ThreadContext context(scheduler, scheduler, std::make_shared<SystemWallClock>());
    ScopedThreadContext scope(context);
    installDeviceWorkerServices(context);
    QTemporaryDir dir;
    WiredPorts wired;
    if (!wired.plug(state, context, dir.path(), kSyncProducts)) {
        return;
    }
    for (int i = 0; i < kSyncProducts; ++i) {
        std::shared_ptr<ProductModel> model = createProductModel(typeId);
        model->pid = typeId;
        model->productName = QStringLiteral("Kelto %1").arg(i);
        model->portName = wired.portName(i);
        model->redRate = model->greenRate = model->blueRate = 1.0;
        wired.ports.products.push_back(std::move(model));
    }
    DeviceLightModel frames[] = {groupModel(0, kSyncSpans), groupModel(101, kSyncSpans)};
    for (DeviceLightModel& frame : frames) {
        frame.outPutColorAreaModel->whiteLedModel.whiteLedModeEnum =
            WhiteLedModeEnum::whiteRgbMixAdjust;
    }
    runLinkedTicks(state, context, *scheduler, wired.ports, frames);
}
BENCHMARK(BM_DeviceTickScreenSyncTwoLinkedProducts)
    ->ArgName("type")
    ->Arg(0)
    ->Arg(kRgbwProductType)
    ->Unit(benchmark::kMicrosecond);

// One tick for a wireless manager with three tree lamps (their sizes stored in
// TreeLampUserConfig.json) and three strips: packing, slices of the extra
// list, the lamp switches of subdeviceConfig.json and the two frames.
void BM_DeviceTickWirelessManager(benchmark::State& state) {
    auto scheduler = std::make_shared<VirtualScheduler>();
    QTemporaryDir dir;
    ThreadContext context(scheduler, scheduler, std::make_shared<SystemWallClock>());
    context.service<AppConfig>().setPaths(AppPaths{dir.path(), dir.path()});
    ScopedThreadContext scope(context);
    installDeviceWorkerServices(context);
    const QString userFolder = context.service<AppConfig>().userFolderPath();
    QDir().mkpath(userFolder);
    devsim::DeviceSimulator simulator;
    simulator.setWirelessManager({});
    simulator.setLinkPath(dir.path() + QStringLiteral("/ttyBENCHW"));
    if (!simulator.plug()) {
        state.SkipWithError("no pty");
        return;
    }
    BenchPorts ports;
    ports.connections.push_back(
        std::make_unique<SerialPortConnection>(context, simulator.portPath()));
    if (!ports.connections[0]->open()) {
        state.SkipWithError("port does not open");
        return;
    }
    auto manager = std::dynamic_pointer_cast<ProductWirelessManagerModel>(createProductModel(10));
    manager->pid = 10;
    manager->portName = ports.connections[0]->serialPort().portName();
    QByteArray treeLamps = R"({"TreeLamp": [)";
    const int types[] = {32, 33, 34, 14, 14, 16};
    for (int k = 0; k < 6; ++k) {
        auto device = std::dynamic_pointer_cast<SubDeviceModel>(createProductModel(types[k]));
        device->pid = types[k];
        device->deviceIndex = k + 1;
        device->mac = {8, 8, 8, 8, 8, k + 1};
        device->wirelessManager = manager;
        if (k < 3) {
            treeLamps += (k > 0 ? "," : "") + QByteArray(R"({"id": ")") +
                         device->getMacKey().toUtf8() + R"(", "index": 2})";
        }
        manager->wirelessDeviceList.push_back(device);
    }
    QFile file(userFolder + QStringLiteral("/TreeLampUserConfig.json"));
    if (!file.open(QIODevice::WriteOnly) || file.write(treeLamps + "]}") < 0) {
        state.SkipWithError("cannot write the tree-lamp file");
        return;
    }
    file.close();
    ports.products.push_back(manager);

    DeviceLightModel frames[2];
    for (int f = 0; f < 2; ++f) {
        frames[f].deviceLightModelSendType = DeviceLightModelSendType::WIRELESS;
        frames[f].outPutColorAreaModel = OutPutColorAreaModel(manager->getIdentityID());
        for (int k = 0; k < 100; ++k) {
            frames[f].exColorRgbList.emplace_back((k * 37 + f) % 256, (k * 11) % 256, 90);
        }
    }
    DeviceColorOutput output(context);
    DeviceColorState colorState;
    int tick = 0;
    std::size_t queued = 0;
    for (auto _ : state) {
        colorState.takeModel(frames[tick++ % 2]);
        scheduler->advance(40);
        output.runTick(colorState, ports, false);
        while (std::optional<QueuedFrame> frame = ports.connections[0]->takeNextFrame()) {
            benchmark::DoNotOptimize(frame->bytes.constData());
            ++queued;
        }
    }
    if (queued < static_cast<std::size_t>(tick)) {
        state.SkipWithError("a tick queued no frame");
    }
}
BENCHMARK(BM_DeviceTickWirelessManager)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kelto
