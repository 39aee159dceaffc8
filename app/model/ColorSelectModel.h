#pragma once

#include "model/AreaColorModel.h"
#include "model/ColorRgbModel.h"
#include "model/ProductModel.h"
#include "model/SubDeviceModel.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace kelto {

// The colour models that the colour pages edit: one colour and one selection
// flag per colour cell (or per LED). The two lists may differ in length (a
// saved list of an older cell count); readers walk them below both lengths.
struct ColorSelectModel {
    std::vector<bool> selectColorList = {false};
    ColorRgbList colorRgbList;
};

// The cells of the wired product or linked group being edited, area after
// area in strip order, with each area's cell count.
struct KeltoStripColorModel : ColorSelectModel {
    int topNum = 0;
    int leftBottomNum = 0;
    int rightBottomNum = 0;
    int leftNum = 0;
    int rightNum = 0;
    int exeCenterBottomNum = 0;

    AreaCounts areaCounts() const {
        return {topNum, leftBottomNum, rightBottomNum, leftNum, rightNum, exeCenterBottomNum};
    }
    void setAreaCounts(const AreaCounts& counts);
};

// One wired product on a colour page, with its own six area lists (absent
// until first cut from the strip). Its base lists are not used.
struct KeltoColorModel : ColorSelectModel {
    bool isSelect = false;
    std::shared_ptr<LedProductModel> productModel;
    std::optional<OutPutColorAreaModel> outPutColorAreaModel;

    // The product's identity; "---" without a product.
    QString identity() const;
};

// One placed wireless sub-device on a colour page: one colour and one
// per-LED change flag per LED. A single-colour device takes every change on
// all LEDs, any other only on its flagged LEDs.
struct WirelessColorModel : ColorSelectModel {
    std::shared_ptr<SubDeviceModel> subDeviceModel;
    std::vector<bool> colorSelectList;
    bool isSingleColor = true;
    bool isSelect = false;

    // The sub-device's identity with its MAC; empty without a sub-device.
    QString identityIDMac() const;
};

using KeltoColorModelList = std::vector<std::shared_ptr<KeltoColorModel>>;
using WirelessColorModelList = std::vector<std::shared_ptr<WirelessColorModel>>;

}  // namespace kelto
