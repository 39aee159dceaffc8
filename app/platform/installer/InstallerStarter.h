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

// The starter that the thread's start-up installed (throws when none was).
inline InstallerStarter& installerStarter(ThreadContext& context) {
    return context.require<InstallerStarter>();
}

}  // namespace kelto
