#pragma once

#include <QString>

namespace kelto {

// Administrator rights of the process, and a restart with them.
class ElevationService {
public:
    virtual ~ElevationService() = default;
    virtual bool isProcessElevated() = 0;
    // Starts the program at executablePath with administrator rights and
    // returns at once: true when the elevated start was launched.
    virtual bool startElevated(const QString& executablePath) = 0;
};

}  // namespace kelto
