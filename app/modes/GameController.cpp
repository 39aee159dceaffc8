/*
 * Turns combination codes from the key worker into running light effects, and puts the current
 * product or the linked group into GAME. A code arrives in onKeyResult, is matched against the
 * stored game modes and passes the repeat rule; then each matching product's old effect is
 * replaced by a new one, whose frames go to the mode listeners. applyGameMode gives the stored
 * mode and the key listener the same codes, which this matching relies on. A watched program seen
 * running leads, after two delays, through enterRunningGame to enterGame, which applies the game
 * mode before it switches the mode key.
 */
#include "modes/GameController.h"

#include "core/RunTimeProductVariable.h"
#include "core/config/ConfigReadWrite.h"
#include "core/config/EffectConfigStores.h"
#include "core/threads/ThreadManager.h"
#include "modes/KeyBoardMouseTaskThread.h"
#include "modes/KeyMouseListenerNative.h"
#include "modes/ListenExeRunningThread.h"
#include "modes/ModeControllerRegistry.h"
#include "modes/StoredEffectApply.h"
#include "modes/SyncMovieGameModeController.h"
#include "modes/effects/KeyMouseEffect.h"
#include "modes/effects/LightEffectBuilders.h"

#include <algorithm>
#include <cmath>

namespace kelto {

namespace {

// Bridge from one key effect to the controller's mode listeners. It keeps a plain reference, so
// the controller must outlive every effect that holds such a listener.
class KeyFrameListener final : public EffectFrameListener {
public:
    explicit KeyFrameListener(GameController& controller) : m_controller(controller) {}
    void onEffectFrame(OutPutColorAreaModel frame) override {
        m_controller.notifyModeListeners(GameController::kName, std::move(frame));
    }

private:
    GameController& m_controller;
};

// Same number of keys, and every key of next among those of previous.
bool hasSameKeys(const GameKeyModel& next, const GameKeyModel& previous) {
    if (next.keys.size() != previous.keys.size()) {
        return false;
    }
    // The order of the keys plays no part: {1, 2} and {2, 1} are the same combination.
    return std::all_of(next.keys.begin(), next.keys.end(), [&previous](int key) {
        return std::find(previous.keys.begin(), previous.keys.end(), key) != previous.keys.end();
    });
}

// Takes over one result code of a product's current mode (the first
// combination of mode that has an equal key set with a usable code).
bool carryOverResult(GameModeModel& mode, const GameModeModel& current) {
    for (GameKeyModel& next : mode.gameKeyModelList) {
        for (const GameKeyModel& previous : current.gameKeyModelList) {
            if (!hasSameKeys(next, previous)) {
                continue;
            }
            // A negative code is not usable and leaves the new combination as it is; the search
            // then goes on with the next combination of mode. The first usable code ends the whole
            // search, so at most one combination of mode is changed per call.
            if (previous.result >= 0) {
                next.result = previous.result;
                return true;
            }
            break;  // only the first combination with these keys counts
        }
    }
    return false;
}

}  // namespace

GameController::GameController(ThreadContext& context) : m_context(context) {
    context.service<DefaultGameKeyConfigFileProxy>();
    context.service<UserGameKeyConfigFileProxy>();
    // The callback captures this, so it is tied to m_lifetime, which is separate from the lifetime
    // of the delayed game steps: dropping those steps leaves the key listener in place.
    context.service<ThreadManager>().worker<KeyBoardMouseTaskThread>().addListener(
        std::make_shared<CallbackThreadListener>(
            kName, m_lifetime.context(),
            [this](const MessageValue& message) { onKeyResult(message); }));
}

std::shared_ptr<EffectFrameListener> GameController::newKeyListener() {
    return std::make_shared<KeyFrameListener>(*this);
}

const GameKeyModel* GameController::findCombination(const ModeAttribute& attribute, int code) {
    const GameModeModel* mode = attribute.gameAttribute.gameModeModel.get();
    if (attribute.modeKey != ModeKey::game || mode == nullptr) {
        return nullptr;
    }
    for (const GameKeyModel& combination : mode->gameKeyModelList) {
        // A combination without keys never matches, even when its code does. The returned pointer
        // points into the mode that the attribute holds, so it is good only until that mode is
        // replaced.
        if (combination.result == code && !combination.keys.empty()) {
            return &combination;
        }
    }
    return nullptr;
}

void GameController::onKeyResult(const MessageValue& message) {
    const int* result = message.get<int>();
    if (result == nullptr) {
        return;
    }
    const int code = *result;
    struct Target {
        QString identity;
        ModeAttribute* attribute;
        const GameKeyModel* combination;
    };
    std::vector<Target> targets;
    RunTimeProductVariable& registry = runTimeProductVariable(m_context);
    const auto consider = [&targets, code](QString identity, ModeAttribute& attribute) {
        if (const GameKeyModel* combination = findCombination(attribute, code)) {
            targets.push_back({std::move(identity), &attribute, combination});
        }
    };
    // Copy: the products stay alive while their effects change.
    const ProductModelList products = registry.allProductModelList();
    // With linkage on only the group is asked, and the products' own modes are ignored;
    // checkGameMode makes the same choice when it decides whether the key worker runs.
    if (runTimeSelectionState(m_context).isLinkage) {
        if (LinkageProductModel* group = registry.linkageProductModel()) {
            consider(QString(kLinkageIdentityId), group->modeAttribute);
        }
    } else {
        for (const auto& product : products) {
            consider(product->getIdentityID(), product->modeAttribute);
        }
    }
    if (targets.empty()) {
        return;  // no combination of this code: not even the repeat state changes
    }
    // Once per report, for every product alike: a repeat pair per product
    // would have the second product ignore the first press of a key.
    bool isRestart = true;
    // For one code reported again and again, the 1st report sets the count to 0 and restarts. The
    // 2nd finds 0, is ignored and leaves 1; the 3rd to 11th find 1 to 9 and restart; the 12th
    // finds 10 and is ignored. A different code in between begins the cycle anew.
    if (code != beforeResult) {
        keyRepeatCount = 0;
    } else {
        isRestart = keyRepeatCount % kRepeatCycle != 0;
        ++keyRepeatCount;
    }
    // Set before the early return, so that an ignored report still counts as the latest one.
    beforeResult = code;
    if (!isRestart) {
        return;
    }
    for (const Target& target : targets) {
        handleKeyResult(target.identity, *target.attribute, *target.combination);
    }
}

void GameController::handleKeyResult(const QString& bindProductId, ModeAttribute& attribute,
                                     const GameKeyModel& combination) {
    std::shared_ptr<RunningEffect>& slot = attribute.gameAttribute.keyMouseEffect;
    // The old effect is stopped before the new one is made, so the two do not run side by side.
    // When no effect can be made, the slot keeps the stopped one, which is why isKeyEffectIdle
    // looks at the effect's flags and not just at whether the slot is filled.
    if (slot) {
        slot->stop();
    }
    auto effect = createKeyMouseEffect(m_context, bindProductId, combination.KeyMouseEffect,
                                       newKeyListener());
    if (!effect) {
        return;
    }
    effect->start();
    slot = std::move(effect);
}

bool GameController::selectGameMode(double index) {
    // Written as a negated comparison so that NaN is refused along with negative numbers. An index
    // of 2.7 picks entry 2.
    if (!(index >= 0.0) || index >= static_cast<double>(gameModes.size())) {
        return false;
    }
    // The mode is passed by value, so a result code carried over in applyGameMode does not change
    // the entry in gameModes.
    applyGameMode(gameModes[static_cast<std::size_t>(std::trunc(index))]);
    return true;
}

void GameController::applyGameMode(GameModeModel mode) {
    RunTimeProductVariable& registry = runTimeProductVariable(m_context);
    // This must come before the mode is stored and registered: both then get the carried code, and
    // a code reported by the listener can be found again in the stored mode. It also has to read
    // the current product's old mode before that is replaced below. The search ends at the first
    // product that yields a code.
    for (const auto& product : registry.allProductModelList()) {
        const GameModeModel* current = product->modeAttribute.gameAttribute.gameModeModel.get();
        if (current != nullptr && carryOverResult(mode, *current)) {
            break;
        }
    }
    if (ModeAttribute* attribute = registry.getCurrentModeAttribute()) {
        attribute->gameAttribute.gameModeModel = std::make_shared<GameModeModel>(mode);
    }
    // Reached without a current product too, so the listener then still gets the new combinations.
    m_context.require<KeyMouseListenerNative>().registerKeyCombinations(mode);
}

void GameController::loadGameModes() {
    gameModes = loadStoredList<GameModeModel>(m_context, builtInGameCount,
                                              &DefaultGameKeyConfigFileProxy::getGameModeList,
                                              &UserGameKeyConfigFileProxy::getGameModeList);
}

int GameController::gameIdToIndex(int id) {
    loadGameModes();
    const auto found = std::find_if(gameModes.begin(), gameModes.end(),
                                    [id](const GameModeModel& mode) { return mode.id == id; });
    // A result of 0 can mean either the first entry or an unknown id, and the list may be empty,
    // so it does not prove that a mode exists.
    return found == gameModes.end() ? 0 : static_cast<int>(found - gameModes.begin());
}

void GameController::checkGameMode() {
    RunTimeProductVariable& registry = runTimeProductVariable(m_context);
    bool isGameMode = false;
    if (runTimeSelectionState(m_context).isLinkage) {
        const LinkageProductModel* group = registry.linkageProductModel();
        isGameMode = group != nullptr && group->modeAttribute.modeKey == ModeKey::game;
    } else {
        for (const auto& product : registry.allProductModelList()) {
            if (product->modeAttribute.modeKey == ModeKey::game) {
                isGameMode = true;
                break;
            }
        }
    }
    ThreadManager& manager = m_context.service<ThreadManager>();
    if (isGameMode) {
        manager.worker<KeyBoardMouseTaskThread>().start();
    } else {
        manager.worker<KeyBoardMouseTaskThread>().pause();
    }
}

bool GameController::isKeyEffectIdle(const QString& identity) const {
    RunTimeProductVariable& registry = runTimeProductVariable(m_context);
    const ModeAttribute* attribute = nullptr;
    if (identity == kLinkageIdentityId) {
        if (const LinkageProductModel* group = registry.linkageProductModel()) {
            attribute = &group->modeAttribute;
        }
    } else if (const auto product = registry.findProductByIdentityID(identity)) {
        attribute = &product->modeAttribute;
    }
    if (attribute == nullptr) {
        return true;
    }
    // The cast gives null for an empty slot and for an effect of another type, so both count as
    // idle.
    const auto* effect =
        dynamic_cast<const KeyMouseEffect*>(attribute->gameAttribute.keyMouseEffect.get());
    return effect == nullptr || effect->isEnd || !effect->isAction;
}

void GameController::listenToRunningGames() {
    if (m_runningGamesLeftToPages) {
        return;
    }
    m_listensToRunningGames = true;
    m_context.service<ThreadManager>().worker<ListenExeRunningThread>().addListener(
        std::make_shared<CallbackThreadListener>(
            kName, m_lifetime.context(), [this](const MessageValue& message) {
                if (const auto* program = message.get<GamePreferenceModel>()) {
                    onRunningGame(*program);
                }
            }));
}

void GameController::stopListeningToRunningGames() {
    // This flag is not reset here, so a later listenToRunningGames returns at once, even if it had
    // not been called before.
    m_runningGamesLeftToPages = true;
    m_listensToRunningGames = false;
    m_context.service<ThreadManager>().worker<ListenExeRunningThread>().removeListener(kName);
    m_stepsLifetime.endBoundCalls();  // drops the pending steps
}

void GameController::onRunningGame(const GamePreferenceModel& program) {
    // The program is captured by value because the steps run long after the message is gone. The
    // second wait starts when the first one ends, so GAME is entered about 3500 ms after the
    // report. Without products at 3000 ms the switch is given up, not retried.
    m_context.scheduler().after(kRunningGameDelayMs, m_stepsLifetime.context(), [this, program] {
        if (runTimeProductVariable(m_context).allProductModelList().empty()) {
            return;
        }
        m_context.scheduler().after(kRunningGameApplyDelayMs, m_stepsLifetime.context(),
                                    [this, program] { enterRunningGame(program); });
    });
}

void GameController::enterRunningGame(const GamePreferenceModel& program) {
    constexpr int gameModeIndex = 2;  // the mode buttons: SYNC, MOVIE, GAME, ...
    ConfigReadWrite& config = m_context.service<ConfigReadWrite>();
    // The settings are written before enterGame, so they are kept even when it finds no current
    // product and returns.
    config.setModelIndex(gameModeIndex);
    config.setIsGameSyncMusic(program.isMusicSync);
    config.setGameId(program.gameModeId);
    enterGame(program.gameModeId, program.isMusicSync);
}

void GameController::enterGame(int gameModeId, bool isMusicSync) {
    ModeAttribute* attribute = runTimeProductVariable(m_context).getCurrentModeAttribute();
    if (attribute == nullptr) {
        return;  // the product went away meanwhile
    }
    attribute->gameAttribute.isMusicSyn = isMusicSync;
    if (gameModes.empty()) {
        loadGameModes();
    }
    const auto mode = std::find_if(gameModes.begin(), gameModes.end(),
                                   [gameModeId](const auto& m) { return m.id == gameModeId; });
    // With an unknown id the attribute keeps its former game mode, but the music flag and the
    // switch to GAME below still take effect.
    if (mode != gameModes.end()) {
        applyGameMode(*mode);
    }
    SyncMovieGameModeController& screen =
        modeControllerRegistry(m_context).syncMovieGameModeController();
    screen.setModeKey(ModeKey::game);
    screen.updateModeThreads();
}

}  // namespace kelto
