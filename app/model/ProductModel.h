#pragma once

#include "model/CorrectionTables.h"
#include "model/ModeAttribute.h"
#include "model/ProductEnums.h"

#include <QString>

#include <memory>
#include <vector>

namespace kelto {

// Anything that can be selected and coloured: a product or the linked group.
class BaseProductModel {
public:
    virtual ~BaseProductModel() = default;

    // The text that keys every per-product map, record and message.
    virtual QString getIdentityID() const = 0;

    bool isSingleColorNoColorCard = true;
    int colorCardId = 0;

protected:
    BaseProductModel() = default;
    BaseProductModel(const BaseProductModel&) = default;
    BaseProductModel& operator=(const BaseProductModel&) = delete;
};

// One real product. Subclasses only add fields and defaults (and a sub-device
// its identity); they are made by the factory from a type id.
class ProductModel : public BaseProductModel {
public:
    ProductModel() = default;
    // Copies every field; of the mode state only its settings (see ModeAttribute).
    ProductModel(const ProductModel& other) = default;
    ~ProductModel() override = default;

    // "<pid>-<portName>-<productName>".
    QString getIdentityID() const override;

    // A deep copy of the same class, for a model that crosses to another thread.
    virtual std::shared_ptr<ProductModel> clone() const;

    int pid = -1;
    QString productName;
    QString portName;
    CompanyEnum company = CompanyEnum::common;
    double redRate = 0.45;
    double greenRate = 0.35;
    double blueRate = 0.25;
    bool useCorrectionTables = false;
    std::shared_ptr<const CorrectionTable> redTable = redGreenCorrectionTable();
    std::shared_ptr<const CorrectionTable> greenTable = redGreenCorrectionTable();
    std::shared_ptr<const CorrectionTable> blueTable = blueCorrectionTable();
    int topLightNum = 12;
    int leftBottomLightNum = 6;
    int rightBottomLightNum = 6;
    int leftLightNum = 6;
    int rightLightNum = 6;
    int exeCenterBottomLightNum = 0;
    int allLightNum = 36;
    ModeAttribute modeAttribute;
    bool isLightOpen = true;
    int spotLedCount = 0;  // LEDs at the start of a sub-device's strip that form its spot lamp
    bool isSpotSwitch = true;
    bool isAmbientSwitch = true;
    bool isNewProduct = true;  // not in the previous product list
};

using ProductModelList = std::vector<std::shared_ptr<ProductModel>>;

// A wired LED product: monitor light bars, lamps, bar lights.
class LedProductModel : public ProductModel {
public:
    std::shared_ptr<ProductModel> clone() const override;

    LightEffectDirectionEnum linkageDirectionEnum = LightEffectDirectionEnum::all;
    bool isReversal = false;  // left/right order of the strip reversed
    bool isWin11DL = false;   // handed to Windows Dynamic Lighting
};

// The strip with white LEDs (type 31).
class RgbwProductModel : public LedProductModel {
public:
    std::shared_ptr<ProductModel> clone() const override;
};

// A light bar with a spot lamp on one centre-bottom LED (types 13, 19, 26, 30).
class BarSpotProductModel : public LedProductModel {
public:
    std::shared_ptr<ProductModel> clone() const override;
};

// The two-way bar with a spot lamp (type 35).
class BarSpot2WProductModel : public LedProductModel {
public:
    std::shared_ptr<ProductModel> clone() const override;
};

}  // namespace kelto
