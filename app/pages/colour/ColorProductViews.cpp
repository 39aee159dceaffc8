#include "pages/colour/ColorProductViews.h"

#include "core/ErrorLogHandler.h"
#include "core/config/ColorCardConfigStores.h"
#include "model/LinkageProductModel.h"
#include "model/ProductWirelessManagerModel.h"
#include "model/SubDeviceModel.h"
#include "pages/colour/ColorCardComponent.h"
#include "pages/colour/ColorPageHelper.h"
#include "ui/AppText.h"

#include <memory>

namespace kelto {

namespace {

ColorCardProductConfigFileProxy& colorCardStore() {
    return ThreadContext::current().service<ColorCardProductConfigFileProxy>();
}

bool isKnownKind(const BaseProductModel* product) {
    return dynamic_cast<const ProductModel*>(product) != nullptr ||
           dynamic_cast<const LinkageProductModel*>(product) != nullptr;
}

}  // namespace

BaseProductModel* loadColorCardChoice(ColorPageHelper& helper, BaseProductModel* product) {
    if (!isKnownKind(product)) {
        return product;
    }
    const Expected<std::optional<ColorCardProductModel>> stored =
        colorCardStore().findByProduct(colorCardProductKey(*product));
    if (!stored) {
        reportError(stored.error().message);
    } else if (stored->has_value()) {
        product->isSingleColorNoColorCard = (*stored)->isSingleColorNoColorCard;
        product->colorCardId = (*stored)->colorCardId;
    }
    if (helper.isFirstShow) {
        helper.isFirstShow = false;
        // Before the card select view's first build there is no card part
        // yet: that build applies the card then.
        if (product->isSingleColorNoColorCard) {
            applySingleColor(helper, *product);
        } else {
            handleColorCard(helper, *product);
        }
    }
    return product;
}

void applySingleColor(ColorPageHelper& helper, BaseProductModel& product) {
    const HsvColorComponent& hsv = helper.hsvColorComponent;
    if (auto* subDevice = dynamic_cast<SubDeviceModel*>(&product)) {
        if (!subDevice->hasKnownMac()) {
            return;  // its saved colours come with its address (the page's refresh)
        }
        std::shared_ptr<WirelessColorModel> model;
        for (const auto& entry : helper.wirelessColorComponent.wirelessColorModelList) {
            if (entry && entry->subDeviceModel &&
                entry->subDeviceModel->isSameMac(subDevice->mac)) {
                model = entry;
            }
        }
        if (!model) {
            // Recoloured, but not kept: the list stays as it is.
            model = std::make_shared<WirelessColorModel>();
            // A view of the registry's object that owns nothing: the model
            // lives only for this send.
            model->subDeviceModel =
                std::shared_ptr<SubDeviceModel>(std::shared_ptr<void>{}, subDevice);
            model->colorRgbList.assign(
                static_cast<std::size_t>(std::max(0, subDevice->allLightNum)), kDefaultColor);
            model->colorSelectList.assign(model->colorRgbList.size(), true);
            model->isSingleColor = true;
        }
        model->isSelect = true;
        // The lamp's own saved colours, as a wired product's cells come
        // back: the picker holds the hue last set on any product. Only a
        // lamp never saved takes the picker's colour.
        if (helper.restoreSavedSubdeviceColors(model)) {
            if (helper.lampAddressesKnown()) {
                helper.sendWirelessColors();
            }
        } else {
            helper.changeOneWirelessColor(*model, hsv.hue, hsv.sat, hsv.brightness, false);
        }
    } else if (auto* manager = dynamic_cast<ProductWirelessManagerModel*>(&product)) {
        const SubDeviceModelList subDevices = manager->wirelessDeviceList;
        for (const auto& member : subDevices) {
            if (member) {
                applySingleColor(helper, *member);
            }
        }
    } else if (auto* wired = dynamic_cast<LedProductModel*>(&product)) {
        helper.keltoColorComponent.init(helper.getAutoSaveColorModel());
        helper.changeKeltoSegmentColor(hsv.hue, hsv.sat, hsv.brightness, false,
                                       wired->getIdentityID());
    } else if (dynamic_cast<LinkageProductModel*>(&product) != nullptr) {
        // Each member its own saved colours, as each shows them alone.
        helper.colorConfigComponent.startColor(helper.getAutoSaveColorModel(), false);
    }
}

QString switchColorMode(ColorPageHelper& helper, BaseProductModel& product, bool isSingleColor) {
    if (!isKnownKind(&product) || product.isSingleColorNoColorCard == isSingleColor) {
        return {};
    }
    ColorCardProductConfigFileProxy& store = colorCardStore();
    if (helper.treeLampHelper() == nullptr) {
        helper.useTreeLampHelper();
    }
    const Expected<std::optional<ColorCardProductModel>> found = store.getOrCreate(&product);
    if (!found) {
        reportError(found.error().message);
        return {};
    }
    if (!found->has_value()) {
        return {};
    }
    ColorCardProductModel record = **found;
    product.isSingleColorNoColorCard = isSingleColor;
    record.isSingleColorNoColorCard = isSingleColor;
    if (isSingleColor) {
        applySingleColor(helper, product);
    } else {
        handleColorCard(helper, product);
    }
    if (const Expected<void> saved = store.saveColorCardProduct(record, product); !saved) {
        reportError(saved.error().message);
        return saveFailedText(store.path());
    }
    return {};
}

}  // namespace kelto
