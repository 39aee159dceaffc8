// The screen-capture tick on the X display in $DISPLAY: one grab of the
// screen and the 132 cells of the four layouts, scaled down on the server
// (serverScaled:1) beside the plain shared-memory grab of the whole root
// window (serverScaled:0). Where KELTO_BENCH_XSERVER_PID names the X
// server, server_cpu_us is its CPU time per tick (scripts/bench starts one
// Xvfb per screen size).
#include "modes/ScreenCaptureLayout.h"
#include "platform/screencapture/LinuxScreenCapture.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>

#include <optional>
#include <string>
#include <vector>

namespace kelto {
namespace {

// The CPU time of every thread of that process so far, in seconds; none
// when it cannot be read.
std::optional<double> processCpuSeconds(const QByteArray& pid) {
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(QString::fromLatin1(pid)));
    const QStringList threads = tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (pid.isEmpty() || threads.isEmpty()) {
        return std::nullopt;
    }
    double nanoseconds = 0.0;
    for (const QString& thread : threads) {
        QFile schedstat(tasks.filePath(thread + QStringLiteral("/schedstat")));
        if (!schedstat.open(QIODevice::ReadOnly)) {
            return std::nullopt;
        }
        // The first field: time spent on a CPU, in nanoseconds.
        nanoseconds += schedstat.readAll().split(' ').value(0).toDouble();
    }
    return nanoseconds / 1e9;
}

void BM_CaptureTick(benchmark::State& state) {
    const bool serverScaled = state.range(0) != 0;
    LinuxScreenCapture capture({}, {.serverScaling = serverScaled});
    if (Expected<void> opened = capture.open(); !opened) {
        state.SkipWithError(opened.error().message.toStdString().c_str());
        return;
    }
    if (capture.isServerScalingSupported() != serverScaled) {
        state.SkipWithError("the display has no RENDER");
        return;
    }
    const int width = capture.screenImageWidth();
    const int height = capture.screenImageHeight();
    const double rate = captureScaleRateFor(width, height);
    std::vector<int> cells = buildCaptureAreaList(width, height);
    scaleCaptureAreaList(cells, rate);
    state.SetLabel(std::to_string(width) + "x" + std::to_string(height) +
                   (serverScaled ? " server-scaled" : " plain shm grab"));

    const QByteArray serverPid = qgetenv("KELTO_BENCH_XSERVER_PID");
    const std::optional<double> serverBefore = processCpuSeconds(serverPid);
    for (auto _ : state) {
        const std::span<const int> colours =
            capture.captureCellColors(static_cast<float>(rate), cells, ScreenCapturePath::Default);
        if (colours.empty()) {
            state.SkipWithError("the capture answered no colours");
            return;
        }
        benchmark::DoNotOptimize(colours.data());
    }
    const std::optional<double> serverAfter = processCpuSeconds(serverPid);
    if (serverBefore && serverAfter) {
        state.counters["server_cpu_us"] = benchmark::Counter((*serverAfter - *serverBefore) * 1e6,
                                                             benchmark::Counter::kAvgIterations);
    }
}
BENCHMARK(BM_CaptureTick)->ArgName("serverScaled")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kelto
