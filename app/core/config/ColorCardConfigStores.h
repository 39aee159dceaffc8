#pragma once

#include "core/ColorCardJson.h"
#include "core/config/ListConfigFileProxy.h"

#include <optional>

namespace kelto {

class BaseProductModel;

// The key of a product's colour-card choice: a wireless sub-device's
// identity with its MAC, "999999-linkName" for the linked group, any other
// product's identity.
QString colorCardProductKey(const BaseProductModel& product);

// Built-in cards (installed, read only).
class DefaultColorCardConfigFileProxy : public ReadOnlyListConfigFileProxy<ColorCardModel> {
public:
    static constexpr const char* kListKey = "colorCard";
    explicit DefaultColorCardConfigFileProxy(ThreadContext& context)
        : ReadOnlyListConfigFileProxy(context, QStringLiteral("colorCardConfig.json"), kListKey) {}
    Expected<std::vector<ColorCardModel>> getColorCardList() { return getList(); }
};

// The cards the user made.
class UserColorCardConfigFileProxy : public ListConfigFileProxy<ColorCardModel> {
public:
    static constexpr const char* kListKey = "colorCard";
    explicit UserColorCardConfigFileProxy(ThreadContext& context)
        : ListConfigFileProxy(context, QStringLiteral("colorCardConfig.json"), ConfigFolder::User,
                              kListKey) {}
    Expected<std::vector<ColorCardModel>> getColorCardList() { return getList(); }
    Expected<void> saveColorCard(const ColorCardModel& card) { return saveRecord(card); }
    Expected<bool> deleteColorCard(const ColorCardModel& card) { return deleteRecord(card); }
};

// Each product's choice of a single colour or a card.
class ColorCardProductConfigFileProxy : public ListConfigFileProxy<ColorCardProductModel> {
public:
    static constexpr const char* kListKey = "colorCardProduct";
    explicit ColorCardProductConfigFileProxy(ThreadContext& context)
        : ListConfigFileProxy(context, QStringLiteral("colorCardProductConfig.json"),
                              ConfigFolder::User, kListKey) {}

    Expected<std::vector<ColorCardProductModel>> getColorCardProductList() { return getList(); }

    // The record of a product key; the records are parsed first when none are
    // held yet.
    Expected<std::optional<ColorCardProductModel>> findByProduct(const QString& productKey) {
        if (configDeviceList().empty()) {
            if (Expected<std::vector<ColorCardProductModel>> list = getList(); !list) {
                return list.error();
            }
        }
        return getConfigDevice(productKey);
    }

    // The stored choice of product, else a new one (id -1, a single colour,
    // card 0) that is not stored until saveColorCardProduct; nothing for no
    // product.
    Expected<std::optional<ColorCardProductModel>> getOrCreate(const BaseProductModel* product);

    // Copies the choice onto the product model, then stores it in place of
    // the record with the same product key (or appends it).
    Expected<void> saveColorCardProduct(const ColorCardProductModel& record,
                                        BaseProductModel& product);
};

}  // namespace kelto
