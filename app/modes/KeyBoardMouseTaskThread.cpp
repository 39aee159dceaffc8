/*
 * Drives the key listener from a worker thread: resuming starts it, each tick polls it once, and a
 * pause or stop ends it. The listener handle is looked up in the calling thread's context, so
 * these hooks must run on the worker's own thread.
 */
#include "modes/KeyBoardMouseTaskThread.h"

#include "core/ErrorLogHandler.h"
#include "modes/KeyMouseListenerNative.h"
#include "runtime/Pacing.h"
#include "runtime/ThreadContext.h"

namespace kelto {

KeyBoardMouseTaskThread::KeyBoardMouseTaskThread() : BaseThread(kThreadName) {
    setPeriodMs(pacing::kWorkerTickMs);
}

std::unique_ptr<BaseThread> KeyBoardMouseTaskThread::clone() const {
    return std::make_unique<KeyBoardMouseTaskThread>(*this);
}

KeyMouseListenerNative& KeyBoardMouseTaskThread::listenerNative() {
    return ThreadContext::current().require<KeyMouseListenerNative>();
}

void KeyBoardMouseTaskThread::onResume() {
    const int status = listenerNative().startListener();
    if (status != KeyListener::kRunning) {
        // Without it GAME shows no key effects: say why rather than stay silent.
        reportError(QStringLiteral("The key listener did not start: %1")
                        .arg(describeKeyListenerInit(status)));
    }
}

void KeyBoardMouseTaskThread::onPause() {
    listenerNative().stopListener();
}

void KeyBoardMouseTaskThread::onStop() {
    // After a pause this does nothing, as the handle no longer counts as running.
    listenerNative().stopListener();
}

void KeyBoardMouseTaskThread::onTick() {
    const int value = listenerNative().getKeyPressResult();
    // 0 is a valid code; the negative values mean no combination or no running listener.
    if (value >= 0) {
        sendToMain(value);
    }
}

}  // namespace kelto
