#pragma once

namespace kelto {

// A light effect that a mode state holds (a product's scene, music or key
// effect). The mode engine implements it; what the records and the registry
// need of it is only that it can be stopped.
class RunningEffect {
public:
    virtual ~RunningEffect() = default;
    // Stops the effect's timer; a stopped effect stays configured and may be started again.
    virtual void stop() = 0;
};

}  // namespace kelto
