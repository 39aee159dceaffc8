#pragma once

#include "ui/base/BasePageState.h"

namespace kelto::test {

// The home page as the device pages see it: a mounted page state that
// counts the rebuilds it is asked for.
class CountingHomeState : public BasePageState {
public:
    CountingHomeState() : BasePageState(ThreadContext::current()) {
        initBasePageState(nullptr);
        setRebuildRequest([this] { ++rebuilds; });
    }
    ~CountingHomeState() override { disposeBasePageState(); }

    int rebuilds = 0;
};

}  // namespace kelto::test
