#pragma once

#include "model/AreaColorModel.h"

namespace kelto {

// Where a running light effect hands each frame: to the device worker (scene
// and music effects) or to the game controller (key effects). Called on the
// main thread, from the effect's timer.
class EffectFrameListener {
public:
    virtual ~EffectFrameListener() = default;
    // The frame is the listener's own (moved through to the message that carries it).
    virtual void onEffectFrame(OutPutColorAreaModel frame) = 0;
};

}  // namespace kelto
