#pragma once

#include "modes/ModeController.h"
#include "runtime/ThreadContext.h"

#include <QString>

#include <memory>
#include <utility>
#include <vector>

namespace kelto {

class SyncMovieGameModeController;
class MusicModeController;
class SceneModeController;
class ColorModeController;

// The four mode controllers by name, made with the registry in this order:
// "SyncMovieGameModeController", "MusicModeController",
// "SceneModeController", "ColorModeController" (so an audio level reaches
// the screen modes before the music effects). A main-thread service made on
// first use; it lives for the run.
class ModeControllerRegistry {
public:
    explicit ModeControllerRegistry(ThreadContext& context);
    ModeControllerRegistry(const ModeControllerRegistry&) = delete;
    ModeControllerRegistry& operator=(const ModeControllerRegistry&) = delete;
    ~ModeControllerRegistry();

    // None for a name that is not registered.
    ModeController* getController(const QString& name) const;

    // To be called after the linkage flag was written. Switched on: every
    // product's effects stop (the group's start with the next mode applied).
    // Switched off: the group's effects stop, every controller stops the
    // group's and the current product's effects, and then each starts again
    // the effects of the products in its mode, the current one included.
    // An unchanged flag does nothing.
    void onLinkageChanged();

    SyncMovieGameModeController& syncMovieGameModeController() const;
    MusicModeController& musicModeController() const;
    SceneModeController& sceneModeController() const;
    ColorModeController& colorModeController() const;

    bool lastLinkage = false;

private:
    ThreadContext& m_context;
    std::vector<std::pair<QString, std::unique_ptr<ModeController>>> m_controllers;
};

inline ModeControllerRegistry& modeControllerRegistry(ThreadContext& context) {
    return context.service<ModeControllerRegistry>();
}

// The controller registered under T::kName, or null.
template <class T>
T* registeredModeController(ThreadContext& context) {
    return dynamic_cast<T*>(modeControllerRegistry(context).getController(T::kName));
}

}  // namespace kelto
