// The Wayland capture's tick: the 132 cells of the four layouts averaged on
// the newest frame of a PipeWire screen stream, read in place. The stream
// comes from a simulated screen cast (screencastsim, beside this program)
// of KELTO_BENCH_SCREEN_SIZE (default 1920x1080) that the portal stand-in
// shares, on the bus and PipeWire daemon of the environment (scripts/bench
// starts a wayland host for it).
#include "modes/ScreenCaptureLayout.h"
#include "platform/screencapture/PortalScreenCapture.h"
#include "runtime/QtScheduler.h"
#include "support/ScreenCastHost.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <string>
#include <vector>

namespace kelto {
namespace {

void BM_PortalCaptureTick(benchmark::State& state) {
    const QStringList size =
        qEnvironmentVariable("KELTO_BENCH_SCREEN_SIZE", QStringLiteral("1920x1080")).split(u'x');
    test::ScreenCastHost::Options options;
    options.width = size.value(0).toInt();
    options.height = size.value(1).toInt();
    options.firstColour = QColor(40, 90, 200);
    test::ScreenCastHost host(options);
    if (!host.start()) {
        state.SkipWithError(host.errorText().toStdString().c_str());
        return;
    }
    QtScheduler scheduler;
    PortalScreenCapture capture(scheduler);
    capture.startCapturing();
    const QDeadlineTimer deadline(10000);
    while (!capture.state().isCapturing() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    if (!capture.state().isCapturing()) {
        state.SkipWithError(capture.state().detail.toStdString().c_str());
        return;
    }
    const int width = capture.screenImageWidth();
    const int height = capture.screenImageHeight();
    const double rate = captureScaleRateFor(width, height);
    std::vector<int> cells = buildCaptureAreaList(width, height);
    scaleCaptureAreaList(cells, rate);
    state.SetLabel(std::to_string(width) + "x" + std::to_string(height) +
                   " PipeWire frame in place");
    for (auto _ : state) {
        const std::span<const int> colours =
            capture.captureCellColors(static_cast<float>(rate), cells, ScreenCapturePath::Default);
        if (colours.empty()) {
            state.SkipWithError("the capture answered no colours");
            return;
        }
        benchmark::DoNotOptimize(colours.data());
    }
    capture.releaseImage();
}
BENCHMARK(BM_PortalCaptureTick)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kelto
