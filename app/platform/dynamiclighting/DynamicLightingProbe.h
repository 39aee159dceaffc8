#pragma once

#include "runtime/ThreadContext.h"

namespace kelto {

// Whether the system offers Windows Dynamic Lighting. One per thread.
class DynamicLightingProbe {
public:
    virtual ~DynamicLightingProbe() = default;
    virtual bool isWin11DynamicLightVersion() = 0;
};

// The probe that the thread's start-up installed (throws when none was).
inline DynamicLightingProbe& dynamicLightingProbe(ThreadContext& context) {
    return context.require<DynamicLightingProbe>();
}

}  // namespace kelto
