/*
 * Builds the model object that fits a product type id and holds the picture tables of the tree
 * lamps. createProductModel picks a class and, for sub-devices, passes it through small helpers
 * that set LED counts, colour rates and flags on top of the constructor's defaults. The tree lamp
 * getters all read one static table, built on first use, and never fail: an unknown type gets the
 * last row, and an index past the end gets a fixed LED count.
 */
#include "core/ProductModelFactory.h"

#include "model/ProductWirelessManagerModel.h"
#include "model/SubDeviceModel.h"

#include <initializer_list>

namespace kelto {

namespace {

constexpr int kPastTheEndPictureLedNum = 41;

void setRates(ProductModel& model, double red, double green, double blue) {
    model.redRate = red;
    model.greenRate = green;
    model.blueRate = blue;
}

// Sub-devices light one strip with no sides of their own.
void clearSides(ProductModel& model) {
    // exeCenterBottomLightNum is not touched and keeps the model's default.
    model.topLightNum = 0;
    model.leftBottomLightNum = 0;
    model.rightBottomLightNum = 0;
    model.leftLightNum = 0;
    model.rightLightNum = 0;
}

// With all sides at zero, allLightNum is the count that describes a sub-device.
std::shared_ptr<SubDeviceModel> subDevice(int allLightNum, bool useTables) {
    auto model = std::make_shared<SubDeviceModel>();
    model->allLightNum = allLightNum;
    clearSides(*model);
    model->useCorrectionTables = useTables;
    return model;
}

std::shared_ptr<SubDeviceModel> spotSubDevice(bool useTables) {
    auto model = subDevice(5, useTables);
    setRates(*model, 1.0, 1.0, 1.0);
    model->spotLedCount = 1;
    return model;
}

std::shared_ptr<SubDeviceModel> stripSubDevice(int allLightNum) {
    auto model = subDevice(allLightNum, true);
    setRates(*model, 0.5, 0.25, 0.25);
    model->isPerLedColor = true;
    return model;
}

// The LED count must equal the type's aboveLedNum in the table below: a new lamp starts at index
// -1, which stands for the view from above. Red and blue keep their default rates.
std::shared_ptr<TreeLampModel> treeLamp(int allLightNum) {
    auto model = std::make_shared<TreeLampModel>();
    model->allLightNum = allLightNum;
    model->picLedNum = allLightNum;
    model->greenRate = 0.30;  // the common rate less 0.05
    clearSides(*model);
    model->isPerLedColor = true;
    model->isLeftAreaReversed = true;
    model->selectPicIndex = -1;
    return model;
}

// Sets the LED after construction, so it replaces whatever the class's constructor chose.
template <class Model>
std::shared_ptr<Model> withCentreBottomLed() {
    auto model = std::make_shared<Model>();
    model->exeCenterBottomLightNum = 1;
    return model;
}

// A picture's place in pictureLedNums is its index and also part of its file name, so inserting a
// number in the middle shifts every later shape.
struct TreeLampSize {
    int typeId;
    const char* folder;
    std::initializer_list<int> pictureLedNums;
    int aboveLedNum;
};

struct TreeLampPictures {
    std::vector<TreeLampPictureModel> pictures;
    TreeLampPictureModel above;
};

// Builds the table once; it is not changed afterwards, so returned references stay valid. The
// first picture of type 33 gets the path "nolva_rosk1_5/nolva_rosk1_5_pic_0.dll".
const TreeLampPictures& treeLampPictures(int typeId) {
    static const std::vector<std::pair<int, TreeLampPictures>> sizes = [] {
        const TreeLampSize table[] = {
            {33, "nolva_rosk1_5", {15, 15, 15, 15, 11, 18, 13, 17, 17}, 18},
            {34, "nolva_rosk1_9", {21, 21, 21, 21, 21, 24, 24, 27, 24, 27, 30}, 30},
            {32, "nolva_rosk1_12", {19, 22, 21, 28, 21, 25, 29, 24, 22, 27, 26}, 41},
        };
        std::vector<std::pair<int, TreeLampPictures>> built;
        for (const TreeLampSize& size : table) {
            TreeLampPictures entry;
            const QString folder = QString::fromLatin1(size.folder);
            int index = 0;
            for (int ledNum : size.pictureLedNums) {
                entry.pictures.push_back({index, ledNum,
                                          folder + u'/' + folder + QStringLiteral("_pic_") +
                                              QString::number(index) + QStringLiteral(".dll")});
                ++index;
            }
            // Kept apart from the list under index -1. Its path has no folder, so all sizes share
            // one file.
            entry.above = {-1, size.aboveLedNum, QStringLiteral("above_pic.dll")};
            built.emplace_back(size.typeId, std::move(entry));
        }
        return built;
    }();
    for (const auto& [id, pictures] : sizes) {
        if (id == typeId) {
            return pictures;
        }
    }
    // An unknown type id gets the last row, so type 32 has to stay last in the table.
    return sizes.back().second;  // size 12
}

}  // namespace

// Ids without a case, negative ones included, become a plain LedProductModel, so the result is
// never null. The function does not set pid on the model.
std::shared_ptr<ProductModel> createProductModel(int typeId) {
    switch (typeId) {
        case 4:
            return spotSubDevice(true);
        case 8:
            return spotSubDevice(false);
        case 10:
            return withCentreBottomLed<ProductWirelessManagerModel>();
        case 13:
        case 19:
        case 26:
        case 30:
            return withCentreBottomLed<BarSpotProductModel>();
        case 14: {
            auto model = stripSubDevice(3);
            model->isLeftAreaReversed = true;
            return model;
        }
        case 15: {
            auto model = stripSubDevice(4);
            model->isMultiSegment = true;
            model->areaIndexList = {6, 0};
            // Has to be set before the list is filled, as it is both the list's length and the
            // divisor: 4 LEDs in 2 segments give {2, 2}.
            model->segmentCount = 2;
            model->isLeftAreaReversed = true;
            // Equal segments; a remainder is dropped.
            model->segmentLedCounts.assign(static_cast<std::size_t>(model->segmentCount),
                                           model->allLightNum / model->segmentCount);
            return model;
        }
        case 16:
            return stripSubDevice(3);
        case 17: {
            auto model = subDevice(1, true);
            setRates(*model, 1.0, 1.0, 1.0);
            return model;
        }
        case 31:
            return std::make_shared<RgbwProductModel>();
        case 32:
            return treeLamp(41);
        case 33:
            return treeLamp(18);
        case 34:
            return treeLamp(30);
        case 35:
            return withCentreBottomLed<BarSpot2WProductModel>();
        default:
            return std::make_shared<LedProductModel>();
    }
}

const std::vector<TreeLampPictureModel>& getTreeLampPictureList(int typeId) {
    return treeLampPictures(typeId).pictures;
}

const TreeLampPictureModel& getTreeLampAbovePicture(int typeId) {
    return treeLampPictures(typeId).above;
}

// For type 33, index -1 gives 18, index 4 gives 11, and index 9, one past its last picture, gives
// 41 whatever the lamp's size.
int getTreeLampPictureLedNum(int pictureIndex, int typeId) {
    if (pictureIndex < 0) {
        return getTreeLampAbovePicture(typeId).ledNum;
    }
    const auto& pictures = getTreeLampPictureList(typeId);
    if (static_cast<std::size_t>(pictureIndex) < pictures.size()) {
        return pictures[static_cast<std::size_t>(pictureIndex)].ledNum;
    }
    return kPastTheEndPictureLedNum;
}

}  // namespace kelto
