#pragma once

#include "model/ColorRgbModel.h"
#include "model/SceneModel.h"

#include <QString>

namespace kelto {

// Ids of cards the user makes start here; built-in cards stay below.
inline constexpr int kColorCardIdOffset = 50;

// A named list of colours offered on the colour page (colorCardConfig.json).
struct ColorCardModel {
    int id = 0;
    ColorRgbList colorRgbList;
    QString name = QStringLiteral("ColorCard");
    QString classify = QString(classify::kCustomize);  // the category tab

    friend bool operator==(const ColorCardModel&, const ColorCardModel&) = default;
};

// Whether a product shows a single colour or a card, and which card
// (colorCardProductConfig.json). Matched by productIdentityID only.
struct ColorCardProductModel {
    int id = -1;  // not used for lookups
    bool isWireless = false;
    QString productIdentityID;
    bool isSingleColorNoColorCard = true;
    int colorCardId = 0;

    friend bool operator==(const ColorCardProductModel&, const ColorCardProductModel&) = default;
};

}  // namespace kelto
