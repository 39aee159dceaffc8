/*
 * Keeps a list of port names in memory and hands back a copy at each listing, in the order given,
 * until setPorts replaces it.
 */
#pragma once

#include "platform/serialports/SerialPortLister.h"

#include <utility>

namespace kelto {

// Lists the names it is given.
class FakeSerialPortLister final : public SerialPortLister {
public:
    explicit FakeSerialPortLister(std::vector<QString> names = {}) : m_names(std::move(names)) {}

    void setPorts(std::vector<QString> names) { m_names = std::move(names); }
    std::vector<QString> getAvailablePorts() override { return m_names; }

private:
    std::vector<QString> m_names;
};

}  // namespace kelto
