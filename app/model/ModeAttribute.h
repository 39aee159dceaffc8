#pragma once

#include "model/ModeKey.h"
#include "model/RunningEffect.h"
#include "model/ScreenCaptureColorModeEmun.h"

#include <memory>

namespace kelto {

struct GameModeModel;  // a game-key file record

// Settings of SYNC; MOVIE and GAME extend them.
struct SyncModeAttribute {
    // True until the mode's page first shows the product and fills the record
    // from the preferences.
    bool useConfigDefaults = true;
    double brignessPercent = 1.0;  // 0..1
    double speed = 0.65;           // colour transition rate of the mode's frames
    bool isMusicSyn = false;       // also pulse with the audio level
    ScreenCaptureColorModeEmun screenCaptureColorModeEmun = ScreenCaptureColorModeEmun::multiGrid;
};

struct MovieModeAttribute : SyncModeAttribute {
    int movieScreenIndex = 0;  // 0 movie_16_9, 1 movie_21_9, 2 movie_4_3
};

struct GameModeAttribute : SyncModeAttribute {
    std::shared_ptr<GameModeModel> gameModeModel;   // the active game mode, or none
    std::shared_ptr<RunningEffect> keyMouseEffect;  // the key effect that runs or last ran
};

// A product's mode state. It lives as long as its product model and is never
// copied as a whole: a copy (made with a copied model) takes the mode key and
// the screen settings, not the effects or the game mode, which belong to the
// thread that made them.
class ModeAttribute {
public:
    ModeAttribute() = default;
    ModeAttribute(const ModeAttribute& other) { copySettingsFrom(other); }
    ModeAttribute& operator=(const ModeAttribute&) = delete;

    ModeKey modeKey = ModeKey::null;
    SyncModeAttribute syncAttribute;
    MovieModeAttribute movieAttribute;
    GameModeAttribute gameAttribute;
    std::shared_ptr<RunningEffect> sceneEffect;  // kept after it stops
    std::shared_ptr<RunningEffect> musicEffect;  // kept after it stops

    // The screen record of SYNC, MOVIE or GAME; none for any other key.
    SyncModeAttribute* screenAttribute(ModeKey key);
    const SyncModeAttribute* screenAttribute(ModeKey key) const;

    // Stops the key, scene and music effects that are present; they stay held.
    void stopEffects();

    // Takes the mode key and the three screen records' settings of other.
    void copySettingsFrom(const ModeAttribute& other);
};

}  // namespace kelto
