#pragma once

#include <functional>

namespace kelto {

// Tells the program once that the user's session (or the process) is ending.
class SessionEndMonitor {
public:
    using Callback = std::function<void()>;

    virtual ~SessionEndMonitor() = default;
    // Starts watching; onSessionEnd runs on the calling thread's event loop,
    // at most once for the monitor's lifetime.
    virtual void start(Callback onSessionEnd) = 0;
};

}  // namespace kelto
