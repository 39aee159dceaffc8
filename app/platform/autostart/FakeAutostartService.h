#pragma once

#include "platform/autostart/AutostartService.h"

namespace kelto {

// For tests: keeps the entry in memory; canWrite false makes enable fail.
class FakeAutostartService final : public AutostartService {
public:
    bool enable(const QString& executablePath) override {
        if (!canWrite) {
            return false;
        }
        enabledPath = executablePath;
        return true;
    }
    bool disable() override {
        enabledPath.clear();
        return true;
    }
    bool isEnabled() const override { return !enabledPath.isEmpty(); }

    QString enabledPath;
    bool canWrite = true;
};

}  // namespace kelto
