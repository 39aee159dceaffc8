#include "EffectProducts.h"

#include "core/ProductModelFactory.h"
#include "core/RunTimeProductVariable.h"

#include <algorithm>

namespace kelto::test {

QString registerEffectProduct(const AreaCounts& leds) {
    RunTimeProductVariable& registry = runTimeProductVariable();
    ProductModelList products = registry.allProductModelList();
    auto product = createProductModel(0);
    product->pid = 0;
    product->productName = QStringLiteral("Kelto 3");
    product->portName = QStringLiteral("/dev/ttyT%1").arg(products.size());
    product->topLightNum = leds.top;
    product->leftBottomLightNum = leds.leftBottom;
    product->rightBottomLightNum = leds.rightBottom;
    product->leftLightNum = leds.left;
    product->rightLightNum = leds.right;
    product->exeCenterBottomLightNum = leds.exeCenterBottom;
    product->allLightNum = leds.sum();
    products.push_back(product);
    registry.updateAllProductModelList(products);
    return product->getIdentityID();
}

QString registerSegments(int rightBottom, int right, int top, int left, int leftBottom) {
    AreaCounts leds;
    leds.rightBottom = rightBottom;
    leds.right = right;
    leds.top = top;
    leds.left = left;
    leds.leftBottom = leftBottom;
    return registerEffectProduct(leds);
}

QString registerSegmentTotal(int n) {
    int rest = n;
    const auto take = [&rest](int cap) {
        const int part = std::min(rest, cap);
        rest -= part;
        return part;
    };
    const int rightBottom = take(6);
    const int right = take(6);
    const int top = take(12);
    const int left = take(6);
    const int leftBottom = take(6);
    return registerSegments(rightBottom, right, top, left, leftBottom);
}

}  // namespace kelto::test
