#pragma once

#include "model/ProductModel.h"
#include "runtime/ThreadContext.h"

namespace kelto {

// Puts the stored per-model settings back into the products of a new list
// that were not in the previous one (isNewProduct), in list order: the
// bar-light reversal, the Plim lamp reversal and the Dynamic Lighting flag,
// each when the type id is in that helper's list; for a wireless manager the
// picture choice of each of its tree lamps. The product-list controller calls
// it after merging the managers' sub-device lists.
void applyStoredSettingsToNewProducts(const ProductModelList& products, ThreadContext& context);

}  // namespace kelto
