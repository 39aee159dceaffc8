#pragma once

#include "runtime/ThreadContext.h"

namespace kelto {

// Whether the system offers Windows Dynamic Lighting. One per thread.
class DynamicLightingProbe {
public:
    virtual ~DynamicLightingProbe() = default;
    virtual bool isWin11DynamicLightVersion() = 0;
};

// The probe of this thread: the one installed with setService, else the
// platform's own.
DynamicLightingProbe& dynamicLightingProbe(ThreadContext& context);

}  // namespace kelto
