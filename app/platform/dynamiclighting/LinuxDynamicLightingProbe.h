#pragma once

#include "platform/dynamiclighting/DynamicLightingProbe.h"

namespace kelto {

// Dynamic Lighting is a Windows feature: never available here, so its toggle
// stays hidden and its frames are never sent.
class LinuxDynamicLightingProbe final : public DynamicLightingProbe {
public:
    bool isWin11DynamicLightVersion() override { return false; }
};

}  // namespace kelto
