/*
 * Keeps one thread's view of whether the shared key listener runs, and lets polls and stops
 * through only while that status says running. Registering combinations skips this check, so it
 * also works from a thread that never started the listener.
 */
#include "modes/KeyMouseListenerNative.h"

#include <stdexcept>

namespace kelto {

KeyMouseListenerNative::KeyMouseListenerNative(std::shared_ptr<KeyListener> listener)
    : m_listener(std::move(listener)) {
    if (!m_listener) {
        throw std::invalid_argument("a key listener handle needs a listener");
    }
}

int KeyMouseListenerNative::startListener() {
    // Set before init so that, should init throw, the status stays running and a later
    // stopListener still reaches the listener.
    m_listenerStatus = KeyListener::kRunning;
    m_listenerStatus = m_listener->init();
    return m_listenerStatus;
}

void KeyMouseListenerNative::stopListener() {
    if (m_listenerStatus != KeyListener::kRunning) {
        return;
    }
    m_listener->stop();
    m_listenerStatus = KeyListener::kNotRunning;
}

int KeyMouseListenerNative::getKeyPressResult() {
    if (m_listenerStatus != KeyListener::kRunning) {
        return KeyListener::kNotRunning;
    }
    try {
        return m_listener->getKeyPressResult();
    } catch (...) {
        m_listenerStatus = KeyListener::kNotRunning;  // a failed listener has stopped itself
        throw;
    }
}

void KeyMouseListenerNative::registerKeyCombinations(const GameModeModel& mode) {
    std::vector<KeyCombination> combinations;
    combinations.reserve(mode.gameKeyModelList.size());
    for (const GameKeyModel& key : mode.gameKeyModelList) {
        // Each code travels with its keys, so a poll returns the very number stored in the mode.
        combinations.push_back({{key.keys.begin(), key.keys.end()}, key.result});
    }
    m_listener->setKeyboardList(std::move(combinations));
}

}  // namespace kelto
