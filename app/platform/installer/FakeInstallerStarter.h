#pragma once

#include "platform/installer/InstallerStarter.h"

#include <QString>
#include <QStringList>

namespace kelto {

// For tests: records the installers it was asked to start and answers result.
class FakeInstallerStarter final : public InstallerStarter {
public:
    Expected<void> startDetached(const CheckedInstaller& installer) override {
        started << installer.path();
        return result;
    }

    QStringList started;
    Expected<void> result;
};

}  // namespace kelto
