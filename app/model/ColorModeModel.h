#pragma once

#include "model/AreaColorModel.h"
#include "model/SubdeviceConfigFileModel.h"

#include <QString>

#include <vector>

namespace kelto {

// The colours of one wired product (or of the linked group) inside a saved
// colour configuration; name holds the product's identity.
struct ColorOneProductModel : AreaColorModel {
    QString name = QStringLiteral("color");

    friend bool operator==(const ColorOneProductModel&, const ColorOneProductModel&) = default;
};

// A saved colour configuration (colorConfig.json). The white-LED values, the
// transition rate and the mode key of the base are never stored.
struct ColorModeModel : AreaColorModel {
    static constexpr int kAutoSaveId = 0;

    int id = 0;
    QString name = QStringLiteral("color");
    std::vector<SubdeviceConfigFileModel> subdeviceConfigFileModelList;
    std::vector<ColorOneProductModel> colorOneProductModelList;

    friend bool operator==(const ColorModeModel&, const ColorModeModel&) = default;
};

}  // namespace kelto
