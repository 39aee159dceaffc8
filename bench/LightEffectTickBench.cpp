// One tick of a running light effect, from its timer to the colour message
// that leaves the main thread: the templates' frame, the centre-bottom colour,
// the areas, and the DeviceLightModel with a copy of the selection state
// handed to the post. The hop to the device worker itself is the thread
// round-trip benchmark's. A scene and a music effect on a product with the
// full 36 segments and a centre spot, among three registered products.
#include "core/RunTimeProductVariable.h"
#include "device/DeviceThreadSender.h"
#include "modes/effects/LightEffectBuilders.h"
#include "runtime/ThreadContext.h"
#include "runtime/VirtualScheduler.h"
#include "shell/PlatformServices.h"

#include "support/BenchProducts.h"

#include <benchmark/benchmark.h>

namespace kelto {
namespace {

// Keeps the newest posted message in place of sending it to the worker.
class KeepingSender final : public DeviceThreadSender {
public:
    using DeviceThreadSender::DeviceThreadSender;
    MessageValue last;
    std::int64_t posted = 0;

protected:
    void post(MessageValue message) override {
        last = std::move(message);
        ++posted;
    }
};

std::shared_ptr<ProductModel> product(int index) {
    return bench::lightBar(index);
}

template <class Effect, class Model>
void runTicks(benchmark::State& state, Model model,
              std::shared_ptr<Effect> (*build)(ThreadContext&, const QString&,
                                               std::shared_ptr<Effect>, const Model&,
                                               std::shared_ptr<EffectFrameListener>)) {
    auto scheduler = std::make_shared<VirtualScheduler>();
    ThreadContext context(scheduler, scheduler, std::make_shared<SystemWallClock>());
    ScopedThreadContext scope(context);
    installMainThreadServices(context);
    auto& sender = installDeviceThreadSender(
        context, std::make_unique<KeepingSender>(runTimeSelectionState(context),
                                                 runTimeProductVariable(context),
                                                 context.service<ThreadManager>()));
    runTimeProductVariable(ThreadContext::current())
        .updateAllProductModelList({product(0), product(1), product(2)});
    const QString target =
        runTimeProductVariable(ThreadContext::current()).allProductModelList()[2]->getIdentityID();

    model.colors = {{255, 0, 0}, {255, 160, 0}, {40, 255, 0}, {0, 200, 255}, {120, 0, 255}};
    const auto effect = build(context, target, nullptr, model,
                              std::make_shared<DeviceEffectFrameListener>(context));
    effect->start();
    scheduler->advance(200);  // past the start delay
    const int interval = effect->intervalTime;
    for (auto _ : state) {
        scheduler->advance(interval);
    }
    auto& keeping = static_cast<KeepingSender&>(sender);
    if (keeping.posted == 0) {
        state.SkipWithError("no frame was posted");
    }
    effect->stop();
}

void BM_SceneEffectTick(benchmark::State& state) {
    SceneModel model;
    model.colorTransform = QStringLiteral("RollingBallColorTemplate");
    runTicks<SceneLightEffect, SceneModel>(state, model, &buildSceneLightEffect);
}
BENCHMARK(BM_SceneEffectTick);

void BM_MusicEffectTick(benchmark::State& state) {
    MusicModel model;
    model.colorTransform = QStringLiteral("AllOneDynamicColorFlowTemplate");
    runTicks<MusicLightEffect, MusicModel>(state, model, &buildMusicLightEffect);
}
BENCHMARK(BM_MusicEffectTick);

}  // namespace
}  // namespace kelto
