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
    static constexpr int kPeriodMs = 40;

    KeyBoardMouseTaskThread();
    KeyBoardMouseTaskThread(const KeyBoardMouseTaskThread& other) = default;
    std::unique_ptr<BaseThread> clone() const override;

    // The listener the worker uses; unset: the process's. Tests give a fake
    // (the main side's handle must then use the same one).
    void setKeyListener(std::shared_ptr<KeyListener> listener) {
        m_keyListener = std::move(listener);
    }

protected:
    void onResume() override;
    void onPause() override;
    void onStop() override;
    void onTick() override;

private:
    KeyMouseListenerNative& listenerNative();

    // The process's listener is shared by design: it is thread-safe.
    std::shared_ptr<KeyListener> m_keyListener;
};

}  // namespace kelto
