#pragma once

#include "core/BaseController.h"
#include "runtime/ThreadContext.h"

#include <QString>

#include <memory>

namespace kelto {

// The main-thread side of GAME: runs the key effects of the pressed
// combinations and hands their frames to the mode listeners (the screen
// modes' controller, which shows them in place of the screen frames). Made
// once per thread; making it makes sure both gameKeyConfig.json stores exist.
class GameController final : public BaseController {
public:
    static inline const QString kName = QStringLiteral("GameController");

    explicit GameController(ThreadContext& context);

    // Starts the key worker when a product (the linked group with linkage
    // on) is in GAME, else pauses it. Sends its request every time.
    void checkGameMode();
    // No key effect shows for identity: no such product or effect, or the
    // effect has ended or stopped.
    bool isKeyEffectIdle(const QString& identity) const;

    // The listener of one key effect: every frame to the mode listeners as
    // this controller's result.
    std::shared_ptr<EffectFrameListener> newKeyListener();

private:
    ThreadContext& m_context;
};

inline GameController& gameController(ThreadContext& context = ThreadContext::current()) {
    return context.service<GameController>();
}

}  // namespace kelto
