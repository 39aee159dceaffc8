#include "core/BaseController.h"

namespace kelto {

void BaseController::addModeListener(const QString& name, ModeControllerListener* controller) {
    for (ModeListener& listener : m_modeListeners) {
        if (listener.first == name) {
            listener.second = controller;
            return;
        }
    }
    m_modeListeners.emplace_back(name, controller);
}

}  // namespace kelto
