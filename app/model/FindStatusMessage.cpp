/*
 * Gives the message its deep copy: text, denial and area result copy as values, while products,
 * held by pointer, are cloned.
 */
#include "model/FindStatusMessage.h"

namespace kelto {

ProductModelList cloneProductList(const ProductModelList& list) {
    ProductModelList copies;
    copies.reserve(list.size());
    for (const auto& product : list) {
        // Skipping null entries can make the copy shorter, so positions may differ from the
        // source.
        if (product) {
            copies.push_back(product->clone());
        }
    }
    return copies;
}

FindStatusMessage::FindStatusMessage(const FindStatusMessage& other)
    : statusText(other.statusText),
      accessDenial(other.accessDenial),
      productModelList(cloneProductList(other.productModelList)),
      areaResult(other.areaResult) {}

FindStatusMessage& FindStatusMessage::operator=(const FindStatusMessage& other) {
    // Assigning a message to itself keeps its existing product objects instead of replacing them
    // with clones.
    if (this != &other) {
        statusText = other.statusText;
        accessDenial = other.accessDenial;
        productModelList = cloneProductList(other.productModelList);
        areaResult = other.areaResult;
    }
    return *this;
}

}  // namespace kelto
