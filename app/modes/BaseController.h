#pragma once

#include <QString>

#include <utility>
#include <vector>

namespace kelto {

class ModeController;

// Base of the main-thread controllers that produce results for the mode
// controllers (screen, music, game, scene, colour, product list, game
// preferences). The mode controllers live for the whole run, so the map
// holds them without owning them.
class BaseController {
public:
    using ModeListener = std::pair<QString, ModeController*>;

    BaseController(const BaseController&) = delete;
    BaseController& operator=(const BaseController&) = delete;
    virtual ~BaseController() = default;

    // Puts the listener under name. A name already present keeps its place
    // and takes the new controller, so results still reach the listeners in
    // the order they first registered.
    void addModeListener(const QString& name, ModeController* controller);

    // In registration order.
    const std::vector<ModeListener>& modeListeners() const { return m_modeListeners; }

protected:
    BaseController() = default;

private:
    std::vector<ModeListener> m_modeListeners;
};

}  // namespace kelto
