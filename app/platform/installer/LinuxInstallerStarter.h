#pragma once

#include "platform/installer/InstallerStarter.h"

namespace kelto {

// Runs the opened installer file itself (fexecve) in a new session, so it
// neither sees the application's terminal nor ends with it.
class LinuxInstallerStarter final : public InstallerStarter {
public:
    Expected<void> startDetached(const CheckedInstaller& installer) override;
};

}  // namespace kelto
