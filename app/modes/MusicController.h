#pragma once

#include "core/BaseController.h"
#include "model/ModeAttribute.h"
#include "model/MusicModel.h"
#include "runtime/Lifetime.h"
#include "runtime/ThreadContext.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace kelto {

// The main-thread end of the audio level worker: keeps the newest level,
// hands it to the mode listeners (the screen modes' sound pulse first, then
// the music effects) and decides whether the worker runs. Made once per
// thread; making it makes sure both musicConfig.json stores exist and
// registers its listener on the audio worker.
class MusicController final : public BaseController {
public:
    static inline const QString kName = QStringLiteral("MusicController");

    explicit MusicController(ThreadContext& context);

    // An audio level (an int) or a SoundCaptureStatus from the worker;
    // anything else is dropped.
    void onFftLevel(const MessageValue& message);
    // The worker's last word: whether it hears the system's sound. True
    // until it says otherwise.
    bool hearsSound() const { return m_hearsSound; }
    // Called after each change of hearsSound (one owner: the shell, which
    // has the pages look again).
    std::function<void()> onSoundStatusChanged;
    // The newest level into the music effects: the linked group's with
    // linkage on, else every product's.
    void pushLevelToEffects();
    // Starts the audio worker when a product (the linked group with linkage
    // on) shows music or pulses a screen mode with it, else pauses it. Sends
    // its request every time.
    void checkMusicMode();

    // Stops the target's running effects, marks it "MUSIC", builds the music
    // into its music effect (the same object when it has one) and, 5 ms
    // later, gives it to the target and starts it. With linkage on every
    // member gets a copy that is not started. Without a linked group
    // (linkage on) or a current product (off) nothing happens.
    void applyMusic(const MusicModel& music);
    // The built-in music effects, names in the current language, then the user's.
    void loadMusics();

    std::vector<MusicModel> musics;
    int builtInMusicCount = 0;

    // The attribute's mode listens to the audio: MUSIC, or a screen mode
    // whose record has the music flag.
    static bool isMusicAttribute(const ModeAttribute& attribute);

    int fftLevel = 0;
    // Given to every music effect: posts its frames to the device worker.
    std::shared_ptr<EffectFrameListener> musicListener;

private:
    ThreadContext& m_context;
    bool m_hearsSound = true;
    Lifetime m_lifetime;
};

inline MusicController& musicController(ThreadContext& context) {
    return context.service<MusicController>();
}

}  // namespace kelto
