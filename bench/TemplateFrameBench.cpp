// One tick of a light effect for one product, as the runners do it: the
// effect's colours handed to both templates, the colour template's frame, the
// light-effect template's composition, the rate, then the strip cut into the
// product's areas. One run per template of every family, for a product with
// the full 36 segments among three registered products: each colour template
// through the empty scene template, each light-effect template over the tiled
// colours (music at a loud level, key effects across their whole run).
#include "core/RunTimeProductVariable.h"
#include "modes/TemplateNameCatalog.h"
#include "modes/templates/TemplateFactory.h"
#include "modes/templates/TemplateFrame.h"
#include "runtime/Clock.h"
#include "runtime/ThreadContext.h"
#include "runtime/VirtualScheduler.h"
#include "shell/PlatformServices.h"

#include "support/BenchProducts.h"

#include <benchmark/benchmark.h>

#include <string>

namespace kelto {
namespace {

std::shared_ptr<ProductModel> product(int index) {
    return bench::lightBar(index);
}

ColorRgbList effectColors() {
    return {{255, 0, 0}, {255, 160, 0}, {40, 255, 0}, {0, 200, 255}, {120, 0, 255}};
}

struct TickSetup {
    EffectFrameKind kind;
    QString colorName;
    QString lightName;
};

void BM_TemplateTick(benchmark::State& state, const TickSetup& setup) {
    auto scheduler = std::make_shared<VirtualScheduler>();
    ThreadContext context(scheduler, scheduler, std::make_shared<SystemWallClock>());
    ScopedThreadContext scope(context);
    installMainThreadServices(context);
    runTimeProductVariable(ThreadContext::current())
        .updateAllProductModelList({product(0), product(1), product(2)});
    // The last registered product: the lookup walks the whole list.
    const QString bindProductId =
        runTimeProductVariable(ThreadContext::current()).allProductModelList()[2]->getIdentityID();

    const auto colorTemplate = createColorTemplate(bindProductId, setup.colorName);
    const auto lightTemplate = setup.kind == EffectFrameKind::music
                                   ? createMusicTemplate(bindProductId, setup.lightName)
                               : setup.kind == EffectFrameKind::scene
                                   ? createSceneTemplate(bindProductId, setup.lightName)
                                   : createGameKeyTemplate(bindProductId, setup.lightName);
    colorTemplate->clear();
    lightTemplate->reset();
    const ColorRgbList colors = effectColors();
    ColorRgbList scratch;
    constexpr double kLoud = 0.8;
    constexpr double kKeyDurationMs = 796.0;
    constexpr int kKeyTickMs = 129;
    int elapsedMs = 0;
    for (auto _ : state) {
        const double value = setup.kind == EffectFrameKind::music   ? kLoud
                             : setup.kind == EffectFrameKind::scene ? -1.0
                                                                    : kKeyDurationMs;
        const auto frame = drawTemplateFrame(*colorTemplate, *lightTemplate, bindProductId, colors,
                                             setup.kind, value, elapsedMs);
        const OutPutColorAreaModel areas = splitEffectFrame(bindProductId, *frame->strip, scratch);
        benchmark::DoNotOptimize(areas.topLightList.data());
        benchmark::ClobberMemory();
        elapsedMs = (elapsedMs + kKeyTickMs) % 900;
    }
}

QString qname(std::string_view name) {
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

void registerTick(const std::string& label, TickSetup setup) {
    benchmark::RegisterBenchmark(label.c_str(), BM_TemplateTick, std::move(setup));
}

[[maybe_unused]] const bool registered = [] {
    const QString tiled = QStringLiteral("AllOneStaticColorTemplate");
    for (const std::string_view name : TemplateNameCatalog::colorTemplateNames) {
        registerTick("BM_SceneTick/" + std::string(name),
                     {EffectFrameKind::scene, qname(name), QString()});
    }
    registerTick("BM_SceneTick/BreatheColorTemplate",
                 {EffectFrameKind::scene, QStringLiteral("BreatheColorTemplate"), QString()});
    for (const std::string_view name : TemplateNameCatalog::musicTemplateNames) {
        registerTick("BM_MusicTick/" + std::string(name),
                     {EffectFrameKind::music, tiled, qname(name)});
    }
    for (const std::string_view name : TemplateNameCatalog::sceneTemplateNames) {
        registerTick("BM_SceneLightTick/" + std::string(name),
                     {EffectFrameKind::scene, tiled, qname(name)});
    }
    for (const std::string_view name : TemplateNameCatalog::gameKeyTemplateNames) {
        registerTick("BM_KeyTick/" + std::string(name),
                     {EffectFrameKind::gameKey, tiled, qname(name)});
    }
    return true;
}();

}  // namespace
}  // namespace kelto
