/*
 * Builds an LED product through the application's own factory, then overwrites its identity and
 * LED counts.
 */
#include "TestProducts.h"

#include "core/ProductModelFactory.h"

namespace kelto::test {

std::shared_ptr<LedProductModel> ledProduct(int typeId, const QString& portName, int sideLeds) {
    // The typeId must be one the factory makes an LedProductModel for; the cast yields null for
    // other models.
    auto product = std::dynamic_pointer_cast<LedProductModel>(createProductModel(typeId));
    product->pid = typeId;
    product->productName = QStringLiteral("Kelto %1").arg(typeId);
    product->portName = portName;
    product->rightBottomLightNum = sideLeds;
    product->rightLightNum = sideLeds;
    product->topLightNum = 2 * sideLeds;
    product->leftLightNum = sideLeds;
    product->leftBottomLightNum = sideLeds;
    product->exeCenterBottomLightNum = 0;
    return product;
}

}  // namespace kelto::test
