#pragma once

#include "ui/base/BasePageState.h"

namespace kelto::test {

// A page state started and ended as its page widget does it, the hosts'
// hooks reaching the state through the element.
template <class State>
class StartedPageState final : public PageElement {
public:
    StartedPageState() : state(ThreadContext::current()) { state.initBasePageState(this); }
    ~StartedPageState() override { state.disposeBasePageState(); }
    StartedPageState(const StartedPageState&) = delete;
    StartedPageState& operator=(const StartedPageState&) = delete;

    void onPageShow() override { state.onPageShow(); }
    void onPageClose() override { state.onPageClose(); }

    State state;
};

}  // namespace kelto::test
