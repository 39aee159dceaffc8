#include "ModeTestBench.h"

#include "core/ProductModelFactory.h"
#include "core/RunTimeProductVariable.h"

namespace kelto::test {

std::shared_ptr<ProductModel> addTestProduct(const TestLeds& leds) {
    RunTimeProductVariable& registry = runTimeProductVariable();
    ProductModelList products = registry.allProductModelList();
    auto product = createProductModel(0);
    product->productName = QStringLiteral("Kelto 3");
    product->portName = QStringLiteral("ttyM%1").arg(products.size());
    product->rightBottomLightNum = leds.rightBottom;
    product->rightLightNum = leds.right;
    product->topLightNum = leds.top;
    product->leftLightNum = leds.left;
    product->leftBottomLightNum = leds.leftBottom;
    product->exeCenterBottomLightNum = leds.centre;
    product->allLightNum =
        leds.rightBottom + leds.right + leds.top + leds.left + leds.leftBottom + leds.centre;
    products.push_back(product);
    registry.updateAllProductModelList(products);
    return product;
}

TwoProductBench::TwoProductBench()
    : sender(RecordingDeviceThreadSender::install(env.context())),
      small(addTestProduct({2, 3, 5, 3, 2, 0})),
      large(addTestProduct({15, 18, 32, 18, 16, 1})) {
    selectCurrent(small);
}

void TwoProductBench::selectCurrent(const std::shared_ptr<ProductModel>& product) {
    runTimeSelectionState().currentProductIdentityID = product->getIdentityID();
}

void TwoProductBench::enterLinkage() {
    RunTimeProductVariable& registry = runTimeProductVariable();
    registry.enterLinkage(registry.sharedAllProductModelList());
}

}  // namespace kelto::test
