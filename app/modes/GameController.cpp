#include "modes/GameController.h"

#include "core/RunTimeProductVariable.h"
#include "core/config/EffectConfigStores.h"
#include "core/threads/ThreadManager.h"
#include "model/ModeAttribute.h"
#include "modes/KeyBoardMouseTaskThread.h"
#include "modes/effects/KeyMouseEffect.h"

namespace kelto {

namespace {

class KeyFrameListener final : public EffectFrameListener {
public:
    explicit KeyFrameListener(GameController& controller) : m_controller(controller) {}
    void onEffectFrame(OutPutColorAreaModel frame) override {
        m_controller.notifyModeListeners(GameController::kName, std::move(frame));
    }

private:
    GameController& m_controller;
};

}  // namespace

GameController::GameController(ThreadContext& context) : m_context(context) {
    context.service<DefaultGameKeyConfigFileProxy>();
    context.service<UserGameKeyConfigFileProxy>();
}

std::shared_ptr<EffectFrameListener> GameController::newKeyListener() {
    return std::make_shared<KeyFrameListener>(*this);
}

void GameController::checkGameMode() {
    RunTimeProductVariable& registry = runTimeProductVariable(m_context);
    bool isGameMode = false;
    if (runTimeSelectionState(m_context).isLinkage) {
        const LinkageProductModel* group = registry.linkageProductModel();
        isGameMode = group != nullptr && group->modeAttribute.modeKey == modekey::kGame;
    } else {
        for (const auto& product : registry.allProductModelList()) {
            if (product->modeAttribute.modeKey == modekey::kGame) {
                isGameMode = true;
                break;
            }
        }
    }
    ThreadManager& manager = m_context.service<ThreadManager>();
    if (isGameMode) {
        manager.startThread(KeyBoardMouseTaskThread::kThreadName);
    } else {
        manager.pauseThread(KeyBoardMouseTaskThread::kThreadName);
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
    const auto* effect =
        dynamic_cast<const KeyMouseEffect*>(attribute->gameAttribute.keyMouseEffect.get());
    return effect == nullptr || effect->isEnd || !effect->isAction;
}

}  // namespace kelto
