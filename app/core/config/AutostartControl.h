#pragma once

namespace kelto {

// The start-with-the-system entry as the preferences see it; the shell
// implements it over the platform's autostart service and installs it in the
// main thread's context.
class AutostartControl {
public:
    virtual ~AutostartControl() = default;
    // Makes (true) or removes (false) the entry.
    virtual void setAutostart(bool on) = 0;
};

}  // namespace kelto
