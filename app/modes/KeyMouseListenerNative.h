#pragma once

#include "model/GameModeModel.h"
#include "platform/keylistener/KeyListener.h"
#include "runtime/ThreadContext.h"

#include <memory>

namespace kelto {

// A thread's handle on the process's key listener: the main thread registers
// the combinations of the applied game mode, the key worker starts, polls
// and stops the listener. Each thread has its own handle (and status); the
// listener and its combinations are the process's.
class KeyMouseListenerNative {
public:
    explicit KeyMouseListenerNative(std::shared_ptr<KeyListener> listener);

    // 0: started by this thread and running; -1: not started or stopped;
    // otherwise the failed init's result.
    int listenerStatus() const { return m_listenerStatus; }

    // Starts the listener (again); returns the new status.
    int startListener();
    // Stops the listener when this thread has it running; else nothing.
    void stopListener();
    // A pressed combination's result (0 or more), -2 when none, -1 when this
    // thread's listener does not run. Throws when the listener failed.
    int getKeyPressResult();

    // Replaces every registered combination with those of the mode, in list
    // order, whether or not the listener runs.
    void registerKeyCombinations(const GameModeModel& mode);

    // Whether the listener hears the keys of every program (a game's too);
    // the game page explains when it does not.
    bool hearsEveryProgram() const { return m_listener->hearsEveryProgram(); }

    KeyListener& listener() { return *m_listener; }

private:
    std::shared_ptr<KeyListener> m_listener;
    int m_listenerStatus = KeyListener::kNotRunning;
};

// The handle that the calling thread's start-up installed (throws when none
// was).
inline KeyMouseListenerNative& keyMouseListenerNative() {
    return ThreadContext::current().require<KeyMouseListenerNative>();
}

}  // namespace kelto
