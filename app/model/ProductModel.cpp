/*
 * Builds a product's identity text and copies each class through its own clone override.
 */
#include "model/ProductModel.h"

namespace kelto {

QString ProductModel::getIdentityID() const {
    // A pid of 5, port COM3 and name Lamp give "5-COM3-Lamp".
    return QString::number(pid) + u'-' + portName + u'-' + productName;
}

std::shared_ptr<ProductModel> ProductModel::clone() const {
    return std::make_shared<ProductModel>(*this);
}

std::shared_ptr<ProductModel> LedProductModel::clone() const {
    // Without this override the base clone would slice off the LED fields.
    return std::make_shared<LedProductModel>(*this);
}

std::shared_ptr<ProductModel> RgbwProductModel::clone() const {
    return std::make_shared<RgbwProductModel>(*this);
}

std::shared_ptr<ProductModel> BarSpotProductModel::clone() const {
    return std::make_shared<BarSpotProductModel>(*this);
}

std::shared_ptr<ProductModel> BarSpot2WProductModel::clone() const {
    return std::make_shared<BarSpot2WProductModel>(*this);
}

}  // namespace kelto
