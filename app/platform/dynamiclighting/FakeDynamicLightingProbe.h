#pragma once

#include "platform/dynamiclighting/DynamicLightingProbe.h"

namespace kelto {

// For tests: answers what it is told and counts the questions.
class FakeDynamicLightingProbe final : public DynamicLightingProbe {
public:
    explicit FakeDynamicLightingProbe(bool answer) : available(answer) {}

    bool isWin11DynamicLightVersion() override {
        ++questions;
        return available;
    }

    bool available;
    int questions = 0;
};

}  // namespace kelto
