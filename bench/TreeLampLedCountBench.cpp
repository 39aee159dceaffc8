// The LED count of a tree lamp as the device worker asks for it on every
// tick: the lamp's stored picture from TreeLampUserConfig.json (20 lamps)
// while the file does not change, and the re-parse after the main side saved.
#include "core/AppConfig.h"
#include "core/ProductCatalogue.h"
#include "core/ProductModelFactory.h"
#include "core/config/DeviceConfigStores.h"
#include "model/SubDeviceModel.h"
#include "runtime/ThreadContext.h"
#include "runtime/VirtualScheduler.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

namespace kelto {
namespace {

class LampFile {
public:
    LampFile()
        : m_scheduler(std::make_shared<VirtualScheduler>()),
          m_context(m_scheduler, m_scheduler, std::make_shared<SystemWallClock>()),
          m_scope(m_context) {
        AppPaths paths;
        paths.documentsDirectory = m_dir.path();
        m_context.service<AppConfig>().setPaths(paths);
        QDir().mkpath(paths.userFolderPath());
        for (int i = 0; i < 20; ++i) {
            written =
                written && store().saveTreeLamp({QStringLiteral("-%1-2-3-4-5-6").arg(i), i % 9});
        }
        lamp = std::dynamic_pointer_cast<TreeLampModel>(createProductModel(33));
        lamp->pid = 33;
        lamp->mac = {19, 2, 3, 4, 5, 6};
    }

    TreeLampUserConfigFileProxy& store() {
        return m_context.service<TreeLampUserConfigFileProxy>();
    }

    std::shared_ptr<TreeLampModel> lamp;
    bool written = true;  // the lamps' file holds its twenty lamps

private:
    QTemporaryDir m_dir;
    std::shared_ptr<VirtualScheduler> m_scheduler;
    ThreadContext m_context;
    ScopedThreadContext m_scope;
};

void BM_TreeLampLedCountUnchangedFile(benchmark::State& state) {
    LampFile file;
    if (!file.written) {
        state.SkipWithError("the lamps' file was not written");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(getAllLightNum(*file.lamp));
    }
}
BENCHMARK(BM_TreeLampLedCountUnchangedFile);

void BM_TreeLampLedCountAfterASave(benchmark::State& state) {
    LampFile file;
    if (!file.written) {
        state.SkipWithError("the lamps' file was not written");
        return;
    }
    // A second store writes, as the main thread does; the lamp's store re-reads.
    TreeLampUserConfigFileProxy writer(ThreadContext::current());
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!writer.saveTreeLamp({QStringLiteral("-0-2-3-4-5-6"), n++ % 9})) {
            state.SkipWithError("a save was not written");
            break;
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(getAllLightNum(*file.lamp));
    }
}
BENCHMARK(BM_TreeLampLedCountAfterASave)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kelto
