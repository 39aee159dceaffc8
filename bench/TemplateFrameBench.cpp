// One tick of a light effect for one product, as the runners do it: the
// effect's colours handed to both templates, the colour template's frame, the
// light-effect template's composition, the rate, then the strip cut into the
// product's areas. One run per colour template, for a product with the full 36
// segments among three registered products.
#include "core/ProductModelFactory.h"
#include "core/RunTimeProductVariable.h"
#include "modes/TemplateNameCatalog.h"
#include "modes/templates/TemplateFactory.h"
#include "modes/templates/TemplateFrame.h"
#include "runtime/Clock.h"
#include "runtime/ThreadContext.h"
#include "runtime/VirtualScheduler.h"

#include <benchmark/benchmark.h>

#include <string>

namespace kelto {
namespace {

std::shared_ptr<ProductModel> product(int index) {
    auto model = createProductModel(0);
    model->pid = 0;
    model->productName = QStringLiteral("Kelto 3");
    model->portName = QStringLiteral("/dev/ttyUSB%1").arg(index);
    model->topLightNum = 32;
    model->leftBottomLightNum = 16;
    model->rightBottomLightNum = 15;
    model->leftLightNum = 18;
    model->rightLightNum = 18;
    model->exeCenterBottomLightNum = 1;
    model->allLightNum = 100;
    return model;
}

ColorRgbList effectColors() {
    return {{255, 0, 0}, {255, 160, 0}, {40, 255, 0}, {0, 200, 255}, {120, 0, 255}};
}

void BM_SceneTick(benchmark::State& state, const QString& name) {
    auto scheduler = std::make_shared<VirtualScheduler>();
    ThreadContext context(scheduler, scheduler, std::make_shared<SystemWallClock>());
    ScopedThreadContext scope(context);
    runTimeProductVariable().updateAllProductModelList({product(0), product(1), product(2)});
    // The last registered product: the lookup walks the whole list.
    const QString bindProductId =
        runTimeProductVariable().allProductModelList()[2]->getIdentityID();

    const auto colorTemplate = createColorTemplate(bindProductId, name);
    const auto sceneTemplate = createSceneTemplate(bindProductId, QString());
    colorTemplate->clear();
    sceneTemplate->reset();
    const ColorRgbList colors = effectColors();
    ColorRgbList scratch;
    for (auto _ : state) {
        const auto frame = drawTemplateFrame(*colorTemplate, *sceneTemplate, bindProductId, colors,
                                             EffectFrameKind::scene, -1.0, 0);
        const OutPutColorAreaModel areas = splitEffectFrame(bindProductId, *frame->strip, scratch);
        benchmark::DoNotOptimize(areas.topLightList.data());
        benchmark::ClobberMemory();
    }
}

[[maybe_unused]] const bool registered = [] {
    for (const std::string_view name : TemplateNameCatalog::colorTemplateNames) {
        const QString qname = QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
        benchmark::RegisterBenchmark(("BM_SceneTick/" + std::string(name)).c_str(), BM_SceneTick,
                                     qname);
    }
    benchmark::RegisterBenchmark("BM_SceneTick/BreatheColorTemplate", BM_SceneTick,
                                 QStringLiteral("BreatheColorTemplate"));
    return true;
}();

}  // namespace
}  // namespace kelto
