/*
 * Looks up this thread's picture reader afresh on each call, so one installed later still takes
 * effect.
 */
#include "core/TreeLampSelectionReader.h"

#include "core/config/DeviceConfigStores.h"

namespace kelto {

TreeLampSelectionReader& treeLampSelectionReader(ThreadContext& context) {
    if (TreeLampSelectionReader* installed = context.findService<TreeLampSelectionReader>()) {
        return *installed;
    }
    return context.service<TreeLampUserConfigFileProxy>();
}

}  // namespace kelto
