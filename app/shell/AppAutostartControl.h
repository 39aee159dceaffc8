#pragma once

#include "core/config/AutostartControl.h"
#include "platform/autostart/AutostartService.h"
#include "runtime/ThreadContext.h"

#include <memory>

namespace kelto {

// The preferences' start-with-the-system switch over the platform's
// autostart entry for this executable; a failure is logged.
class AppAutostartControl final : public AutostartControl {
public:
    explicit AppAutostartControl(std::unique_ptr<AutostartService> service);
    void setAutostart(bool on) override;

private:
    std::unique_ptr<AutostartService> m_service;
};

}  // namespace kelto
