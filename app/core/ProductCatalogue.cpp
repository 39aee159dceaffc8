/*
 * Answers questions about a product type or a send target from fixed tables and from the registry
 * it is given. Type questions look an id up in tables that are built on first use and then only
 * read. Target questions take one of two paths: colour-cell counts go through areaCount, which
 * limits them per area, while LED counts go through lightNum and stay as reported. The two paths
 * treat linkage differently: lightNum uses the group for every target, areaCount only for the
 * group's own identity. For tree lamps the chosen shape, taken from the factory's picture tables,
 * decides the picture and the frame's LED count.
 */
#include "core/ProductCatalogue.h"

#include "core/AppConfig.h"
#include "core/ProductModelFactory.h"
#include "core/RunTimeProductVariable.h"
#include "core/TreeLampSelectionReader.h"
#include "model/ProductWirelessManagerModel.h"
#include "model/SubDeviceModel.h"

#include <QFileInfo>

#include <algorithm>
#include <map>
#include <utility>

namespace kelto {

namespace {

constexpr int kRgbwTypeId = 31;
// Larger than the 2 that kAreaCellCaps allows a bottom area: areaCount returns this number
// directly, without taking the minimum with the cap.
constexpr int kRgbwBottomAreaCount = 3;
constexpr auto kProductDefaultAsset = "assets/images/kelto_product.png";
constexpr auto kLinkIconAsset = "assets/images/link_icon.png";

bool contains(const std::vector<int>& list, int typeId) {
    return std::find(list.begin(), list.end(), typeId) != list.end();
}

// A map from type id to a text, built from rows of (ids, text).
std::map<int, QString> byTypeId(
    std::initializer_list<std::pair<std::vector<int>, const char*>> rows) {
    std::map<int, QString> map;
    for (const auto& [ids, text] : rows) {
        for (int id : ids) {
            // emplace keeps the first text when an id stands in two rows, so a later row cannot
            // override an earlier one. The texts are read as UTF-8 because one product name holds
            // characters outside ASCII.
            map.emplace(id, QString::fromUtf8(text));
        }
    }
    return map;
}

// Id 5 has no row, so getProductName answers it with the fallback name. Since names are part of
// identities, changing a text here changes the identity built from it.
const std::map<int, QString>& productNames() {
    // Stored and compared exactly: 26 ends in a blank, 27 has full-width
    // parentheses, 30 and 35 have no blank after "Kelto".
    // Never destroyed (as the id lists below).
    static const std::map<int, QString>& names = *new std::map<int, QString>(byTypeId({
        {{0}, "Kelto 3"},
        {{1}, "Kelto 2"},
        {{2}, "Kelto 4"},
        {{3}, "Kelto 5"},
        {{4}, "Nolva Tesk1"},
        {{6}, "Kelto 3W-34U"},
        {{7}, "Kelto 3W-40U"},
        {{8}, "Nolva Tesk2J"},
        {{9}, "Nolva Vantu 1"},
        {{10}, "USB-BLE"},
        {{11}, "Kelto 3W-40U-J"},
        {{12}, "Nolva Vantu 2-27"},
        {{13}, "Kelto 3W ARGB+Nolva Spot 2"},
        {{14}, "Nolva Tesk4"},
        {{15}, "Nolva Screl3M"},
        {{16}, "Nolva Screl2M"},
        {{17}, "Nolva Orbel20"},
        {{18}, "Nolva Vantu 3-27 ARGB"},
        {{19}, "Kelto 3W-40U-J+Nolva Spot 2"},
        {{20}, "Nolva Vantu 4-24 ARGB"},
        {{21}, "Nolva Vantu 5-24"},
        {{22}, "Kelto 3W ARGB"},
        {{23}, "Nolva Vantu 2-27 ARGB"},
        {{24}, "Nolva Vantu 5-24 ARGB"},
        {{25}, "Kelto 2W+ARGB"},
        {{26}, "Kelto 3W-34U ARGB+Nolva Spot 2 "},
        {{27}, "Kelto-2\uFF08DL\uFF09"},
        {{28}, "Plim-310"},
        {{29}, "Nolva Tesk2-USB"},
        {{30}, "Kelto3W ARGB+Nolva Spot 2"},
        {{31}, "Kelto 7-34(DL)"},
        {{32}, "Nolva Rosk112"},
        {{33}, "Nolva Rosk15"},
        {{34}, "Nolva Rosk19"},
        {{35}, "Kelto2W ARGB+Nolva Spot 2"},
        {{36}, "Kelto 8"},
        {{37}, "Kelto 5 ARGB"},
        {{38}, "Kelto 9"},
    }));
    return names;
}

// Paths are relative to productPicturesFolder(). Sub-device ids such as 4 and 14, and also the
// wired id 2, have no row, so getProductPicture gives them the product default.
const std::map<int, QString>& largePictures() {
    static const std::map<int, QString> pictures = byTypeId({
        {{1, 25, 27}, "kelto_2/kelto_2.dll"},
        {{35}, "kelto_2_argb_nolva_spot2/kelto_2_argb_nolva_spot2.dll"},
        {{0, 22}, "kelto_3/kelto_3.dll"},
        {{6}, "kelto_3_34U/kelto_3_34U.dll"},
        {{7, 11}, "kelto_3_40U/kelto_3_40U.dll"},
        {{13}, "kelto_3_spot2/kelto_3_spot2.dll"},
        {{19}, "kelto_3_40u_spot2/kelto_3_40u_spot2.dll"},
        {{26}, "kelto_3_34u_spot2/kelto_3_34u_spot2.dll"},
        {{30}, "kelto_3_argb_spot2_circle/kelto_3_argb_spot2_circle.dll"},
        {{3}, "kelto_5/kelto_5.dll"},
        {{37}, "kelto_5_argb/kelto_5_argb.dll"},
        {{31}, "kelto_7_34_dl/kelto_7_34_dl.dll"},
        {{36}, "kelto_8/kelto_8.dll"},
        {{38}, "kelto_9/kelto_9.dll"},
        {{9}, "nolva_vantu/nolva_vantu.dll"},
        {{12, 23}, "nolva_vantu2/nolva_vantu2.dll"},
        {{18}, "nolva_vantu3_27/nolva_vantu3_27.dll"},
        {{20}, "nolva_vantu4/nolva_vantu4.dll"},
        {{21, 24}, "nolva_vantu5/nolva_vantu5.dll"},
        {{10}, "usb_icon.dll"},
        {{28}, "plim_310/plim_310.dll"},
        {{29}, "nolva_tesk2_usb/nolva_tesk2_usb.dll"},
    });
    return pictures;
}

// The rows for 32, 33 and 34 are a fallback for tree lamps: getProductImg reaches them only when
// the chosen shape index lies past the end of the lamp's picture list.
const std::map<int, QString>& smallPictures() {
    static const std::map<int, QString> pictures = byTypeId({
        {{10}, "usb_small.dll"},
        {{4}, "nolva_tesk1/nolva_tesk1_icon.dll"},
        {{8}, "nolva_tesk2j/nolva_tesk2j_icon.dll"},
        {{9}, "nolva_vantu/nolva_vantu_small.dll"},
        {{12, 23}, "nolva_vantu2/nolva_vantu2_small.dll"},
        {{14}, "nolva_tesk4/nolva_tesk4_small.dll"},
        {{15}, "nolva_screl3m/nolva_screl3m_small.dll"},
        {{16}, "nolva_screl2m/nolva_screl2m_small.dll"},
        {{17}, "nolva_orbel20/nolva_orbel20_small.dll"},
        {{32}, "nolva_rosk1_12/nolva_rosk1_12_small.dll"},
        {{33}, "nolva_rosk1_5/nolva_rosk1_5_small.dll"},
        {{34}, "nolva_rosk1_9/nolva_rosk1_9_small.dll"},
        {{29}, "nolva_tesk2_usb/nolva_tesk2_usb.dll"},
    });
    return pictures;
}

// The folder already ends in a slash, so name must not start with one.
ProductImageSource pictureFile(const QString& name) {
    return {productPicturesFolder() + name, ImageSourceType::file};
}

ProductImageSource asset(const char* path) {
    return {QString::fromLatin1(path), ImageSourceType::asset};
}

// The light areas, each with its cap of colour cells.
enum class Side { top, left, right, leftBottom, rightBottom, exeCenterBottom };

// The switch has no default label: a Side value added without a case here would drop to the final
// 0, and its area would get no colour cells.
int cellCap(Side side) {
    switch (side) {
        case Side::top:
            return kAreaCellCaps.top;
        case Side::left:
            return kAreaCellCaps.left;
        case Side::right:
            return kAreaCellCaps.right;
        case Side::leftBottom:
            return kAreaCellCaps.leftBottom;
        case Side::rightBottom:
            return kAreaCellCaps.rightBottom;
        case Side::exeCenterBottom:
            return kAreaCellCaps.exeCenterBottom;
    }
    return 0;
}

// The counts as the product model holds them, without a cap; areaCount applies the cap afterwards.
int sideCount(const ProductModel& product, Side side) {
    switch (side) {
        case Side::top:
            return product.topLightNum;
        case Side::left:
            return product.leftLightNum;
        case Side::right:
            return product.rightLightNum;
        case Side::leftBottom:
            return product.leftBottomLightNum;
        case Side::rightBottom:
            return product.rightBottomLightNum;
        case Side::exeCenterBottom:
            return product.exeCenterBottomLightNum;
    }
    return 0;
}

// Reads static members, so it returns numbers even when no group exists. Callers therefore test
// linkageProductModel() first and use zero when it is null.
int groupCount(Side side) {
    switch (side) {
        case Side::top:
            return LinkageProductModel::topLightNum;
        case Side::left:
            return LinkageProductModel::leftLightNum;
        case Side::right:
            return LinkageProductModel::rightLightNum;
        case Side::leftBottom:
            return LinkageProductModel::leftBottomLightNum;
        case Side::rightBottom:
            return LinkageProductModel::rightBottomLightNum;
        case Side::exeCenterBottom:
            return LinkageProductModel::exeCenterBottomLightNum;
    }
    return 0;
}

// Colour cells of one area. An ordinary product gets its LED count up to the cap: with a left cap
// of 3, a side of 10 LEDs gives 3 cells and a side of 2 gives 2. With linkage on, a target other
// than the group identity still takes this per-product path.
int areaCount(const RunTimeProductVariable& registry, Side side, const QString& target) {
    if (registry.isLinkage() && target == kLinkageIdentityId) {
        // No more cells than the group has LEDs, nor than the largest member.
        int largest = 0;
        // Wireless managers are left out because they are not lamps, yet the factory gives them
        // one centre-bottom LED, which would otherwise raise the maximum for that area. Empty
        // entries are skipped, and a list with no lamps leaves largest at 0, so the result is 0
        // too.
        for (const auto& product : registry.allProductModelList()) {
            if (product &&
                dynamic_cast<const ProductWirelessManagerModel*>(product.get()) == nullptr) {
                largest = std::max(largest, sideCount(*product, side));
            }
        }
        const int group = registry.linkageProductModel() != nullptr ? groupCount(side) : 0;
        // The smallest of the three wins. For the top, a cap of 6, a group count of 60 and a
        // largest member of 4 give 4 cells.
        return std::min({cellCap(side), group, largest});
    }
    const auto product = registry.findProductByIdentityID(target);
    if (!product) {
        return 0;
    }
    // The strip's bottom halves have their fixed cells, but one that reports
    // no LED at all gets none.
    if (product->pid == kRgbwTypeId && (side == Side::leftBottom || side == Side::rightBottom)) {
        // The sum covers all six areas, so a strip with 20 top LEDs and none reported at the
        // bottom still gets 3 cells in each bottom half. Only a strip whose counts are all zero
        // gets none.
        const bool hasLeds = product->topLightNum + product->leftLightNum + product->rightLightNum +
                                 product->leftBottomLightNum + product->rightBottomLightNum +
                                 product->exeCenterBottomLightNum >
                             0;
        return hasLeds ? kRgbwBottomAreaCount : 0;
    }
    return std::min(cellCap(side), sideCount(*product, side));
}

// With linkage on the group's counts stand for every target; none (zero) for
// an unregistered target or a missing group.
template <class GroupCount, class ProductCount>
auto lightNum(const RunTimeProductVariable& registry, const QString& target, GroupCount group,
              ProductCount product) {
    using Result = decltype(group());
    // Linkage is tested before the target is looked at, so even the identity of a single
    // registered product yields the group's numbers while linkage is on.
    if (registry.isLinkage()) {
        return registry.linkageProductModel() != nullptr ? group() : Result{};
    }
    // The product callback must yield the same type as the group callback, because the deduced
    // return type has to agree across both returns.
    const auto found = registry.findProductByIdentityID(target);
    return found ? product(*found) : Result{};
}

// Shared body of the one-area LED getters. Unlike areaCount it applies no cap, so a top side of 60
// LEDs is returned as 60.
int sideLightNum(const RunTimeProductVariable& registry, Side side, const QString& target) {
    return lightNum(
        registry, target, [side] { return groupCount(side); },
        [side](const ProductModel& product) { return sideCount(product, side); });
}

}  // namespace

// The lists overlap on purpose of lookup, not as exclusive classes: 29 is wired, a special page
// type, a spot and a bar with reversal, while 10 is neither wired nor a sub-device. A designated
// initializer must follow the member order of ProductIdLists, so a new list goes in at the same
// place in both.
const ProductIdLists& productIdLists() {
    // Never destroyed: the device worker still reads the lists while an
    // exit() that the toolkit calls runs the lights-off steps, after the
    // statics made since start-up are gone.
    static const ProductIdLists& lists = *new ProductIdLists{
        .wired = {1,  25, 27, 35, 0,  2,  3,  37, 31, 36, 38, 22, 6,  7,
                  11, 13, 9,  12, 23, 18, 19, 26, 30, 20, 21, 24, 28, 29},
        .subDevice = {4, 8, 14, 15, 16, 17, 33, 34, 32},
        .specialPage = {10, 9, 12, 23, 18, 20, 21, 24, 28, 29},
        .wirelessManager = {10},
        .spot = {4, 8, 29},
        .colorView = {18, 20, 21, 24},
        .dynamicLighting = {27, 31},
        .treeLamp = {33, 34, 32},
        .plimLamp = {28},
        .barReversal = {9, 12, 23, 18, 20, 21, 24, 29},
        .orderDirection = {9},
    };
    return lists;
}

bool isWiredProduct(int typeId) {
    return contains(productIdLists().wired, typeId);
}
bool isSubDeviceType(int typeId) {
    return contains(productIdLists().subDevice, typeId);
}
bool isSpecialPageType(int typeId) {
    return contains(productIdLists().specialPage, typeId);
}
bool isSpotType(int typeId) {
    return contains(productIdLists().spot, typeId);
}
bool isWirelessManagerType(int typeId) {
    return contains(productIdLists().wirelessManager, typeId);
}
bool isColorViewVariantProduct(int typeId) {
    return contains(productIdLists().colorView, typeId);
}
bool isWin11DlType(int typeId) {
    return contains(productIdLists().dynamicLighting, typeId);
}
bool isTreeLampType(int typeId) {
    return contains(productIdLists().treeLamp, typeId);
}

// Both tests matter: the id selects the picture table and the dynamic_cast proves the class.
// getProductImg and getAllLightNum rely on a true result here for their unchecked static_cast to
// TreeLampModel.
bool isTreeLampModel(const ProductModel& product) {
    return isTreeLampType(product.pid) && dynamic_cast<const TreeLampModel*>(&product) != nullptr;
}

// Takes the linkage flag from the thread's selection state, not from the registry as the count
// getters do. With no current product the answer is false.
bool isCurrentSpecialProduct(ThreadContext& context) {
    if (runTimeSelectionState(context).isLinkage) {
        return false;
    }
    const auto current = runTimeProductVariable(context).getCurrentOneProductModel();
    return current && isSpecialPageType(current->pid);
}

// The reference stays valid after the call, since both the table and the fallback text are static.
const QString& getProductName(int typeId) {
    static const QString unknown = QStringLiteral("Kelto-Product");
    const auto& names = productNames();
    const auto found = names.find(typeId);
    return found != names.end() ? found->second : unknown;
}

// Expects the assets folder without a trailing slash and returns a path that ends in one, ready
// for a file name to be appended.
QString productPicturesFolder() {
    return appConfig().paths().installedAssetsFolder() + QStringLiteral("/fake/");
}

// A file source already holds its full path. For an asset the last folder is cut off first,
// because the asset path names it again: ".../app_assets/assets" becomes ".../app_assets", then
// "/assets/images/link_icon.png" is added. A trailing slash on the installed folder would defeat
// the cut and double "assets".
QString imageSourceFilePath(const ProductImageSource& source) {
    if (source.type == ImageSourceType::file) {
        return source.path;
    }
    // Asset paths start with the bundle's "assets/" folder.
    return QFileInfo(appConfig().paths().installedAssetsFolder()).path() + u'/' + source.path;
}

// The sign is tested before the table, so a negative id gets the link icon and not the product
// default that other unlisted ids fall back to.
ProductImageSource getProductPicture(int typeId) {
    if (typeId < 0) {
        return asset(kLinkIconAsset);
    }
    const auto& pictures = largePictures();
    const auto found = pictures.find(typeId);
    return found != pictures.end() ? pictureFile(found->second) : asset(kProductDefaultAsset);
}

// Uses the index held in the model, whereas getAllLightNum asks the stored selection. A negative
// index means no shape is chosen and gives the view from above.
ProductImageSource getProductImg(const ProductModel& product) {
    if (isTreeLampModel(product)) {
        const int index = static_cast<const TreeLampModel&>(product).selectPicIndex;
        if (index < 0) {
            return pictureFile(getTreeLampAbovePicture(product.pid).path);
        }
        const auto& shapes = getTreeLampPictureList(product.pid);
        // An index past the end falls through to the small-picture table. Type 33 has shapes 0 to
        // 8, so index 9 shows its small picture.
        if (static_cast<std::size_t>(index) < shapes.size()) {
            return pictureFile(shapes[static_cast<std::size_t>(index)].path);
        }
    }
    const auto& pictures = smallPictures();
    const auto found = pictures.find(product.pid);
    return found != pictures.end() ? pictureFile(found->second) : asset(kProductDefaultAsset);
}

// Products other than tree lamps return their own count without touching the stored selection.
int getAllLightNum(const ProductModel& product) {
    if (!isTreeLampModel(product)) {
        return product.allLightNum;
    }
    // The reader belongs to the calling thread, because the function is given no context. The
    // selection is looked up by the lamp's MAC key, so two lamps of one type can have different
    // counts.
    const auto index =
        treeLampSelectionReader(ThreadContext::current())
            .selectedPictureIndex(static_cast<const TreeLampModel&>(product).getMacKey());
    // A missing or negative selection keeps allLightNum. For type 33, stored index 4 gives 11
    // LEDs, while a newly created lamp without a selection gives 18.
    if (index && *index >= 0) {
        return getTreeLampPictureLedNum(*index, product.pid);
    }
    return product.allLightNum;
}

int getTopAreaCount(const RunTimeProductVariable& registry, const QString& target) {
    return areaCount(registry, Side::top, target);
}
int getLeftAreaCount(const RunTimeProductVariable& registry, const QString& target) {
    return areaCount(registry, Side::left, target);
}
int getRightAreaCount(const RunTimeProductVariable& registry, const QString& target) {
    return areaCount(registry, Side::right, target);
}
int getLeftBottomAreaCount(const RunTimeProductVariable& registry, const QString& target) {
    return areaCount(registry, Side::leftBottom, target);
}
int getRightBottomAreaCount(const RunTimeProductVariable& registry, const QString& target) {
    return areaCount(registry, Side::rightBottom, target);
}
int getExeCenterBottomAreaCount(const RunTimeProductVariable& registry, const QString& target) {
    return areaCount(registry, Side::exeCenterBottom, target);
}

// Adds up the capped cells, not LEDs. The caps allow at most 6 + 3 + 3 + 2 + 2 + 1 = 17; the type
// 31 strip can reach 19 because its bottom halves have 3 cells each. Each term does its own
// registry lookup.
int getAreaCountSum(const RunTimeProductVariable& registry, const QString& target) {
    return getTopAreaCount(registry, target) + getLeftAreaCount(registry, target) +
           getRightAreaCount(registry, target) + getLeftBottomAreaCount(registry, target) +
           getRightBottomAreaCount(registry, target) +
           getExeCenterBottomAreaCount(registry, target);
}

// This getter and its five siblings differ only in the Side they pass; a caller that needs all six
// should use getLightNums, which looks the target up once.
int getTopLightNum(const RunTimeProductVariable& registry, const QString& target) {
    return sideLightNum(registry, Side::top, target);
}
int getLeftBottomLightNum(const RunTimeProductVariable& registry, const QString& target) {
    return sideLightNum(registry, Side::leftBottom, target);
}
int getRightBottomLightNum(const RunTimeProductVariable& registry, const QString& target) {
    return sideLightNum(registry, Side::rightBottom, target);
}
int getLeftLightNum(const RunTimeProductVariable& registry, const QString& target) {
    return sideLightNum(registry, Side::left, target);
}
int getRightLightNum(const RunTimeProductVariable& registry, const QString& target) {
    return sideLightNum(registry, Side::right, target);
}
int getExeCenterBottomLightNum(const RunTimeProductVariable& registry, const QString& target) {
    return sideLightNum(registry, Side::exeCenterBottom, target);
}

// Fills all six counts from one count function, so the group and the single product share the same
// assignments. lightNum picks the source once, and an unknown target gives six zeros.
AreaCounts getLightNums(const RunTimeProductVariable& registry, const QString& target) {
    const auto sides = [](auto count) {
        AreaCounts counts;
        counts.top = count(Side::top);
        counts.leftBottom = count(Side::leftBottom);
        counts.rightBottom = count(Side::rightBottom);
        counts.left = count(Side::left);
        counts.right = count(Side::right);
        counts.exeCenterBottom = count(Side::exeCenterBottom);
        return counts;
    };
    return lightNum(
        registry, target, [&] { return sides(groupCount); },
        [&](const ProductModel& product) {
            return sides([&product](Side side) { return sideCount(product, side); });
        });
}

// The total as the model or the group holds it, not a sum of the sides. For a tree lamp this
// ignores the stored shape, unlike getAllLightNum.
int getProductAllLightNum(const RunTimeProductVariable& registry, const QString& target) {
    return lightNum(
        registry, target, [] { return LinkageProductModel::allLightNum; },
        [](const ProductModel& product) { return product.allLightNum; });
}

}  // namespace kelto
