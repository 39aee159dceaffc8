/*
 * Builds an LED product model from a test's description and adds it to a registry's product list.
 */
#include "support/WiredProducts.h"

#include "core/ProductModelFactory.h"

namespace kelto::test {

std::shared_ptr<LedProductModel> addWiredProduct(RunTimeProductVariable& registry,
                                                 const WiredProduct& product) {
    ProductModelList products = registry.allProductModelList();
    auto model = std::dynamic_pointer_cast<LedProductModel>(createProductModel(product.typeId));
    model->pid = product.typeId;
    model->productName = product.name;
    // The size is read before the model is added, so the first product gets suffix 0 and the
    // second 1.
    model->portName = product.portPrefix + QString::number(products.size());
    model->rightBottomLightNum = product.leds.rightBottom;
    model->rightLightNum = product.leds.right;
    model->topLightNum = product.leds.top;
    model->leftLightNum = product.leds.left;
    model->leftBottomLightNum = product.leds.leftBottom;
    model->exeCenterBottomLightNum = product.leds.exeCenterBottom;
    model->allLightNum = product.leds.sum();
    products.push_back(model);
    // products is a local list; the registry learns of the new model only through this call.
    registry.updateAllProductModelList(products);
    return model;
}

}  // namespace kelto::test
