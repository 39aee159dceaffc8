#include "model/ModeAttribute.h"

namespace kelto {

SyncModeAttribute* ModeAttribute::screenAttribute(const QString& key) {
    if (key == modekey::kSync) {
        return &syncAttribute;
    }
    if (key == modekey::kMovie) {
        return &movieAttribute;
    }
    if (key == modekey::kGame) {
        return &gameAttribute;
    }
    return nullptr;
}

const SyncModeAttribute* ModeAttribute::screenAttribute(const QString& key) const {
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
    static_cast<SyncModeAttribute&>(gameAttribute) = other.gameAttribute;
}

}  // namespace kelto
