#pragma once

#include "model/ProductModel.h"

#include <QString>

#include <memory>

namespace kelto::test {

// A wired LED product of the type on the port: sideLeds on each side and
// bottom corner, twice as many at the top, no centre LED.
std::shared_ptr<LedProductModel> ledProduct(int typeId, const QString& portName, int sideLeds);

}  // namespace kelto::test
