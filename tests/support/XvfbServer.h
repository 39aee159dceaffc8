#pragma once

#include <QByteArray>
#include <QStringList>

#include <sys/types.h>

namespace kelto::test {

// A private Xvfb of its own size for a test that needs a screen other than
// the shared test display: a free display number (-displayfd), no reset
// when its last client leaves, stopped with the object.
class XvfbServer {
public:
    // extraArguments follow the screen, e.g. {"-extension", "RENDER"}.
    XvfbServer(int width, int height, const QStringList& extraArguments = {});
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    bool isRunning() const { return !m_display.isEmpty(); }
    // ":N"; empty when it did not start.
    const QByteArray& display() const { return m_display; }
    pid_t pid() const { return m_pid; }

    // Runs xrandr on this display with these arguments; true when it
    // succeeded.
    bool xrandr(const QStringList& arguments) const;

    // Kills the server as a crash would (SIGKILL); its clients lose their
    // connection. The display name stays for restart().
    void kill();
    // Starts a new server on the same display number; true once it listens.
    bool restart();

private:
    bool spawn(const QByteArray& displayName);

    int m_width;
    int m_height;
    QStringList m_extraArguments;
    pid_t m_pid = -1;
    QByteArray m_display;
};

}  // namespace kelto::test
