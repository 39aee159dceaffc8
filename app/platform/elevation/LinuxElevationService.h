#pragma once

#include "platform/elevation/ElevationService.h"

namespace kelto {

// Elevated means effective uid 0; the restart goes through pkexec, which asks
// the user through the desktop's polkit agent.
class LinuxElevationService final : public ElevationService {
public:
    // An empty launcher means pkexec from PATH.
    explicit LinuxElevationService(QString launcher = {});

    bool isProcessElevated() override;
    bool startElevated(const QString& executablePath) override;

private:
    QString m_launcher;
};

}  // namespace kelto
