/*
 * Returns the probe already installed in the thread's context, or installs a Linux probe there and
 * returns that.
 */
#include "platform/dynamiclighting/LinuxDynamicLightingProbe.h"

#include <memory>

namespace kelto {

DynamicLightingProbe& dynamicLightingProbe(ThreadContext& context) {
    if (DynamicLightingProbe* installed = context.findService<DynamicLightingProbe>()) {
        return *installed;
    }
    return context.setService<DynamicLightingProbe>(std::make_unique<LinuxDynamicLightingProbe>());
}

}  // namespace kelto
