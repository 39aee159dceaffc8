#pragma once

#include "platform/installer/CheckedInstaller.h"
#include "runtime/Expected.h"
#include "runtime/ThreadContext.h"

namespace kelto {

// Starts a checked installer as a process of its own that outlives the
// application. One per thread.
class InstallerStarter {
public:
    virtual ~InstallerStarter() = default;
    // Returns once the installer runs (or could not be started).
    virtual Expected<void> startDetached(const CheckedInstaller& installer) = 0;
};

// The starter of this thread: the one installed with setService, else the
// platform's own.
InstallerStarter& installerStarter(ThreadContext& context);

}  // namespace kelto
