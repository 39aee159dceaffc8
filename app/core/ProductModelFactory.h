#pragma once

#include "model/ProductModel.h"
#include "model/TreeLampPictureModel.h"

#include <memory>
#include <vector>

namespace kelto {

// The model of the class and defaults of a type id; any id without its own
// defaults gives a LedProductModel. The caller sets `pid` right after.
std::shared_ptr<ProductModel> createProductModel(int typeId);

// Tree-lamp shape pictures (made once, shared): 33 and 34 have their own
// lists, every other id the list of the size-12 lamp.
const std::vector<TreeLampPictureModel>& getTreeLampPictureList(int typeId);
// The none-of-the-above choice, which lights all the lamp's LEDs.
const TreeLampPictureModel& getTreeLampAbovePicture(int typeId);
// LEDs of a picture: a negative index gives the none-of-the-above count, an
// index past the end of the list 41.
int getTreeLampPictureLedNum(int pictureIndex, int typeId);

}  // namespace kelto
