#pragma once

#include "core/BaseController.h"
#include "model/GameModeModel.h"
#include "model/GamePreferenceModel.h"
#include "model/ModeAttribute.h"
#include "runtime/Lifetime.h"
#include "runtime/ThreadContext.h"

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

namespace kelto {

// The main-thread side of GAME: runs the key effects of the pressed
// combinations and hands their frames to the mode listeners (the screen
// modes' controller, which shows them in place of the screen frames), and
// owns the game modes offered to the user. Made once per thread; making it
// makes sure both gameKeyConfig.json stores exist and registers its
// listener on the key worker.
class GameController final : public BaseController {
public:
    static inline const QString kName = QStringLiteral("GameController");
    // A code that repeats is ignored on its 2nd, 12th, 22nd ... report.
    static constexpr int kRepeatCycle = 10;
    // After a watched program is seen running: the wait before GAME is
    // entered (the program's window comes up meanwhile), then the step
    // between entering and applying its settings.
    static constexpr int kRunningGameDelayMs = 3000;
    static constexpr int kRunningGameApplyDelayMs = 500;

    explicit GameController(ThreadContext& context);

    // A combination's result code from the key worker; anything but an int
    // is dropped. The repeat rule is decided once per report and applied to
    // every product in GAME whose mode has the combination (the linked
    // group's with linkage on).
    void onKeyResult(const MessageValue& message);
    // The first combination of the attribute's game mode with this result
    // and keys, when the attribute is in GAME; else none.
    static const GameKeyModel* findCombination(const ModeAttribute& attribute, int code);

    // False (and nothing changes) for an index past the end of gameModes;
    // else the mode at the index (truncated) is applied.
    bool selectGameMode(double index);
    // The mode becomes the game mode of the linked group or the current
    // product and its combinations are registered with the key listener. A
    // combination with the same keys as one of a product's current mode
    // takes over that one's result code (the first such pair only).
    void applyGameMode(GameModeModel mode);
    // The built-in game modes, names in the current language, then the user's.
    void loadGameModes();
    // Reloads the game modes; the index of the first one with that id, 0 when
    // none has it.
    int gameIdToIndex(int id);

    // Starts the key worker when a product (the linked group with linkage
    // on) is in GAME, else pauses it. Sends its request every time.
    void checkGameMode();
    // No key effect shows for identity: no such product or effect, or the
    // effect has ended or stopped.
    bool isKeyEffectIdle(const QString& identity) const;

    // The listener of one key effect: every frame to the mode listeners as
    // this controller's result.
    std::shared_ptr<EffectFrameListener> newKeyListener();

    // Listens to the running-program watcher: a watched program seen running
    // switches the linked group or the current product to GAME with the
    // program's game mode and music flag.
    void listenToRunningGames();
    void onRunningGame(const GamePreferenceModel& program);
    // For a host whose pages make that switch themselves (the main page):
    // the listener goes, pending switches are dropped and later calls of
    // listenToRunningGames do nothing.
    void stopListeningToRunningGames();
    bool isListeningToRunningGames() const { return m_listensToRunningGames; }

    // The linked group or the current product enters GAME with the game mode
    // of that id (when there is one) and the music flag.
    void enterGame(int gameModeId, bool isMusicSync);

    std::vector<GameModeModel> gameModes;
    int builtInGameCount = 0;
    int beforeResult = -1;
    int keyRepeatCount = 0;

private:
    void handleKeyResult(const QString& bindProductId, ModeAttribute& attribute,
                         const GameKeyModel& combination);
    void enterRunningGame(const GamePreferenceModel& program);

    ThreadContext& m_context;
    Lifetime m_lifetime;
    Lifetime m_stepsLifetime;  // ends with each new running game
    bool m_listensToRunningGames = false;
    bool m_runningGamesLeftToPages = false;
};

inline GameController& gameController(ThreadContext& context) {
    return context.service<GameController>();
}

}  // namespace kelto
