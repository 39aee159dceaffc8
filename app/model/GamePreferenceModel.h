#pragma once

#include <QString>

namespace kelto {

// A game program the user registered (gamePreferencesConfig.json). The
// running-program watcher sends the record of a program it sees running.
struct GamePreferenceModel {
    QString exeName;     // identity: the file name without ".exe", compared exactly
    QString exeImgPath;  // the saved icon
    bool isAutoGame = false;
    double speedRate = 0.65;
    int gameModeId = 0;  // id of the game mode to use
    bool isMusicSync = false;

    friend bool operator==(const GamePreferenceModel&, const GamePreferenceModel&) = default;
};

}  // namespace kelto
