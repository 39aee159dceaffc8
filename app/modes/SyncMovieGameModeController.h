#pragma once

#include "model/AreaColorModel.h"
#include "model/ScreenCaptureColorModeEmun.h"
#include "modes/GameController.h"
#include "modes/ModeController.h"
#include "modes/MusicController.h"
#include "modes/SynController.h"
#include "runtime/ThreadContext.h"

#include <QString>

namespace kelto {

// SYNC, MOVIE and GAME: every capture result becomes one frame per product
// in a screen mode (one for the linked group with linkage on), cut from the
// capture layout that the current product chose, with the mode's sound
// pulse, brightness, dim light and transition rate. In GAME a running key
// effect's frames take the place of the screen frames.
class SyncMovieGameModeController final : public ModeController {
public:
    static inline const QString kName = QStringLiteral("SyncMovieGameModeController");
    // Level at which the pulse percent reaches 1.
    static constexpr double fullPulseLevel = 2500.0;

    // Takes the three source controllers, listens to each of them and
    // registers the screen controller's listener on the capture worker.
    explicit SyncMovieGameModeController(ThreadContext& context);

    void callBackColorRgbList(const QString& sourceName, const MessageValue& data) override;

    // The mode key of the linked group (its effects stopped) and of every
    // product with linkage on, else of the current product (its effects
    // stopped).
    void setModeKey(ModeKey key);
    // checkSyncMode, checkMusicMode, checkGameMode.
    void updateModeThreads();
    void checkMusicThread() { m_musicController.checkMusicMode(); }
    void checkGameThread() { m_gameController.checkGameMode(); }
    // Leaves every mode (linkage on) or the current product's (off): effects
    // stopped, mode key NULL, the workers checked again.
    void stopAllModes();

    // The screen pages' settings, written into the linked group's mode state
    // with linkage on, else into the current product's; never into members.
    // Nothing happens without that target.
    //
    // The capture layout of modeKey's record (SYNC, MOVIE or GAME).
    void setCaptureMode(ModeKey modeKey, ScreenCaptureColorModeEmun layout);
    // The target takes modeKey and its record's sound-sync flag; the audio
    // worker is checked again even without a target.
    void setModeMusicSync(ModeKey modeKey, bool value);
    // The SYNC record's brightness (0.1..1); the following frames use it.
    void setSyncBrightness(double percent);

    bool selectGameMode(double index) { return m_gameController.selectGameMode(index); }
    void loadGameModes() { m_gameController.loadGameModes(); }

    SynController& synController() { return m_synController; }
    MusicController& musicController() { return m_musicController; }
    GameController& gameController() { return m_gameController; }

    double musicPercent = 0.0;

private:
    void productSyncModeHandle(const QString& identity, const MessageValue& data,
                               const QString& sourceName, const ModeAttribute& attribute);
    const ColorRgbList& getCaptureLayoutList(const CaptureLayoutLists& lists) const;
    void sendSyncFrame(const QString& identity, const QString& sourceName,
                       OutPutColorAreaModel& area, const ModeAttribute& attribute);
    void applySyncModeAttribute(const QString& sourceName, OutPutColorAreaModel& area,
                                const ModeAttribute& attribute);
    void send(OutPutColorAreaModel& area, double transitionRate);

    ThreadContext& m_context;
    SynController& m_synController;
    MusicController& m_musicController;
    GameController& m_gameController;
};

}  // namespace kelto
