#pragma once

#include "model/SceneModel.h"

#include <vector>

namespace kelto {

// The light effect a key combination starts.
struct KeyMouseEffectModel {
    ColorRgbList colorRgbs;
    QString colorTemplate = QString(kDefaultTemplateName);
    QString effectTransform = QString(kDefaultTemplateName);  // game-key template
    int speed = kDefaultEffectSpeed;

    friend bool operator==(const KeyMouseEffectModel&, const KeyMouseEffectModel&) = default;
};

// One key combination of a game mode.
struct GameKeyModel {
    std::vector<int> keys;  // key codes of the key table; mouse buttons are negative
    int result = 0;         // what the key worker reports when the combination is pressed
    bool isKeyboard = true;
    KeyMouseEffectModel KeyMouseEffect;

    friend bool operator==(const GameKeyModel&, const GameKeyModel&) = default;
};

// A stored game mode (gameKeyConfig.json). A new one is made by initDefaults
// (core/NewRecords.h).
struct GameModeModel {
    int id = 0;
    QString name = QStringLiteral("Game");
    std::vector<GameKeyModel> gameKeyModelList;

    friend bool operator==(const GameModeModel&, const GameModeModel&) = default;
};

}  // namespace kelto
