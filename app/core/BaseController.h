#pragma once

#include "core/EffectFrameListener.h"
#include "core/threads/MessageValue.h"

#include <QString>

#include <memory>
#include <utility>
#include <vector>

namespace kelto {

// What a mode controller offers the controllers that feed it. The mode
// controllers implement it; this layer (and the device link) only calls it.
class ModeControllerListener {
public:
    virtual ~ModeControllerListener() = default;
    virtual void callBackColorRgbList(const QString& sourceName, const MessageValue& data) = 0;
};

// Base of the main-thread controllers that produce results for the mode
// controllers (screen, music, game, scene, colour, product list, game
// preferences). The mode controllers live for the whole run, so the map
// holds them without owning them.
class BaseController {
public:
    using ModeListener = std::pair<QString, ModeControllerListener*>;

    BaseController(const BaseController&) = delete;
    BaseController& operator=(const BaseController&) = delete;
    virtual ~BaseController() = default;

    // Puts the listener under name. A name already present keeps its place
    // and takes the new controller, so results still reach the listeners in
    // the order they first registered.
    void addModeListener(const QString& name, ModeControllerListener* controller);

    // In registration order.
    const std::vector<ModeListener>& modeListeners() const { return m_modeListeners; }

    // Hands a result to every mode listener, in registration order, under
    // this controller's name.
    void notifyModeListeners(const QString& sourceName, const MessageValue& data) const;

    // Where the controller's effects post their frames (the device worker);
    // set by the controllers that run effects.
    std::shared_ptr<EffectFrameListener> lightListener;

protected:
    BaseController() = default;

private:
    std::vector<ModeListener> m_modeListeners;
};

}  // namespace kelto
