/*
 * Ties a product to its colour-card record. getOrCreate looks the record up by the key from
 * colorCardProductKey and puts the same key in a new one, so a later saveColorCardProduct files it
 * under that product.
 */
#include "core/config/ColorCardConfigStores.h"

#include "model/SubDeviceModel.h"

namespace kelto {

QString colorCardProductKey(const BaseProductModel& product) {
    if (const auto* subDevice = dynamic_cast<const SubDeviceModel*>(&product)) {
        return subDevice->getIdentityIDMac();
    }
    return product.getIdentityID();
}

Expected<std::optional<ColorCardProductModel>> ColorCardProductConfigFileProxy::getOrCreate(
    const BaseProductModel* product) {
    if (product == nullptr) {
        return std::optional<ColorCardProductModel>{};
    }
    const QString key = colorCardProductKey(*product);
    Expected<std::optional<ColorCardProductModel>> stored = findByProduct(key);
    // An error is passed on too, so a failed read is not taken for a product without a choice.
    if (!stored || stored->has_value()) {
        return stored;
    }
    ColorCardProductModel record;
    record.isWireless = dynamic_cast<const SubDeviceModel*>(product) != nullptr;
    record.productIdentityID = key;
    return std::optional<ColorCardProductModel>{std::move(record)};
}

Expected<void> ColorCardProductConfigFileProxy::saveColorCardProduct(
    const ColorCardProductModel& record, BaseProductModel& product) {
    // The model is changed before the write and keeps the new choice even when saveRecord fails.
    product.isSingleColorNoColorCard = record.isSingleColorNoColorCard;
    product.colorCardId = record.colorCardId;
    return saveRecord(record);
}

}  // namespace kelto
