/*
 * Takes levels and sound statuses from the audio worker, keeps the newest of each and passes
 * levels on to the mode listeners. The kept level enters the music effects only when
 * pushLevelToEffects is called. That method and checkMusicMode choose their targets alike: the
 * linked group alone with linkage on, else the whole product list.
 */
#include "modes/MusicController.h"

#include "core/RunTimeProductVariable.h"
#include "core/config/EffectConfigStores.h"
#include "core/threads/ThreadManager.h"
#include "modes/AudioFftThread.h"
#include "modes/StoredEffectApply.h"
#include "modes/effects/LightEffectBuilders.h"

namespace kelto {

MusicController::MusicController(ThreadContext& context) : m_context(context) {
    context.service<DefaultMusicConfigFileProxy>();
    context.service<UserMusicConfigFileProxy>();
    musicListener = std::make_shared<DeviceEffectFrameListener>(context);
    // The callback captures this, which is why it is registered with the context of m_lifetime, a
    // member that ends with the controller.
    context.service<ThreadManager>().worker<AudioFftThread>().addListener(
        std::make_shared<CallbackThreadListener>(
            kName, m_lifetime.context(),
            [this](const MessageValue& message) { onFftLevel(message); }));
}

void MusicController::onFftLevel(const MessageValue& message) {
    // Both kinds of message arrive through the one callback; a status ends here and leaves the
    // level as it was.
    if (const auto* status = message.get<SoundCaptureStatus>()) {
        if (status->hearsSound != m_hearsSound) {
            // Stored before the callback runs, so that hearsSound() already gives the new value
            // inside it. A repeated status calls nothing.
            m_hearsSound = status->hearsSound;
            if (onSoundStatusChanged) {
                onSoundStatusChanged();
            }
        }
        return;
    }
    const int* level = message.get<int>();
    if (level == nullptr) {
        return;
    }
    // Stored before the listeners are told, so that one calling pushLevelToEffects in response
    // hands on this level and not the one before.
    fftLevel = *level;
    notifyModeListeners(kName, fftLevel);
}

void MusicController::pushLevelToEffects() {
    RunTimeProductVariable& registry = runTimeProductVariable(m_context);
    const auto push = [this](const ModeAttribute& attribute) {
        // The cast gives null for a missing effect as well as for one of another class, so both
        // are skipped.
        if (auto* effect = dynamic_cast<MusicLightEffect*>(attribute.musicEffect.get())) {
            effect->fftLevel = fftLevel;
        }
    };
    if (runTimeSelectionState(m_context).isLinkage) {
        if (const LinkageProductModel* group = registry.linkageProductModel()) {
            push(group->modeAttribute);
        }
        return;
    }
    for (const auto& product : registry.allProductModelList()) {
        push(product->modeAttribute);
    }
}

void MusicController::applyMusic(const MusicModel& music) {
    // With isKeyAtOnce the target counts as MUSIC before its delayed start, so a checkMusicMode
    // right after this call already finds it and starts the audio worker.
    const StoredEffectApply<MusicLightEffect, MusicModel> apply{
        .context = m_context,
        .timerContext = m_lifetime.context(),
        .modeKey = ModeKey::music,
        .slot = &ModeAttribute::musicEffect,
        .build = &buildMusicLightEffect,
        .isKeyAtOnce = true};
    apply.apply(music, musicListener);
}

void MusicController::loadMusics() {
    musics = loadStoredList<MusicModel>(m_context, builtInMusicCount,
                                        &DefaultMusicConfigFileProxy::getMusicList,
                                        &UserMusicConfigFileProxy::getMusicList);
}

bool MusicController::isMusicAttribute(const ModeAttribute& attribute) {
    if (attribute.modeKey == ModeKey::music) {
        return true;
    }
    // Asked with the attribute's own key, so a music flag stored for a screen mode that is not the
    // present one does not count.
    const SyncModeAttribute* screen = attribute.screenAttribute(attribute.modeKey);
    return screen != nullptr && screen->isMusicSyn;
}

void MusicController::checkMusicMode() {
    RunTimeProductVariable& registry = runTimeProductVariable(m_context);
    bool isMusicMode = false;
    if (runTimeSelectionState(m_context).isLinkage) {
        // The products' own modes are not looked at under linkage: without a group the worker is
        // paused even if a product is in MUSIC.
        const LinkageProductModel* group = registry.linkageProductModel();
        isMusicMode = group != nullptr && isMusicAttribute(group->modeAttribute);
    } else {
        for (const auto& product : registry.allProductModelList()) {
            if (isMusicAttribute(product->modeAttribute)) {
                isMusicMode = true;
                break;
            }
        }
    }
    ThreadManager& manager = m_context.service<ThreadManager>();
    if (isMusicMode) {
        manager.worker<AudioFftThread>().start();
    } else {
        manager.worker<AudioFftThread>().pause();
    }
}

}  // namespace kelto
