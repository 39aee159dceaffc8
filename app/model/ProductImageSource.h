#pragma once

#include "model/ProductEnums.h"

#include <QString>

namespace kelto {

// A picture reference: an absolute image file (`file`) or one of the app's
// own assets, relative to the asset bundle (`asset`, "assets/images/...").
struct ProductImageSource {
    QString path;
    ImageSourceType type = ImageSourceType::asset;

    friend bool operator==(const ProductImageSource&, const ProductImageSource&) = default;
};

}  // namespace kelto
