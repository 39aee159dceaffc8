#pragma once

#include "ui/base/BasePageState.h"

namespace kelto::test {

// Stands in for a page widget: passes the hosts' hooks to the state.
template <class State>
class ForwardingElement final : public PageElement {
public:
    explicit ForwardingElement(State& state) : m_state(state) {}
    void onPageShow() override { m_state.onPageShow(); }
    void onPageClose() override { m_state.onPageClose(); }

private:
    State& m_state;
};

}  // namespace kelto::test
