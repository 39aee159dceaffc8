/*
 * Edits a strip of colour cells held as two lists with matching indexes, the colours and the
 * selection flags, plus the cell count of each side. The bind identity decides how many cells
 * there are: init() builds the strip for it, and reSetColorAreaNum() fits the strip again when the
 * counts change. Taps change the flags, and changeKeltoColor() then recolours the flagged cells.
 * For a bound product it also cuts the strip back into sides and hands them to the product's
 * models. The page learns of changes through the callbacks.
 */
#include "pages/colour/KeltoColorComponent.h"

#include "core/ProductCatalogue.h"
#include "core/ProductColorAreas.h"
#include "core/RunTimeProductVariable.h"
#include "model/ColorResampling.h"

#include <algorithm>

namespace kelto {

void applyHsvParts(ColorRgbModel& color, double hue, double saturation, double value) {
    // A NaN fails the comparison just as -1 does, so it keeps the part too. The call (-1, 0.5, -1)
    // changes the saturation alone.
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

KeltoColorComponent::KeltoColorComponent(const RunTimeProductVariable& registry)
    : m_registry(registry) {}

QString KeltoColorComponent::getBindIdentity() const {
    // Both the flag and a model are needed; with the flag set but no model, the strip still
    // belongs to the send target.
    if (isOperateOneProduct && operateKeltoSelectColorModel) {
        return operateKeltoSelectColorModel->identity();
    }
    return m_registry.getBindProductId();
}

void KeltoColorComponent::init(const ColorModeModel& savedModel) {
    const QString identity = getBindIdentity();
    const RunTimeProductVariable& registry = m_registry;
    const AreaCounts counts = productAreaCounts(registry, identity);
    // A negative sum is raised to 0 before the cast, which would otherwise turn it into a huge
    // size.
    const auto cells = static_cast<std::size_t>(std::max(0, counts.sum()));
    keltoColorModel.setAreaCounts(counts);
    keltoColorModel.selectColorList.assign(cells, false);
    keltoColorModel.colorRgbList = findSavedProductColorList(
        registry, identity, ColorRgbList(cells, kDefaultColor), savedModel);
}

ColorRgbList KeltoColorComponent::findSavedProductColorList(const RunTimeProductVariable& registry,
                                                            const QString& identity,
                                                            const ColorRgbList& defaultList,
                                                            const ColorModeModel& savedModel) {
    for (const ColorOneProductModel& saved : savedModel.colorOneProductModelList) {
        // Saved records are matched by name against the identity, and the first match wins.
        if (saved.name == identity) {
            return fittedSavedStrip(registry, identity, saved);
        }
    }
    return defaultList;
}

ColorRgbList KeltoColorComponent::fittedSavedStrip(const RunTimeProductVariable& registry,
                                                   const QString& identity,
                                                   const AreaColorModel& saved) {
    // A record keeps each side as long as it was when written (a side of one
    // colour, fewer cells while a product was away): cut in strip order as it
    // is, the last sides would get no colours. Each side is stretched or
    // thinned to its cells now; a side without colours takes the default.
    const AreaCounts cells = productAreaCounts(registry, identity);
    ColorRgbList strip;
    strip.reserve(static_cast<std::size_t>(std::max(0, cells.sum())));
    // The sides are appended in kStripOrder, since a cell's place in the strip is what ties it to
    // a side.
    for (const LightArea area : kStripOrder) {
        const ColorRgbList& side = saved.lightList(area);
        const int count = cells.of(area);
        if (side.empty()) {
            strip.insert(strip.end(), static_cast<std::size_t>(std::max(0, count)), kDefaultColor);
        } else {
            appendAreaColorToPixelColorList(strip, side, count);
        }
    }
    return strip;
}

void KeltoColorComponent::reSetColorAreaNum() {
    const QString identity = getBindIdentity();
    const RunTimeProductVariable& registry = m_registry;
    const AreaCounts cells = productAreaCounts(registry, identity);
    KeltoStripColorModel& strip = keltoColorModel;
    const auto total = static_cast<std::size_t>(std::max(0, cells.sum()));
    // The cells change as products come and go (a linked group has as many
    // as its largest member): a strip left at its old length would reach
    // only the first sides. Each side keeps its colours where the strip
    // still matches the old cells.
    if (strip.colorRgbList.size() != total) {
        // These are the counts the strip was laid out with. They must be read before
        // setAreaCounts() at the end replaces them.
        const AreaCounts before = strip.areaCounts();
        // The old strip can be cut into sides only if its length equals the sum of the old counts.
        // If so, it is split and each side is fitted to its new cells, as with a saved record.
        if (before.sum() > 0 &&
            static_cast<std::size_t>(before.sum()) == strip.colorRgbList.size()) {
            strip.colorRgbList = fittedSavedStrip(
                registry, identity, splitStripToAreaModel(identity, strip.colorRgbList, before));
        } else {
            // Without matching old counts the side borders are unknown, so the strip is cut at its
            // end or filled up with the default colour.
            strip.colorRgbList.resize(total, kDefaultColor);
        }
    }
    if (strip.selectColorList.size() != total) {
        // The old flags pointed at cells of another layout, so none is carried over.
        strip.selectColorList.assign(total, false);
    }
    strip.setAreaCounts(cells);
}

void KeltoColorComponent::adjustSideFlags() {
    const KeltoStripColorModel& strip = keltoColorModel;
    // Works on the counts last stored in the strip, so call it after init() or
    // reSetColorAreaNum(). The bottom is held as a left and a right part, and both count.
    isNeedLongItem2 = strip.topNum == 0 && strip.leftBottomNum + strip.rightBottomNum == 0;
    isNoSideItems = strip.leftNum == 0 && strip.rightNum == 0;
}

void KeltoColorComponent::onSelectChange(int index) {
    std::vector<bool>& flags = keltoColorModel.selectColorList;
    if (index < 0 || static_cast<std::size_t>(index) >= flags.size()) {
        return;
    }
    // Clearing first makes this a single choice, not a toggle: tapping the selected cell again
    // leaves it selected.
    flags.assign(flags.size(), false);
    flags[static_cast<std::size_t>(index)] = true;
    // The callback already sees the new flags, and the rebuild comes last so that it also shows
    // what the callback changed.
    if (selectChangeCallback) {
        selectChangeCallback();
    }
    rebuild();
}

bool KeltoColorComponent::isAllSegmentSelected() const {
    const std::vector<bool>& flags = keltoColorModel.selectColorList;
    // An empty strip counts as fully selected, because all_of is true for no elements.
    return std::all_of(flags.begin(), flags.end(), [](bool flag) { return flag; });
}

void KeltoColorComponent::onKeltoAllSelectHandle(bool value) {
    // The length comes from the registry, not from the present flags, so this can resize the flags
    // but leaves the colours alone. It runs no callback and no rebuild; those are up to the
    // caller.
    const int cells = getAreaCountSum(m_registry, getBindIdentity());
    keltoColorModel.selectColorList.assign(static_cast<std::size_t>(std::max(0, cells)), value);
}

void KeltoColorComponent::selectHalf(int tileIndex) {
    if (tileIndex != 0 && tileIndex != 1) {
        return;
    }
    std::vector<bool>& flags = keltoColorModel.selectColorList;
    // Halved as a double so that an odd count gives the middle cell to tile 0: with 5 cells half
    // is 2.5, tile 0 selects 0 to 2 and tile 1 selects 3 and 4.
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
    // The two lists can differ in length for a while, for example after onKeltoAllSelectHandle(),
    // so the loop stops at the shorter one.
    const std::size_t count = std::min(flags.size(), colours.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (flags[i]) {
            applyHsvParts(colours[i], hue, saturation, value);
        }
    }
    if (isOperateOneProduct && operateKeltoSelectColorModel) {
        const QString identity = operateKeltoSelectColorModel->identity();
        const OutPutColorAreaModel area =
            splitStripToAreaModel(identity, colours, productAreaCounts(m_registry, identity));
        operateKeltoSelectColorModel->outPutColorAreaModel = area;
        // The bound model and the list entry of the same identity may be separate objects, so both
        // get the new sides.
        for (const auto& model : keltoSelectColorModelList) {
            if (model && model->identity() == identity) {
                model->outPutColorAreaModel = area;
            }
        }
    }
    // Runs even when no cell was selected.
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
               // The page can outlive this component, so the watch is tested before any member is
               // touched. A page closed without a model changes nothing.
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
    const RunTimeProductVariable& registry = m_registry;
    ProductModelList products;
    if (m_registry.isLinkage()) {
        // In linkage without a group the result is empty, as it is outside linkage with no current
        // product.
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
