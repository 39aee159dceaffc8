/*
 * Keeps named listeners in a vector and passes results to them in the order their names were first
 * added.
 */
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

void BaseController::notifyModeListeners(const QString& sourceName,
                                         const MessageValue& data) const {
    // A listener may register another while it is called: walk by index.
    for (std::size_t i = 0; i < m_modeListeners.size(); ++i) {
        // The size is read again on each pass, so a listener added during a call is reached in the
        // same walk. A null entry keeps its place but is skipped.
        if (ModeControllerListener* listener = m_modeListeners[i].second) {
            listener->callBackColorRgbList(sourceName, data);
        }
    }
}

}  // namespace kelto
