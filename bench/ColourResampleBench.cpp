// The main-side cost of one screen frame for one product: a 132-colour
// capture, the chosen layout's 33 colours cut into the six areas and reduced
// to the product's LED counts, then each area resampled onto the LEDs of a
// 100-LED product, as the device builds its frame.
#include "core/ProductModelFactory.h"
#include "core/WirelessProductColors.h"
#include "model/ColorResampling.h"
#include "runtime/Clock.h"
#include "runtime/ThreadContext.h"
#include "runtime/VirtualScheduler.h"

#include <benchmark/benchmark.h>

namespace kelto {
namespace {

ColorRgbList captureColors() {
    ColorRgbList capture;
    for (int i = 0; i < 132; ++i) {
        capture.emplace_back((i * 37) % 256, (i * 91) % 256, (i * 13) % 256);
    }
    return capture;
}

// Layout k: the 32 border colours of that layout, then its centre-bottom cell.
ColorRgbList layoutList(const ColorRgbList& capture, int k) {
    const int n = (static_cast<int>(capture.size()) - 4) / 4;
    ColorRgbList list(capture.begin() + k * n, capture.begin() + (k + 1) * n);
    list.push_back(capture[capture.size() - 4 + static_cast<std::size_t>(k)]);
    return list;
}

void BM_SplitCaptureAndResampleTo100Leds(benchmark::State& state) {
    const ColorRgbList capture = captureColors();
    const QString identity = QStringLiteral("0-/dev/ttyUSB0-Kelto 3");
    const AreaCounts spans{12, 4, 4, 6, 6, 1};
    // top 32, leftBottom 16, rightBottom 15, left 18, right 18, centre 1.
    const AreaCounts leds{32, 16, 15, 18, 18, 1};
    for (auto _ : state) {
        const OutPutColorAreaModel area =
            splitStripToProductAreaModel(identity, layoutList(capture, 0), spans, leds);
        ColorRgbList frame;
        frame.reserve(static_cast<std::size_t>(leds.sum()));
        for (const LightArea side : kStripOrder) {
            appendAreaColorToPixelColorList(frame, area.lightList(side), leds.of(side));
        }
        benchmark::DoNotOptimize(frame.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SplitCaptureAndResampleTo100Leds);

std::shared_ptr<SubDeviceModel> subDevice(int typeId, int areaIndex) {
    auto device = std::dynamic_pointer_cast<SubDeviceModel>(createProductModel(typeId));
    device->pid = typeId;
    device->areaIndex = areaIndex;
    return device;
}

// One screen frame for a manager of four sub-devices: the representative
// colours once, then each sub-device's LED colours.
void BM_WirelessManagerSubDeviceColors(benchmark::State& state) {
    auto scheduler = std::make_shared<VirtualScheduler>();
    ThreadContext context(scheduler, scheduler, std::make_shared<SystemWallClock>());
    ScopedThreadContext scope(context);
    const std::shared_ptr<SubDeviceModel> devices[] = {
        subDevice(4, 0),   // single colour, 5 LEDs
        subDevice(14, 3),  // per LED, 3 LEDs
        subDevice(15, 0),  // two segments
        subDevice(33, 5),  // tree lamp, 18 LEDs
    };
    const OutPutColorAreaModel area = splitStripToProductAreaModel(
        QStringLiteral("999999-linkName"), layoutList(captureColors(), 0), {12, 4, 4, 6, 6, 1},
        {12, 6, 6, 6, 6, 1});
    for (auto _ : state) {
        const DominantAreaColors dominant = dominantAreaColors(area);
        for (const auto& device : devices) {
            ColorRgbList colors = buildWirelessProductColorList(*device, area, dominant);
            benchmark::DoNotOptimize(colors.data());
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_WirelessManagerSubDeviceColors);

}  // namespace
}  // namespace kelto
