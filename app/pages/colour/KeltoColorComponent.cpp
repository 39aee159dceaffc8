#include "pages/colour/KeltoColorComponent.h"

#include "core/ProductCatalogue.h"
#include "core/ProductColorAreas.h"
#include "core/RunTimeProductVariable.h"
#include "model/ColorResampling.h"

#include <algorithm>

namespace kelto {

void applyHsvParts(ColorRgbModel& color, double hue, double saturation, double value) {
    if (hue >= 0) {
        withHue(color, hue);
    }
    if (saturation >= 0) {
        withSaturation(color, saturation);
    }
    if (value >= 0) {
        withValue(color, value);
    }
}

KeltoColorComponent::KeltoColorComponent(ThreadContext& context) : m_context(context) {}

QString KeltoColorComponent::getBindIdentity() const {
    if (isOperateOneProduct && operateKeltoSelectColorModel) {
        return operateKeltoSelectColorModel->identity();
    }
    return runTimeProductVariable(m_context).getBindProductId();
}

void KeltoColorComponent::init(const ColorModeModel& savedModel) {
    const QString identity = getBindIdentity();
    const auto cells = static_cast<std::size_t>(std::max(0, getAreaCountSum(identity)));
    keltoColorModel.selectColorList.assign(cells, false);
    keltoColorModel.colorRgbList =
        findSavedProductColorList(identity, ColorRgbList(cells, kDefaultColor), savedModel);
}

ColorRgbList KeltoColorComponent::findSavedProductColorList(const QString& identity,
                                                            const ColorRgbList& defaultList,
                                                            const ColorModeModel& savedModel) {
    for (const ColorOneProductModel& saved : savedModel.colorOneProductModelList) {
        if (saved.name == identity) {
            return saved.getProductColorRgbList();
        }
    }
    return defaultList;
}

void KeltoColorComponent::reSetColorAreaNum() {
    keltoColorModel.setAreaCounts(productAreaCounts(getBindIdentity()));
}

void KeltoColorComponent::adjustSideFlags() {
    const KeltoStripColorModel& strip = keltoColorModel;
    isNeedLongItem2 = strip.topNum == 0 && strip.leftBottomNum + strip.rightBottomNum == 0;
    isNoSideItems = strip.leftNum == 0 && strip.rightNum == 0;
}

void KeltoColorComponent::onSelectChange(int index) {
    std::vector<bool>& flags = keltoColorModel.selectColorList;
    if (index < 0 || static_cast<std::size_t>(index) >= flags.size()) {
        return;
    }
    flags.assign(flags.size(), false);
    flags[static_cast<std::size_t>(index)] = true;
    if (selectChangeCallback) {
        selectChangeCallback();
    }
    rebuild();
}

bool KeltoColorComponent::isAllSegmentSelected() const {
    const std::vector<bool>& flags = keltoColorModel.selectColorList;
    return std::all_of(flags.begin(), flags.end(), [](bool flag) { return flag; });
}

void KeltoColorComponent::onKeltoAllSelectHandle(bool value) {
    const int cells = getAreaCountSum(getBindIdentity());
    keltoColorModel.selectColorList.assign(static_cast<std::size_t>(std::max(0, cells)), value);
}

void KeltoColorComponent::selectHalf(int tileIndex) {
    if (tileIndex != 0 && tileIndex != 1) {
        return;
    }
    std::vector<bool>& flags = keltoColorModel.selectColorList;
    const double half = static_cast<double>(flags.size()) / 2.0;
    for (std::size_t i = 0; i < flags.size(); ++i) {
        const bool upper = static_cast<double>(i) >= half;
        flags[i] = tileIndex == 1 ? upper : !upper;
    }
    rebuild();
}

void KeltoColorComponent::changeKeltoColor(double hue, double saturation, double value) {
    const std::vector<bool>& flags = keltoColorModel.selectColorList;
    ColorRgbList& colours = keltoColorModel.colorRgbList;
    const std::size_t count = std::min(flags.size(), colours.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (flags[i]) {
            applyHsvParts(colours[i], hue, saturation, value);
        }
    }
    if (isOperateOneProduct && operateKeltoSelectColorModel) {
        const QString identity = operateKeltoSelectColorModel->identity();
        const OutPutColorAreaModel area =
            splitStripToAreaModel(identity, colours, productAreaCounts(identity));
        operateKeltoSelectColorModel->outPutColorAreaModel = area;
        for (const auto& model : keltoSelectColorModelList) {
            if (model && model->identity() == identity) {
                model->outPutColorAreaModel = area;
            }
        }
    }
    if (colorChangeCallback) {
        colorChangeCallback();
    }
}

void KeltoColorComponent::gotoChildrenPage(const ChildPageOpener& opener,
                                           const std::shared_ptr<KeltoColorModel>& model) {
    if (!opener || !model) {
        return;
    }
    const Lifetime::Watch alive = m_lifetime.watch();
    opener(kChildrenKeltoColoPageRoute, modelArguments(model),
           [this, alive](const std::optional<QVariant>& result) {
               const auto returned = colorModelOf<KeltoColorModel>(result);
               if (!alive || !returned) {
                   return;
               }
               // The list may have been rebuilt while the child was open: the
               // entry of the same identity takes the colours.
               const QString identity = returned->identity();
               for (const auto& entry : keltoSelectColorModelList) {
                   if (entry && entry->identity() == identity) {
                       entry->outPutColorAreaModel = returned->outPutColorAreaModel;
                       return;
                   }
               }
           });
}

ProductModelList KeltoColorComponent::getKeltoProductList() const {
    const RunTimeProductVariable& registry = runTimeProductVariable(m_context);
    ProductModelList products;
    if (runTimeSelectionState(m_context).isLinkage) {
        if (const LinkageProductModel* group = registry.linkageProductModel()) {
            for (const auto& member : *group->productModelList) {
                if (member && isWiredProduct(member->pid)) {
                    products.push_back(member);
                }
            }
        }
    } else if (const auto current = registry.getCurrentOneProductModel();
               current && isWiredProduct(current->pid)) {
        products.push_back(current);
    }
    return products;
}

void KeltoColorComponent::rebuild() {
    if (rebuildPage) {
        rebuildPage();
    }
}

}  // namespace kelto
