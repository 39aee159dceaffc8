#pragma once

#include "platform/sessionend/SessionEndMonitor.h"

namespace kelto {

// For tests: endSession() plays the end of the session.
class FakeSessionEndMonitor final : public SessionEndMonitor {
public:
    void start(Callback onSessionEnd) override { m_onSessionEnd = std::move(onSessionEnd); }
    void endSession() {
        if (m_onSessionEnd && !m_reported) {
            m_reported = true;
            m_onSessionEnd();
        }
    }
    bool isStarted() const { return static_cast<bool>(m_onSessionEnd); }

private:
    Callback m_onSessionEnd;
    bool m_reported = false;
};

}  // namespace kelto
