#pragma once

#include "core/threads/BaseThread.h"
#include "platform/keylistener/KeyListener.h"

#include <QString>

#include <memory>

namespace kelto {

class KeyMouseListenerNative;

// Reports the key and mouse-button combinations pressed while GAME runs: the
// result code of each recognised combination goes to the main thread as an
// int, at most one per tick. The global listener runs only while the worker
// runs (resumed): a pause stops it, so nothing is watched outside GAME.
class KeyBoardMouseTaskThread final : public BaseThread {
public:
    static inline const QString kThreadName = QStringLiteral("KeyBoardMouseTaskThread");

    KeyBoardMouseTaskThread();
    KeyBoardMouseTaskThread(const KeyBoardMouseTaskThread& other) = default;
    std::unique_ptr<BaseThread> clone() const override;

protected:
    void onResume() override;
    void onPause() override;
    void onStop() override;
    void onTick() override;

private:
    KeyMouseListenerNative& listenerNative();
};

}  // namespace kelto
