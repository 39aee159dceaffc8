#pragma once

#include "core/ProductModelFactory.h"

#include <QString>

#include <memory>

namespace kelto::bench {

// The 100-LED light bar that the effect benchmarks draw for: 32 LEDs on top,
// 18 a side, 16 and 15 on the bottom halves and one centre-bottom LED.
inline std::shared_ptr<ProductModel> lightBar(int index) {
    auto model = createProductModel(0);
    model->pid = 0;
    model->productName = QStringLiteral("Kelto 3");
    model->portName = QStringLiteral("ttyUSB%1").arg(index);
    model->topLightNum = 32;
    model->leftBottomLightNum = 16;
    model->rightBottomLightNum = 15;
    model->leftLightNum = 18;
    model->rightLightNum = 18;
    model->exeCenterBottomLightNum = 1;
    model->allLightNum = 100;
    return model;
}

}  // namespace kelto::bench
