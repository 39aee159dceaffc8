#pragma once

#include "model/AreaColorModel.h"
#include "model/ProductImageSource.h"
#include "model/ProductModel.h"
#include "runtime/ThreadContext.h"

#include <QString>

#include <vector>

namespace kelto {

class RunTimeProductVariable;

// Fixed knowledge about product types: names, id lists, pictures, and the
// counts that size colour lists. The tables are made once and shared by every
// thread; the target-based getters read the registry they are given.

// The id lists, in their stored order.
struct ProductIdLists {
    std::vector<int> wired;
    std::vector<int> subDevice;
    std::vector<int> specialPage;
    std::vector<int> wirelessManager;
    std::vector<int> spot;
    std::vector<int> colorView;
    std::vector<int> dynamicLighting;
    std::vector<int> treeLamp;
    std::vector<int> plimLamp;
    std::vector<int> barReversal;
    std::vector<int> orderDirection;
};
const ProductIdLists& productIdLists();

bool isWiredProduct(int typeId);
bool isSubDeviceType(int typeId);
bool isSpecialPageType(int typeId);
bool isSpotType(int typeId);
bool isWirelessManagerType(int typeId);
bool isColorViewVariantProduct(int typeId);
bool isWin11DlType(int typeId);  // the Dynamic Lighting list
bool isTreeLampType(int typeId);
// Type 32, 33 or 34 and a TreeLampModel.
bool isTreeLampModel(const ProductModel& product);
// Linkage off and the current product has a model-specific page.
bool isCurrentSpecialProduct(ThreadContext& context);

// The display name: part of every identity, so exact ("Kelto-Product" for an unlisted id).
const QString& getProductName(int typeId);

// Product pictures: a negative id the link icon, a listed id its large
// picture, any other id the product default.
ProductImageSource getProductPicture(int typeId);
// The small picture of a product (a tree lamp's chosen shape), else the product default.
ProductImageSource getProductImg(const ProductModel& product);
// The folder of the product pictures: <install>/data/app_assets/assets/fake/.
QString productPicturesFolder();
// Where a picture reference lies on disk.
QString imageSourceFilePath(const ProductImageSource& source);

// LEDs a sub-device frame carries: for a tree lamp the count of its stored
// shape picture, else allLightNum.
int getAllLightNum(const ProductModel& product);

// The most colour cells a light area has on the colour pages.
inline constexpr AreaCounts kAreaCellCaps{
    .top = 6, .leftBottom = 2, .rightBottom = 2, .left = 3, .right = 3, .exeCenterBottom = 1};

// Colour cells per light area of a send target (an identity or "999999-linkName"),
// as the registry holds its products and the linkage flag.
int getTopAreaCount(const RunTimeProductVariable& registry, const QString& target);
int getLeftAreaCount(const RunTimeProductVariable& registry, const QString& target);
int getRightAreaCount(const RunTimeProductVariable& registry, const QString& target);
int getLeftBottomAreaCount(const RunTimeProductVariable& registry, const QString& target);
int getRightBottomAreaCount(const RunTimeProductVariable& registry, const QString& target);
int getExeCenterBottomAreaCount(const RunTimeProductVariable& registry, const QString& target);
int getAreaCountSum(const RunTimeProductVariable& registry, const QString& target);

// LED counts of a send target; with linkage on always the linked group's.
int getTopLightNum(const RunTimeProductVariable& registry, const QString& target);
int getLeftBottomLightNum(const RunTimeProductVariable& registry, const QString& target);
int getRightBottomLightNum(const RunTimeProductVariable& registry, const QString& target);
int getLeftLightNum(const RunTimeProductVariable& registry, const QString& target);
int getRightLightNum(const RunTimeProductVariable& registry, const QString& target);
int getExeCenterBottomLightNum(const RunTimeProductVariable& registry, const QString& target);
int getProductAllLightNum(const RunTimeProductVariable& registry, const QString& target);
// The six LED counts above with one registry lookup (they run on every frame).
AreaCounts getLightNums(const RunTimeProductVariable& registry, const QString& target);

}  // namespace kelto
