#pragma once

#include "core/RunTimeProductVariable.h"
#include "model/AreaColorModel.h"
#include "model/ProductModel.h"

#include <QString>

#include <memory>

namespace kelto::test {

// A wired product as the device worker lists it.
struct WiredProduct {
    AreaCounts leds;
    int typeId = 0;  // also its pid: 31 is the RGBW strip
    QString name = QStringLiteral("Kelto 3");
    // Its port is this and its place in the registry's list ("ttyT0", "ttyT1").
    QString portPrefix = QStringLiteral("ttyT");
};

// Registers the product next to those the registry lists already.
std::shared_ptr<LedProductModel> addWiredProduct(RunTimeProductVariable& registry,
                                                 const WiredProduct& product);

}  // namespace kelto::test
