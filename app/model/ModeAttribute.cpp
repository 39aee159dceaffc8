/*
 * Picks a screen record by mode key, stops held effects and copies settings between mode states.
 */
#include "model/ModeAttribute.h"

namespace kelto {

SyncModeAttribute* ModeAttribute::screenAttribute(ModeKey key) {
    switch (key) {
        case ModeKey::sync:
            return &syncAttribute;
        case ModeKey::movie:
            return &movieAttribute;
        case ModeKey::game:
            return &gameAttribute;
        default:
            return nullptr;
    }
}

const SyncModeAttribute* ModeAttribute::screenAttribute(ModeKey key) const {
    // The non-const overload only takes an address, so no const object is written here.
    return const_cast<ModeAttribute*>(this)->screenAttribute(key);
}

void ModeAttribute::stopEffects() {
    for (RunningEffect* effect :
         {gameAttribute.keyMouseEffect.get(), sceneEffect.get(), musicEffect.get()}) {
        if (effect != nullptr) {
            effect->stop();
        }
    }
}

void ModeAttribute::copySettingsFrom(const ModeAttribute& other) {
    modeKey = other.modeKey;
    syncAttribute = other.syncAttribute;
    movieAttribute = other.movieAttribute;
    // Assigning through the base leaves this object's game mode and key effect as they were.
    static_cast<SyncModeAttribute&>(gameAttribute) = other.gameAttribute;
}

}  // namespace kelto
