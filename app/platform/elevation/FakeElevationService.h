#pragma once

#include "platform/elevation/ElevationService.h"

#include <vector>

namespace kelto {

// For tests: answers what it is told and keeps each start request.
class FakeElevationService final : public ElevationService {
public:
    bool isProcessElevated() override {
        ++elevationQuestions;
        return elevated;
    }
    bool startElevated(const QString& executablePath) override {
        startedPaths.push_back(executablePath);
        return startSucceeds;
    }

    bool elevated = false;
    bool startSucceeds = true;
    int elevationQuestions = 0;
    std::vector<QString> startedPaths;
};

}  // namespace kelto
