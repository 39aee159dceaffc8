/*
 * Puts init results into words, judges from two session values whether keys of other programs can
 * be heard, and hands out the listener that the whole process shares.
 */
#include "platform/keylistener/KeyListener.h"

#include "platform/keylistener/LinuxKeyListener.h"

namespace kelto {

QString describeKeyListenerInit(int result) {
    switch (result) {
        case KeyListener::kRunning:
            return QStringLiteral("running");
        case KeyListener::kNoDisplay:
            return QStringLiteral("no X11 display can be reached (global keys need X11)");
        case KeyListener::kNoInputExtension:
            return QStringLiteral("the X server offers no XInput 2");
        case KeyListener::kSelectFailed:
            return QStringLiteral("the X server refused the raw key and button events");
        default:
            return QStringLiteral("failure %1").arg(result);
    }
}

// Either sign of Wayland is enough for false: " Wayland " as the type, or any non-empty display.
// Two empty values give true.
bool sessionLetsListenersHearEveryProgram(const QByteArray& sessionType,
                                          const QByteArray& waylandDisplay) {
    return sessionType.trimmed().toLower() != "wayland" && waylandDisplay.isEmpty();
}

// Created on the first call; C++ guarantees a single initialisation even when threads race here.
std::shared_ptr<KeyListener> processKeyListener() {
    static const std::shared_ptr<KeyListener> listener = std::make_shared<LinuxKeyListener>();
    return listener;
}

}  // namespace kelto
