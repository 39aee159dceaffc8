#pragma once

#include "platform/sessionend/SessionEndMonitor.h"

#include <QObject>

#include <memory>

namespace kelto::runner {

class RunnerHost;

// Tells the application once that the session ends ("appWillTerminate" on
// "nativeWindowsApp"), then gives it kGraceMs on the event loop before the
// runner quits by itself; the application normally ends the process first.
class ShutdownMonitor final : public QObject {
    Q_OBJECT
public:
    static constexpr int kGraceMs = 4000;

    ShutdownMonitor(RunnerHost& host, std::unique_ptr<SessionEndMonitor> monitor);
    void start();
    // What the session's end does, for other ends (the window closed from
    // outside); once.
    void endSession();

private:
    void sendAppWillTerminate();

    RunnerHost& m_host;
    std::unique_ptr<SessionEndMonitor> m_monitor;
    bool m_hasEnded = false;
};

}  // namespace kelto::runner
